// The reading side of replication: the first byte picks the component kind, whether the update is a
// first one, whether a baseline is passed and whether the stream has a reference position; the
// second the prediction mode of the component's info, the authority flag and the network manager's
// global mode; the rest is a stream of updates (at most kMaxUpdates) that one fresh component of
// that kind, attached to a fresh object, reads in turn, after which it predicts. Nothing that is not
// a finite number may reach the object, nor a state its animation machine lacks, nor a gear its
// engine lacks.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/CoreModule.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Ids.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "Engine/WorldObjTemplBase/RotationalBundle.h"
#include "Engine/WorldObjTemplBase/RotationalBundleTemplate.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "Engine/WorldObjTemplVehicle/Engine.h"
#include "Engine/WorldObjTemplVehicle/Spring.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "Engine/WorldObject/IPhysics.h"
#include "QVMaterialSystem/Module/Armor.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/Item.h"
#include "WorldObjTemplQV/Projectile.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "engine/world-networkable/ControlPointNetworkable.h"
#include "engine/world-networkable/EngineNetworkable.h"
#include "engine/world-networkable/FreeCameraNetworkable.h"
#include "engine/world-networkable/ItemNetworkable.h"
#include "engine/world-networkable/NetworkableInfo.h"
#include "engine/world-networkable/ProjectileNetworkable.h"
#include "engine/world-networkable/QVSoldierNetworkable.h"
#include "engine/world-networkable/RotationalBundleNetworkable.h"
#include "engine/world-networkable/SimpleObjectNetworkable.h"
#include "engine/world-networkable/SpringNetworkable.h"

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

// Soldiers turn up to 90 degrees, carry 100 hit points, move by their physics and play the eight
// states of the active machine.
QVSoldierTemplate* soldierTemplate() {
    static QVSoldierTemplate* t = [] {
        auto* made = new QVSoldierTemplate();
        made->setTurnLeftRightAngle(-90.0f, 90.0f);
        made->setHasArmor(true);
        made->setMaxHitPoints(100.0f);
        made->setHitPoints(100.0f);
        made->setHasMobilePhysics(true);
        return made;
    }();
    return t;
}

IObject* makeSoldier() { return soldierTemplate()->createObject(); }

constexpr int kStates = 8;

IObject* makeSpring() {
    static SpringTemplate* t = new SpringTemplate();
    return t->createObject();
}

// A car engine of 5 gears, steering within +-30 and a throttle within +-1.
constexpr int kGears = 5;
IObject* makeEngine() {
    static EngineTemplate* t = [] {
        auto* made = new EngineTemplate();
        made->setEngineType(ETCar);
        made->setNumberOfGears(kGears);
        made->setMinRotation(Vec3(-30, 0, -1));
        made->setMaxRotation(Vec3(30, 0, 1));
        return made;
    }();
    return t->createObject();
}

// A turret driven on every axis that remembers excess input; the roll axis has no top speed.
IObject* makeTurret() {
    static RotationalBundleTemplate* t = [] {
        auto* made = new RotationalBundleTemplate();
        made->setInputToYaw(io::PIYaw);
        made->setInputToPitch(io::PIPitch);
        made->setInputToRoll(io::PIRoll);
        made->setRememberExcessInput(true);
        made->setMaxSpeed(Vec3(2, 1, 0));
        made->setMinRotation(Vec3(-180, -20, -10));
        made->setMaxRotation(Vec3(180, 40, 10));
        return made;
    }();
    return t->createObject();
}

IObject* makeControlPoint() {
    static ControlPointTemplate* t = new ControlPointTemplate();
    return t->createObject();
}

// 30 rounds in each of at most 5 magazines.
constexpr int kMagSize = 30, kMagazines = 5;
IObject* makeFireArms() {
    static FireArmsTemplate* t = [] {
        auto* made = new FireArmsTemplate();
        made->setMagSize(kMagSize);
        made->setNumOfMag(kMagazines);
        return made;
    }();
    return t->createObject();
}

IObject* makeItem() {
    static ItemTemplate* t = [] {
        auto* made = new ItemTemplate();
        made->setTeamChange(true);
        return made;
    }();
    return t->createObject();
}

IObject* makeKit() {
    static KitTemplate* t = new KitTemplate();
    return t->createObject();
}

// The prediction modes an info may give, an invalid one last.
NetworkableInfo* infoOfMode(unsigned index) {
    static NetworkableInfo* infos[5] = {};
    const io::PredictionMode modes[5] = {io::PMNone, io::PMLinear, io::PMCubic, io::PMUsePhysics,
                                         static_cast<io::PredictionMode>(7)};
    index %= 5;
    if (infos[index] == nullptr) {
        infos[index] = new NetworkableInfo();
        infos[index]->setPredictionMode(modes[index]);
    }
    return infos[index];
}

const Kind kKinds[] = {
    {io::CID_FreeCameraNetworkable, &makeFreeCamera},
    {io::CID_SimpleObjectNetworkable, &makeCrate},
    {io::CID_SimpleObjectNetworkable, &makeRock},
    {io::CID_ProjectileNetworkable, &makeShell},
    {io::CID_ProjectileNetworkable, &makeScoutCamera},
    {io::CID_QVSoldierNetworkable, &makeSoldier},
    {io::CID_SpringNetworkable, &makeSpring},
    {io::CID_EngineNetworkable, &makeEngine},
    {io::CID_RotationalBundleNetworkable, &makeTurret},
    {io::CID_ControlPointNetworkable, &makeControlPoint},
    {io::CID_FireArmsNetworkable, &makeFireArms},
    {io::CID_ItemNetworkable, &makeItem},
    {io::CID_KitNetworkable, &makeKit},
};

// The parts of an object that the checks below look at, found once an input: a dynamic_cast across
// the libraries compares type names, and done for every update it took most of a run's time.
struct Parts {
    explicit Parts(IObject* object)
        : soldier(dynamic_cast<SoldierFace*>(object)), engine(dynamic_cast<Engine*>(object)),
          bundle(dynamic_cast<RotationalBundle*>(object)), gun(dynamic_cast<FireArms*>(object)),
          item(dynamic_cast<Item*>(object)), kit(item != nullptr && dynamic_cast<Kit*>(item) != nullptr),
          spring(dynamic_cast<Spring*>(object)) {}
    SoldierFace* soldier;
    Engine* engine;
    RotationalBundle* bundle;
    FireArms* gun;
    Item* item;
    bool kit;
    Spring* spring;
};

// A state index from the wire never reaches a soldier's bodies unless the machine has it.
bool statesKnown(const Parts& parts) {
    SoldierFace* soldier = parts.soldier;
    if (soldier == nullptr) return true;
    for (int state : {soldier->getLowerBody().getCurrentState(), soldier->getUpperBody().getCurrentState()})
        if (state < -2 || state >= kStates) return false;  // -1 none, -2 never set
    return true;
}

// No gear the engine lacks, and finite levers and revolutions; finite turret angles and speeds; no
// more magazines or rounds than the template has; no kit owner or team beyond its bounds.
bool partStateSound(const Parts& parts) {
    if (Engine* engine = parts.engine) {
        const PhysicsEngine* node = engine->getPhysicsEngine();
        if (node == nullptr || node->getCurrentGear() < 1 || node->getCurrentGear() > kGears) return false;
        for (float v : {node->getPartOfMaxRPM(), node->getTurn(), node->getFeedbackPartOfMaxRPM()})
            if (!std::isfinite(v)) return false;
    }
    if (RotationalBundle* bundle = parts.bundle) {
        const Vec3& r = bundle->getCurrentRotation();
        const Vec3& s = bundle->getRotationSpeed();
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(r[i]) || !std::isfinite(s[i]) || !std::isfinite(bundle->getExcessInput()[i]))
                return false;
    }
    if (FireArms* gun = parts.gun) {
        if (gun->getMags().size() > size_t(kMagazines)) return false;
        for (int rounds : gun->getMags())
            if (rounds > kMagSize) return false;
    }
    if (parts.kit && (parts.item->getOwnerId() > 255 || parts.item->getTeam() > 7)) return false;
    if (Spring* spring = parts.spring) {
        auto* node = static_cast<const PhysicsSpring*>(spring->getPhysicsNode());
        if (node != nullptr && !isFiniteVector(node->getDisplacement())) return false;
    }
    return true;
}

IBase* createComponent(uint32_t classId) {
    switch (classId) {
        case io::CID_FreeCameraNetworkable: return FreeCameraNetworkable::create(io::IID_INetworkable, nullptr);
        case io::CID_SimpleObjectNetworkable: return SimpleObjectNetworkable::create(io::IID_INetworkable, nullptr);
        case io::CID_ProjectileNetworkable: return ProjectileNetworkable::create(io::IID_INetworkable, nullptr);
        case io::CID_QVSoldierNetworkable: return QVSoldierNetworkable::create(io::IID_INetworkable, nullptr);
        case io::CID_SpringNetworkable: return SpringNetworkable::create(io::IID_INetworkable, nullptr);
        case io::CID_EngineNetworkable: return EngineNetworkable::create(io::IID_INetworkable, nullptr);
        case io::CID_RotationalBundleNetworkable:
            return RotationalBundleNetworkable::create(io::IID_INetworkable, nullptr);
        case io::CID_ControlPointNetworkable: return ControlPointNetworkable::create(io::IID_INetworkable, nullptr);
        case io::CID_FireArmsNetworkable: return FireArmsNetworkable::create(io::IID_INetworkable, nullptr);
        case io::CID_ItemNetworkable: return ItemNetworkable::create(io::IID_INetworkable, nullptr);
        case io::CID_KitNetworkable: return KitNetworkable::create(io::IID_INetworkable, nullptr);
        default: return nullptr;
    }
}

bool finite(const Mat4& m) {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m[i])) return false;
    return true;
}

// Where the channels go: nowhere. A text buffer emptied for every input would be made anew in
// each, and an input that allocates more than it frees is run twice for a leak check.
struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
};

std::ostream& sink() {
    static NullBuffer buffer;
    static std::ostream stream(&buffer);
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
    auto* machine = vosk::anim::AnimationStateMachine::init();
    for (int i = 0; i < kStates; ++i) machine->createState("State" + std::to_string(i));
}

// Updates an input delivers; the rest of it is left unread. Each kind's reading reaches its paths
// within a few updates, and every further one mostly varied how often the same code ran: libFuzzer
// kept each count as a rare feature of its own, and scanning those took most of an input's time.
constexpr int kMaxUpdates = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (setUp(), true);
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
    component->setNetworkableInfo(infoOfMode(modes & 0x07));
    component->setAuthority((modes & 0x08) != 0);
    io::networkManager->setGlobalPredictionMode(static_cast<io::PredictionMode>((modes >> 4) & 0x03));
    object->setComponent(io::IID_INetworkable, component);

    BitStream stream(static_cast<uint32_t>(size));
    if (!stream.loadReceived(data + 2, static_cast<uint32_t>(size - 2))) __builtin_trap();
    if (withReference) stream.setReference(10.0f, -4.0f, 2.5f);
    io::BaseLineData baseline;
    const Parts parts(object);
    float time = 0.0f;
    for (int update = 0; update < kMaxUpdates && stream.getReadPos() < stream.getBitSize(); ++update) {
        const uint32_t before = stream.getReadPos();
        component->setNetUpdate(stream, time, first && update == 0, withBaseline ? &baseline : nullptr);
        if (stream.hasError() || stream.getReadPos() > stream.getBitSize()) __builtin_trap();
        if (!finite(object->getAbsoluteTransformation()) || !statesKnown(parts) || !partStateSound(parts))
            __builtin_trap();
        if (stream.getReadPos() == before) break;
        time += 50.0f;
    }
    auto* predicting = static_cast<io::INetworkableObject*>(component->queryInterface(io::IID_INetworkableObject));
    if (predicting == nullptr) __builtin_trap();
    for (float now : {0.0f, time, time + 150.0f, time + 5000.0f}) {
        predicting->predict(now);
        if (!finite(object->getAbsoluteTransformation()) || !statesKnown(parts) || !partStateSound(parts))
            __builtin_trap();
    }
    object->setComponent(io::IID_INetworkable, nullptr);
    component->release();
    object->release();
    object->release();
    // The objects have no object manager, and each one's assertion about it keeps its message
    // pending until the next: it is delivered now, so that the input frees what it made.
    Debug::flushPending();
    return 0;
}
