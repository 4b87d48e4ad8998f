#pragma once
// Firearm templates: animated bundle templates with the settings of a kind of weapon that fires
// projectiles (which projectiles and how fast, magazines and reload, rate of fire, deviation, heat,
// zoom, visible barrels and dummies, and the values the holder's interface shows); hand firearm
// templates, firearm templates that a soldier carries; and firearm bundle templates, bundles that
// fire their firearm children.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Math/Vector.h"
#include "Engine/GeomBase/Distributions.h"
#include "WorldObjTemplQV/AnimatedBundleTemplate.h"
#include "Engine/WorldObjTemplBase/IItemObject.h"
#include "Engine/WorldObject/ObjectEnums.h"

namespace vosk::zarn::world {

inline constexpr uint32_t CID_FireArmsTemplate = 38036;
inline constexpr uint32_t CID_HandFireArmsTemplate = 38039;
inline constexpr uint32_t CID_FireArmsBundleTemplate = 38041;

// The firing kinds of `type`: projectiles, a refilling magazine without projectiles, a scout camera.
inline constexpr int kFireArmsShoots = 0;
inline constexpr int kFireArmsRefills = 1;
inline constexpr int kFireArmsScoutCamera = 2;
// The player inputs a firearm obeys by default (the script constants c_PIFire, c_PIAltFire and
// c_PIReload).
inline constexpr int kFireInput = 8;
inline constexpr int kAltFireInput = 23;
inline constexpr int kReloadInput = 24;
// A firearm bundle reloads on c_PIAction by default.
inline constexpr int kBundleReloadInput = 9;

// Answers its own class id and the animated bundle's.
class FireArmsTemplate : public GameTemplateKind<FireArmsTemplate, AnimatedBundleTemplate, CID_FireArmsTemplate> {
public:
    // A firearm from the world's object pool; null after "mem err".
    IObject* createObject() const override;
    // The animated bundle template's lines, then the firearm's settings that are off their defaults
    // (magazines, velocity and the time to not allow change always), in one
    // write.
    bool makeScript(io::IStream* stream) override;

    // ---- Templates the firearm looks up by name ----
    const std::string& getProjectileTemplate() const { return mProjectileTemplate; }
    void setProjectileTemplate(const std::string& name) { mProjectileTemplate = name; }
    const std::string& getProjectile2Template() const { return mProjectile2Template; }
    void setProjectile2Template(const std::string& name) { mProjectile2Template = name; }
    // The tracer's name and the number of shots between tracers.
    void setTracerTemplate(const std::string& name, const RandomDistribution& distribution) {
        mTracerTemplate = name;
        mTracerDistribution = distribution;
    }
    const std::string& getTracerTemplate() const { return mTracerTemplate; }
    const RandomDistribution& getTracerDistribution() const { return mTracerDistribution; }
    const std::string& getVisibleDummyProjectileTemplate() const { return mVisibleDummyProjectileTemplate; }
    void setVisibleDummyProjectileTemplate(const std::string& name) { mVisibleDummyProjectileTemplate = name; }
    const std::string& getVisibleBarrelTemplate() const { return mVisibleBarrelTemplate; }
    void setVisibleBarrelTemplate(const std::string& name) { mVisibleBarrelTemplate = name; }

    // ---- Barrels ----
    const Vec3& getProjectilePosition() const { return mProjectilePosition; }
    void setProjectilePosition(const Vec3& position) { mProjectilePosition = position; }
    // A barrel at the position, turned by the rotation (degrees: yaw, pitch, roll).
    void addFireArmsPosition(const Vec3& position, const Vec3& rotation) {
        mBarrelPositions.push_back(position);
        mBarrelRotations.push_back(rotation);
    }
    const std::vector<Vec3>& getBarrelPositions() const { return mBarrelPositions; }
    const std::vector<Vec3>& getBarrelRotations() const { return mBarrelRotations; }

    // ---- Magazines, reload and rate of fire ----
    void setMagSize(int rounds) { mMagSize = rounds; }
    int getMagSize() const { return mMagSize; }
    // The firing kind; `magType` is the same field.
    void setType(int type) { mType = type; }
    int getType() const { return mType; }
    // Magazines, -1 for one that every reload refills.
    void setNumOfMag(int magazines) { mNumOfMag = magazines; }
    int getNumOfMag() const { return mNumOfMag; }
    void setAmmoType(int type) { mAmmoType = type; }
    int getAmmoType() const { return mAmmoType; }
    void setReloadTime(float seconds) { mReloadTime = seconds; }
    float getReloadTime() const { return mReloadTime; }
    void setRoundOfFire(float perSecond) { mRoundOfFire = perSecond; }
    float getRoundOfFire() const { return mRoundOfFire; }
    void setDelayToUse(float seconds) { mDelayToUse = seconds; }
    float getDelayToUse() const { return mDelayToUse; }
    void setWeaponLink(int slot) { mWeaponLink = slot; }
    int getWeaponLink() const { return mWeaponLink; }
    void setDropClipOnReload(bool on) { mDropClipOnReload = on; }
    bool getDropClipOnReload() const { return mDropClipOnReload; }
    void setHasMag(bool on) { mHasMag = on; }
    bool getHasMag() const { return mHasMag; }

    // ---- Fire ----
    void setFireOnce(bool on) { mFireOnce = on; }
    bool getFireOnce() const { return mFireOnce; }
    void setAltFireOnce(bool on) { mAltFireOnce = on; }
    bool getAltFireOnce() const { return mAltFireOnce; }
    void setAutoReload(bool on) { mAutoReload = on; }
    bool getAutoReload() const { return mAutoReload; }
    void setSelfDestroy(bool on) { mSelfDestroy = on; }
    bool getSelfDestroy() const { return mSelfDestroy; }
    void setFireInCameraDof(bool on) { mFireInCameraDof = on; }
    bool getFireInCameraDof() const { return mFireInCameraDof; }
    void setAutoFire(bool on) { mAutoFire = on; }
    bool getAutoFire() const { return mAutoFire; }
    void setInputFire(int input) { mInputFire = input; }
    int getInputFire() const { return mInputFire; }
    void setInputReload(int input) { mInputReload = input; }
    int getInputReload() const { return mInputReload; }
    void setRotationalSpeed(const Vec3& speed) { mRotationalSpeed = speed; }
    const Vec3& getRotationalSpeed() const { return mRotationalSpeed; }
    void setVelocity(float velocity) { mVelocity = velocity; }
    float getVelocity() const { return mVelocity; }
    void setFireingForce(float force) { mFireingForce = force; }
    float getFireingForce() const { return mFireingForce; }
    void setAddRootSpeed(bool on) { mAddRootSpeed = on; }
    bool getAddRootSpeed() const { return mAddRootSpeed; }
    void setAsynchronyFire(bool on) { mAsynchronyFire = on; }
    bool getAsynchronyFire() const { return mAsynchronyFire; }
    void setFireDelay(float seconds) { mFireDelay = seconds; }
    float getFireDelay() const { return mFireDelay; }
    void setHideDuringFireTime(float seconds) { mHideDuringFireTime = seconds; }
    float getHideDuringFireTime() const { return mHideDuringFireTime; }
    void setTimeToNotAllowChange(float seconds) { mTimeToNotAllowChange = seconds; }
    float getTimeToNotAllowChange() const { return mTimeToNotAllowChange; }
    void setChangeWeaponWhenNoAmmo(bool on) { mChangeWeaponWhenNoAmmo = on; }
    bool getChangeWeaponWhenNoAmmo() const { return mChangeWeaponWhenNoAmmo; }

    // ---- Kick-back and soldier recoil ----
    void setRecoilSpeed(float speed) { mRecoilSpeed = speed; }
    float getRecoilSpeed() const { return mRecoilSpeed; }
    void setRecoilSize(float size) { mRecoilSize = size; }
    float getRecoilSize() const { return mRecoilSize; }
    void setRecoilForceUp(const RandomDistribution& force) { mRecoilForceUp = force; }
    const RandomDistribution& getRecoilForceUp() const { return mRecoilForceUp; }
    void setRecoilForceLeftRight(const RandomDistribution& force) { mRecoilForceLeftRight = force; }
    const RandomDistribution& getRecoilForceLeftRight() const { return mRecoilForceLeftRight; }
    void setHasRecoilForce(bool on) { mHasRecoilForce = on; }
    bool getHasRecoilForce() const { return mHasRecoilForce; }
    void setGoBackOnRecoil(bool on) { mGoBackOnRecoil = on; }
    bool getGoBackOnRecoil() const { return mGoBackOnRecoil; }

    // ---- Deviation ----
    // The largest deviation firing builds up, what each shot adds and what each deviation update
    // takes away.
    void setFireDev(float maximum, float perShot, float recovery) {
        mMaxFireDeviation = maximum;
        mFireDeviationPerShot = perShot;
        mFireDeviationRecovery = recovery;
    }
    float getMaxFireDeviation() const { return mMaxFireDeviation; }
    float getFireDeviationPerShot() const { return mFireDeviationPerShot; }
    float getFireDeviationRecovery() const { return mFireDeviationRecovery; }
    void setMinDev(float deviation) { mMinDeviation = deviation; }
    float getMinDev() const { return mMinDeviation; }

    // ---- Heat ----
    void setHeatAddWhenFire(float heat) { mHeatAddWhenFire = heat; }
    float getHeatAddWhenFire() const { return mHeatAddWhenFire; }
    // Given per second, kept per simulation step.
    void setCoolDownPerSec(float perSecond);
    float getCoolDownPerSec() const;
    float getCoolDownPerStep() const { return mCoolDownPerStep; }
    void setVelocityDependentOnHeat(bool on) { mVelocityDependentOnHeat = on; }
    bool getVelocityDependentOnHeat() const { return mVelocityDependentOnHeat; }
    void setTimeDelayOnOverHeat(float seconds) { mTimeDelayOnOverHeat = seconds; }
    float getTimeDelayOnOverHeat() const { return mTimeDelayOnOverHeat; }

    // ---- Zoom ----
    void setZoomFov(float fov) { mZoomFov = fov; }
    float getZoomFov() const { return mZoomFov; }
    void setSoldierZoomFov(float fov) { mSoldierZoomFov = fov; }
    float getSoldierZoomFov() const { return mSoldierZoomFov; }
    void setSoldierZoomPosition(const Vec3& position) { mSoldierZoomPosition = position; }
    const Vec3& getSoldierZoomPosition() const { return mSoldierZoomPosition; }
    void setSoldierCameraPosition(const Vec3& position) { mSoldierCameraPosition = position; }
    const Vec3& getSoldierCameraPosition() const { return mSoldierCameraPosition; }
    void setUseScope(bool on) { mUseScope = on; }
    bool getUseScope() const { return mUseScope; }
    void setUnZoomBetweenFireTime(float seconds) { mUnZoomBetweenFireTime = seconds; }
    // Whether the time is set: 1 when it is not 0 (a NaN counts as set), else 0.
    float getUnZoomBetweenFireTime() const { return mUnZoomBetweenFireTime != 0.0f ? 1.0f : 0.0f; }
    // The time itself.
    float getUnZoomBetweenFireTimeValue() const { return mUnZoomBetweenFireTime; }

    // ---- What the holder's interface shows ----
    void setGuiIndex(int index) { mGuiIndex = index; }
    int getGuiIndex() const { return mGuiIndex; }
    void setHudAmmoType(AmmoType type) { mHudAmmoType = type; }
    AmmoType getHudAmmoType() const { return mHudAmmoType; }
    void setAmmoIcon(const std::string& icon) { mAmmoIcon = icon; }
    const std::string& getAmmoIcon() const { return mAmmoIcon; }
    void setAmmoBar(const std::string& bar) { mAmmoBar = bar; }
    const std::string& getAmmoBar() const { return mAmmoBar; }
    void setAmmoBarFill(const std::string& fill) { mAmmoBarFill = fill; }
    const std::string& getAmmoBarFill() const { return mAmmoBarFill; }
    void setAmmoBarSize(int size) { mAmmoBarSize = size; }
    int getAmmoBarSize() const { return mAmmoBarSize; }
    void setAmmoBarPosX(int x) { mAmmoBarPosX = x; }
    int getAmmoBarPosX() const { return mAmmoBarPosX; }
    void setAmmoBarPosY(int y) { mAmmoBarPosY = y; }
    int getAmmoBarPosY() const { return mAmmoBarPosY; }
    void setAmmoBarTextPosX(int x) { mAmmoBarTextPosX = x; }
    int getAmmoBarTextPosX() const { return mAmmoBarTextPosX; }
    void setAmmoBarTextPosY(int y) { mAmmoBarTextPosY = y; }
    int getAmmoBarTextPosY() const { return mAmmoBarTextPosY; }
    void setCrossHairType(CrossHairType type) { mCrossHairType = type; }
    CrossHairType getCrossHairType() const { return mCrossHairType; }
    void setCrossHairIcon(const std::string& icon) { mCrossHairIcon = icon; }
    const std::string& getCrossHairIcon() const { return mCrossHairIcon; }
    void setScopeIcon(const std::string& icon) { mScopeIcon = icon; }
    const std::string& getScopeIcon() const { return mScopeIcon; }
    void setSightIcon(const std::string& icon) { mSightIcon = icon; }
    const std::string& getSightIcon() const { return mSightIcon; }
    void setSniperSight(bool on) { mSniperSight = on; }
    bool getSniperSight() const { return mSniperSight; }

protected:
    // The delay to use a kind of firearm template starts with; the script form writes a delay that
    // differs from it, so that the start value of the kind reads back.
    void startDelayToUse(float seconds) { mDelayToUse = mDelayToUseAtStart = seconds; }

private:
    float mFireDelay = 0.0f;
    float mHideDuringFireTime = 0.0f;
    float mRecoilSpeed = 0.0f;
    float mRecoilSize = 1.0f;
    bool mChangeWeaponWhenNoAmmo = false;
    std::string mProjectileTemplate;
    std::string mProjectile2Template;
    std::string mTracerTemplate;
    std::string mVisibleDummyProjectileTemplate;
    std::string mVisibleBarrelTemplate;
    Vec3 mProjectilePosition{0.0f, 0.0f, 0.0f};
    std::vector<Vec3> mBarrelPositions;
    std::vector<Vec3> mBarrelRotations;
    int mMagSize = 30;
    int mType = kFireArmsShoots;
    int mNumOfMag = 3;
    int mAmmoType = 0;
    float mReloadTime = 1.0f;
    float mRoundOfFire = 10.0f;
    float mDelayToUse = 0.0f;
    RandomDistribution mTracerDistribution{CRD_NONE, 1.0f, 0.0f, false};
    bool mFireOnce = false;
    bool mAltFireOnce = false;
    bool mAutoReload = false;
    bool mSelfDestroy = false;
    bool mFireInCameraDof = false;
    bool mAutoFire = false;
    float mUnZoomBetweenFireTime = 0.0f;
    bool mUseScope = false;
    float mZoomFov = -1.0f;
    float mSoldierZoomFov = -1.0f;
    Vec3 mSoldierZoomPosition{0.0f, 0.0f, 0.0f};
    Vec3 mSoldierCameraPosition{0.0f, 0.0f, 0.0f};
    bool mAddRootSpeed = true;
    int mGuiIndex = 0;
    AmmoType mHudAmmoType = ATNone;
    std::string mAmmoIcon;
    std::string mAmmoBar;
    std::string mAmmoBarFill;
    int mAmmoBarSize = 0;
    int mAmmoBarPosX = 5;
    int mAmmoBarPosY = -11;
    int mAmmoBarTextPosX = 6;
    int mAmmoBarTextPosY = 4;
    bool mHasMag = true;
    CrossHairType mCrossHairType = CHTNone;
    std::string mCrossHairIcon = "hk.tga";
    std::string mScopeIcon = "sniper.tga";
    std::string mSightIcon = "scout_ring_128x128.tga";
    bool mSniperSight = false;
    int mInputFire = kFireInput;
    int mInputReload = kReloadInput;
    Vec3 mRotationalSpeed{0.0f, 0.0f, 0.0f};
    float mVelocity = 200.0f;
    float mFireingForce = 0.0f;
    float mFireDeviationPerShot = 0.0f;
    float mFireDeviationRecovery = 0.0f;
    float mMaxFireDeviation = 0.0f;
    float mMinDeviation = 0.0f;
    float mHeatAddWhenFire = 0.0f;
    float mCoolDownPerStep = 0.0f;
    RandomDistribution mRecoilForceUp{CRD_NONE, 1.0f, 0.0f, false};
    RandomDistribution mRecoilForceLeftRight{CRD_NONE, 0.0f, 0.0f, false};
    bool mHasRecoilForce = false;
    bool mGoBackOnRecoil = true;
    bool mVelocityDependentOnHeat = false;
    float mTimeDelayOnOverHeat = 0.0f;
    bool mAsynchronyFire = false;
    float mTimeToNotAllowChange = -1.0f;
    int mWeaponLink = -1;
    bool mDropClipOnReload = true;
    float mDelayToUseAtStart = 0.0f;
};

// Answers its own class id, the firearm's and the animated bundle's, and the item-template interface.
// It adds the item slot and type and the deviation a carrying soldier adds by moving, turning and
// jumping, scaled by his pose. Its objects are hand firearms (HandFireArms.h).
class HandFireArmsTemplate final
    : public GameTemplateKind<HandFireArmsTemplate, FireArmsTemplate, CID_HandFireArmsTemplate>,
      public IItemTemplate {
public:
    // A hand firearm waits half a second before it can be used (a plain firearm not at all).
    HandFireArmsTemplate() { startDelayToUse(0.5f); }
    int32_t addRef() override { return FireArmsTemplate::addRef(); }
    int32_t release() override { return FireArmsTemplate::release(); }
    // A hand firearm from the world's object pool; null after "mem err".
    IObject* createObject() const override;
    // The firearm template's answers and the item-template interface.
    IBase* queryInterface(uint32_t iid) const override;
    // The firearm template's lines, then the item type and index when set, and always the three
    // deviations and the pose modifiers, each in its command's argument order.
    bool makeScript(io::IStream* stream) override;

    // The item-template interface.
    void setItemIndex(int index) override { mItemIndex = index; }
    int getItemIndex() const override { return mItemIndex; }
    void setItemType(int type) override { mItemType = type; }
    int getItemType() const override { return mItemType; }

    void setCantSelectWhenNoAmmo(bool on) { mCantSelectWhenNoAmmo = on; }
    bool getCantSelectWhenNoAmmo() const { return mCantSelectWhenNoAmmo; }
    // The largest turn deviation, what a unit of vertical and of horizontal look adds, and what
    // each deviation update takes away.
    void setTurnDev(float maximum, float vertical, float horizontal, float recovery) {
        mTurnDevMax = maximum;
        mTurnDevVertical = vertical;
        mTurnDevHorizontal = horizontal;
        mTurnDevRecovery = recovery;
    }
    float getTurnDevMax() const { return mTurnDevMax; }
    float getTurnDevVertical() const { return mTurnDevVertical; }
    float getTurnDevHorizontal() const { return mTurnDevHorizontal; }
    float getTurnDevRecovery() const { return mTurnDevRecovery; }
    // The largest speed deviation, what moving forward and sideways adds, and the recovery.
    void setSpeedDev(float maximum, float forward, float sideways, float recovery) {
        mSpeedDevMax = maximum;
        mSpeedDevForward = forward;
        mSpeedDevSideways = sideways;
        mSpeedDevRecovery = recovery;
    }
    float getSpeedDevMax() const { return mSpeedDevMax; }
    float getSpeedDevForward() const { return mSpeedDevForward; }
    float getSpeedDevSideways() const { return mSpeedDevSideways; }
    float getSpeedDevRecovery() const { return mSpeedDevRecovery; }
    // The largest misc deviation (jumping), what a flagged update adds, and the recovery.
    void setMiscDev(float maximum, float amount, float recovery) {
        mMiscDevMax = maximum;
        mMiscDevAmount = amount;
        mMiscDevRecovery = recovery;
    }
    float getMiscDevMax() const { return mMiscDevMax; }
    float getMiscDevAmount() const { return mMiscDevAmount; }
    float getMiscDevRecovery() const { return mMiscDevRecovery; }
    // The deviation modifiers while the carrying soldier stands, crouches and lies.
    void setDevMod(float standing, float crouching, float lying) {
        mDevModStanding = standing;
        mDevModCrouching = crouching;
        mDevModLying = lying;
    }
    // The modifier of a soldier's pose: 0 standing, 1 crouching, any other lying.
    float getDevMod(int pose) const {
        return pose == 0 ? mDevModStanding : pose == 1 ? mDevModCrouching : mDevModLying;
    }

private:
    int mItemIndex = -1;
    int mItemType = -1;
    bool mCantSelectWhenNoAmmo = false;
    float mTurnDevVertical = 0.0f;
    float mTurnDevHorizontal = 0.0f;
    float mTurnDevRecovery = 0.0f;
    float mTurnDevMax = 0.0f;
    float mSpeedDevForward = 0.0f;
    float mSpeedDevSideways = 0.0f;
    float mSpeedDevRecovery = 0.0f;
    float mSpeedDevMax = 0.0f;
    float mMiscDevAmount = 0.0f;
    float mMiscDevRecovery = 0.0f;
    float mMiscDevMax = 0.0f;
    float mDevModStanding = 1.0f;
    float mDevModCrouching = 1.0f;
    float mDevModLying = 1.0f;
};

// Answers its own class id and the bundle's, not the firearm's: a group of firearm children fired
// by one input, in turn or all at once, at the bundle's own rate (FireArmsBundle.h).
class FireArmsBundleTemplate final
    : public GameTemplateKind<FireArmsBundleTemplate, BundleTemplate, CID_FireArmsBundleTemplate> {
public:
    // A firearm bundle from the world's object pool, with its children; null after "mem err".
    IObject* createObject() const override;
    // The bundle template's lines, then the settings off their defaults: the magazines as a whole
    // number, the inputs by their script constants (by number where an input has none).
    bool makeScript(io::IStream* stream) override;

    void setInputFire(int input) { mInputFire = input; }
    int getInputFire() const { return mInputFire; }
    void setInputReload(int input) { mInputReload = input; }
    int getInputReload() const { return mInputReload; }
    void setRoundOfFire(float perSecond) { mRoundOfFire = perSecond; }
    float getRoundOfFire() const { return mRoundOfFire; }
    void setReloadTime(float seconds) { mReloadTime = seconds; }
    float getReloadTime() const { return mReloadTime; }
    // Kept as a float; given back cut toward 0 (the ends of the int range beyond it).
    void setNumOfMag(int magazines) { mNumOfMag = static_cast<float>(magazines); }
    int getNumOfMag() const;
    void setFireAllAtOnce(bool on) { mFireAllAtOnce = on; }
    bool getFireAllAtOnce() const { return mFireAllAtOnce; }

private:
    int mInputFire = kFireInput;
    int mInputReload = kBundleReloadInput;
    float mRoundOfFire = 10.0f;
    float mReloadTime = 1.0f;
    float mNumOfMag = 3.0f;
    bool mFireAllAtOnce = false;
};

}  // namespace vosk::zarn::world
