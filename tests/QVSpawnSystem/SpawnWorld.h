#pragma once
// A small world for the spawn system: the simple-object world with a grid, the spawn system
// module, the game's spawn-point manager as the world's, and a terrain of 512 x 256 units.
#include <string>

#include "Engine/Core/ClassManager.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/WorldObjTemplBase/EntryPoint.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "QVSpawnSystem/Module/QVSpawnPoint.h"
#include "QVSpawnSystem/Module/QVSpawnPointManager.h"
#include "QVSpawnSystem/Module/QVSpawnSystemModule.h"

namespace spawn_world {

using namespace simple_world;
using vosk::qv::QVSpawnGroup;
using vosk::qv::QVSpawnPoint;
using vosk::qv::QVSpawnPointManager;
using vosk::qv::QVSpawnPointTemplate;

class SizedTerrain final : public standin::Terrain {
public:
    float getSizeX() const override { return 512.0f; }
    float getSizeZ() const override { return 256.0f; }
};

// A vehicle of a side.
class SideVehicle final : public Vehicle {
public:
    using Vehicle::Vehicle;
    int getTeam() override { return team; }
    int team = 0;
};

inline QVSpawnPointManager* makeManager() {
    return dynamic_cast<QVSpawnPointManager*>(
        static_cast<ISpawnPointManager*>(QVSpawnPointManager::create(IID_ISpawnPointManager, nullptr)));
}

class SpawnWorld {
public:
    SpawnWorld() {
        world.manager->initGrid(Vec2(-512, -512), Vec2(512, 512), 7, Vec3(0, 200, 2000));
        classManager->registerServer(module);
        module->init();
        spawnPointManager = manager;
        mSavedTerrain = geom::terrainBase;
        geom::terrainBase = &terrain;
        world.takeChannel();
    }
    ~SpawnWorld() {
        geom::terrainBase = mSavedTerrain;
        spawnPointManager = nullptr;
        manager->release();
        classManager->unregisterServer(module);
        module->close();
        module->release();
    }
    SpawnWorld(const SpawnWorld&) = delete;
    SpawnWorld& operator=(const SpawnWorld&) = delete;

    QVSpawnPointTemplate* spawnTemplate(const std::string& name, int group) {
        auto* t = world.createTemplate<QVSpawnPointTemplate>("SpawnPoint", name);
        if (t != nullptr) t->setGroup(group);
        return t;
    }
    // A spawn point placed and initialised, as a level's script places it.
    QVSpawnPoint* place(const QVSpawnPointTemplate* t, const Pos3& position) {
        auto* point = world.createObject<QVSpawnPoint>(t);
        point->setAbsolutePosition(position);
        point->init();
        return point;
    }
    // A vehicle of the side with one entry point, standing in the grid at the position. The grid's
    // static part settles with its first objects: a test makes its vehicles before other objects.
    SideVehicle* vehicle(const Pos3& position, int team, bool armoured = false) {
        auto* t = world.createTemplate("SimpleObject", "vehicle" + std::to_string(++mVehicles));
        t->setHasArmor(armoured);
        t->setMaxHitPoints(100);
        t->setHitPoints(100);
        t->setCriticalDamage(30);
        auto* made = new SideVehicle(t);
        made->team = team;
        made->updateFlags(OFHasCollision, 0);
        auto* door = world.createObject<EntryPoint>(
            world.createTemplate<EntryPointTemplate>("EntryPoint", "door" + std::to_string(mVehicles)));
        made->addChild(door);
        door->handleUpdate(0, 0);  // links the door to its vehicle, as its first update does
        made->init();
        move(made, position);
        return made;
    }
    void move(IObject* object, const Pos3& position) {
        object->setAbsolutePosition(position);
        world.manager->refreshGridObject(object);
        world.manager->updateObjectsInGrid();
    }
    ISpawnPoint* face(QVSpawnPoint* point) { return static_cast<ISpawnPoint*>(point); }

    SimpleWorld world;
    vosk::qv::QVSpawnSystemModule* module = new vosk::qv::QVSpawnSystemModule();
    QVSpawnPointManager* manager = makeManager();
    SizedTerrain terrain;

private:
    geom::ITerrain* mSavedTerrain = nullptr;
    int mVehicles = 0;
};

}  // namespace spawn_world
