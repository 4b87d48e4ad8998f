#pragma once
// The small world of the vehicle-part tests: the simple-object world with the vehicle module on
// top, the physics system, and a flat null terrain whose water level the tests set.
#include <initializer_list>
#include <string>

#include "support/ConsoleLine.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObjTemplVehicle/Engine.h"
#include "Engine/WorldObjTemplVehicle/FloatingBundle.h"
#include "Engine/WorldObjTemplVehicle/LandingGear.h"
#include "Engine/WorldObjTemplVehicle/ObjTemplVehicleModule.h"
#include "Engine/WorldObjTemplVehicle/Spring.h"
#include "Engine/WorldObjTemplVehicle/VehiclePartSupport.h"
#include "Engine/WorldObjTemplVehicle/Wing.h"
#include "Engine/WorldObject/WorldModule.h"
#include "Engine/WorldPhysics/PhysicsWorld.h"
#include "engine/console/ConsoleObjects.h"

namespace vehicle_world {

using namespace simple_world;
using physics_world::BoxGeometry;

// One simulation step.
inline constexpr float kStep = 1.0f / 30.0f;

class VehicleWorld {
public:
    VehicleWorld() {
        mainConsoleObjects.registerConsoleObjects(worldModuleCommandList());
        mModule = new ObjTemplVehicleModule();
        classManager->registerServer(mModule);
        mModule->init();
        basicPhysicsSystem = &system;
        auto* terrain = static_cast<geom::ITerrain*>(geom::NullTerrain::create(geom::IID_ITerrain, nullptr));
        geom::setTerrainBase(terrain);
        terrain->release();
        setWaterLevel(-100.0f);
        EngineTemplate::setAlwaysPlaySound(false);
        world.takeChannel();
    }
    ~VehicleWorld() {
        world.manager->deleteAllRegisteredObjects();
        geom::releaseTerrainBase();
        basicPhysicsSystem = nullptr;
        mModule->close();
        mModule->release();
        mainConsoleObjects.unregisterConsoleObjects(worldModuleCommandList());
    }
    VehicleWorld(const VehicleWorld&) = delete;
    VehicleWorld& operator=(const VehicleWorld&) = delete;

    static void setWaterLevel(float level) { geom::terrainBase->setWaterLevel(level); }
    static std::string run(const std::string& line) { return korrin_test::runLine(line); }
    static void runAll(std::initializer_list<const char*> lines) {
        for (const char* line : lines) run(line);
    }
    // The template of that name.
    template <class T>
    static T* templateNamed(const std::string& name) {
        auto* t = const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate(name));
        return t != nullptr ? static_cast<T*>(static_cast<ObjectTemplate*>(t)) : nullptr;
    }
    // A new object of the named template at the position.
    IObject* place(const std::string& templateName, const Pos3& position) {
        IObject* object = objectTemplateManager->getTemplate(templateName)->createObject();
        object->setAbsolutePosition(position);
        return object;
    }
    // The first direct child of the object whose template is of the class.
    template <class T>
    static T* childOfClass(IObject* object, uint32_t classId) {
        for (IObject* c = object->getChild(); c != nullptr; c = c->getNextSibling())
            if (c->getTemplate() != nullptr && c->getTemplate()->getClassID() == classId) return static_cast<T*>(c);
        return nullptr;
    }

    SimpleWorld world;
    BasicPhysicsSystem system;

private:
    ObjTemplVehicleModule* mModule = nullptr;
};

}  // namespace vehicle_world
