#pragma once
// The soldier template: the bundle template every soldier is made from. Besides its plain settings
// (camera positions, fields of view, medic and repair values, icons) it owns the soldier's skeleton,
// the child parts bound to skeleton bones, the per-part first-person and level-of-detail flags, and
// the bone, animation state and template numbers it resolves by name (init). Its script form is the
// bundle template's: none of its own settings is written back.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "WorldObjTemplQV/IItemContainerObject.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::anim {
class Skeleton;
}

namespace vosk::zarn::world {

// One child template's view flags: a first-person part (non-zero) or a third-person one (0), and
// the level of detail up to which it shows (below 0: the part for views beyond minus the value).
struct SoldierPartInfo {
    int firstPerson = 0;
    float lodValue = 1.0f;
};

// A child part that follows a skeleton bone: the child template's index, the bone's index in the
// template's skeleton and the bone count (0: the part follows the bone rigidly; N > 0: an animated
// bundle whose N first bones follow the skeleton from the bone on).
struct SkeletonPartBinding {
    int childIndex = -1;
    int boneIndex = -1;
    int boneCount = 0;
};

class QVSoldierTemplate : public BundleTemplate, public IItemContainerTemplate {
public:
    // The numbers init resolves by name, with the names in the order init looks them up.
    enum State : int {
        LbExplosionForward,
        LbExplosionBackward,
        LbParachuteFall,
        UbParachuteFall,
        LbStrafeLeft,
        LbStrafeRight,
        LbSitInVehicle,
        UbSitInVehicle,
        LbStandInVehicle,
        StopClimbing,
        LbClimbLadderExit,
        LbClimbLadderEnd1,
        BigExplosion,
        FireMachineGunShake,
        HitShake,
        DieShake,
        UbHitLie,
        LbHitChestCrouch,
        LbHitBackCrouch,
        UbHitChestCrouch,
        UbHitBackCrouch,
        LbHitChestStand,
        LbHitBackStand,
        UbHitChestStand,
        UbHitBackStand,
        FirstDieState,
        UbCrouch = FirstDieState + 20,
        UbStandAim,
        UbLie,
        StateCount
    };
    static constexpr int kDieStates = 20;
    enum SpecialTemplate : int {
        ExpPackProjectile,
        ExpPack,
        Detonator,
        MedPack,
        RepairPack,
        LandmineProjectile,
        SpecialTemplateCount
    };
    enum Bone : int { SpineBone, HeadBone, RightHandBone, BoneCount };
    static const char* const kStateNames[StateCount];
    static const char* const kSpecialTemplateNames[SpecialTemplateCount];
    static constexpr int kPoses = 3;

    QVSoldierTemplate();
    ~QVSoldierTemplate() override;

    static IBase* create(uint32_t iid, IBase* outer);
    int32_t addRef() override { return BundleTemplate::addRef(); }
    int32_t release() override { return BundleTemplate::release(); }
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override { return CID_QVSoldierTemplate; }
    void* queryImplementation(uint32_t classId) override;
    // A soldier made from this template; null after "mem err".
    IObject* createObject() const override;

    // Resolves the bones, the special templates' ids and the animation states by name. Done for
    // good once the "ExpPackProjectile" template is known; until then every call repeats it.
    void init();
    // Loads the template's skeleton from the file; a file that does not load leaves none. From a
    // remote user the file must lie inside the game folder.
    void createSkeleton(const std::string& fileName);
    // Binds the last child template added to the named bone ('_' reads as a blank) with its bone
    // count; a negative count, or one that runs past the skeleton's last bone, is refused.
    void bindToSkeletonPart(const std::string& boneName, int boneCount);
    // Makes the named bone a collision bone of the skeleton ('_' reads as a blank).
    void setSkeletonCollisionBone(const std::string& boneName, float radius, float extension, int partNumber);
    // The last child template's flags, the list first grown to it; null (after a warning) before
    // any child template.
    SoldierPartInfo* getActivePartInfo();
    void setIsFirstPersonPart(int firstPerson);
    void setLodValue(float value);
    // The default state of body part 0 (lower) or 1 (upper), looked up in the active machine.
    void setAnimationState(int index, const std::string& stateName);
    // A pose outside 0 to 2 is refused with a warning.
    void setPoseCameraPos(int pose, const Vec3& position);
    const Vec3& getPoseCameraPosition(int pose) const;

    // ---- Item container ----
    void setItemContainerType(int type) override { mItemContainerType = type; }
    int getItemContainerType() const override { return mItemContainerType; }

    // ---- Settings without a command ----
    virtual void setInventorySize(int size) { mInventorySize = size; }
    virtual int getIventorySize() const { return mInventorySize; }
    virtual void setNameTagOffset(const Vec3& offset) { mNameTagOffset = offset; }
    virtual const Vec3& getNameTagOffset() const { return mNameTagOffset; }
    virtual void setRidingWithOffset(const Vec3& offset) { mRidingWithOffset = offset; }
    virtual const Vec3& getRidingWithOffset() const { return mRidingWithOffset; }
    virtual void setRidingWithDistMod(float value) { mRidingWithDistMod = value; }
    virtual float getRidingWithDistMod() const { return mRidingWithDistMod; }
    void setRunSpeed(float speed) { mRunSpeed = speed; }
    void setWalkSpeed(float speed) { mWalkSpeed = speed; }
    void setTurnSpeed(float speed) { mTurnSpeed = speed; }

    // ---- Texts ----
    virtual void setSoldierStandingIcon(std::string icon) { mStandingIcon = std::move(icon); }
    virtual std::string getSoldierStandingIcon() const { return mStandingIcon; }
    virtual void setSoldierCrouchIcon(std::string icon) { mCrouchIcon = std::move(icon); }
    virtual std::string getSoldierCrouchIcon() const { return mCrouchIcon; }
    virtual void setSoldierProneIcon(std::string icon) { mProneIcon = std::move(icon); }
    virtual std::string getSoldierProneIcon() const { return mProneIcon; }
    virtual void setControlPointIcon(std::string icon) { mControlPointIcon = std::move(icon); }
    virtual std::string getControlPointIcon() const { return mControlPointIcon; }
    virtual void setMinimapIcon(std::string icon) { mMinimapIcon = std::move(icon); }
    virtual std::string getMinimapIcon() const { return mMinimapIcon; }
    virtual void setTicketIcon(std::string icon) { mTicketIcon = std::move(icon); }
    virtual std::string getTicketIcon() const { return mTicketIcon; }
    virtual void setTeamFlagIcon(std::string icon) { mTeamFlagIcon = std::move(icon); }
    virtual std::string getTeamFlagIcon() const { return mTeamFlagIcon; }
    virtual void setRadioLanguage(std::string language) { mRadioLanguage = std::move(language); }
    virtual std::string getRadioLanguage() const { return mRadioLanguage; }

    // ---- Plain settings ----
    void setCharacterHeight(float height) { mCharacterHeight = height; }
    float getCharacterHeight() const { return mCharacterHeight; }
    void setCenter1pHands(const Vec3& centre) { mCenter1pHands = centre; }
    const Vec3& getCenter1pHands() const { return mCenter1pHands; }
    void setTurnLeftRightAngle(float left, float right) { mTurnLeftAngle = left, mTurnRightAngle = right; }
    void getTurnLeftRightAngle(float* left, float* right) const {
        if (left != nullptr) *left = mTurnLeftAngle;
        if (right != nullptr) *right = mTurnRightAngle;
    }
    void setPointUpDownAngle(float up, float down) { mPointUpAngle = up, mPointDownAngle = down; }
    void getPointUpDownAngle(float* up, float* down) const {
        if (up != nullptr) *up = mPointUpAngle;
        if (down != nullptr) *down = mPointDownAngle;
    }
    void setLiePointUpDownAngle(float up, float down) { mLiePointUpAngle = up, mLiePointDownAngle = down; }
    void getLiePointUpDownAngle(float* up, float* down) const {
        if (up != nullptr) *up = mLiePointUpAngle;
        if (down != nullptr) *down = mLiePointDownAngle;
    }
    void setLodDistance(float distance) { mLodDistance = distance; }
    float getLodDistance() const { return mLodDistance; }
    void set1pFov(float fov) { m1pFov = fov; }
    float get1pFov() const { return m1pFov; }
    void setHealFactor(float value) { mHealFactor = value; }
    float getHealFactor() const { return mHealFactor; }
    void setSelfHealFactor(float value) { mSelfHealFactor = value; }
    float getSelfHealFactor() const { return mSelfHealFactor; }
    void setRepairFactor(float value) { mRepairFactor = value; }
    float getRepairFactor() const { return mRepairFactor; }
    void setParachuteDrag(float value) { mParachuteDrag = value; }
    float getParachuteDrag() const { return mParachuteDrag; }
    void setParachuteSpeed(float value) { mParachuteSpeed = value; }
    float getParachuteSpeed() const { return mParachuteSpeed; }
    void setRepairDistance(float value) { mRepairDistance = value; }
    float getRepairDistance() const { return mRepairDistance; }
    void setDisarmMinesDistance(float value) { mDisarmMinesDistance = value; }
    float getDisarmMinesDistance() const { return mDisarmMinesDistance; }
    void setHealDistance(float value) { mHealDistance = value; }
    float getHealDistance() const { return mHealDistance; }
    void setSlowDownMod(float value) { mSlowDownMod = value; }
    float getSlowDownMod() const { return mSlowDownMod; }

    // ---- What the soldiers read ----
    anim::Skeleton* getSkeleton() const { return mSkeleton; }
    const std::vector<SoldierPartInfo>& getPartInfos() const { return mPartInfos; }
    const std::vector<SkeletonPartBinding>& getSkeletonPartBindings() const { return mBindings; }
    int getDefaultAnimationState(int part) const { return part == 0 || part == 1 ? mDefaultStates[part] : -1; }
    // -1 for a name init did not find.
    int getState(State state) const { return mStates[state]; }
    int getDieState(int number) const {
        return number >= 0 && number < kDieStates ? mStates[FirstDieState + number] : -1;
    }
    int getBone(Bone bone) const { return mBones[bone]; }
    int getSpecialTemplateId(SpecialTemplate which) const { return mSpecialTemplateIds[which]; }

    // Seconds a remote player's collisions look back into the soldiers' recent positions, besides the
    // player's ping; 0 turns the look-back off. Class-wide, any float is kept: the reader of the
    // recorded positions keeps within the steps it has.
    static void setLatency(float seconds) { latency = seconds; }
    static float getLatency() { return latency; }
    static inline float latency = 0.1f;

    // The template of the object, when it is a soldier template.
    static const QVSoldierTemplate* of(const IObject* object);

private:
    float mCharacterHeight = -0.9f;
    Vec3 mCenter1pHands{0.0f, 0.0f, 0.0f};
    Vec3 mNameTagOffset{0.0f, 0.0f, 0.0f};
    Vec3 mRidingWithOffset{0.0f, 0.0f, 0.0f};
    float mRidingWithDistMod = 1.0f;
    float mTurnLeftAngle = 0.0f, mTurnRightAngle = 0.0f;
    float mPointUpAngle = 0.0f, mPointDownAngle = 0.0f;
    float mLiePointUpAngle = 0.0f, mLiePointDownAngle = 0.0f;
    float mRunSpeed = 0.0f, mWalkSpeed = 0.0f, mTurnSpeed = 0.0f;
    float mLodDistance = 500.0f;
    float m1pFov = 0.45f;
    Vec3 mPoseCameraPos[kPoses] = {Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f)};
    int mDefaultStates[2] = {0, 0};
    int mStates[StateCount];
    anim::Skeleton* mSkeleton = nullptr;
    int mBones[BoneCount] = {-1, -1, -1};
    int mSpecialTemplateIds[SpecialTemplateCount] = {-1, -1, -1, -1, -1, -1};
    std::vector<SoldierPartInfo> mPartInfos;
    std::vector<SkeletonPartBinding> mBindings;
    int mItemContainerType = -1;
    int mInventorySize = SoldierFace::kDefaultInventorySize;
    float mHealFactor = 0.1f;
    float mSelfHealFactor = 0.1f;
    float mRepairFactor = 0.1f;
    float mParachuteDrag = 1.0f;
    float mParachuteSpeed = 1.0f;
    float mRepairDistance = 3.0f;
    float mDisarmMinesDistance = 2.0f;
    float mHealDistance = 5.0f;
    float mSlowDownMod = 0.4f;
    std::string mStandingIcon, mCrouchIcon, mProneIcon, mControlPointIcon, mMinimapIcon, mTicketIcon, mTeamFlagIcon;
    std::string mRadioLanguage;
};

}  // namespace vosk::zarn::world
