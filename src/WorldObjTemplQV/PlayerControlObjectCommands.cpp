// The player-control object template's commands, in their registration order: on the active
// template while it is a player-control object template.
#include <string>

#include "WorldObjTemplQV/GameObjectCommands.h"
#include "WorldObjTemplQV/ObjectEnumConsoleTypes.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::zarn::world {

// Ties script commands to the template's setters and getters. Each binding below is a static
// object that receives this list in its constructor, so the list is defined first: objects in one
// source file are initialised in definition order. When a command runs, its function looks up the
// active template and passes the value on; the functions written out here do nothing when that
// lookup gives null. The values themselves live in the template, and the list is the one thing
// other files can reach by name.
GameBindingList playerControlObjectTemplateCommands;

namespace {

using Pco = PlayerControlObjectTemplate;
constexpr uint32_t kPco = CID_PlayerControlObjectTemplate;
constexpr const ConsoleBindingOptions& kOnPco = kOnTemplateOf<kPco>;
GameBindingList& run = playerControlObjectTemplateCommands;

// A property of the template through its get and set operations, converted to the command's type.
#define KORRIN_PCO_PROPERTY(Type, command, Get, Set)                                                   \
    ConsoleProperty<Type> s_##command(run, #command, &getOfActiveTemplate<Pco, kPco, Type, &Pco::Get>, \
                                      &setOnActiveTemplate<Pco, kPco, Type, &Pco::Set>, kOnPco)
// A one-argument setting without a query form.
#define KORRIN_PCO_SETTER(Type, command, Set) \
    ConsoleMethod<void(Type)> s_##command(run, #command, &setOnActiveTemplate<Pco, kPco, Type, &Pco::Set>, kOnPco)

// The bits are merged in the template, so a script that sets 1 and then 4 reads back 5; assigning
// 0 changes nothing.
void setFlags(int bits) {
    if (Pco* t = activeTemplateOf<Pco, kPco>()) t->setPcoFlags(bits);
}
// The spawn-point switch keeps a float: any number but 0 is true, and it reads back as 1 or 0.
bool getDisableSpawnPoints() {
    Pco* t = activeTemplateOf<Pco, kPco>();
    // Without a matching active template the answer is false, the same as for a template whose
    // switch is off.
    return t != nullptr && t->getDisableSpawnPointsOnEnter() != 0.0f;
}
// Goes through the template's float form: true becomes 1.0, is stored as on and reads back as
// true.
void setDisableSpawnPoints(bool on) {
    if (Pco* t = activeTemplateOf<Pco, kPco>()) t->setDisableSpawnPointsOnEnter(on ? 1.0f : 0.0f);
}

// Stands ahead of the bindings because initialisation follows definition order; moved below them,
// it would be constructed after they are.
SetConsoleClassDefaults sPcoTemplateDefaults("ObjectTemplate", c_fullAccess);

KORRIN_PCO_PROPERTY(int, pcoId, getPcoId, setPcoId);
ConsoleProperty<int> s_pcoFlags(run, "pcoFlags", &getOfActiveTemplate<Pco, kPco, int, &Pco::getPcoFlags>, &setFlags,
                                kOnPco);
// Position and rotation arrive in one call and replace the stored pair together, which the
// one-value macros cannot express.
ConsoleMethod<void(Vec3, Vec3)> s_setSoldierExitLocation(
    run, "setSoldierExitLocation",
    [](Vec3 position, Vec3 rotation) {
        if (Pco* t = activeTemplateOf<Pco, kPco>()) t->setSoldierExitLocation(position, rotation);
    },
    kOnPco);
KORRIN_PCO_PROPERTY(int, GUIIndex, getGuiIndex, setGuiIndex);
KORRIN_PCO_PROPERTY(std::string, vehicleIcon, getVehicleIcon, setVehicleIcon);
KORRIN_PCO_PROPERTY(Vec2, vehicleIconPos, getVehicleIconPos, setVehicleIconPos);
KORRIN_PCO_PROPERTY(int, numberOfWeaponIcons, getNumberOfWeaponIcons, setNumberOfWeaponIcons);
KORRIN_PCO_PROPERTY(std::string, primaryAmmoIcon, getPrimaryAmmoIcon, setPrimaryAmmoIcon);
KORRIN_PCO_PROPERTY(std::string, secondaryAmmoIcon, getSecondaryAmmoIcon, setSecondaryAmmoIcon);
KORRIN_PCO_PROPERTY(bool, hasTurretIcon, getHasTurretIcon, setHasTurretIcon);
KORRIN_PCO_PROPERTY(std::string, crossHairIcon, getCrossHairIcon, setCrossHairIcon);
// The setter form gives a script no way to read the value back, although the template has a getter
// for it.
KORRIN_PCO_SETTER(AmmoBar, setPrimaryAmmoBar, setPrimaryAmmoBar);
KORRIN_PCO_SETTER(AmmoBar, setSecondaryAmmoBar, setSecondaryAmmoBar);
KORRIN_PCO_SETTER(CrossHairType, setCrossHairType, setCrossHairType);
// An unknown word (the reader has warned) keeps the category: the script form has no word for the
// value it would store, and the template would read back as land.
ConsoleMethod<void(VehicleCategory)> s_setVehicleCategory(
    run, "setVehicleCategory",
    [](VehicleCategory category) {
        // Two separate conditions lead to no change: no matching active template, or the unknown
        // category.
        Pco* t = activeTemplateOf<Pco, kPco>();
        if (t != nullptr && category != VCUnknown) t->setVehicleCategory(category);
    },
    kOnPco);
// Unlike the category, an unknown type is passed on; it is also the value a new template starts
// with.
KORRIN_PCO_SETTER(VehicleType, setVehicleType, setVehicleType);
KORRIN_PCO_SETTER(ToolTipType, setToolTipType, setToolTipType);
KORRIN_PCO_SETTER(std::string, setMinimapIcon, setMinimapIcon);
// Independent of the icon command: naming another icon leaves the size as it was.
KORRIN_PCO_SETTER(int, setMinimapIconSize, setMinimapIconSize);
KORRIN_PCO_PROPERTY(bool, artPos, getArtPos, setArtPos);
KORRIN_PCO_PROPERTY(float, dirBarXScale, getDirBarXScale, setDirBarXScale);
KORRIN_PCO_PROPERTY(float, dirBarYScaleAbove, getDirBarYScaleAbove, setDirBarYScaleAbove);
KORRIN_PCO_PROPERTY(float, dirBarYScaleBelow, getDirBarYScaleBelow, setDirBarYScaleBelow);
KORRIN_PCO_PROPERTY(float, dirBarRotate, getDirBarRotate, setDirBarRotate);
KORRIN_PCO_PROPERTY(float, dirBarYScaleMin, getDirBarYScaleMin, setDirBarYScaleMin);
KORRIN_PCO_PROPERTY(float, dirBarYScaleMax, getDirBarYScaleMax, setDirBarYScaleMax);
KORRIN_PCO_PROPERTY(Vec3, nameTagOffset, getNameTagOffset, setNameTagOffset);
KORRIN_PCO_PROPERTY(bool, hasRestrictedExit, getHasRestrictedExit, setHasRestrictedExit);
// A vehicle takes its own copy when it is constructed, so a change made here reaches vehicles
// created afterwards.
KORRIN_PCO_PROPERTY(Vec3, altSoldierExitPosition, getAltSoldierExitPosition, setAltSoldierExitPosition);
// Each call appends one id, so a list of three positions takes three calls, and repeating a call
// stores the id twice.
KORRIN_PCO_SETTER(int, addPcoPosId, addPcoPosId);
KORRIN_PCO_PROPERTY(bool, subPos, getSubPos, setSubPos);
KORRIN_PCO_PROPERTY(bool, sonarPos, getSonarPos, setSonarPos);
// All seven values are plain floats, so the compiler cannot notice two that are swapped; the order
// here must stay the same as in the template's submarineData.
ConsoleMethod<void(float, float, float, float, float, float, float)> s_submarineData(
    run, "submarineData",
    [](float usage, float fill, float damage, float periscopeMin, float periscopeMax, float maxDepth,
       float depthDamage) {
        if (Pco* t = activeTemplateOf<Pco, kPco>())
            t->submarineData(usage, fill, damage, periscopeMin, periscopeMax, maxDepth, depthDamage);
    },
    kOnPco);
KORRIN_PCO_PROPERTY(float, submarineHudDepthModifier, getSubmarineHudDepthModifier, setSubmarineHudDepthModifier);
KORRIN_PCO_PROPERTY(float, submarineHudDirModifier, getSubmarineHudDirModifier, setSubmarineHudDirModifier);
KORRIN_PCO_PROPERTY(float, exitSpeedMod, getExitSpeedMod, setExitSpeedMod);
// Bound as a bool through the two helpers above, since the template's own get and set operations
// use float.
ConsoleProperty<bool> s_disableSpawnPointsOnEnter(run, "disableSpawnPointsOnEnter", &getDisableSpawnPoints,
                                                  &setDisableSpawnPoints, kOnPco);
KORRIN_PCO_PROPERTY(bool, dontClearTeamOnExit, getDontClearTeamOnExit, setDontClearTeamOnExit);
KORRIN_PCO_PROPERTY(float, damageForBeingOutSideWorld, getDamageForBeingOutSideWorld, setDamageForBeingOutSideWorld);

#undef KORRIN_PCO_PROPERTY
#undef KORRIN_PCO_SETTER

}  // namespace

}  // namespace vosk::zarn::world
