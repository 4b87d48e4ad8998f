// The firearm template's 67 commands, in their registration order, on the active template while it
// is a firearm or hand firearm template. The properties set their setting with one argument and
// give it with none; the methods take exactly their arguments. Nothing is looked up or checked:
// the firearms made later read what is stored.
#include <string>

#include "Engine/WorldObjTemplFx/ConsoleDistribution.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/GameObjectCommands.h"
#include "WorldObjTemplQV/ObjectEnumConsoleTypes.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::zarn::world {

// Objects at namespace scope in one file are initialised from top to bottom, so the list has to
// stand above the commands, which are handed it in their constructors.
GameBindingList fireArmsTemplateCommands;

namespace {

using Gun = FireArmsTemplate;
constexpr uint32_t kGun = CID_FireArmsTemplate;
using OnGun = TemplateCommandsOf<Gun, kGun>;
constexpr const ConsoleBindingOptions& kOnGun = kOnTemplateOf<kGun>;
GameBindingList& gunRun = fireArmsTemplateCommands;

// Null when the active template is no firearm template; the handwritten commands below test for
// that before they store anything.
Gun* activeGun() { return activeTemplateOf<Gun, kGun>(); }

// A name the script form writes back: a text that could not read back is refused.
template <auto Get, auto Set>
ConsoleProperty<std::string> writtenName(const char* command) {
    // The getter and setter are template arguments, so each property gets its own pair of plain
    // functions whose addresses can be passed here without any captured state.
    return ConsoleProperty<std::string>(gunRun, command, &getOfActiveTemplate<Gun, kGun, std::string, Get>,
                                        &setOnActiveTemplate<Gun, kGun, std::string, Set>,
                                        kOnTemplateOfScriptText<kGun>);
}

// The command word serves twice: as the console name and as the end of the variable's name.
// magSize makes sGun_magSize, registered as "magSize". It must therefore be a valid identifier and
// be used only once in this file.
#define KORRIN_GUN_PROPERTY(Type, command, Get, Set) \
    ConsoleProperty<Type> sGun_##command = OnGun::property<Type, &Gun::Get, &Gun::Set>(gunRun, #command)
// A method and not a property: it takes one value and offers no query.
#define KORRIN_GUN_SETTER(Type, command, Set) \
    ConsoleMethod<void(Type)> sGun_##command = OnGun::setter<Type, &Gun::Set>(gunRun, #command)

// Its place above the commands means its constructor has run before theirs; keep it there when
// commands are added.
SetConsoleClassDefaults sFireArmsTemplateDefaults("ObjectTemplate", c_fullAccess);

// Written out by hand because the setter macro covers one argument only. The script-text options
// are used here as for the other names that are written back.
ConsoleMethod<void(std::string, RandomDistribution)> sGun_setTracerTemplate(
    gunRun, "setTracerTemplate",
    [](std::string name, RandomDistribution distribution) {
        if (Gun* t = activeGun()) t->setTracerTemplate(name, distribution);
    },
    kOnTemplateOfScriptText<kGun>);
ConsoleProperty<std::string> sGun_projectileTemplate =
    writtenName<&Gun::getProjectileTemplate, &Gun::setProjectileTemplate>("projectileTemplate");
// This name and the next go through the ordinary macro, so the refusal of texts that could not
// read back does not cover them.
KORRIN_GUN_PROPERTY(std::string, projectile2Template, getProjectile2Template, setProjectile2Template);
KORRIN_GUN_PROPERTY(std::string, visibleDummyProjectileTemplate, getVisibleDummyProjectileTemplate,
                    setVisibleDummyProjectileTemplate);
ConsoleProperty<std::string> sGun_visibleBarrelTemplate =
    writtenName<&Gun::getVisibleBarrelTemplate, &Gun::setVisibleBarrelTemplate>("visibleBarrelTemplate");
KORRIN_GUN_PROPERTY(MathVec3, projectilePosition, getProjectilePosition, setProjectilePosition);
// An item number in the holder's container, which findWeaponLink looks up.
KORRIN_GUN_PROPERTY(int, weaponLink, getWeaponLink, setWeaponLink);
// A size of 0 keeps Reload from starting, and with 0 or -1 a resupply gives all its rounds back.
KORRIN_GUN_PROPERTY(int, magSize, getMagSize, setMagSize);
KORRIN_GUN_PROPERTY(int, type, getType, setType);
// A second name for the setting behind "type": whichever command runs last decides, and both
// queries give the same value.
KORRIN_GUN_PROPERTY(int, magType, getType, setType);
KORRIN_GUN_PROPERTY(int, ammoType, getAmmoType, setAmmoType);
// With -1 a finished reload fills the front magazine again without using one up. A resupply counts
// no more than kMaxMagazines, however large the number stored here.
KORRIN_GUN_PROPERTY(int, numOfMag, getNumOfMag, setNumOfMag);
KORRIN_GUN_PROPERTY(float, reloadTime, getReloadTime, setReloadTime);
KORRIN_GUN_PROPERTY(float, roundOfFire, getRoundOfFire, setRoundOfFire);
// Chooses the message that fires: handleMessage compares it with kFireInput for fire and
// kAltFireInput for alternate fire, and with another value neither message fires the weapon.
KORRIN_GUN_PROPERTY(int, inputFire, getInputFire, setInputFire);
// A reload message starts a reload only while this equals kReloadInput.
KORRIN_GUN_PROPERTY(int, inputReload, getInputReload, setInputReload);
// Read in two places: after a resupply, and when the ready message finds the active magazine
// empty.
KORRIN_GUN_PROPERTY(bool, autoReload, getAutoReload, setAutoReload);
KORRIN_GUN_PROPERTY(bool, selfDestroy, getSelfDestroy, setSelfDestroy);
KORRIN_GUN_PROPERTY(bool, fireInCameraDof, getFireInCameraDof, setFireInCameraDof);
KORRIN_GUN_PROPERTY(Vec3, rotationalSpeed, getRotationalSpeed, setRotationalSpeed);
KORRIN_GUN_PROPERTY(float, velocity, getVelocity, setVelocity);
KORRIN_GUN_PROPERTY(float, recoilSpeed, getRecoilSpeed, setRecoilSpeed);
KORRIN_GUN_PROPERTY(float, recoilSize, getRecoilSize, setRecoilSize);
// When set, a fire message only marks the weapon as charging; handleMessage does not call Fire
// itself.
KORRIN_GUN_PROPERTY(bool, autoFire, getAutoFire, setAutoFire);
// At 0 or below, toggleZoom does nothing, so a weapon without a zoom can use alternate fire for
// shooting alone.
KORRIN_GUN_PROPERTY(float, zoomFov, getZoomFov, setZoomFov);
// Only a value above 0 changes the soldier's view modifiers on zooming in.
KORRIN_GUN_PROPERTY(float, soldierZoomFov, getSoldierZoomFov, setSoldierZoomFov);
KORRIN_GUN_PROPERTY(Vec3, soldierZoomPosition, getSoldierZoomPosition, setSoldierZoomPosition);
KORRIN_GUN_PROPERTY(Vec3, soldierCameraPosition, getSoldierCameraPosition, setSoldierCameraPosition);
KORRIN_GUN_PROPERTY(bool, useScope, getUseScope, setUseScope);
// The query gives 1 while a time is set, 0 otherwise.
KORRIN_GUN_PROPERTY(float, unZoomBetweenFireTime, getUnZoomBetweenFireTime, setUnZoomBetweenFireTime);
KORRIN_GUN_PROPERTY(int, GUIIndex, getGuiIndex, setGuiIndex);
KORRIN_GUN_PROPERTY(std::string, crossHairIcon, getCrossHairIcon, setCrossHairIcon);
KORRIN_GUN_PROPERTY(std::string, scopeIcon, getScopeIcon, setScopeIcon);
KORRIN_GUN_PROPERTY(std::string, sightIcon, getSightIcon, setSightIcon);
KORRIN_GUN_PROPERTY(bool, sniperSight, getSniperSight, setSniperSight);
// This and the next are setters only, so a script cannot ask for the value back through them.
KORRIN_GUN_SETTER(CrossHairType, setCrossHairType, setCrossHairType);
KORRIN_GUN_SETTER(AmmoType, setHudAmmoType, setHudAmmoType);
KORRIN_GUN_PROPERTY(std::string, ammoIcon, getAmmoIcon, setAmmoIcon);
KORRIN_GUN_PROPERTY(std::string, ammoBar, getAmmoBar, setAmmoBar);
KORRIN_GUN_PROPERTY(std::string, ammoBarFill, getAmmoBarFill, setAmmoBarFill);
KORRIN_GUN_PROPERTY(int, ammoBarSize, getAmmoBarSize, setAmmoBarSize);
KORRIN_GUN_PROPERTY(int, ammoBarPosX, getAmmoBarPosX, setAmmoBarPosX);
KORRIN_GUN_PROPERTY(int, ammoBarPosY, getAmmoBarPosY, setAmmoBarPosY);
KORRIN_GUN_PROPERTY(int, ammoBarTextPosX, getAmmoBarTextPosX, setAmmoBarTextPosX);
KORRIN_GUN_PROPERTY(int, ammoBarTextPosY, getAmmoBarTextPosY, setAmmoBarTextPosY);
KORRIN_GUN_PROPERTY(bool, hasMag, getHasMag, setHasMag);
// Above 0, the start of a reload clears the disabled flag of the weapon's first child.
KORRIN_GUN_PROPERTY(float, hideDuringFireTime, getHideDuringFireTime, setHideDuringFireTime);
KORRIN_GUN_PROPERTY(float, fireDelay, getFireDelay, setFireDelay);
KORRIN_GUN_PROPERTY(float, heatAddWhenFire, getHeatAddWhenFire, setHeatAddWhenFire);
// Given per second, kept per simulation step.
KORRIN_GUN_PROPERTY(float, coolDownPerSec, getCoolDownPerSec, setCoolDownPerSec);
// When set, the ready message marks the fire input as held, and fire messages do not shoot while
// that mark stands.
KORRIN_GUN_PROPERTY(bool, fireOnce, getFireOnce, setFireOnce);
// The same for alternate fire: the ready message starts with it inhibited.
KORRIN_GUN_PROPERTY(bool, altFireOnce, getAltFireOnce, setAltFireOnce);
KORRIN_GUN_PROPERTY(float, delayToUse, getDelayToUse, setDelayToUse);
KORRIN_GUN_PROPERTY(bool, addRootSpeed, getAddRootSpeed, setAddRootSpeed);
// The macro makes the console name from this word, so another spelling would rename the command
// for scripts.
KORRIN_GUN_PROPERTY(float, fireingForce, getFireingForce, setFireingForce);
KORRIN_GUN_PROPERTY(bool, asynchronyFire, getAsynchronyFire, setAsynchronyFire);
ConsoleMethod<void(float, float, float)> sGun_setFireDev(
    gunRun, "setFireDev",
    [](float maximum, float perShot, float recovery) {
        // The three values reach the template in one call, in the order maximum, per shot,
        // recovery.
        if (Gun* t = activeGun()) t->setFireDev(maximum, perShot, recovery);
    },
    kOnGun);
KORRIN_GUN_SETTER(float, setMinDev, setMinDev);
KORRIN_GUN_SETTER(RandomDistribution, setRecoilForceUp, setRecoilForceUp);
KORRIN_GUN_SETTER(RandomDistribution, setRecoilForceLeftRight, setRecoilForceLeftRight);
KORRIN_GUN_SETTER(bool, setHasRecoilForce, setHasRecoilForce);
KORRIN_GUN_SETTER(bool, setGoBackOnRecoil, setGoBackOnRecoil);
KORRIN_GUN_PROPERTY(bool, changeWeaponWhenNoAmmo, getChangeWeaponWhenNoAmmo, setChangeWeaponWhenNoAmmo);
// Changes what the inputs do: an accepted fire message sets the heat to 1, and alternate fire
// charges the weapon instead of zooming.
KORRIN_GUN_PROPERTY(bool, velocityDependentOnHeat, getVelocityDependentOnHeat, setVelocityDependentOnHeat);
KORRIN_GUN_PROPERTY(float, timeDelayOnOverHeat, getTimeDelayOnOverHeat, setTimeDelayOnOverHeat);
KORRIN_GUN_PROPERTY(float, timeToNotAllowChange, getTimeToNotAllowChange, setTimeToNotAllowChange);
ConsoleMethod<void(MathVec3, Vec3)> sGun_addFireArmsPosition(
    gunRun, "addFireArmsPosition",
    [](MathVec3 position, Vec3 rotation) {
        // Position and rotation are passed together, so a script has to give both for each call.
        if (Gun* t = activeGun()) t->addFireArmsPosition(position, rotation);
    },
    kOnGun);

#undef KORRIN_GUN_SETTER
#undef KORRIN_GUN_PROPERTY

}  // namespace

}  // namespace vosk::zarn::world
