#pragma once
// Replicated simple objects and projectiles of a small world: the networkable module, its info
// manager with one info per prediction mode, templates that name them, and one network manager
// per side. A server object and its client copy are made from one template; the client's copy
// answers to the client's network manager.
#include <cmath>
#include <memory>
#include <string>

#include "CameraWorld.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObject/IPhysics.h"
#include "QVMaterialSystem/IArmor.h"
#include "WorldObjTemplQV/Projectile.h"
#include "engine/world-networkable/ProjectileNetworkable.h"
#include "engine/world-networkable/SimpleObjectNetworkable.h"

namespace object_world {

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using camera_world::axisRotation;
using camera_world::transformation;

inline const char* const kInfoNames[] = {"noneInfo", "linearInfo", "cubicInfo", "physicsInfo"};

class ObjectWorld {
public:
    ObjectWorld() {
        mModule = new ObjTemplNetworkModule();
        classManager->registerServer(mModule);
        mModule->init();
        Projectile::initMemory();  // the game object module makes it at start-up
        io::networkableInfoManager = infos;
        const io::PredictionMode modes[] = {io::PMNone, io::PMLinear, io::PMCubic, io::PMUsePhysics};
        for (int i = 0; i < 4; ++i) {
            infos->createNewInfo(kInfoNames[i])->setPredictionMode(modes[i]);
        }
        io::networkManager = &clientManager;
        world.channel.str("");
    }
    ~ObjectWorld() {
        world.manager->deleteAllRegisteredObjects();
        io::networkManager = nullptr;
        io::networkableInfoManager = nullptr;
        infos->release();
        mModule->close();
        mModule->release();
    }
    ObjectWorld(const ObjectWorld&) = delete;
    ObjectWorld& operator=(const ObjectWorld&) = delete;

    // A simple object template: mobile or static physics, an armour of the given maximum (below 0
    // for none), replicated under the info of the prediction mode.
    SimpleObjectTemplate* simpleTemplate(const std::string& name, bool mobile, float maxHitPoints,
                                         io::PredictionMode mode = io::PMLinear) {
        auto* t = world.createTemplate<SimpleObjectTemplate>("SimpleObject", name);
        t->setHasMobilePhysics(mobile);
        if (maxHitPoints >= 0.0f) {
            t->setHasArmor(true);
            t->setMaxHitPoints(maxHitPoints);
            t->setHitPoints(maxHitPoints);
        }
        t->setNetworkableInfo(kInfoNames[mode]);
        return t;
    }
    ProjectileTemplate* projectileTemplate(const std::string& name, int damageType,
                                           io::PredictionMode mode = io::PMLinear) {
        auto* t = new ProjectileTemplate();
        t->setName(name);
        t->setDamageType(damageType);
        t->setHasMobilePhysics(true);
        t->setNetworkableInfo(kInfoNames[mode]);
        mOwned.emplace_back(t);
        return t;
    }
    template <class T = SimpleObject>
    T* make(const IObjectTemplate* t) {
        auto* object = world.createObject<T>(t);
        object->init();
        return object;
    }

    simple_world::SimpleWorld world;  // first: it makes the class manager the module registers with
    NetworkableInfoManager* infos = new NetworkableInfoManager();
    io::NetworkManager serverManager;
    io::NetworkManager clientManager;

private:
    struct Release {
        void operator()(ProjectileTemplate* t) const { t->release(); }
    };
    ObjTemplNetworkModule* mModule = nullptr;
    std::vector<std::unique_ptr<ProjectileTemplate, Release>> mOwned;
};

template <class Component>
Component* componentOf(IObject* object) {
    return static_cast<Component*>(object->getNetworkable());
}

inline IArmor* armorOf(IObject* object) { return static_cast<IArmor*>(object->queryComponent(IID_IArmor, IID_IArmor)); }

}  // namespace object_world
