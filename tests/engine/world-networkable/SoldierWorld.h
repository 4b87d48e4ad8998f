#pragma once
// Soldiers of a small world that replicate through the networkable module: a server soldier and a
// client soldier made from one soldier template (turn angles -60 and 90, 100 hit points, mobile
// physics) that names a networkable info, one network manager per side, and an active animation
// state machine of eight states (state 3 climbs a ladder, state 6 puts the item away).
#include <cmath>
#include <string>

#include "CameraWorld.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "QVMaterialSystem/IArmor.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "engine/world-networkable/NetworkableInfoManager.h"
#include "engine/world-networkable/ObjTemplNetworkModule.h"
#include "engine/world-networkable/QVSoldierNetworkable.h"

namespace soldier_world {

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using vosk::zarn::io::BitStream;

using camera_world::axisRotation;
using camera_world::expectRotation;
using camera_world::transformation;

class SoldierWorld {
public:
    static constexpr float kRange = 90.0f;  // the larger turn angle

    SoldierWorld() {
        mModule = new ObjTemplNetworkModule();
        classManager->registerServer(mModule);
        mModule->init();
        io::networkableInfoManager = infos;
        info = infos->createNewInfo("soldierInfo");
        machine = vosk::anim::AnimationStateMachine::init();
        for (int i = 0; i < 8; ++i) machine->createState("State" + std::to_string(i));
        machine->getState(3)->setFlag(QVSoldier::LBClimbing);
        machine->getState(6)->setFlag(QVSoldier::LBItemPutAway);
        soldierTemplate = new QVSoldierTemplate();
        soldierTemplate->setName("Infantry");
        soldierTemplate->setNetworkableInfo("soldierInfo");
        soldierTemplate->setTurnLeftRightAngle(-60.0f, kRange);
        soldierTemplate->setHasArmor(true);
        soldierTemplate->setMaxHitPoints(100.0f);
        soldierTemplate->setHitPoints(100.0f);
        soldierTemplate->setHasMobilePhysics(true);
        // A zooming firearm with recoil force: in hand, it keeps the zoom and recoil state bits.
        gunTemplate->setName("Carbine");
        gunTemplate->setHasRecoilForce(true);
        gunTemplate->setZoomFov(0.5f);
        server = makeSoldier();
        client = makeSoldier();
        clientComponent()->setAuthority(false);
        serverId = serverManager.addObject(server);
        clientId = clientManager.addObject(client);
        io::networkManager = &clientManager;
        world.game.server = false;  // the armour of both copies takes what it is told
        world.channel.str("");
    }
    ~SoldierWorld() {
        io::networkManager = nullptr;
        world.manager->deleteAllRegisteredObjects();
        vosk::anim::AnimationStateMachine::close();
        soldierTemplate->release();
        gunTemplate->release();
        io::networkableInfoManager = nullptr;
        infos->release();
        mModule->close();
        mModule->release();
    }
    SoldierWorld(const SoldierWorld&) = delete;
    SoldierWorld& operator=(const SoldierWorld&) = delete;

    QVSoldier* makeSoldier() {
        auto* soldier = dynamic_cast<QVSoldier*>(soldierTemplate->createObject());
        soldier->getLowerBody().reset(0);
        soldier->getUpperBody().reset(0);
        soldier->init();
        return soldier;
    }
    static QVSoldierNetworkable* componentOf(IObject* soldier) {
        return static_cast<QVSoldierNetworkable*>(soldier->getNetworkable());
    }
    QVSoldierNetworkable* serverComponent() const { return componentOf(server); }
    QVSoldierNetworkable* clientComponent() const { return componentOf(client); }
    static IArmor* armorOf(IObject* soldier) {
        return static_cast<IArmor*>(soldier->queryComponent(IID_IArmor, IID_IArmor));
    }

    // The server's soldier samples itself; the mask of what changed.
    unsigned sample() {
        io::NetworkableStateMask masks;
        serverManager.updateStateMask(serverManager.getDescriptor(serverId), &masks);
        return masks.masks[0];
    }
    const QVSoldierNetworkable::UPDATE& sent() const {
        return serverComponent()->ring()[serverComponent()->mNewestIndex];
    }
    const QVSoldierNetworkable::UPDATE& received() const {
        return clientComponent()->ring()[clientComponent()->mNewestIndex];
    }

    simple_world::SimpleWorld world;  // first: it makes the class manager the module registers with
    NetworkableInfoManager* infos = new NetworkableInfoManager();
    io::INetworkableInfo* info = nullptr;
    vosk::anim::AnimationStateMachine* machine = nullptr;
    QVSoldierTemplate* soldierTemplate = nullptr;
    FireArmsTemplate* gunTemplate = new FireArmsTemplate();
    QVSoldier* server = nullptr;
    QVSoldier* client = nullptr;
    io::NetworkManager serverManager;
    io::NetworkManager clientManager;
    uint16_t serverId = 0, clientId = 0;

private:
    ObjTemplNetworkModule* mModule = nullptr;
};

}  // namespace soldier_world
