#pragma once
// The HUD pages: each publishes its values as named data of the menu name tree, where the menu
// files read (and may write) them, and offers the setters the game and the other pages use.
// Values the constructors leave unset start at 0, false or the empty text.
#include <list>
#include <map>
#include <string>

#include "Engine/Math/Vector.h"
#include "QvMenu/HudPage.h"

namespace vosk::zarn::world {
class FireArms;
class IObject;
class FireArmsTemplate;
class IPlayerObject;
class IPlayer;
}  // namespace vosk::zarn::world

namespace vosk::mosk {
class QvOccupiedVehicleData;
}

namespace vosk::qv::menu {

// What a page does unless it says otherwise: init keeps the menu system, registration registers
// nothing and succeeds, show, hide and update do nothing.
class HudPageBase : public IMenuObject {
public:
    void init(zarn::menu::ZarnSystem* system) override { mSystem = system; }
    bool registerMenuData() override { return true; }
    bool registerMenuFunctions() override { return true; }
    void show() override {}
    void hide() override {}
    void update(void*) override {}

protected:
    ~HudPageBase() = default;
    zarn::menu::ZarnSystem* mSystem = nullptr;
};

// The aiming aid of the held weapon (directory "CrossHair"), shared by the infantry and the
// vehicle HUD. The radius and size scales are not menu data: the console reads and sets them.
class CrossHair final : public HudPageBase {
public:
    // The nine names; a text object that cannot be made ends it with false (no message).
    bool registerMenuData() override;
    void show() override { mShowCrossHair = true; }
    void hide() override { mShowCrossHair = false; }

    // The crosshair kind and icon, the scope and sight icons and the sniper-sight flag of the
    // template; the scope index and the spread stay.
    void setCrossHairData(const zarn::world::FireArmsTemplate* weapon);
    void setCrossHairIcon(const std::string& icon) { setPageText(mSystem, mCrossHairIconData, mCrossHairIcon, icon); }
    const std::string& getCrossHairIcon() const { return mCrossHairIcon; }
    const std::string& getScopeIcon() const { return mScopeIcon; }
    const std::string& getSightIcon() const { return mSightIcon; }
    bool getSniperSight() const { return mSniperSight; }
    void setShowCrossHair(bool show) { mShowCrossHair = show; }
    bool getShowCrossHair() const { return mShowCrossHair; }
    void setCrossHairType(int type) { mCrossHairType = type; }
    int getCrossHairType() const { return mCrossHairType; }
    void setScopeIndex(int index) { mScopeIndex = index; }
    int getScopeIndex() const { return mScopeIndex; }
    void setRadius(float radius) { mRadius = radius; }
    float getRadius() const { return mRadius; }
    void setDeviation(float deviation) { mDeviation = deviation; }
    float getDeviation() const { return mDeviation; }
    // The radius scale and the size scale of the spread.
    void setCrossHairRadius(float scale) { mCrossHairRadius = scale; }
    float getCrossHairRadius() const { return mCrossHairRadius; }
    void setCrossHairSize(float scale) { mCrossHairSize = scale; }
    float getCrossHairSize() const { return mCrossHairSize; }
    // The spread of a firearm: its crosshair radius and size times the two scales.
    void setSpread(zarn::world::FireArms* weapon);

private:
    bool mSniperSight = false;
    std::string mScopeIcon;
    std::string mSightIcon;
    int mScopeIndex = 0;
    float mRadius = 0.0f;
    float mDeviation = 0.0f;
    bool mShowCrossHair = true;
    int mCrossHairType = 0;
    std::string mCrossHairIcon;
    float mCrossHairRadius = 5.0f;
    float mCrossHairSize = 5.0f;
    mosk::StringData* mScopeIconData = nullptr;
    mosk::StringData* mSightIconData = nullptr;
    mosk::StringData* mCrossHairIconData = nullptr;
};

// The three primary ammunition counters (directory "Ammo") that the infantry and the vehicle HUD
// both fill: the last writer wins.
class Ammo final : public HudPageBase {
public:
    bool registerMenuData() override;

    void setPrimaryAmmo(int rounds, int capacity, int magazines) {
        mPrimaryAmmo = rounds;
        mMaxPrimaryAmmo = capacity;
        mPrimaryMag = magazines;
    }
    int getPrimaryAmmo() const { return mPrimaryAmmo; }
    int getMaxPrimaryAmmo() const { return mMaxPrimaryAmmo; }
    int getPrimaryMag() const { return mPrimaryMag; }

private:
    int mPrimaryAmmo = 0;
    int mMaxPrimaryAmmo = 0;
    int mPrimaryMag = 0;
};

// How the infantry ammunition display looks for the held firearm ("Ammo" and "Ammo/SoldierAmmo"),
// and the filling of the shared counters for a soldier's weapon.
class SoldierAmmo final : public HudPageBase {
public:
    explicit SoldierAmmo(Ammo* counters) : mCounters(counters) {}
    bool registerMenuData() override;

    // The display settings of the template.
    void setSoldierAmmoData(const zarn::world::FireArmsTemplate* weapon);
    // Rounds of the active magazine, the magazine size and the spare magazines; a firearm without
    // magazines shows 0, 0, 0.
    void setPrimaryAmmo(zarn::world::FireArms* weapon);
    void setPrimaryAmmo(int rounds, int capacity, int magazines) {
        mCounters->setPrimaryAmmo(rounds, capacity, magazines);
    }
    int getAmmoType() const { return mAmmoType; }
    const std::string& getAmmoIcon() const { return mAmmoIcon; }
    bool getHasMag() const { return mHasMag; }

private:
    Ammo* mCounters;
    int mAmmoType = 0;
    int mPosX = 0;
    int mPosY = 0;
    int mTextPosX = 0;
    int mTextPosY = 0;
    int mBarSize = 0;
    bool mHasMag = false;
    std::string mAmmoBar;
    std::string mAmmoBarFill;
    std::string mAmmoIcon;
    mosk::StringData* mAmmoBarData = nullptr;
    mosk::StringData* mAmmoBarFillData = nullptr;
    mosk::StringData* mAmmoIconData = nullptr;
};

// The ammunition of a vehicle's primary and secondary weapon (directory "Ammo"); the primary
// weapon's totals go to the shared counters. The redraw flags stay raised until someone clears
// them through the menu data.
class VehicleAmmo final : public HudPageBase {
public:
    explicit VehicleAmmo(Ammo* counters) : mCounters(counters) {}
    bool registerMenuData() override;

    // Rounds of the active magazine, capacity (magazine size times magazines) and total of the
    // firearm; unlimited when the rounds or the capacity is -1. An empty magazine list gives 0.
    void setAmmo(zarn::world::FireArms* weapon, bool primary);
    void setPrimaryAmmo(int rounds, bool unlimited) {
        mPrimaryAmmoText = rounds;
        mUnlimitedPrimaryAmmo = unlimited;
    }
    void setSecondaryAmmo(int total, int capacity, int rounds, bool unlimited) {
        mSecondaryAmmo = total;
        mMaxSecondaryAmmo = capacity;
        mSecondaryAmmoText = rounds;
        mUnlimitedSecondaryAmmo = unlimited;
    }
    void setPrimaryAmmoBar(int kind) { mPrimaryAmmoBar = kind; }
    void setSecondaryAmmoBar(int kind) { mSecondaryAmmoBar = kind; }
    // A changed icon is set and raises its redraw flag; the same icon changes nothing.
    void setPrimaryAmmoIcon(const std::string& icon);
    void setSecondaryAmmoIcon(const std::string& icon);
    void redrawAmmoIcon() { mRedrawPrimaryAmmo = mRedrawSecondaryAmmo = true; }

    int getPrimaryAmmoText() const { return mPrimaryAmmoText; }
    bool getUnlimitedPrimaryAmmo() const { return mUnlimitedPrimaryAmmo; }
    int getSecondaryAmmo() const { return mSecondaryAmmo; }
    int getSecondaryAmmoText() const { return mSecondaryAmmoText; }
    int getMaxSecondaryAmmo() const { return mMaxSecondaryAmmo; }
    bool getUnlimitedSecondaryAmmo() const { return mUnlimitedSecondaryAmmo; }
    bool getRedrawPrimaryAmmo() const { return mRedrawPrimaryAmmo; }
    bool getRedrawSecondaryAmmo() const { return mRedrawSecondaryAmmo; }
    void clearRedraw() { mRedrawPrimaryAmmo = mRedrawSecondaryAmmo = false; }
    const std::string& getPrimaryAmmoIcon() const { return mPrimaryAmmoIcon; }
    void setNumberOfWeaponIcons(int icons) { mNumberOfWeaponIcons = icons; }
    int getNumberOfWeaponIcons() const { return mNumberOfWeaponIcons; }

private:
    Ammo* mCounters;
    int mNumberOfWeaponIcons = 0;
    int mPrimaryAmmoText = 0;
    int mPrimaryAmmoBar = 0;
    bool mRedrawPrimaryAmmo = false;
    int mSecondaryAmmo = 0;
    int mSecondaryAmmoText = 0;
    int mMaxSecondaryAmmo = 0;
    int mSecondaryAmmoBar = 0;
    bool mRedrawSecondaryAmmo = false;
    bool mUnlimitedPrimaryAmmo = false;
    bool mUnlimitedSecondaryAmmo = false;
    std::string mPrimaryAmmoIcon;
    std::string mSecondaryAmmoIcon;
    mosk::StringData* mPrimaryAmmoIconData = nullptr;
    mosk::StringData* mSecondaryAmmoIconData = nullptr;
};

// The heat of the held weapon ("Overheat") and the progress of healing or repairing ("Recover":
// 0 none, 1 healing, 2 repairing), shared by the infantry and the vehicle HUD.
class OverHeatRecover final : public HudPageBase {
public:
    bool registerMenuData() override;
    // The recovery display goes; the heat stays.
    void hide() override { mShowRecover = 0; }

    void setOverHeatData(const zarn::world::FireArms* weapon);
    void setOverHeatData(float heat) { mOverHeat = heat; }
    float getOverHeat() const { return mOverHeat; }
    void setRecoverData(int mode, float value) {
        mShowRecover = mode;
        mRecover = value;
    }
    float getRecover() const { return mRecover; }
    void setShowRecover(int mode) { mShowRecover = mode; }
    int getShowRecover() const { return mShowRecover; }

private:
    float mOverHeat = 0.0f;
    int mShowRecover = 0;
    float mRecover = 0.0f;
};

// How far the reload of a vehicle's primary and secondary weapon has come (directory "Ammo").
class ReloadBar final : public HudPageBase {
public:
    bool registerMenuData() override;
    void hide() override { mReloadTime = mReloadTimeSecondary = 0.0f; }

    void setReloadTime(float time) { mReloadTime = time; }
    float getReloadTime() const { return mReloadTime; }
    void setReloadTimeSecondary(int time) { mReloadTimeSecondary = static_cast<float>(time); }
    // Truncated toward zero; a value a menu file wrote outside the integers (or not finite) is
    // brought into their range, not-a-number as 0.
    int getReloadTimeSecondary() const;

private:
    float mReloadTime = 0.0f;
    float mReloadTimeSecondary = 0.0f;
};

// A direction bar with its remembered position, and two artillery angles (directory
// "DirectionBar").
class DirectionBar final : public HudPageBase {
public:
    bool registerMenuData() override;
    void show() override { mShowDirectionBar = true; }
    void hide() override { mShowDirectionBar = false; }

    void setDirectionBar(float x, float y, float yNormal) {
        mDirectionBarX = x;
        mDirectionBarY = y;
        mDirectionBarYNormal = yNormal;
    }
    // The current position becomes the remembered one (the third value is not remembered).
    void setOldDirectionBar() {
        mOldDirectionBarX = mDirectionBarX;
        mOldDirectionBarY = mDirectionBarY;
    }
    void setArtAngle(float dof, float pos) {
        mArtDofAngle = dof;
        mArtPosAngle = pos;
    }
    void setOldDirectioBarX(float x) { mOldDirectionBarX = x; }
    float getOldDirectioBarX() const { return mOldDirectionBarX; }
    void setOldDirectioBarY(float y) { mOldDirectionBarY = y; }
    float getOldDirectioBarY() const { return mOldDirectionBarY; }
    bool getShowDirectionBar() const { return mShowDirectionBar; }

private:
    bool mShowDirectionBar = false;
    float mDirectionBarX = 0.0f;
    float mDirectionBarY = 0.0f;
    float mDirectionBarYNormal = 0.0f;
    float mOldDirectionBarX = 0.0f;
    float mOldDirectionBarY = 0.0f;
    float mArtDofAngle = 0.0f;
    float mArtPosAngle = 0.0f;
};

// The infantry HUD (directory "Soldier"): the pose icon and the hit points, and, from the item
// the soldier holds, the soldier ammunition, crosshair and overheat pages it is given (not owned).
class Soldier final : public HudPageBase {
public:
    Soldier(SoldierAmmo* ammo, CrossHair* crossHair, OverHeatRecover* overHeat)
        : mAmmo(ammo), mCrossHair(crossHair), mOverHeat(overHeat) {}
    bool registerMenuData() override;
    void show() override { mShowSoldierIcon = true; }
    void hide() override { mShowSoldierIcon = false; }
    // The context is the local soldier object or null.
    void update(void* soldier) override;

    // Pose 0 (standing) also keeps the icon as the standing icon.
    void setSoldierData(int pose, const std::string& icon);
    void setSoldierStanding() { setSoldierData(0, std::string(mStandingIcon)); }
    void setHealthBarData(const std::string& bar, const std::string& full);
    void setSoldierHitPoints(float hitPoints, float maxHitPoints) {
        mHitPoints = hitPoints;
        mMaxHitPoints = maxHitPoints;
    }
    int getSoldierPose() const { return mPose; }
    const std::string& getSoldierIcon() const { return mIcon; }
    void setPose(int pose) { mPose = pose; }
    int getPose() const { return mPose; }
    void setHitPoints(float hitPoints) { mHitPoints = hitPoints; }
    float getHitPoints() const { return mHitPoints; }
    void setMaxHitPoints(float hitPoints) { mMaxHitPoints = hitPoints; }
    float getMaxHitPoints() const { return mMaxHitPoints; }
    // The icon's name (its menu text follows); read as a copy.
    void setIcon(std::string icon) { setPageText(mSystem, mIconData, mIcon, icon); }
    std::string getIcon() const { return mIcon; }

    CrossHair* getCrossHair() const { return mCrossHair; }
    OverHeatRecover* getOverHeatRecover() const { return mOverHeat; }
    SoldierAmmo* getSoldierAmmo() const { return mAmmo; }

private:
    SoldierAmmo* mAmmo;
    CrossHair* mCrossHair;
    OverHeatRecover* mOverHeat;
    int mPose = 0;
    bool mShowSoldierIcon = false;
    float mHitPoints = 1.0f;
    float mMaxHitPoints = 1.0f;
    std::string mIcon;
    std::string mHealthBarIcon;
    std::string mHealthBarFullIcon;
    std::string mStandingIcon;
    mosk::StringData* mIconData = nullptr;
    mosk::StringData* mHealthBarIconData = nullptr;
    mosk::StringData* mHealthBarFullIconData = nullptr;
};

// The soldier's item bar (directories "Weapon" and "Weapon/Icon"): the icons of the items, the
// item in use and the selection cursor. The menu files advance the time-out and close the bar.
class Weapon final : public HudPageBase {
public:
    static constexpr int kIconSlots = 10;

    bool registerMenuData() override;
    void show() override { mShowWeaponIcon = true; }
    void hide() override { mShowWeaponIcon = false; }

    // Move the cursor with wrap-around, only with a local player on foot and the icons shown.
    void nextItem();
    void previousItem();
    int getSelectedItem() const { return mWeaponSelect; }
    // Makes the item the one in use, closing the bar when open, else showing the choice briefly.
    void selectItem(int item);
    // Closes an open bar without a choice.
    void stopSelectingItem();
    // The names into the icon slots from slot 1, at most the ten slots; the number of items is
    // the number of names written.
    void updateWeaponIcons(std::list<std::string>& icons);
    bool isSelectingItem() const { return mSelectingWeapon; }
    bool doneSelectingItem() const { return mDoneSelecting; }

    int getActiveWeapon() const { return mActiveWeapon; }
    int getNumberOfItems() const { return mNumberOfItems; }
    float getWeaponTimeOut() const { return mWeaponTimeOut; }
    float getCurrentWeaponTimeOut() const { return mCurrentWeaponTimeOut; }
    const std::string& getIcon(int slot) const { return mIcons[slot - 1]; }

private:
    // A local human player who is on foot, with the icons shown.
    bool maySelect() const;
    void step(int delta);

    int mWeaponSelect = 1;
    int mActiveWeapon = 2;
    bool mSelectingWeapon = false;
    bool mShowWeaponIcon = false;
    int mNumberOfItems = 0;
    float mCurrentWeaponTimeOut = 0.0f;
    float mWeaponTimeOut = 0.0f;
    bool mDoneSelecting = false;
    std::string mIcons[kIconSlots];
    mosk::StringData* mIconData[kIconSlots] = {};
};

// The submarine display (directory "Submarine"): dive and direction angles, the depths and the
// oxygen of the vehicle, whether the periscope can be used, and the depth display that turns on
// below periscope depth. The vehicle page owns it.
class Submarine final : public HudPageBase {
public:
    // The eleven names; a data object that cannot be made is reported and the rest registered.
    bool registerMenuData() override;
    // "ShowDepthHudDone", which switches the full-screen map on.
    bool registerMenuFunctions() override;
    void show() override { mShowSubmarine = true; }
    void hide() override { mShowSubmarine = mShowPeriscope = mShowDepthHud = false; }

    // The values from the vehicle's placement, its floating part, the water at its place and its
    // submarine settings, with the camera's view direction. The periscope and the depth display
    // judge the depth before the template's modifier; the display goes (and the full-screen map
    // with it) only once the vehicle has risen above the periscope limit by more than 0.5 from
    // where the display came. A vehicle that is not a player-control object changes nothing.
    void updateSubmarineData(zarn::world::IPlayerObject* vehicle, const zarn::Vec3& cameraDirection);
    void setSubValues(int oxygen, float depth, float maxDepth, float waterDepth) {
        mOxygen = oxygen;
        mDepth = depth;
        mMaxDepth = maxDepth;
        mWaterDepth = waterDepth;
    }
    bool showDepthHudDone();

    void setShowPeriscope(bool on) { mShowPeriscope = on; }
    bool getShowPeriscope() const { return mShowPeriscope; }
    void setShowDepthHud(bool on) { mShowDepthHud = on; }
    bool getShowDepthHud() const { return mShowDepthHud; }
    bool getShowSubmarine() const { return mShowSubmarine; }
    float getDiveAngle() const { return mDiveAngle; }
    float getDirectionAngle() const { return mDirectionAngle; }
    float getDepth() const { return mDepth; }
    float getMaxDepth() const { return mMaxDepth; }
    float getWaterDepth() const { return mWaterDepth; }
    float getWantedDepth() const { return mWantedDepth; }
    int getMaximumDepth() const { return mMaximumDepth; }
    int getOxygen() const { return mOxygen; }

private:
    bool mShowSubmarine = false;
    bool mShowPeriscope = false;
    float mDiveAngle = 0.0f;
    float mDirectionAngle = 0.0f;
    float mDepth = 0.0f;
    float mMaxDepth = 0.0f;
    float mWaterDepth = 0.0f;
    float mWantedDepth = 0.0f;
    int mMaximumDepth = 100;
    int mOxygen = 0;
    bool mShowDepthHud = false;
    // The depth at which the depth display last came.
    float mDepthHudStart = 0.0f;
};

// The vehicle HUD (directories "Occupied", "Vehicle", "Vehicle/VehiclePos" and
// "Vehicle/VehiclePlayers"): who sits in which seat of the local player's vehicle, the seat dots'
// positions, the vehicle's icon and hit points, and the reload, ammunition, crosshair and overheat
// displays of up to two of its weapons. It owns its reload and direction bars; the three shared
// pages are given (not owned). Seats are the root position's positions in ascending id order.
class Vehicle final : public HudPageBase {
public:
    static constexpr int kSeatTexts = 7;
    static constexpr int kSeatPositions = 10;

    Vehicle(VehicleAmmo* ammo, CrossHair* crossHair, OverHeatRecover* overHeat)
        : mAmmo(ammo), mCrossHair(crossHair), mOverHeat(overHeat) {}
    void init(zarn::menu::ZarnSystem* system) override;
    // The bars' and the submarine display's data, then the 35 names of the page; false, with nothing of the page registered,
    // when the seat data object cannot be made.
    bool registerMenuData() override;
    bool registerMenuFunctions() override { return mSubmarine.registerMenuFunctions(); }
    void show() override { mShowVehicleIcon = true; }
    void hide() override { mShowVehicleIcon = false; }
    // The bars, then, for a player-control object, the displays of its first two weapons of
    // different template names (a run of equal names counts once).
    void update(void* object) override;

    // The vehicle HUD comes: the icon shows, scope, recovery display and reload bar start at 0.
    void enable();
    // The vehicle HUD goes: flags off, ammunition icons redrawn, scope 0, overheat and reload bar
    // hidden, item bar shown, both timers 0, direction bar hidden at (999, 999), submarine display
    // hidden, sonar angle 0.
    void disable();
    // One reload bar (1 or 2; any other index changes nothing) and the weapon's heat. The used
    // part is the reload's left part above 0.1 seconds left, else the firing pause's, else none;
    // bar 2 shows only full or empty.
    void updateAmmoBar(zarn::world::FireArms* weapon, float reloadLeft, float fireLeft, float reloadTime,
                       float shotTime, int bar);

    // The local player, or a player in the local player's vehicle, entered or left the vehicle:
    // seat texts, states and positions are rebuilt (the flag is not used).
    void enterVehicle(zarn::world::IPlayerObject* vehicle, bool isLocalPlayer);
    void exitVehicle(zarn::world::IPlayerObject* vehicle, bool isLocalPlayer);
    // The seat texts of the local human player's vehicle, when he sits in one other than his own.
    void outputVehicleOccupiedStatus();
    // "(seat) name" for each occupied seat among the first seven; two or more named seats show
    // the riders (only disable hides them).
    void outputVehicleOccupiedStatus(zarn::world::IObject* vehicle);
    // The states and dot positions of the first ten seats; a seat whose dot is at (0, 0) shows
    // nothing, and a seat without a template ends the pass.
    void updateVehicleOccupiedStatus(zarn::world::IObject* vehicle);
    void setVehicleIcon(const std::string& name);

    void setSavedShowVehicleIcon(bool on) { mSavedShowVehicleIcon = on; }
    bool getSavedShowVehicleIcon() const { return mSavedShowVehicleIcon; }
    void setShowVehicleIcon(bool on) { mShowVehicleIcon = on; }
    bool getShowVehicleIcon() const { return mShowVehicleIcon; }
    bool getShowVehiclePlayers() const { return mShowVehiclePlayers; }
    bool getRedrawVehicleIcon() const { return mRedrawVehicleIcon; }
    const std::string& getVehicleIcon() const { return mVehicleIcon; }
    const std::string& getSeatText(int seat) const { return mSeatTexts[seat]; }
    int getSeatX(int seat) const { return mSeatX[seat]; }
    int getSeatY(int seat) const { return mSeatY[seat]; }
    mosk::QvOccupiedVehicleData* getOccupiedData() const { return mOccupied; }

    VehicleAmmo* getVehicleAmmo() const { return mAmmo; }
    CrossHair* getCrossHair() const { return mCrossHair; }
    OverHeatRecover* getOverHeatRecover() const { return mOverHeat; }
    ReloadBar* getReloadBar() { return &mReloadBar; }
    DirectionBar* getDirectionBar() { return &mDirectionBar; }
    DirectionBar* getDirectcionBar() { return &mDirectionBar; }
    Submarine* getSubmarine() { return &mSubmarine; }
    void setShowOldVehicleIcon(bool on) { mShowOldVehicleIcon = on; }
    bool getShowOldVehicleIcon() const { return mShowOldVehicleIcon; }
    void setHitPoints(float hitPoints) { mHitPoints = hitPoints; }
    float getHitPoints() const { return mHitPoints; }
    void setMaxHitPoints(float hitPoints) { mMaxHitPoints = hitPoints; }
    float getMaxHitPoints() const { return mMaxHitPoints; }
    void setShowTurret(bool on) { mShowTurretIcon = on; }
    bool getShowTurret() const { return mShowTurretIcon; }

private:
    VehicleAmmo* mAmmo;
    CrossHair* mCrossHair;
    OverHeatRecover* mOverHeat;
    ReloadBar mReloadBar;
    DirectionBar mDirectionBar;
    Submarine mSubmarine;
    mosk::QvOccupiedVehicleData* mOccupied = nullptr;
    bool mShowVehicleIcon = false;
    bool mSavedShowVehicleIcon = false;
    bool mShowOldVehicleIcon = false;
    float mHitPoints = 1.0f;
    float mMaxHitPoints = 1.0f;
    std::string mVehicleIcon;
    mosk::StringData* mVehicleIconData = nullptr;
    bool mRedrawVehicleIcon = false;
    int mSeatX[kSeatPositions] = {};
    int mSeatY[kSeatPositions] = {};
    bool mShowTurretIcon = false;
    bool mShowVehiclePlayers = false;
    std::string mSeatTexts[kSeatTexts];
    mosk::StringData* mSeatTextData[kSeatTexts] = {};
};

class ToolTipManager;
// The key name of one key line of a tool tip.
class ToolTipKeyString {
public:
    int index;  // the tip
    int line;   // from 0
    std::u16string keyName;
};
// The single tool-tip manager, or null.
inline ToolTipManager* toolTipManager = nullptr;

// The context hints of the local player (directories "ToolTip", "ToolTip/Key", "ToolTip/Text" and
// "Radio"): at most one tip at a time by its index, with a heading, a body text, up to ten key
// lines and a footer naming the close key, beside a text tip of two lines. The manager draws
// nothing: the menu files read its data, and may change its flags and numbers. It is reached
// through toolTipManager from its making until it is destroyed.
class ToolTipManager final : public HudPageBase {
public:
    static constexpr int kKeyLines = 10;

    ToolTipManager() { toolTipManager = this; }
    ~ToolTipManager() {
        if (toolTipManager == this) toolTipManager = nullptr;
    }
    ToolTipManager(const ToolTipManager&) = delete;
    ToolTipManager& operator=(const ToolTipManager&) = delete;

    // The 33 names; a name whose object cannot be made is reported and the rest registered.
    bool registerMenuData() override;

    // Requests tip `index`. Its first request fixes the tip's record (text key, time, size, key
    // lines, priority, once) for the manager's life. Nothing shows while the general options'
    // tool tips are off, for a once tip that was shown, for the tip already on screen, or for a
    // tip of lower priority than the one on screen. Shown: the time restarts, the texts are the
    // key's own (body, "_HEADING", "_1" ... for the key lines), the footer names the close key, and
    // the text tip tells how to close it.
    void enableToolTip(int index, const std::string& textKey, float displayTime, bool small, int keyLineCount,
                       int priority, bool once);
    // Makes tip `index`'s record as a first request would, showing nothing; an existing one stays.
    void addToolTip(int index, const std::string& textKey, float displayTime, bool small, int keyLineCount,
                    int priority, bool once);
    // Closes the tip on screen when it is `index` (and the tool tips are on); the text tip then
    // tells how to turn them off. The texts stay.
    void disableToolTip(int index);
    void disableToolTip() { disableToolTip(mToolTipIndex); }
    // The key name of a key line of a tip: given, or the control-settings page's primary key text
    // of the control as it is now. Empty for a line never given.
    void addToolTipKeyString(int index, int line, const std::u16string& keyName);
    void addToolTipKeyString(int index, int line, int control);
    std::u16string getToolTipKeyString(int index, int line) const;

    // Shows the text tip of the two lines.
    void enableToolTipText(const std::u16string& heading, const std::u16string& text);
    void setShowToolTip(bool on) { mShowToolTip = on; }
    bool getShowToolTip() const { return mShowToolTip; }
    void setShowRadioToolTip(bool on) { mShowRadioToolTip = on; }
    bool getShowRadioToolTip() const { return mShowRadioToolTip; }
    void setToolTipTime(float seconds) { mToolTipTime = seconds; }
    float getToolTipTime() const { return mToolTipTime; }
    void setFadeToolTipText(bool on) { mFadeToolTipText = on; }
    bool getFadeToolTipText() const { return mFadeToolTipText; }
    void setShowToolTipText(bool on) { mShowToolTipText = on; }
    bool getShowToolTipText() const { return mShowToolTipText; }
    bool isShowToolTip() const { return mShowToolTip; }
    void setToolTipText(bool on) { mShowToolTipText = on; }
    bool getToolTipText() const { return mShowToolTipText; }
    void disableToolTipText() { mToolTipTextDisabled = true; }
    bool getToolTipTextDisabled() const { return mToolTipTextDisabled; }
    // The key strings of the tool tips shown, in order: a copy of the list (the strings are not
    // copied).
    std::list<ToolTipKeyString*> getActiveToolTipList() const { return mActiveToolTips; }
    void addActiveToolTip(ToolTipKeyString* keys) { mActiveToolTips.push_back(keys); }
    const std::u16string& getToolTipState() const { return mToolTipState; }
    const std::u16string& getToolTipStateChange() const { return mToolTipStateChange; }

    int getToolTipIndex() const { return mToolTipIndex; }
    float getMaxToolTipTime() const { return mMaxToolTipTime; }
    bool getSmallToolTip() const { return mSmallToolTip; }
    const std::u16string& getToolTipKeyString() const { return mToolTipKeyString; }
    const std::u16string& getToolTipHeading() const { return mToolTipHeading; }
    const std::u16string& getToolTipFooter() const { return mToolTipFooter; }
    const std::u16string& getToolTipKey(int line) const { return mToolTipKeys[line]; }
    const std::u16string& getToolTipKeyText(int line) const { return mToolTipKeyTexts[line]; }

private:
    struct ToolTipRecord {
        int index;
        std::string textKey;
        float displayTime;
        bool small;
        int keyLineCount;
        int priority;
        bool once;
        bool notYetShown;
    };
    ToolTipRecord& recordOf(int index, const std::string& textKey, float displayTime, bool small, int keyLineCount,
                            int priority, bool once);
    // A text's object first (when it was registered), then the manager's copy.
    void setText(mosk::WstringData* data, std::u16string& copy, const std::u16string& text);
    // Control 65's key name, ": " and the lexicon text of the key.
    static std::u16string closeKeyText(const char* key);

    std::list<ToolTipRecord> mToolTips;
    std::list<ToolTipKeyString> mKeyStrings;
    const ToolTipRecord* mCurrentToolTip = nullptr;
    bool mShowToolTip = false;
    bool mShowRadioToolTip = false;
    int mToolTipIndex = -1;
    float mToolTipTime = 0.0f;
    float mMaxToolTipTime = 45.0f;
    bool mSmallToolTip = false;
    std::u16string mToolTipKeyString;
    mosk::WstringData* mToolTipKeyStringData = nullptr;
    std::u16string mToolTipKeyTexts[kKeyLines];
    mosk::WstringData* mToolTipKeyTextData[kKeyLines] = {};
    std::u16string mToolTipKeys[kKeyLines];
    mosk::WstringData* mToolTipKeyData[kKeyLines] = {};
    std::u16string mToolTipHeading;
    mosk::WstringData* mToolTipHeadingData = nullptr;
    std::u16string mToolTipFooter;
    mosk::WstringData* mToolTipFooterData = nullptr;
    bool mShowToolTipText = false;
    bool mFadeToolTipText = false;
    std::u16string mToolTipState;
    mosk::WstringData* mToolTipStateData = nullptr;
    std::u16string mToolTipStateChange;
    mosk::WstringData* mToolTipStateChangeData = nullptr;
    bool mToolTipTextDisabled = false;
    std::list<ToolTipKeyString*> mActiveToolTips;
};

// The spawn menu (directories "ChangeTeam", "Kit", "Kit/Icons", "Kit/Strings" and the root): the
// team change, the kit choice with the kit texts of the player's team, the teammates per kit and
// the spawn text. Kit indices 0 to 4 are scout, assault, anti-tank, medic and engineer.
class SpawnInterface final : public HudPageBase {
public:
    static constexpr int kKits = 5;

    // Every name is tried; one that cannot be made is reported and the rest registered.
    bool registerMenuData() override;
    bool registerMenuFunctions() override;
    // Shown on the full-screen map (faded in beyond 0.8): the local player's team, the team
    // change unless a campaign or skirmish is starting, the weapon, soldier and radio pages and
    // the chat hidden, the teammates per kit and the kit texts of the team. Shown otherwise: the
    // chat. Closed: no team, and for a living local player his weapon or vehicle page, the soldier
    // page and the chat.
    void update(void* object) override;
    int getKitCount(int kit) const { return mKitCounts[kit]; }
    const std::string& getKitIcon(int kit) const { return mKitIcons[kit]; }
    const std::string& getKitName(int kit) const { return mKitNames[kit]; }
    const std::string& getActiveKitName(int kit) const { return mActiveKitNames[kit]; }
    bool getShowChangeTeam() const { return mShowChangeTeam; }

    // Opening saves and clears the vehicle page's icon flag, keeps the general options' radio
    // tips and hides them, and rests the radio page; closing restores both. Nothing happens when the menu already is in that state.
    void activateSpawnMenu(bool show);
    bool getActive() const { return mActive; }
    void setSpawnText(const std::u16string& text);
    // A copy of the spawn text.
    std::u16string getSpawnText() const { return mSpawnText; }

    bool doneSpawnInterface();
    bool closeSpawnInterface();
    // "ChangeTeam": refused (false) when "NewTeam" is the local player's team; otherwise counted in
    // "AllowTeamChange" and, in a networked game, asked for with the spawn choice cleared.
    bool changeTeam();
    // Asks the map node to spawn the local player at the chosen spawn point.
    void respawn();
    // The spawn text by whether a spawn point is chosen; a chosen point the player's side lost
    // opens the menu again (unless the player closed it) and forgets the request.
    void updateSpawnText(zarn::world::IPlayer* player, float frameTime);
    // "Suicide": the local player dies at his own request in a networked game.
    bool suicide();
    // Closes the kit menu and asks for the selected kit through the game client or server.
    bool changeKit();
    // The local player may change kit: within a reloading supply depot's radius of his vehicle, or
    // riding an armoured personnel carrier.
    bool allowKitChange() const;
    // The menu is open while a level runs and the video options do not draw behind it.
    bool shouldNotRenderWhenSpawnMenu() const;
    // The kit menu: opening selects the carried kit; stepping (only while open) wraps around
    // and skips the carried kit.
    bool enableKitChange();
    bool disableKitChange();
    bool nextKit();
    bool prevKit();
    // The menu files' sounds: the HUD's mouse-over and select-kit sounds, the menu's highlight.
    bool onKitMouseOver();
    bool onKitSelect();
    bool onSpawnButtonMouseOver();

    void setSelectedKit(int kit) { mSelectedKit = kit; }
    int getSelectedKit() const { return mSelectedKit; }
    void setGameKit(int kit) { mGameKit = kit; }
    int getGameKit() const { return mGameKit; }
    void setShowChangeKit(bool on) { mShowChangeKit = on; }
    bool getShowChangeKit() const { return mShowChangeKit; }
    bool getClosedByPlayer() const { return mClosedByPlayer; }
    int getShowKit() const { return mShowKit; }
    void setShowKit(int team) { mShowKit = team; }
    void setShowSpawnText(bool on) { mShowSpawnText = on; }
    bool getShowSpawnText() const { return mShowSpawnText; }
    int getRequestedSpawnPoint() const { return mRequestedSpawnPoint; }
    void setRequestedSpawnPoint(int point) { mRequestedSpawnPoint = point; }
    int getChosenSpawnPoint() const { return mChosenSpawnPoint; }
    void setChosenSpawnPoint(int point) { mChosenSpawnPoint = point; }

    // The state the map, the game and the menu files read and set.
    void setAllowTeamChange(int allow) { mAllowTeamChange = allow; }
    int getAllowTeamChange() const { return mAllowTeamChange; }
    void setSelectedSpawnGroup(int group) { mSelectedSpawnGroup = group; }
    int getSelectedSpawnGroup() const { return mSelectedSpawnGroup; }
    void setSpawnGroup(int group) { mSpawnGroup = group; }
    int getSpawnGroup() const { return mSpawnGroup; }
    bool checkActiveSpawnMenu() const { return mActive; }
    void setActivateSpawnMenuTimer(float seconds) { mActivateSpawnMenuTimer = seconds; }
    float getActivateSpawnMenuTimer() const { return mActivateSpawnMenuTimer; }
    void setShouldShowSpawnMenu(bool on) { mShouldShowSpawnMenu = on; }
    bool getShouldShowSpawnMenu() const { return mShouldShowSpawnMenu; }
    void setDoneShownLostSpawnPoint(bool on) { mShowLostSpawnPoint = on; }
    bool getDoneShownLostSpawnPoint() const { return mShowLostSpawnPoint; }
    void setShowSpawnMenu(bool on) { mShowSpawnMenu = on; }
    bool getShowSpawnMenu() const { return mShowSpawnMenu; }
    void setIsAlive(bool alive) { mIsAlive = alive; }
    bool getIsAlive() const { return mIsAlive; }
    // The kit chosen and the kit in effect (setSelectedKit above).
    void setKit(int kit) { mGameKit = kit; }
    int getKit() const { return mGameKit; }
    void setChangeKit(bool on) { mShowChangeKit = on; }
    bool getChangeKit() const { return mShowChangeKit; }
    bool isKitChangeEnabled() const { return mShowChangeKit; }

private:
    // The teammates of the local player on foot, by kit; a kit index outside 0 to 4 is not counted.
    void countTeamKits(zarn::world::IPlayer* local, int team);
    // The kit texts from the game's kit table (keyed team * 256 + kit index).
    void updateKitTexts(int team);
    // The kit after (step 1) or before (step -1) the selected one, never the carried one.
    void stepKit(int step);

    bool mShowChangeTeam = false;
    int mAllowTeamChange = 0;
    int mNewTeam = 0;
    int mChosenSpawnPoint = 0;
    int mRequestedSpawnPoint = 0;
    bool mActive = false;
    int mSelectedSpawnGroup = 0;
    int mSpawnGroup = 0;
    float mActivateSpawnMenuTimer = 0.0f;
    bool mShouldShowSpawnMenu = false;
    bool mShowSpawnMenu = false;
    bool mShowSpawnText = true;
    std::u16string mSpawnText;
    mosk::WstringData* mSpawnTextData = nullptr;
    bool mShowLostSpawnPoint = false;
    bool mClosedByPlayer = false;
    bool mIsAlive = false;
    int mSelectedKit = 1;
    int mGameKit = 1;
    int mShowKit = 0;
    bool mShowChangeKit = false;
    // The general options' radio tips while the menu is open.
    bool mSavedRadioToolTip = false;
    int mKitCounts[kKits] = {};
    std::string mKitIcons[kKits];
    std::string mKitNames[kKits];
    std::string mActiveKitNames[kKits];
    mosk::StringData* mKitIconData[kKits] = {};
    mosk::StringData* mKitNameData[kKits] = {};
    mosk::StringData* mActiveKitNameData[kKits] = {};
};

}  // namespace vosk::qv::menu
