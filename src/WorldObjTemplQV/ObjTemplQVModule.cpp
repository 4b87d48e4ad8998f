#include "WorldObjTemplQV/ObjTemplQVModule.h"

#include <array>
#include <string>
#include <utility>

#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "WorldObjTemplQV/ConstantHelper.h"
#include "WorldObjTemplQV/ControlPointTemplate.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/GameObjectCommands.h"
#include "WorldObjTemplQV/GameTemplates.h"
#include "WorldObjTemplQV/Projectile.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::world {

namespace {

struct GameKind {
    uint32_t classId;
    const char* name;
    CreateFunc create;
};

// The class list's order.
const GameKind kGameKinds[] = {
    {CID_ItemTemplate, "Item", &ItemTemplate::create},
    {CID_KitTemplate, "Kit", &KitTemplate::create},
    {CID_AnimatedBundleTemplate, "AnimatedBundle", &AnimatedBundleTemplate::create},
    {CID_QVSoldierTemplate, "QVSoldier", &QVSoldierTemplate::create},
    {CID_FireArmsTemplate, "FireArms", &FireArmsTemplate::create},
    {CID_HandFireArmsTemplate, "HandFireArms", &HandFireArmsTemplate::create},
    {CID_ProjectileTemplate, "Projectile", &ProjectileTemplate::create},
    {CID_FireArmsBundleTemplate, "FireArmsBundle", &FireArmsBundleTemplate::create},
    {CID_FlagTemplate, "Flag", &FlagTemplate::create},
    {CID_FlagBaseTemplate, "FlagBase", &FlagBaseTemplate::create},
    {CID_ObjectSpawnerTemplate, "ObjectSpawner", &ObjectSpawnerTemplate::create},
    {CID_PlayerControlObjectTemplate, "PlayerControlObject", &PlayerControlObjectTemplate::create},
    {CID_SeatObjectTemplate, "SeatObject", &SeatObjectTemplate::create},
    {CID_KitPartTemplate, "KitPart", &KitPartTemplate::create},
    {CID_SupplyDepotTemplate, "SupplyDepot", &SupplyDepotTemplate::create},
    {CID_ControlPointTemplate, "ControlPoint", &ControlPointTemplate::create},
    {CID_SonarObjectTemplate, "SonarObject", &SonarObjectTemplate::create},
    {CID_ObstacleTemplate, "Obstacle", &ObstacleTemplate::create},
    {CID_AreaObjectTemplate, "AreaObject", &AreaObjectTemplate::create},
};

// The game's named script constants, in the order they are published. A console that already
// holds a name (another module may publish c_True, c_False, c_AsmLooping or c_AsmPlayOnce first)
// keeps its value.
constexpr std::array<std::pair<const char*, unsigned>, 46> kGameConstants{{
    // truth values
    {"c_True", 1},
    {"c_False", 0},
    // soldier poses (the first argument of setPoseCameraPos)
    {"c_QvSoldierStanding", 0},
    {"c_QvSoldierCrouching", 1},
    {"c_QvSoldierLying", 2},
    // the sound triggers a soldier plays (0, 5 and 20 have no name)
    {"c_SstStand", 1},
    {"c_SstWalk", 2},
    {"c_SstRun", 3},
    {"c_SstJump", 4},
    {"c_SstToCrouch", 6},
    {"c_SstFromCrouch", 7},
    {"c_SstCrouchMove", 8},
    {"c_SstToCrawl", 9},
    {"c_SstStandUp", 10},
    {"c_SstCrawlMove", 11},
    {"c_SstToSwim", 12},
    {"c_SstSwim", 13},
    {"c_SstSwimStand", 14},
    {"c_SstFromSwim", 15},
    {"c_SstHitDamage", 19},
    {"c_SstKilled", 21},
    {"c_SstHealedByMedic", 22},
    {"c_SstClimbLadder", 23},
    {"c_SstOpenParachute", 16},
    {"c_SstFallingHigh", 17},
    {"c_SstParachuteLand", 18},
    // animation state flags (single bits), play modes and the two state kinds
    {"c_AsmHideWeapon", 2},
    {"c_AsmLockFreeLook", 4},
    {"c_AsmIsSwimming", 8},
    {"c_AsmIsClimbing", 16},
    {"c_AsmIsCrouching", 32},
    {"c_AsmIsLying", 64},
    {"c_AsmLooping", 1},
    {"c_AsmPlayLooping", 1},
    {"c_AsmPlayOnce", 0},
    {"c_AsmFaceState", 0},
    {"c_AsmWeaponState", 1},
    // seat flags (8, outside, comes after 16)
    {"c_SeatShowHalfBodySoldier", 1},
    {"c_SeatShowFullBodySoldier", 2},
    {"c_SeatShowHeadOfSoldier", 4},
    {"c_SeatShowStandingSoldier", 16},
    {"c_SeatIsOutside", 8},
    // collision groups
    {"c_CGLandscape", 1},
    {"c_CGStaticObjects", 2},
    {"c_CGLadders", 4},
    {"c_CGProjectiles", 8},
}};

}  // namespace

void ObjTemplQVModule::getClassList(std::vector<ClassRegInfo>& classes) {
    for (const GameKind& kind : kGameKinds)
        classes.push_back({kind.classId, std::string("vosk.zarn.world.ObjectTemplate.") + kind.name, kind.create});
}

void registerGameTemplateClasses(IObjectTemplateManager& manager) {
    // The animated bundle, item and kit kinds first; from the soldier on, the class list's order.
    // The order changes nothing: the manager keeps the kinds by class id.
    manager.registerTemplateClass(CID_AnimatedBundleTemplate, "AnimatedBundle");
    manager.registerTemplateClass(CID_ItemTemplate, "Item");
    manager.registerTemplateClass(CID_KitTemplate, "Kit");
    for (const GameKind& kind : kGameKinds)
        if (kind.classId != CID_AnimatedBundleTemplate && kind.classId != CID_ItemTemplate &&
            kind.classId != CID_KitTemplate)
            manager.registerTemplateClass(kind.classId, kind.name);
}

bool ObjTemplQVModule::init() {
    // A restart keeps the pool and the projectiles in it.
    if (Projectile::mMemoryPool == nullptr) Projectile::initMemory();
    // Once a process: a restart closes and starts the modules again, and the registry keeps what it
    // was given.
    static const bool registered = mainConsoleObjects.registerConsoleObjects(gameObjectCommands());
    (void)registered;
    if (objectTemplateManager != nullptr) registerGameTemplateClasses(*objectTemplateManager);
    for (const auto& [name, value] : kGameConstants) addConstantHelper(name, value);
    return true;
}

bool ObjTemplQVModule::close() {
    mainConsoleObjects.unregisterConsoleObjects(gameObjectCommands());
    return true;
}

}  // namespace vosk::zarn::world
