#pragma once
// The owner of every in-game HUD page. The menu controller makes it (on a dedicated server too);
// the game rules, the other pages and the console reach it through the global hudManager.
#include "QvMenu/HudPage.h"

namespace vosk::qv::menu {

class Ammo;
class CrossHair;
class OverHeatRecover;
class Radio;
class Soldier;
class SoldierAmmo;
class SpawnInterface;
class ToolTipManager;
class Vehicle;
class VehicleAmmo;
class Weapon;

class HudManager final : public IMenuObject {
public:
    // Sets the global pointer, then makes the eleven pages; the counters go to both ammunition
    // pages, the crosshair and overheat pages to both the soldier and the vehicle page.
    HudManager();
    // Deletes the pages, the shared ones first; clears the global pointer when it names this.
    ~HudManager();
    HudManager(const HudManager&) = delete;
    HudManager& operator=(const HudManager&) = delete;

    void init(zarn::menu::ZarnSystem* system) override;
    // Every page registers its data (tool tips before the radio); the pages' answers are not
    // looked at.
    bool registerMenuData() override;
    bool registerMenuFunctions() override;
    void show() override {}
    void hide() override {}
    // The counters, both ammunition pages, crosshair and overheat with the context, the weapon
    // page with none, then tool tips, radio and spawn menu; never the soldier or vehicle page.
    void update(void* context) override;

    // Raises the vehicle ammunition icons' redraw flags.
    void redrawAmmo();
    // Scope index 1 when on, else 0.
    void enableScope(bool on) { setScopeIndex(on ? 1 : 0); }
    // The crosshair's scope index through the vehicle page, then through the soldier page.
    void setScopeIndex(int index);
    // Through the soldier page when `soldier`, else through the vehicle page.
    int getScopeIndex(bool soldier) const;
    void setShowRecover(int mode);
    void setShowCrossHair(bool show);
    bool getShowCrossHair(bool soldier) const;

    zarn::menu::ZarnSystem* getSystem() const { return mSystem; }
    Soldier* getSoldier() const { return mSoldier; }
    Vehicle* getVehicle() const { return mVehicle; }
    Weapon* getWeapon() const { return mWeapon; }
    CrossHair* getCrossHair() const { return mCrossHair; }
    Radio* getRadio() const { return mRadio; }
    ToolTipManager* getToolTipManager() const { return mToolTipManager; }
    SpawnInterface* getSpawnInterface() const { return mSpawnInterface; }

private:
    zarn::menu::ZarnSystem* mSystem;
    Soldier* mSoldier = nullptr;
    Vehicle* mVehicle = nullptr;
    Ammo* mAmmo = nullptr;
    SoldierAmmo* mSoldierAmmo = nullptr;
    VehicleAmmo* mVehicleAmmo = nullptr;
    CrossHair* mCrossHair = nullptr;
    OverHeatRecover* mOverHeat = nullptr;
    Weapon* mWeapon = nullptr;
    ToolTipManager* mToolTipManager = nullptr;
    Radio* mRadio = nullptr;
    SpawnInterface* mSpawnInterface = nullptr;
};

// The game's HUD manager, or null.
inline HudManager* hudManager = nullptr;

}  // namespace vosk::qv::menu
