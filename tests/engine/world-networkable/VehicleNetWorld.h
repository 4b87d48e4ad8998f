#pragma once
// Replicated vehicle parts: the vehicle-part world with the networkable module and one info per
// prediction mode on top. A server part and its client copy are made from one template; the
// client's network manager (interpolation 100 ms, extrapolation 1200 ms) is the global one.
#include <string>

#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/IoResource/IoModule.h"
#include "Engine/WorldObjTemplVehicle/VehicleWorld.h"
#include "engine/world-networkable/NetworkableInfoManager.h"
#include "engine/world-networkable/ObjTemplNetworkModule.h"

namespace vehicle_net_world {

using namespace vehicle_world;
using vosk::zarn::io::BitStream;

class VehicleNetWorld {
public:
    VehicleNetWorld() {
        mModule = new ObjTemplNetworkModule();
        classManager->registerServer(mModule);
        mModule->init();
        io::networkableInfoManager = infos;
        const char* const names[] = {"noneInfo", "linearInfo", "cubicInfo", "physicsInfo"};
        const io::PredictionMode modes[] = {io::PMNone, io::PMLinear, io::PMCubic, io::PMUsePhysics};
        for (int i = 0; i < 4; ++i) infos->createNewInfo(names[i])->setPredictionMode(modes[i]);
        clientManager.setInterpolationTime(100);
        clientManager.setExtrapolationTime(1200);
        io::networkManager = &clientManager;
    }
    ~VehicleNetWorld() {
        v.world.manager->deleteAllRegisteredObjects();
        io::networkManager = nullptr;
        io::networkableInfoManager = nullptr;
        infos->release();
        mModule->close();
        mModule->release();
    }
    VehicleNetWorld(const VehicleNetWorld&) = delete;
    VehicleNetWorld& operator=(const VehicleNetWorld&) = delete;

    std::string take() { return v.world.takeChannel(); }

    VehicleWorld v;  // first: it makes the class manager the module registers with
    NetworkableInfoManager* infos = new NetworkableInfoManager();
    io::NetworkManager clientManager;

private:
    ObjTemplNetworkModule* mModule = nullptr;
};

template <class Component>
Component* partComponent(IObject* object) {
    return object != nullptr ? dynamic_cast<Component*>(object->getNetworkable()) : nullptr;
}

// Writes the server component's newest record with the mask into a fresh stream and reads it into
// the client component; the bits written, or -1 when the writer refused.
template <class Component>
int sendPart(Component* server, Component* client, unsigned mask, float time, bool first = false) {
    BitStream stream(256);
    if (!server->getNetUpdate(stream, nullptr, mask, io::StatePrecisionGhost)) return -1;
    stream.setMode(BitStream::ReadMode);
    client->setNetUpdate(stream, time, first, nullptr);
    EXPECT_EQ(stream.getReadPos(), stream.getWritePos());
    return int(stream.getWritePos());
}

template <class Component>
unsigned samplePart(Component* component) {
    unsigned mask = 0;
    component->updateStateMask(&mask);
    return mask;
}

template <class Component>
const typename Component::UPDATE& newestOf(Component* component) {
    return component->ring()[component->mNewestIndex];
}

}  // namespace vehicle_net_world
