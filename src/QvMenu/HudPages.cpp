/*
 * Keeps the HUD state for crosshair, ammunition, bars, soldier, weapon choice, submarine and
 * vehicle, and binds it to named menu values. Registration needs mSystem to be set first; after
 * that numbers and flags are changed by writing the bound members, while texts have to go through
 * setPageText. Soldier::update and Vehicle::update take the current object as context, read its
 * weapons and pass the results to the crosshair, ammunition and overheat pages they point to.
 * Weapon runs the item selection, and Vehicle also works out seat names and seat states from the
 * root of the vehicle's object tree.
 */
#include "QvMenu/HudPages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <new>
#include <vector>

#include "Engine/GameMenu/ZarnSystem.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Math/Matrix.h"
#include "Engine/WorldObjTemplVehicle/FloatingBundle.h"
#include "Engine/WorldPhysics/VehicleTemplateIds.h"
#include "Engine/WorldObject/IGamePlayer.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/QvOccupiedVehicleData.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "menuframework/Data.h"
#include "menuframework/Function.h"

namespace vosk::qv::menu {

namespace {

// A count or sum brought into the range of the menu's integers.
int clampToInt(int64_t value) {
    // The comparison is done in 64 bits, before narrowing, so a sum of 3000000000 becomes
    // 2147483647 instead of wrapping to a negative count.
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The menu controller of the running program, or null.
QvMenu* hudMenu() { return gameServerHost != nullptr ? gameServerHost->getMenu() : nullptr; }

}  // namespace

// ---- Crosshair ----

bool CrossHair::registerMenuData() {
    // Nothing can be registered without a system, so the page must have received it before this
    // call.
    if (mSystem == nullptr) return false;
    HudDataRegistrar data(mSystem, "CrossHair");
    data.add(&mSniperSight, "SniperSight");
    // This page treats a text that cannot be made as fatal and does not print it: registration
    // stops here, and the values listed further down stay unregistered. A text the name tree
    // refuses does not stop it, because addText still returns true.
    if (!data.addText(mScopeIconData, mScopeIcon, "ScopeIcon", false)) return false;
    if (!data.addText(mSightIconData, mSightIcon, "SightIcon", false)) return false;
    data.add(&mScopeIndex, "ScopeIndex");
    data.add(&mRadius, "Radius");
    data.add(&mDeviation, "Deviation");
    data.add(&mShowCrossHair, "ShowCrossHair");
    data.add(&mCrossHairType, "CrossHairType");
    return data.addText(mCrossHairIconData, mCrossHairIcon, "CrossHairIcon", false);
}

// Copies the weapon template's look into the page. The template is used without a null test, so
// the caller checks it first, as Soldier::update does. The icons need setPageText because their
// text objects hold copies of their own; the type and the sight flag are bound members and need
// only an assignment.
void CrossHair::setCrossHairData(const zarn::world::FireArmsTemplate* weapon) {
    mCrossHairType = static_cast<int>(weapon->getCrossHairType());
    setPageText(mSystem, mCrossHairIconData, mCrossHairIcon, weapon->getCrossHairIcon());
    setPageText(mSystem, mScopeIconData, mScopeIcon, weapon->getScopeIcon());
    setPageText(mSystem, mSightIconData, mSightIcon, weapon->getSightIcon());
    mSniperSight = weapon->getSniperSight();
}

// The weapon's current values are scaled by the page's own factors: a weapon radius of 2.0 with a
// factor of 1.5 gives 3.0. Vehicle::update does the same sum through the getters.
void CrossHair::setSpread(zarn::world::FireArms* weapon) {
    mRadius = weapon->getMenuCrossHairRadius() * mCrossHairRadius;
    mDeviation = weapon->getMenuCrossHairSize() * mCrossHairSize;
}

// ---- Ammunition ----

bool Ammo::registerMenuData() {
    if (mSystem == nullptr) return false;
    HudDataRegistrar data(mSystem, "Ammo");
    data.add(&mPrimaryAmmo, "PrimaryAmmo");
    data.add(&mMaxPrimaryAmmo, "MaxPrimaryAmmo");
    data.add(&mPrimaryMag, "PrimaryMag");
    return true;
}

bool SoldierAmmo::registerMenuData() {
    if (mSystem == nullptr) return false;
    // The Ammo directory is shared with the Ammo, VehicleAmmo and ReloadBar pages; only the layout
    // values of this page go into the subdirectory set below.
    HudDataRegistrar data(mSystem, "Ammo");
    data.add(&mAmmoType, "AmmoType");
    data.setDirectory("Ammo/SoldierAmmo");
    data.add(&mPosX, "SoldierAmmoPosX");
    data.add(&mPosY, "SoldierAmmoPosY");
    data.add(&mTextPosX, "SoldierAmmoTextPosX");
    data.add(&mTextPosY, "SoldierAmmoTextPosY");
    data.add(&mBarSize, "SoldierAmmoBarSize");
    data.add(&mHasMag, "SoldierAmmoHasMag");
    // The results are ignored on purpose of the return value: a text that cannot be made is
    // reported, its pointer stays null, and the page still works because setPageText then changes
    // only the string.
    data.addText(mAmmoBarData, mAmmoBar, "SoldierAmmoBar");
    data.addText(mAmmoBarFillData, mAmmoBarFill, "SoldierAmmoBarFill");
    data.addText(mAmmoIconData, mAmmoIcon, "SoldierAmmoIcon");
    return true;
}

void SoldierAmmo::setSoldierAmmoData(const zarn::world::FireArmsTemplate* weapon) {
    mAmmoType = static_cast<int>(weapon->getHudAmmoType());
    setPageText(mSystem, mAmmoBarData, mAmmoBar, weapon->getAmmoBar());
    setPageText(mSystem, mAmmoBarFillData, mAmmoBarFill, weapon->getAmmoBarFill());
    setPageText(mSystem, mAmmoIconData, mAmmoIcon, weapon->getAmmoIcon());
    mBarSize = weapon->getAmmoBarSize();
    mPosX = weapon->getAmmoBarPosX();
    mPosY = weapon->getAmmoBarPosY();
    mTextPosX = weapon->getAmmoBarTextPosX();
    mTextPosY = weapon->getAmmoBarTextPosY();
    mHasMag = weapon->getHasMag();
}

void SoldierAmmo::setPrimaryAmmo(zarn::world::FireArms* weapon) {
    const std::vector<int>& mags = weapon->getAmmo();
    // An empty list is handled first because front() on an empty vector is undefined.
    if (mags.empty()) {
        mCounters->setPrimaryAmmo(0, 0, 0);
        return;
    }
    const zarn::world::FireArmsTemplate* t = weapon->getFireArmsTemplate();
    // The first entry is the magazine in use and the rest are spares. With entries 20, 30, 30 and
    // a magazine size of 30 the counters receive 20, 30 and 2. A weapon without a template gets a
    // size of 0.
    mCounters->setPrimaryAmmo(mags.front(), t != nullptr ? t->getMagSize() : 0, clampToInt(int64_t(mags.size()) - 1));
}

bool VehicleAmmo::registerMenuData() {
    if (mSystem == nullptr) return false;
    HudDataRegistrar data(mSystem, "Ammo");
    data.add(&mNumberOfWeaponIcons, "NumberOfWeaponIcons");
    data.add(&mPrimaryAmmoText, "PrimaryAmmoText");
    data.add(&mPrimaryAmmoBar, "PrimaryAmmoBar");
    data.add(&mRedrawPrimaryAmmo, "RedrawPrimaryAmmo");
    data.add(&mSecondaryAmmo, "SecondaryAmmo");
    data.add(&mSecondaryAmmoText, "SecondaryAmmoText");
    data.add(&mMaxSecondaryAmmo, "MaxSecondaryAmmo");
    data.add(&mSecondaryAmmoBar, "SecondaryAmmoBar");
    data.add(&mRedrawSecondaryAmmo, "RedrawSecondaryAmmo");
    data.add(&mUnlimitedPrimaryAmmo, "UnlimitedPrimaryAmmo");
    data.add(&mUnlimitedSecondaryAmmo, "UnlimitedSecondaryAmmo");
    data.addText(mPrimaryAmmoIconData, mPrimaryAmmoIcon, "PrimaryAmmoIcon");
    data.addText(mSecondaryAmmoIconData, mSecondaryAmmoIcon, "SecondaryAmmoIcon");
    return true;
}

// Unlike the soldier's counter, this one shows the sum of all magazines. Entries 20, 30, 30 with a
// magazine size of 30 and four magazines give rounds 20, total 80 and capacity 120. An empty list
// leaves all three at 0.
void VehicleAmmo::setAmmo(zarn::world::FireArms* weapon, bool primary) {
    const std::vector<int>& mags = weapon->getAmmo();
    int rounds = 0;
    int capacity = 0;
    int total = 0;
    if (!mags.empty()) {
        const zarn::world::FireArmsTemplate* t = weapon->getFireArmsTemplate();
        rounds = mags.front();
        // The product is formed in 64 bits so that two large template values cannot overflow
        // before the clamp.
        capacity = t != nullptr ? clampToInt(int64_t(t->getMagSize()) * t->getNumOfMag()) : 0;
        int64_t sum = 0;
        for (int rounds : mags) sum += rounds;
        total = clampToInt(sum);
    }
    // A value of -1 marks unlimited ammunition, either as the first magazine's count or as the
    // capacity, for example from a magazine size of 1 and a magazine count of -1.
    const bool unlimited = rounds == -1 || capacity == -1;
    if (primary) {
        setPrimaryAmmo(rounds, unlimited);
        // Primary totals go to the counters page behind mCounters, while this page keeps only the
        // rounds and the unlimited flag. Secondary values stay entirely in this page.
        mCounters->setPrimaryAmmo(total, capacity, clampToInt(int64_t(mags.size()) - 1));
    } else {
        setSecondaryAmmo(total, capacity, rounds, unlimited);
    }
}

void VehicleAmmo::setPrimaryAmmoIcon(const std::string& icon) {
    // An unchanged icon returns before the flag is raised, so calling this repeatedly with the
    // same name asks for no redraw. The secondary icon follows the same rule.
    if (icon == mPrimaryAmmoIcon) return;
    setPageText(mSystem, mPrimaryAmmoIconData, mPrimaryAmmoIcon, icon);
    mRedrawPrimaryAmmo = true;
}

void VehicleAmmo::setSecondaryAmmoIcon(const std::string& icon) {
    if (icon == mSecondaryAmmoIcon) return;
    setPageText(mSystem, mSecondaryAmmoIconData, mSecondaryAmmoIcon, icon);
    mRedrawSecondaryAmmo = true;
}

// ---- Bars ----

bool OverHeatRecover::registerMenuData() {
    if (mSystem == nullptr) return false;
    HudDataRegistrar data(mSystem, "Overheat");
    data.add(&mOverHeat, "OverHeat");
    // One page feeds two directories: the heat value lies in Overheat, the recover bar in Recover.
    data.setDirectory("Recover");
    data.add(&mShowRecover, "ShowRecover");
    data.add(&mRecover, "Recover");
    return true;
}

void OverHeatRecover::setOverHeatData(const zarn::world::FireArms* weapon) { mOverHeat = weapon->getHeat(); }

bool ReloadBar::registerMenuData() {
    if (mSystem == nullptr) return false;
    HudDataRegistrar data(mSystem, "Ammo");
    data.add(&mReloadTime, "ReloadTime");
    data.add(&mReloadTimeSecondary, "ReloadTimeSecondary");
    return true;
}

// Drops the fraction toward zero, so 2.9 gives 2 and -2.9 gives -2. Converting a float that does
// not fit an int is undefined, hence the tests before the cast: NaN gives 0 and values out of
// range give the nearest limit.
int ReloadBar::getReloadTimeSecondary() const {
    const float value = std::trunc(mReloadTimeSecondary);
    if (std::isnan(value)) return 0;
    // The bound is 2 to the power 31, which a float holds exactly; the largest int itself has no
    // exact float form. The lower bound uses a strict comparison because -2147483648 is still a
    // valid int.
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool DirectionBar::registerMenuData() {
    if (mSystem == nullptr) return false;
    HudDataRegistrar data(mSystem, "DirectionBar");
    data.add(&mShowDirectionBar, "ShowDirectionBar");
    data.add(&mDirectionBarX, "DirectionBarX");
    data.add(&mDirectionBarY, "DirectionBarY");
    data.add(&mDirectionBarYNormal, "DirectionBarYNormal");
    data.add(&mOldDirectionBarX, "OldDirectionBarX");
    data.add(&mOldDirectionBarY, "OldDirectionBarY");
    data.add(&mArtDofAngle, "ArtDofAngle");
    data.add(&mArtPosAngle, "ArtPosAngle");
    return true;
}

// ---- Soldier ----

bool Soldier::registerMenuData() {
    if (mSystem == nullptr) return false;
    HudDataRegistrar data(mSystem, "Soldier");
    data.add(&mPose, "SoldierPose");
    data.add(&mShowSoldierIcon, "ShowSoldierIcon");
    data.add(&mHitPoints, "SoldierHitPoints");
    data.add(&mMaxHitPoints, "SoldierMaxHitPoints");
    data.addText(mIconData, mIcon, "SoldierIcon");
    data.addText(mHealthBarIconData, mHealthBarIcon, "SoldierHealthBarIcon");
    data.addText(mHealthBarFullIconData, mHealthBarFullIcon, "SoldierHealthBarFullIcon");
    return true;
}

void Soldier::setSoldierData(int pose, const std::string& icon) {
    mPose = pose;
    setPageText(mSystem, mIconData, mIcon, icon);
    // Pose 0 is the standing pose, and its icon is remembered apart because mIcon is overwritten
    // by the next pose.
    if (pose == 0) mStandingIcon = icon;
}

void Soldier::setHealthBarData(const std::string& bar, const std::string& full) {
    setPageText(mSystem, mHealthBarIconData, mHealthBarIcon, bar);
    setPageText(mSystem, mHealthBarFullIconData, mHealthBarFullIcon, full);
}

void Soldier::update(void* context) {
    // A cast from a void pointer adjusts nothing, so the caller must pass a pointer that was a
    // QVSoldier pointer when it became void.
    auto* soldier = static_cast<zarn::world::QVSoldier*>(context);
    if (soldier == nullptr) return;
    // An active item that is missing or is no firearm ends the update here, and the pages keep the
    // values of the last weapon shown.
    auto* item = dynamic_cast<zarn::world::FireArms*>(soldier->getItem(soldier->getActiveItemIndex()));
    if (item == nullptr) return;
    const zarn::world::FireArmsTemplate* weapon = item->getFireArmsTemplate();
    if (weapon == nullptr) return;
    mAmmo->setSoldierAmmoData(weapon);
    mCrossHair->setCrossHairData(weapon);

    // Finds whether the weapon is one of the menu's special HUD items by comparing template ids.
    // The first match ends the search; -1 remains when there is no match or no menu, and the
    // weapon is then handled by its class.
    int special = -1;
    if (const QvMenu* menu = hudMenu())
        for (int i = 0; i < QvMenu::HICount && special < 0; ++i)
            if (menu->getHudItemTemplateId(static_cast<QvMenu::HudItem>(i)) == static_cast<int>(weapon->getId()))
                special = i;
    if (special >= 0) {
        mOverHeat->hide();
        mOverHeat->setOverHeatData(item);
        zarn::world::FireArms* counted = item;
        // The detonator shows the ammunition of the item at index 4 when that is a firearm,
        // otherwise its own. Only the count and magazine size come from there; the heat and icons
        // remain those of the active item.
        if (special == QvMenu::HIDetonator)
            if (auto* charges = dynamic_cast<zarn::world::FireArms*>(soldier->getItem(4))) counted = charges;
        const zarn::world::FireArmsTemplate* countedTemplate = counted->getFireArmsTemplate();
        // Special items show their total as one figure with no spare magazines, so the last
        // argument is 0.
        mAmmo->setPrimaryAmmo(counted->getTotalAmmo(), countedTemplate != nullptr ? countedTemplate->getMagSize() : 0,
                              0);
        // A negative status means that the activity is not running. Healing is tested first and
        // wins when both run: heal -1 with repair 0.4 gives mode 2 at 0.4, while heal 0.2 with
        // repair 0.4 gives mode 1 at 0.2.
        if (soldier->getHealStatus() >= 0.0f)
            mOverHeat->setRecoverData(1, soldier->getHealStatus());
        else if (soldier->getRepairStatus() >= 0.0f)
            mOverHeat->setRecoverData(2, soldier->getRepairStatus());
        else
            mOverHeat->setShowRecover(0);
    } else if (weapon->getClassID() == zarn::world::CID_HandFireArmsTemplate) {
        // Of the three branches only this one updates the crosshair spread and counts spare
        // magazines. For special items the spread keeps its previous value.
        mOverHeat->hide();
        mOverHeat->setOverHeatData(item);
        mAmmo->setPrimaryAmmo(item);
        mCrossHair->setSpread(item);
    } else {
        // Weapons of other classes leave the ammunition counters and the spread as they were; the
        // icons and crosshair type were already changed above.
        mOverHeat->hide();
    }
}

// ---- Weapon selection ----

bool Weapon::registerMenuData() {
    if (mSystem == nullptr) return false;
    HudDataRegistrar data(mSystem, "Weapon");
    data.add(&mWeaponSelect, "WeaponSelect");
    data.add(&mActiveWeapon, "ActiveWeapon");
    data.add(&mSelectingWeapon, "SelectingWeapon");
    data.add(&mShowWeaponIcon, "ShowWeaponIcon");
    data.add(&mNumberOfItems, "NumberOfItems");
    data.add(&mCurrentWeaponTimeOut, "CurrentWeaponTimeOut");
    data.add(&mWeaponTimeOut, "WeaponTimeOut");
    data.setDirectory("Weapon/Icon");
    for (int slot = 0; slot < kIconSlots; ++slot) {
        char name[16];
        // Menu names count from 1 while the arrays count from 0, so slot 0 is WeaponIcon1.
        std::snprintf(name, sizeof name, "WeaponIcon%d", slot + 1);
        data.addText(mIconData[slot], mIcons[slot], name);
    }
    return true;
}

bool Weapon::maySelect() const {
    zarn::world::IPlayer* player =
        zarn::world::playerManager != nullptr ? zarn::world::playerManager->getLocalHumanPlayer() : nullptr;
    if (player == nullptr || !mShowWeaponIcon) return false;
    zarn::world::GameObjectHost* host = zarn::world::GameObjectHost::get();
    zarn::world::IObject* soldier = host != nullptr ? host->getDefaultVehicle(player) : nullptr;
    // On foot the player's vehicle is the soldier object itself, so equality means the player is
    // not in a real vehicle. Without this test the selection could be moved from a vehicle seat.
    return player->getVehicle() == soldier;
}

// Moves the highlight by one place; only the sign of delta counts, and 0 moves back. The first
// accepted step also opens the selection with a limit of 3.0, and that same step already moves the
// highlight.
void Weapon::step(int delta) {
    if (!maySelect()) return;
    if (!mSelectingWeapon) {
        mCurrentWeaponTimeOut = 0.0f;
        mWeaponTimeOut = 3.0f;
        mSelectingWeapon = true;
        mDoneSelecting = false;
    }
    // Runs on later steps as well, so the elapsed time starts again from 0 with each step taken
    // instead of running on from the opening.
    mCurrentWeaponTimeOut = 0.0f;
    if (QvMenu* menu = hudMenu()) menu->playHudToggleItem();
    if (delta > 0)
        mWeaponSelect = mWeaponSelect < mNumberOfItems ? mWeaponSelect + 1 : 1;
    else
        mWeaponSelect = mWeaponSelect > 1 ? mWeaponSelect - 1 : mNumberOfItems;
}

void Weapon::nextItem() { step(1); }

void Weapon::previousItem() { step(-1); }

// Makes the item active and tells the rest of the game. The item number is not checked here, so
// the caller must pass a valid one. The order keeps the page's own state updated before the host
// hears of the choice.
void Weapon::selectItem(int item) {
    if (hudManager != nullptr) hudManager->redrawAmmo();
    mActiveWeapon = item;
    // An open selection is closed, and the highlight stays where step left it. Otherwise the
    // choice was made directly: the item is highlighted for a limit of 1.5, with mDoneSelecting
    // set to tell this display from a selection still under way.
    if (mSelectingWeapon) {
        mSelectingWeapon = false;
        mDoneSelecting = false;
    } else {
        mCurrentWeaponTimeOut = 0.0f;
        mWeaponTimeOut = 1.5f;
        mWeaponSelect = item;
        mSelectingWeapon = true;
        mDoneSelecting = true;
    }
    if (hudManager != nullptr) hudManager->setScopeIndex(0);
    if (gameServerHost != nullptr) gameServerHost->setSelectedItem(item);
    if (QvMenu* menu = hudMenu()) menu->playHudSelectItem();
}

void Weapon::stopSelectingItem() {
    // The early return means that the weapon input is sent only when a selection was really open.
    // The active weapon is left unchanged.
    if (!mSelectingWeapon) return;
    mSelectingWeapon = false;
    mDoneSelecting = false;
    if (gameServerHost != nullptr) gameServerHost->setWeaponInput(1);
}

// Writes the icons into the slots in list order and drops those past the last slot. Slots after
// the last icon keep their old text, so mNumberOfItems is what tells how many are current, and it
// is also the wrap limit used by step.
void Weapon::updateWeaponIcons(std::list<std::string>& icons) {
    int slot = 0;
    for (const std::string& icon : icons) {
        if (slot == kIconSlots) break;
        setPageText(mSystem, mIconData[slot], mIcons[slot], icon);
        ++slot;
    }
    mNumberOfItems = slot;
}

// ---- Vehicle ----

namespace {

// The template class of animated player-control objects; its position interface has the icon
// position getter in the same slot as the player-control template's.
constexpr uint32_t CID_AnimatedPlayerControlObjectTemplate = 50371;

// Accepts null and returns null for it, so callers need to test only the result.
zarn::world::IPlayerControlObject* vehicleControlOf(const zarn::world::IObject* object) {
    if (object == nullptr) return nullptr;
    return static_cast<zarn::world::IPlayerControlObject*>(
        object->queryInterface(zarn::world::IID_IPlayerControlObject));
}

// The positions of the root of the object's tree, or null when the root takes no player.
zarn::world::IPlayerControlObject* rootControlOf(zarn::world::IObject* vehicle) {
    // Seats are listed at the root, so any part of a vehicle, such as a turret, leads to the same
    // list of positions.
    return vehicle != nullptr ? vehicleControlOf(zarn::world::getRootParent(vehicle)) : nullptr;
}

}  // namespace

// ---- Submarine ----

bool Submarine::registerMenuData() {
    if (mSystem == nullptr) return false;
    HudDataRegistrar data(mSystem, "Submarine");
    data.add(&mShowSubmarine, "ShowSubmarine");
    data.add(&mShowPeriscope, "ShowPeriscope");
    data.add(&mDiveAngle, "DiveAngle");
    data.add(&mDirectionAngle, "DirectionAngle");
    data.add(&mDepth, "Depth");
    data.add(&mMaxDepth, "MaxDepth");
    data.add(&mWaterDepth, "WaterDepth");
    data.add(&mWantedDepth, "WantedDepth");
    data.add(&mMaximumDepth, "MaximumDepth");
    data.add(&mOxygen, "Oxygen");
    data.add(&mShowDepthHud, "ShowDepthHud");
    return true;
}

bool Submarine::registerMenuFunctions() {
    if (mSystem == nullptr) return false;
    // The function object calls back into this page, so the page must outlive its registration.
    // When the system refuses the object nobody else owns it, and it is deleted here; the method
    // still returns true.
    auto* done = new mosk::MemberFunction<Submarine>("ShowDepthHudDone", this, &Submarine::showDepthHudDone);
    if (mSystem->registerFunction(done, "Submarine") == nullptr) delete done;
    return true;
}

// Turns the fullscreen map on; updateSubmarineData turns it off again once the vehicle has risen
// far enough.
bool Submarine::showDepthHudDone() {
    if (QvMenu* menu = hudMenu()) menu->setFullscreenMap(true);
    return true;
}

void Submarine::updateSubmarineData(zarn::world::IPlayerObject* vehicle, const zarn::Vec3& c) {
    zarn::world::IPlayerControlObject* control = vehicleControlOf(vehicle);
    auto* sub = dynamic_cast<zarn::world::PlayerControlObject*>(control);
    // This one test covers a null vehicle, a vehicle without the control interface and a control
    // of another class, because a dynamic cast of null gives null. The code below may therefore
    // use vehicle freely.
    if (sub == nullptr) return;
    const zarn::Mat4& m = vehicle->getAbsoluteTransformation();
    // The matrix holds its axes in rows: row 0 is the right axis, row 2 the forward axis and row 3
    // the position.
    const float rx = m(0, 0), ry = m(0, 1), rz = m(0, 2);
    const float fx = m(2, 0), fy = m(2, 1), fz = m(2, 2);
    const float px = m(3, 0), pz = m(3, 2);
    float v = fy / (fx * fx + fz * fz);
    // NaN comes from 0 divided by 0 and becomes 0. The clamp keeps 1 - v * v from going negative
    // under the square root; the arc tangent of the two then equals the arc sine of v, so 0.5
    // gives about 0.524 radians.
    v = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
    mDiveAngle = std::atan2(v, std::sqrt(1.0f - v * v));
    // The vector c is split into its parts along the right and forward axes. A vector straight
    // ahead gives 0, and one pointing exactly along the right axis gives a quarter turn, about
    // 1.571 radians.
    const float alongR = c.x * rx + c.y * ry + c.z * rz;
    const float alongF = c.x * fx + c.y * fy + c.z * fz;
    mDirectionAngle = -std::atan2(-alongR, alongF);
    // Stays 0 when no floating bundle is found. Only direct children are searched, and the first
    // child of that class ends the search even if its physics node is of another kind. The sign is
    // turned so that a bundle value of -12 reads as a depth of 12.
    mWantedDepth = 0.0f;
    for (zarn::world::ICompositeObject* child = vehicle->getChild(); child != nullptr;
         child = child->getNextSibling()) {
        const zarn::world::IObjectTemplate* t = child->getTemplate();
        if (t == nullptr || t->getClassID() != zarn::world::CID_FloatingBundleTemplate) continue;
        if (auto* floating = dynamic_cast<zarn::world::PhysicsFloatingBundle*>(child->getPhysicsNode()))
            mWantedDepth = -floating->getWantedDepth();
        break;
    }
    show();
    const float oxygen = sub->getSubmarineCurrentOxygenLevel() * 100.0f;
    float water = 0.0f;
    // Water depth at the vehicle's place is the surface height less the ground height: a surface
    // at 30 over ground at -20 gives 50. Without terrain it stays 0.
    if (zarn::geom::ITerrain* terrain = zarn::geom::terrainBase)
        water = terrain->getWaterLevel(px, pz) - terrain->getHeight(px, pz);
    // Keeps the whole part only, so 50.7 becomes 50. A value that is not finite is replaced by 0
    // because it has no integer form.
    mMaximumDepth = clampToInt(static_cast<int64_t>(std::isfinite(water) ? water : 0.0f));
    float depth = sub->getSubmarineCurrentDepth();
    float maximum = sub->getSubmarineMaxDepth();
    // A vehicle maximum of -1 means it sets none, and the depth of the water here takes its place.
    if (maximum == -1.0f) maximum = static_cast<float>(mMaximumDepth);
    // Without submarine data the vehicle leaves the pair as it is: 0.
    float periscopeMin = 0.0f, periscopeLimit = 0.0f;
    sub->getSubmarinePeriscopeDepth(&periscopeMin, &periscopeLimit);
    mShowPeriscope = depth <= periscopeLimit;
    // The depth display has a margin so that it does not flicker at the limit. With a limit of 5,
    // diving to 5.2 shows it and stores 5.2 as the start. Rising to 4.9 keeps it, as the
    // difference is only 0.3; below 4.7 it is hidden and the fullscreen map goes off. The start is
    // stored only at the moment of showing, not on each update below the limit.
    if (depth > periscopeLimit) {
        if (!mShowDepthHud) mDepthHudStart = depth;
        mShowDepthHud = true;
    } else if (mShowDepthHud && mDepthHudStart - depth > 0.5f) {
        mShowDepthHud = false;
        if (QvMenu* menu = hudMenu()) menu->setFullscreenMap(false);
    }
    // The wanted depth is held to three quarters of the water depth: over 40 of water, a wish of
    // 35 becomes 30.
    mWantedDepth = std::min(mWantedDepth, 0.75f * static_cast<float>(mMaximumDepth));
    // The comparison is strict, so a maximum just taken from the water depth is kept, while one of
    // 100 over 50 of water becomes 9999. It must run before the modifier is subtracted, since both
    // numbers are still unshifted here.
    if (static_cast<float>(mMaximumDepth) < maximum) maximum = 9999.0f;
    // The shift for display comes after the periscope and margin tests, which need the real depth.
    // Depth and maximum move by the same amount, so the distance between them is kept.
    if (auto* t = sub->getPcoTemplate()) {
        auto* settings = const_cast<zarn::world::PlayerControlObjectTemplate*>(t);
        depth -= settings->getSubmarineHudDepthModifier();
        maximum -= settings->getSubmarineHudDepthModifier();
        mDirectionAngle -= settings->getSubmarineHudDirModifier();
    }
    // The modifier can push a shallow depth below zero: depth 1 with a modifier of 2 gives -1,
    // shown as 0.
    if (depth < 0.0f) depth = 0.0f;
    setSubValues(clampToInt(static_cast<int64_t>(std::isfinite(oxygen) ? oxygen : 0.0f)), depth, maximum, water);
}

// ---- Vehicle page ----

void Vehicle::init(zarn::menu::ZarnSystem* system) {
    // Passes the system on to the three pages this object holds itself. The crosshair, ammunition
    // and overheat pages are reached through pointers and are not set up here.
    mSystem = system;
    mReloadBar.init(system);
    mDirectionBar.init(system);
    mSubmarine.init(system);
}

bool Vehicle::registerMenuData() {
    // The inner pages register first and their results are ignored, so the return value speaks
    // only for this page.
    mReloadBar.registerMenuData();
    mDirectionBar.registerMenuData();
    mSubmarine.registerMenuData();
    if (mSystem == nullptr) return false;
    HudDataRegistrar data(mSystem, "Occupied");
    // Built by hand because makeHudData passes a value and a name, while this class takes only a
    // name. It uses the same allocator, and a failure here ends the registration before any
    // Vehicle value is added.
    void* memory = hudDataAllocator(sizeof(mosk::QvOccupiedVehicleData), "OccupiedData");
    if (memory == nullptr) {
        data.reportFailure("OccupiedData");
        return false;
    }
    auto* occupied = ::new (memory) mosk::QvOccupiedVehicleData("OccupiedData");
    // A refusal is not fatal: the object is deleted, mOccupied becomes null and the remaining
    // values are still registered. Seat states are then simply not written.
    if (mSystem->registerData(occupied, "Occupied") != nullptr) {
        mOccupied = occupied;
    } else {
        delete occupied;
        mOccupied = nullptr;
    }
    data.setDirectory("Vehicle");
    data.add(&mShowVehicleIcon, "ShowVehicleIcon");
    data.add(&mShowTurretIcon, "ShowTurretIcon");
    data.add(&mHitPoints, "VehicleHitPoints");
    data.add(&mMaxHitPoints, "VehicleMaxHitPoints");
    data.addText(mVehicleIconData, mVehicleIcon, "VehicleIcon");
    data.add(&mRedrawVehicleIcon, "RedrawVehicleIcon");
    data.setDirectory("Vehicle/VehiclePos");
    for (int seat = 0; seat < kSeatPositions; ++seat) {
        char name[24];
        std::snprintf(name, sizeof name, "VehiclePosX%d", seat + 1);
        data.add(&mSeatX[seat], name);
        std::snprintf(name, sizeof name, "VehiclePosY%d", seat + 1);
        data.add(&mSeatY[seat], name);
    }
    data.setDirectory("Vehicle");
    data.add(&mShowVehiclePlayers, "ShowVehiclePlayers");
    data.setDirectory("Vehicle/VehiclePlayers");
    for (int seat = 0; seat < kSeatTexts; ++seat) {
        char name[32];
        std::snprintf(name, sizeof name, "VehiclePlayersText%d", seat + 1);
        data.addText(mSeatTextData[seat], mSeatTexts[seat], name);
    }
    return true;
}

void Vehicle::update(void* context) {
    mReloadBar.update(context);
    mDirectionBar.update(context);
    // The context must have been an IObject pointer when it became void, because this cast cannot
    // adjust it.
    auto* object = static_cast<zarn::world::IObject*>(context);
    zarn::world::IPlayerControlObject* control = vehicleControlOf(object);
    if (control == nullptr) return;
    // Only a vehicle that reports a submarine position reaches the submarine page; the reload and
    // direction bars were updated before even that much was known.
    if (control->getSubPos()) mSubmarine.update(context);
    const std::vector<zarn::world::IObject*> weapons = control->getWeapons();
    // Gives bar 1 to the first usable weapon and bar 2 to the next one with another template name.
    // Twin guns thus share a bar: cannon, cannon, machine gun fills bar 1 from the first cannon,
    // skips the second and fills bar 2 from the machine gun.
    int bar = 1;
    std::string last;
    for (zarn::world::IObject* each : weapons) {
        if (bar >= 3) break;
        if (each == nullptr || each->getTemplate() == nullptr ||
            each->getTemplate()->getClassID() != zarn::world::CID_FireArmsTemplate)
            continue;
        // The class id test above is what permits the two static casts; a weapon of another class
        // must not get this far.
        auto* weapon = static_cast<zarn::world::FireArms*>(each);
        const auto* weaponTemplate = static_cast<const zarn::world::FireArmsTemplate*>(each->getTemplate());
        if (weaponTemplate->getName() == last) continue;
        updateAmmoBar(weapon, weapon->getTimeToReloadFinished(), weapon->getTimeToFireFinished(),
                      weaponTemplate->getReloadTime(), weapon->getInvRoundOfFire(), bar);
        mCrossHair->setRadius(weapon->getMenuCrossHairRadius() * mCrossHair->getCrossHairRadius());
        mCrossHair->setDeviation(weapon->getMenuCrossHairSize() * mCrossHair->getCrossHairSize());
        mAmmo->setAmmo(weapon, bar == 1);
        ++bar;
        last = weaponTemplate->getName();
    }
}

void Vehicle::updateAmmoBar(zarn::world::FireArms* weapon, float reloadLeft, float fireLeft, float reloadTime,
                            float shotTime, int bar) {
    mOverHeat->setOverHeatData(weapon);
    // Holds the share of the wait still to come, and the bar shows the rest. A reload goes before
    // the pause between shots, and 0.1 or less counts as ready. With 1 left of a reload time of 4,
    // used is 0.25 and the first bar shows 0.75.
    float used = 0.0f;
    if (reloadLeft > 0.1f)
        used = reloadLeft / reloadTime;
    else if (fireLeft > 0.1f)
        used = fireLeft / shotTime;
    if (bar == 1)
        mReloadBar.setReloadTime(1.0f - used);
    else if (bar == 2)
        mReloadBar.setReloadTimeSecondary(
            clampToInt(static_cast<int64_t>(std::isfinite(1.0f - used) ? 1.0f - used : 0.0f)));
}

void Vehicle::enable() {
    mShowVehicleIcon = true;
    mCrossHair->setScopeIndex(0);
    mOverHeat->setShowRecover(0);
    mReloadBar.setReloadTime(0.0f);
}

// Undoes what the vehicle display changed: it clears the vehicle flags, hides the bars and the
// submarine page, and brings back the weapon page when there is a manager. The seat names need
// clearing here because the occupancy methods never set mShowVehiclePlayers to false.
void Vehicle::disable() {
    mShowVehicleIcon = false;
    mShowVehiclePlayers = false;
    mAmmo->redrawAmmoIcon();
    mCrossHair->setScopeIndex(0);
    mOverHeat->hide();
    mReloadBar.hide();
    if (hudManager != nullptr && hudManager->getWeapon() != nullptr) hudManager->getWeapon()->show();
    QvMenu* menu = hudMenu();
    if (menu != nullptr) menu->clearHudTimers();
    mDirectionBar.hide();
    mDirectionBar.setOldDirectioBarX(999.0f);
    mDirectionBar.setOldDirectioBarY(999.0f);
    mSubmarine.hide();
    if (menu != nullptr) menu->getMapNode()->setSonarAngle(0.0f);
}

void Vehicle::enterVehicle(zarn::world::IPlayerObject* vehicle, bool) {
    if (vehicle != nullptr && vehicle->getTemplate() != nullptr)
        if (QvMenu* menu = hudMenu()) menu->setShowParachute(false);
    // Entering and leaving run the same two refreshes, because both rebuild the display from the
    // seats as they are now and not from what changed.
    outputVehicleOccupiedStatus(vehicle);
    updateVehicleOccupiedStatus(vehicle);
}

void Vehicle::exitVehicle(zarn::world::IPlayerObject* vehicle, bool) {
    outputVehicleOccupiedStatus(vehicle);
    updateVehicleOccupiedStatus(vehicle);
}

void Vehicle::outputVehicleOccupiedStatus() {
    zarn::world::IPlayer* player =
        zarn::world::playerManager != nullptr ? zarn::world::playerManager->getLocalHumanPlayer() : nullptr;
    if (player == nullptr || player->getVehicle() == nullptr) return;
    zarn::world::GameObjectHost* host = zarn::world::GameObjectHost::get();
    zarn::world::IObject* soldier = host != nullptr ? host->getDefaultVehicle(player) : nullptr;
    // A player on foot has the soldier object as vehicle, and it has no seat list to show, so
    // nothing is refreshed.
    if (player->getVehicle() != soldier) outputVehicleOccupiedStatus(player->getVehicle());
}

void Vehicle::outputVehicleOccupiedStatus(zarn::world::IObject* vehicle) {
    // Clears before looking for the root, so names of players who left disappear even when the
    // vehicle has no positions at all.
    for (int seat = 0; seat < kSeatTexts; ++seat) setPageText(mSystem, mSeatTextData[seat], mSeatTexts[seat], "");
    zarn::world::IPlayerControlObject* root = rootControlOf(vehicle);
    if (root == nullptr) return;
    // The map runs in rising order of its keys, and seats are numbered by that order, not by the
    // key: keys 3 and 7 become seats 0 and 1. updateVehicleOccupiedStatus walks the same map the
    // same way, so texts and states agree.
    const std::map<int, zarn::world::IPlayerControlObject*> seats = root->getPcos();
    int seat = 0;
    int named = 0;
    for (const auto& [id, position] : seats) {
        (void)id;
        zarn::world::IPlayer* player =
            position != nullptr && position->isOccupied() ? position->getOccupingPlayer() : nullptr;
        if (player != nullptr) {
            // Seats past the page's texts are counted but have nowhere to show.
            if (seat < kSeatTexts) {
                char text[160];
                // The number is the seat's place counted from 1, with empty seats included: a
                // player alone in the second seat reads as (2) and the name. A text too long for
                // the buffer is cut.
                std::snprintf(text, sizeof text, "(%d) %s", seat + 1, player->getName().c_str());
                setPageText(mSystem, mSeatTextData[seat], mSeatTexts[seat], text);
            }
            ++named;
        }
        ++seat;
    }
    // One player alone needs no list, so the flag goes up from two players on. It is not lowered
    // here; disable does that.
    if (named > 1) mShowVehiclePlayers = true;
}

void Vehicle::updateVehicleOccupiedStatus(zarn::world::IObject* vehicle) {
    zarn::world::IPlayer* local =
        zarn::world::playerManager != nullptr ? zarn::world::playerManager->getLocalHumanPlayer() : nullptr;
    zarn::world::IPlayerControlObject* root = rootControlOf(vehicle);
    if (root == nullptr) return;
    const std::map<int, zarn::world::IPlayerControlObject*> seats = root->getPcos();
    // States are 0 for nothing shown, 1 for the local player, 2 for a free seat, 3 for a player of
    // the same team and 4 for another occupant. The null test covers an occupancy object that was
    // never registered.
    auto setState = [this](int seat, int state) {
        if (mOccupied != nullptr) mOccupied->setState(seat, state);
    };
    // Resets every seat first, so a vehicle with two seats does not keep states from an earlier
    // one with five.
    for (int seat = 0; seat < kSeatPositions; ++seat) setState(seat, 0);
    int seat = 0;
    for (const auto& [id, position] : seats) {
        (void)id;
        // Seats past the page's ten have no state or position to show.
        if (seat >= kSeatPositions) break;
        int state = 0;
        if (position == nullptr || !position->isOccupied()) {
            // A missing position counts as free. An occupied one whose player, or the local
            // player, is unknown keeps state 0.
            state = 2;
        } else if (zarn::world::IPlayer* player = position->getOccupingPlayer();
                   player != nullptr && local != nullptr) {
            if (player == local) {
                state = 1;
            } else {
                zarn::world::IGamePlayer* rider = zarn::world::gamePlayerOf(player);
                zarn::world::IGamePlayer* own = zarn::world::gamePlayerOf(local);
                // Falls to 4 also when either side has no game player, since the teams cannot then
                // be compared.
                state = rider != nullptr && own != nullptr && rider->getTeam() == own->getTeam() ? 3 : 4;
            }
        }
        setState(seat, state);
        auto* object = position != nullptr
                           ? static_cast<zarn::world::IObject*>(position->queryInterface(zarn::world::IID_IObject))
                           : nullptr;
        if (object != nullptr) {
            zarn::world::IObjectTemplate* positionTemplate = object->getTemplate();
            if (positionTemplate == nullptr) return;
            auto* icon = static_cast<zarn::world::IPlayerControlObjectTemplate*>(
                positionTemplate->queryInterface(zarn::world::IID_IPlayerControlObjectTemplate));
            if (icon == nullptr)
                icon = static_cast<zarn::world::IPlayerControlObjectTemplate*>(
                    positionTemplate->queryInterface(CID_AnimatedPlayerControlObjectTemplate));
            if (icon != nullptr) {
                const auto at = icon->getVehicleIconPos();
                mSeatX[seat] = clampToInt(static_cast<int64_t>(std::isfinite(at.x) ? at.x : 0.0f));
                mSeatY[seat] = clampToInt(static_cast<int64_t>(std::isfinite(at.y) ? at.y : 0.0f));
            }
        }
        // Coordinates of 0, 0 mean that the seat has no place on the icon, so its state is taken
        // back to 0. This has to follow both the state and the coordinates written above.
        if (mSeatX[seat] == 0 && mSeatY[seat] == 0) setState(seat, 0);
        ++seat;
    }
}

void Vehicle::setVehicleIcon(const std::string& name) {
    setPageText(mSystem, mVehicleIconData, mVehicleIcon, name);
    // Raised on each call, even for the same name, unlike the ammunition icons, which skip an
    // unchanged one.
    mRedrawVehicleIcon = true;
}

}  // namespace vosk::qv::menu
