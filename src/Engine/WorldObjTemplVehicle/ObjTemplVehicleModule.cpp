/*
 * Connects the vehicle part templates to the engine in two ways: class ids with factories for
 * creating them, and script names, constants and commands for using them from the console.
 * Start-up adds the commands first, then the constants, then the template names if a manager
 * exists.
 */
#include "Engine/WorldObjTemplVehicle/ObjTemplVehicleModule.h"

#include "Engine/WorldObjTemplVehicle/Engine.h"
#include "Engine/WorldObjTemplVehicle/FloatingBundle.h"
#include "Engine/WorldObjTemplVehicle/LandingGear.h"
#include "Engine/WorldObjTemplVehicle/Spring.h"
#include "Engine/WorldObjTemplVehicle/Wing.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::world {

// Each entry ties a class id to the create function that builds it. A new part kind needs an entry
// here and a script name in registerVehicleTemplateClasses.
void ObjTemplVehicleModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_EngineTemplate, "vosk.zarn.world.ObjectTemplate.Engine", &EngineTemplate::create});
    classes.push_back(
        {CID_FloatingBundleTemplate, "vosk.zarn.world.ObjectTemplate.FloatingBundle", &FloatingBundleTemplate::create});
    classes.push_back({CID_SpringTemplate, "vosk.zarn.world.ObjectTemplate.Spring", &SpringTemplate::create});
    classes.push_back({CID_WingTemplate, "vosk.zarn.world.ObjectTemplate.Wing", &WingTemplate::create});
    classes.push_back(
        {CID_LandingGearTemplate, "vosk.zarn.world.ObjectTemplate.LandingGear", &LandingGearTemplate::create});
}

bool ObjTemplVehicleModule::init() {
    mainConsoleObjects.registerConsoleObjects(objTemplVehicleCommandList());
    const struct {
        const char* name;
        unsigned value;
    } constants[] = {{"c_ETPlane", ETPlane}, {"c_ETCar", ETCar},       {"c_ETTank", ETTank},
                     {"c_ETShip", ETShip},   {"c_ETRocket", ETRocket}, {"c_ETTorpedo", ETTorpedo}};
    for (const auto& constant : constants) io::addConstantHelper(constant.name, constant.value);
    // A missing manager is not a failure: init still returns true, and the names can be given
    // later by calling the function directly.
    if (objectTemplateManager != nullptr) registerVehicleTemplateClasses(*objectTemplateManager);
    return true;
}

// The plain bundle gets its script name here although getClassList holds no factory for it.
void registerVehicleTemplateClasses(IObjectTemplateManager& manager) {
    const struct {
        uint32_t classId;
        const char* name;
    } kinds[] = {
        {CID_BundleTemplate, "Bundle"}, {CID_EngineTemplate, "Engine"}, {CID_FloatingBundleTemplate, "FloatingBundle"},
        {CID_SpringTemplate, "Spring"}, {CID_WingTemplate, "Wing"},     {CID_LandingGearTemplate, "LandingGear"}};
    for (const auto& kind : kinds) manager.registerTemplateClass(kind.classId, kind.name);
}

bool ObjTemplVehicleModule::close() {
    // Uses the same shared list as init, so a command added to that list is covered by both calls.
    mainConsoleObjects.unregisterConsoleObjects(objTemplVehicleCommandList());
    return true;
}

}  // namespace vosk::zarn::world
