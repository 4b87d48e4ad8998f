// The reading side of replication: the first byte picks the component kind, whether the update is a
// first one, whether a baseline is passed and whether the stream has a reference position; the rest
// is a stream of updates that one fresh component of that kind reads in turn into a stand-in object,
// after which it predicts. Nothing that is not a finite number may reach the object.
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
#include "Engine/WorldObject/ObjectModule.h"
#include "engine/world-networkable/FreeCameraNetworkable.h"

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

const Kind kKinds[] = {
    {io::CID_FreeCameraNetworkable, &makeFreeCamera},
};

IBase* createComponent(uint32_t classId) {
    switch (classId) {
    case io::CID_FreeCameraNetworkable:
        return FreeCameraNetworkable::create(io::IID_INetworkable, nullptr);
    default:
        return nullptr;
    }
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
    static io::NetworkManager network;
    io::networkManager = &network;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (setUp(), true);
    sink().str(std::string());
    (void)ready;
    if (size < 1) return 0;
    const uint8_t control = data[0];
    const Kind& kind = kKinds[(control & 0x0F) % (sizeof(kKinds) / sizeof(kKinds[0]))];
    const bool first = (control & 0x10) != 0;
    const bool withBaseline = (control & 0x20) != 0;
    const bool withReference = (control & 0x40) != 0;

    IObject* object = kind.makeObject();
    if (object == nullptr) return 0;
    auto* component = static_cast<io::INetworkable*>(createComponent(kind.classId));
    if (component == nullptr || !component->init(object)) __builtin_trap();

    BitStream stream(static_cast<uint32_t>(size));
    if (!stream.loadReceived(data + 1, static_cast<uint32_t>(size - 1))) __builtin_trap();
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
    component->release();
    object->release();
    return 0;
}
