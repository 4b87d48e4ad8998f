// The reading side of replication: the first byte picks the component kind, whether the update is a
// first one, whether a baseline is passed and whether the stream has a reference position; the
// second the prediction mode of the component's info and the network manager's global mode; the rest
// is a stream of updates that one fresh component of that kind, attached to a fresh object, reads in
// turn, after which it predicts. Nothing that is not a finite number may reach the object.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/CoreModule.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Ids.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "Engine/WorldPhysics/IPhysics.h"
#include "QVMaterialSystem/Armor.h"
#include "WorldObjTemplQV/Projectile.h"
#include "engine/world-networkable/FreeCameraNetworkable.h"
#include "engine/world-networkable/NetworkableInfo.h"
#include "engine/world-networkable/ProjectileNetworkable.h"
#include "engine/world-networkable/SimpleObjectNetworkable.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using vosk::zarn::io::BitStream;

namespace {

struct Kind {
    uint32_t classId;
    IObject* (*makeObject)();
};

FreeCameraTemplate* cameraTemplate() {
    static FreeCameraTemplate* t = new FreeCameraTemplate();
    return t;
}

IObject* makeFreeCamera() { return cameraTemplate()->createObject(); }

// A crate: mobile physics and an armour of 100 hit points.
IObject* makeCrate() {
    static SimpleObjectTemplate* t = [] {
        auto* made = new SimpleObjectTemplate();
        made->setHasMobilePhysics(true);
        made->setHasArmor(true);
        made->setMaxHitPoints(100.0f);
        made->setHitPoints(100.0f);
        return made;
    }();
    return t->createObject();
}

// A rock: a static node and no armour.
IObject* makeRock() {
    static SimpleObjectTemplate* t = new SimpleObjectTemplate();
    return t->createObject();
}

IObject* makeProjectile(int damageType) {
    static ProjectileTemplate* templates[2] = {nullptr, nullptr};
    ProjectileTemplate*& t = templates[damageType == kScoutCameraDamageType ? 1 : 0];
    if (t == nullptr) {
        t = new ProjectileTemplate();
        t->setHasMobilePhysics(true);
        t->setDamageType(damageType);
    }
    return t->createObject();
}
IObject* makeShell() { return makeProjectile(1); }
IObject* makeScoutCamera() { return makeProjectile(kScoutCameraDamageType); }

const Kind kKinds[] = {
    {io::CID_FreeCameraNetworkable, &makeFreeCamera}, {io::CID_SimpleObjectNetworkable, &makeCrate},
    {io::CID_SimpleObjectNetworkable, &makeRock},     {io::CID_ProjectileNetworkable, &makeShell},
    {io::CID_ProjectileNetworkable, &makeScoutCamera},
};

IBase* createComponent(uint32_t classId) {
    switch (classId) {
    case io::CID_FreeCameraNetworkable:
        return FreeCameraNetworkable::create(io::IID_INetworkable, nullptr);
    case io::CID_SimpleObjectNetworkable:
        return SimpleObjectNetworkable::create(io::IID_INetworkable, nullptr);
    case io::CID_ProjectileNetworkable:
        return ProjectileNetworkable::create(io::IID_INetworkable, nullptr);
    default:
        return nullptr;
    }
}

// One info per prediction mode, and one with a mode that does not exist.
io::INetworkableInfo* info(unsigned index) {
    static NetworkableInfo* infos[5] = {};
    index %= 5;
    if (infos[index] == nullptr) {
        infos[index] = new NetworkableInfo();
        infos[index]->setPredictionMode(static_cast<io::PredictionMode>(index == 4 ? 9 : index));
    }
    return infos[index];
}

bool finite(const Mat4& m) {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m[i])) return false;
    return true;
}

// Where the channels go; emptied for every input, so that the text does not pile up over a run.
std::ostringstream& sink() {
    static std::ostringstream stream;
    return stream;
}

void setUp() {
    setChannelStream(&sink());
    auto* core = new vosk::zarn::Module();
    classManager->registerServer(core);
    core->release();
    classManager->setDefaultClass(IID_IMemoryPool, CID_MemoryPool);
    auto* objects = new ObjectModule();
    classManager->registerServer(objects);
    objects->init();
    objects->release();
    NetworkableBase::initMemory();
    Armor::initMemory();
    static io::NetworkManager network;
    io::networkManager = &network;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (setUp(), true);
    sink().str(std::string());
    (void)ready;
    if (size < 2) return 0;
    const uint8_t control = data[0];
    const uint8_t modes = data[1];
    const Kind& kind = kKinds[(control & 0x0F) % (sizeof(kKinds) / sizeof(kKinds[0]))];
    const bool first = (control & 0x10) != 0;
    const bool withBaseline = (control & 0x20) != 0;
    const bool withReference = (control & 0x40) != 0;

    IObject* object = kind.makeObject();
    if (object == nullptr) return 0;
    object->addRef();  // a projectile's reset may destroy it; the object stays readable until the end
    auto* component = static_cast<io::INetworkable*>(createComponent(kind.classId));
    if (component == nullptr || !component->init(object)) __builtin_trap();
    component->setNetworkableInfo(info(modes & 0x07));
    component->setAuthority((modes & 0x08) != 0);
    io::networkManager->setGlobalPredictionMode(static_cast<io::PredictionMode>((modes >> 4) & 0x03));
    object->setComponent(io::IID_INetworkable, component);

    BitStream stream(static_cast<uint32_t>(size));
    if (!stream.loadReceived(data + 2, static_cast<uint32_t>(size - 2))) __builtin_trap();
    if (withReference) stream.setReference(10.0f, -4.0f, 2.5f);
    io::BaseLineData baseline;
    float time = 0.0f;
    for (int update = 0; update < 40 && stream.getReadPos() < stream.getBitSize(); ++update) {
        const uint32_t before = stream.getReadPos();
        component->setNetUpdate(stream, time, first && update == 0, withBaseline ? &baseline : nullptr);
        if (stream.hasError() || stream.getReadPos() > stream.getBitSize()) __builtin_trap();
        if (!finite(object->getAbsoluteTransformation())) __builtin_trap();
        if (stream.getReadPos() == before) break;
        time += 50.0f;
    }
    auto* predicting = static_cast<io::INetworkableObject*>(component->queryInterface(io::IID_INetworkableObject));
    if (predicting == nullptr) __builtin_trap();
    for (float now : {0.0f, time, time + 150.0f, time + 5000.0f}) {
        predicting->predict(now);
        if (!finite(object->getAbsoluteTransformation())) __builtin_trap();
    }
    object->setComponent(io::IID_INetworkable, nullptr);
    component->release();
    object->release();
    object->release();
    return 0;
}
