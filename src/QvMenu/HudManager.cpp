/*
 * Makes, owns and deletes the HUD pages and passes set-up, registration and updates on to them.
 * The crosshair, overheat and ammunition pages are shared by pointer between other pages, which
 * fixes the order of construction. Settings for a shared page are sent through the soldier and the
 * vehicle page alike.
 */
#include "QvMenu/HudManager.h"

#include "QvMenu/HudPages.h"
#include "QvMenu/Radio.h"

namespace vosk::qv::menu {

// The global is set first, so code run by a page's constructor can already reach this manager, but
// pages not made yet are still null there. A page must be made before those that take its pointer:
// the counters, then both ammunition pages, then soldier and vehicle.
HudManager::HudManager() {
    hudManager = this;
    mSystem = nullptr;
    mAmmo = new Ammo();
    mSoldierAmmo = new SoldierAmmo(mAmmo);
    mVehicleAmmo = new VehicleAmmo(mAmmo);
    mCrossHair = new CrossHair();
    mOverHeat = new OverHeatRecover();
    mWeapon = new Weapon();
    mSoldier = new Soldier(mSoldierAmmo, mCrossHair, mOverHeat);
    mVehicle = new Vehicle(mVehicleAmmo, mCrossHair, mOverHeat);
    mRadio = new Radio();
    mToolTipManager = new ToolTipManager();
    mSpawnInterface = new SpawnInterface();
}

// The soldier and vehicle pages are deleted after the pages they were given, so their destructors
// must not use those pointers.
HudManager::~HudManager() {
    delete mAmmo;
    delete mSoldierAmmo;
    delete mVehicleAmmo;
    delete mCrossHair;
    delete mOverHeat;
    delete mWeapon;
    delete mSoldier;
    delete mVehicle;
    delete mRadio;
    delete mToolTipManager;
    delete mSpawnInterface;
    // A manager made later has taken over the global, and deleting an older one must not clear it.
    if (hudManager == this) hudManager = nullptr;
}

void HudManager::init(zarn::menu::ZarnSystem* system) {
    mSystem = system;
    // The casts give the list one element type, as the pages are of different classes. The soldier
    // and vehicle pages are set up before the pages they share, so their init cannot count on
    // those being ready.
    for (IMenuObject* page :
         {static_cast<IMenuObject*>(mSoldier), static_cast<IMenuObject*>(mVehicle), static_cast<IMenuObject*>(mAmmo),
          static_cast<IMenuObject*>(mSoldierAmmo), static_cast<IMenuObject*>(mVehicleAmmo),
          static_cast<IMenuObject*>(mCrossHair), static_cast<IMenuObject*>(mOverHeat),
          static_cast<IMenuObject*>(mWeapon), static_cast<IMenuObject*>(mRadio),
          static_cast<IMenuObject*>(mToolTipManager), static_cast<IMenuObject*>(mSpawnInterface)})
        page->init(system);
}

bool HudManager::registerMenuData() {
    mSoldier->registerMenuData();
    mVehicle->registerMenuData();
    mAmmo->registerMenuData();
    mSoldierAmmo->registerMenuData();
    mVehicleAmmo->registerMenuData();
    mCrossHair->registerMenuData();
    mOverHeat->registerMenuData();
    mWeapon->registerMenuData();
    mToolTipManager->registerMenuData();
    mRadio->registerMenuData();
    mSpawnInterface->registerMenuData();
    return true;
}

bool HudManager::registerMenuFunctions() {
    mSoldier->registerMenuFunctions();
    mVehicle->registerMenuFunctions();
    mAmmo->registerMenuFunctions();
    mSoldierAmmo->registerMenuFunctions();
    mVehicleAmmo->registerMenuFunctions();
    mCrossHair->registerMenuFunctions();
    mOverHeat->registerMenuFunctions();
    mWeapon->registerMenuFunctions();
    mToolTipManager->registerMenuFunctions();
    mRadio->registerMenuFunctions();
    mSpawnInterface->registerMenuFunctions();
    return true;
}

// The shared pages are updated directly, once a call, and not through the pages that hold them.
void HudManager::update(void* context) {
    mAmmo->update(context);
    mSoldierAmmo->update(context);
    mVehicleAmmo->update(context);
    mCrossHair->update(context);
    mOverHeat->update(context);
    mWeapon->update(nullptr);
    mToolTipManager->update(context);
    mRadio->update(context);
    mSpawnInterface->update(context);
}

void HudManager::redrawAmmo() { mVehicle->getVehicleAmmo()->redrawAmmoIcon(); }

void HudManager::setScopeIndex(int index) {
    mVehicle->getCrossHair()->setScopeIndex(index);
    mSoldier->getCrossHair()->setScopeIndex(index);
}

// Both pages were given the same crosshair at construction, so the two answers differ only if one
// of them comes to hold another.
int HudManager::getScopeIndex(bool soldier) const {
    return (soldier ? mSoldier->getCrossHair() : mVehicle->getCrossHair())->getScopeIndex();
}

void HudManager::setShowRecover(int mode) {
    mSoldier->getOverHeatRecover()->setShowRecover(mode);
    mVehicle->getOverHeatRecover()->setShowRecover(mode);
}

void HudManager::setShowCrossHair(bool show) {
    mSoldier->getCrossHair()->setShowCrossHair(show);
    mVehicle->getCrossHair()->setShowCrossHair(show);
}

bool HudManager::getShowCrossHair(bool soldier) const {
    return (soldier ? mSoldier->getCrossHair() : mVehicle->getCrossHair())->getShowCrossHair();
}

}  // namespace vosk::qv::menu
