/*
 * Stores the settings that vehicles and their positions are built from and read while they run.
 * Script commands or other callers fill it through the setters, which mostly store the value
 * unchecked; createObject then makes an object that keeps a pointer to its template. Several
 * objects can share one template, so a value changed later is seen by those that read it through
 * the pointer, while values copied at construction stay as they were. The submarine values belong
 * together and are given in one call.
 */
#pragma once
// Player-control object templates: the templates of vehicles and of their positions. Besides the
// bundle's children they hold the position id and the positions an occupant may switch to, where a
// soldier gets out, the rules for an abandoned vehicle and for leaving the playing area, the
// submarine data and what the head-up display and the minimap show of the vehicle.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "WorldObjTemplQV/GameTemplateKind.h"
#include "Engine/WorldObject/IPlayerControlObject.h"

namespace vosk::zarn::world {

// Joins two bases: the bundle template, reached through a helper that receives this class and its
// class id, and the player-control interface. Where both could answer a call, this class overrides
// it to settle which one does.
class PlayerControlObjectTemplate final
    : public GameTemplateKind<PlayerControlObjectTemplate, BundleTemplate, CID_PlayerControlObjectTemplate>,
      public IPlayerControlObjectTemplate {
public:
    // Both reference-count calls go to the bundle template, so holders of either base pointer
    // share one count. If the two bases counted separately, the object could be released while
    // still in use.
    int32_t addRef() override { return BundleTemplate::addRef(); }
    int32_t release() override { return BundleTemplate::release(); }
    // Also answers IID_IPlayerControlObjectTemplate with its player-control part.
    IBase* queryInterface(uint32_t iid) const override;
    // A new player-control object of this template; null after "mem err".
    IObject* createObject() const override;
    // The bundle's lines, then the position id when set, the position list, the three position
    // kinds when set, the exit location, the GUI index, category and type, the submarine data when
    // given and the spawn-point switch, in one write.
    bool makeScript(io::IStream* stream) override;

    // Keeps call order and does not look for duplicates: adding 2, 1, 2 stores exactly those three
    // entries.
    virtual void addPcoPosId(int id) { mPcoPosIds.push_back(id); }
    // Until this is called the maximum depth stays at -1, so the template does not count as a
    // submarine; a call with a maximum depth of 0 or less leaves it that way too.
    virtual void submarineData(float oxygenUsageRate, float oxygenFillRate, float oxygenDamageRate,
                               float periscopeMinDepth, float periscopeMaxDepth, float maxDepth,
                               float maxDepthDamageRate);
    // The two display modifiers are not part of submarineData, so they keep their value when that
    // is called again.
    virtual void setSubmarineHudDepthModifier(float value) { mSubmarineHudDepthModifier = value; }
    virtual float getSubmarineHudDepthModifier() { return mSubmarineHudDepthModifier; }
    virtual void setSubmarineHudDirModifier(float value) { mSubmarineHudDirModifier = value; }
    virtual float getSubmarineHudDirModifier() { return mSubmarineHudDirModifier; }

    // ---- IPlayerControlObjectTemplate ----
    void setPcoId(int id) override { mPcoId = id; }
    // Gives -1 while no id has been set. An object accepts a number from outside only while its
    // own id is -1, so an id set here takes precedence over the numbering of the tree.
    int getPcoId() override { return mPcoId; }
    // Adds the bits; none is ever cleared.
    void setPcoFlags(int flags) override { mPcoFlags |= flags; }
    // Returns the bits gathered over all calls: setting 2 and then 4 gives 6, and a following 0
    // still leaves 6.
    int getPcoFlags() const override { return mPcoFlags; }
    void setGuiIndex(int index) override { mGuiIndex = index; }
    int getGuiIndex() override { return mGuiIndex; }
    // Takes the string by value and moves it into the field, so a temporary is handed over without
    // a second copy of its text. The other icon setters work the same way.
    void setVehicleIcon(std::string icon) override { mVehicleIcon = std::move(icon); }
    std::string getVehicleIcon() override { return mVehicleIcon; }
    void setVehicleIconPos(const Vec2& position) override { mVehicleIconPos = position; }
    Vec2 getVehicleIconPos() override { return mVehicleIconPos; }
    void setNumberOfWeaponIcons(int count) override { mNumberOfWeaponIcons = count; }
    int getNumberOfWeaponIcons() override { return mNumberOfWeaponIcons; }
    void setPrimaryAmmoIcon(std::string icon) override { mPrimaryAmmoIcon = std::move(icon); }
    std::string getPrimaryAmmoIcon() override { return mPrimaryAmmoIcon; }
    void setPrimaryAmmoBar(AmmoBar bar) override { mPrimaryAmmoBar = bar; }
    AmmoBar getPrimaryAmmoBar() override { return mPrimaryAmmoBar; }
    void setSecondaryAmmoIcon(std::string icon) override { mSecondaryAmmoIcon = std::move(icon); }
    std::string getSecondaryAmmoIcon() override { return mSecondaryAmmoIcon; }
    void setSecondaryAmmoBar(AmmoBar bar) override { mSecondaryAmmoBar = bar; }
    AmmoBar getSecondaryAmmoBar() override { return mSecondaryAmmoBar; }
    void setHasTurretIcon(bool on) override { mHasTurretIcon = on; }
    bool getHasTurretIcon() override { return mHasTurretIcon; }
    void setCrossHairType(CrossHairType type) override { mCrossHairType = type; }
    CrossHairType getCrossHairType() override { return mCrossHairType; }
    void setCrossHairIcon(std::string icon) override { mCrossHairIcon = std::move(icon); }
    std::string getCrossHairIcon() override { return mCrossHairIcon; }
    // Stores whatever it is given, the unknown category included; the script command filters that
    // value out before it gets here.
    void setVehicleCategory(VehicleCategory category) override { mVehicleCategory = category; }
    VehicleCategory getVehicleCategory() override { return mVehicleCategory; }
    void setVehicleType(VehicleType type) override { mVehicleType = type; }
    VehicleType getVehicleType() override { return mVehicleType; }
    void setToolTipType(ToolTipType type) override { mToolTipType = type; }
    ToolTipType getToolTipType() override { return mToolTipType; }
    void setMinimapIcon(std::string icon) override { mMinimapIcon = std::move(icon); }
    std::string getMinimapIcon() override { return mMinimapIcon; }
    void setMinimapIconSize(int size) override { mMinimapIconSize = size; }
    int getMinimapIconSize() override { return mMinimapIconSize; }
    // Replaces both parts at once, so a caller who wants to change just the position must pass the
    // current rotation again.
    void setSoldierExitLocation(const Vec3& position, const Vec3& rotation) override {
        mSoldierExitPosition = position;
        mSoldierExitRotation = rotation;
    }
    // The three position kinds are separate switches; turning one on does not turn another off.
    void setArtPos(bool on) override { mArtPos = on; }
    bool getArtPos() override { return mArtPos; }
    void setSubPos(bool on) override { mSubPos = on; }
    bool getSubPos() override { return mSubPos; }
    void setSonarPos(bool on) override { mSonarPos = on; }
    bool getSonarPos() override { return mSonarPos; }
    void setDirBarXScale(float value) override { mDirBarXScale = value; }
    float getDirBarXScale() override { return mDirBarXScale; }
    void setDirBarYScaleAbove(float value) override { mDirBarYScaleAbove = value; }
    float getDirBarYScaleAbove() override { return mDirBarYScaleAbove; }
    void setDirBarYScaleBelow(float value) override { mDirBarYScaleBelow = value; }
    float getDirBarYScaleBelow() override { return mDirBarYScaleBelow; }
    void setDirBarRotate(float value) override { mDirBarRotate = value; }
    float getDirBarRotate() override { return mDirBarRotate; }
    void setDirBarYScaleMin(float value) override { mDirBarYScaleMin = value; }
    float getDirBarYScaleMin() override { return mDirBarYScaleMin; }
    void setDirBarYScaleMax(float value) override { mDirBarYScaleMax = value; }
    float getDirBarYScaleMax() override { return mDirBarYScaleMax; }
    void setNameTagOffset(Vec3 offset) override { mNameTagOffset = offset; }
    // Hands out the field itself, not a copy. Writing through the reference changes the offset for
    // everything that uses this template, and the reference is valid only as long as the template
    // exists.
    Vec3& getNameTagOffset() override { return mNameTagOffset; }
    void setRidingWithOffset(Vec3 offset) override { mRidingWithOffset = offset; }
    // Also a reference to the field, with the same consequences for a caller who writes to it.
    Vec3& getRidingWithOffset() override { return mRidingWithOffset; }
    void setRidingWithDistMod(float value) override { mRidingWithDistMod = value; }
    float getRidingWithDistMod() override { return mRidingWithDistMod; }

    // ---- Plain settings ----
    void setHasRestrictedExit(bool on) { mHasRestrictedExit = on; }
    // With this on, an occupant may leave only if there is a free line to the exit place or to its
    // mirror.
    bool getHasRestrictedExit() const { return mHasRestrictedExit; }
    void setAltSoldierExitPosition(const Vec3& position) { mAltSoldierExitPosition = position; }
    const Vec3& getAltSoldierExitPosition() const { return mAltSoldierExitPosition; }
    void setExitSpeedMod(float value) { mExitSpeedMod = value; }
    float getExitSpeedMod() const { return mExitSpeedMod; }
    // True exactly for a number other than 0; read back as 1 or 0.
    void setDisableSpawnPointsOnEnter(float value) { mDisableSpawnPointsOnEnter = value != 0.0f; }
    // Gives 1 or 0, not the number that was set: 0.25 and -3 both read back as 1. NaN also counts
    // as on, since it compares unequal to 0, while -0.0 counts as off.
    float getDisableSpawnPointsOnEnter() const { return mDisableSpawnPointsOnEnter ? 1.0f : 0.0f; }
    void setDontClearTeamOnExit(bool on) { mDontClearTeamOnExit = on; }
    // Read back as stored; the template only keeps this choice, and acting on it is left to the
    // objects.
    bool getDontClearTeamOnExit() const { return mDontClearTeamOnExit; }
    void setDamageForBeingOutSideWorld(float value) { mDamageForBeingOutSideWorld = value; }
    float getDamageForBeingOutSideWorld() const { return mDamageForBeingOutSideWorld; }

    // ---- What the objects read ----
    const Vec3& getSoldierExitPosition() const { return mSoldierExitPosition; }
    // This getter and its neighbours are const, so objects can call them through the pointer to a
    // const template they hold. Most getters of the interface, such as getPcoId, are not const and
    // cannot be called that way.
    const Vec3& getSoldierExitRotation() const { return mSoldierExitRotation; }
    // Returns the list without copying it. Adding an id may move the elements, so iterators into
    // it must not be kept across addPcoPosId.
    const std::vector<int>& getPcoPosIds() const { return mPcoPosIds; }
    float getOxygenUsageRate() const { return mOxygenUsageRate; }
    float getOxygenFillRate() const { return mOxygenFillRate; }
    float getOxygenDamageRate() const { return mOxygenDamageRate; }
    float getPeriscopeMinDepth() const { return mPeriscopeMinDepth; }
    float getPeriscopeMaxDepth() const { return mPeriscopeMaxDepth; }
    // Test for a value above 0 before using the other submarine values; -1, the starting value,
    // and 0 both mean that the vehicle is no submarine.
    float getMaxDepth() const { return mMaxDepth; }
    float getMaxDepthDamageRate() const { return mMaxDepthDamageRate; }

    // The template of an object when it is a player-control object template, else null.
    static PlayerControlObjectTemplate* of(const IObject* object);

private:
    // Measured in the position's own coordinates, so the exit place moves and turns with the
    // vehicle.
    Vec3 mSoldierExitPosition{0.0f, 0.0f, 0.0f};
    Vec3 mSoldierExitRotation{0.0f, 0.0f, 0.0f};
    Vec3 mNameTagOffset{0.0f, 0.0f, 0.0f};
    Vec3 mRidingWithOffset{0.0f, 0.0f, 0.0f};
    float mRidingWithDistMod = 1.0f;
    float mDamageForBeingOutSideWorld = 999999.0f;
    bool mDontClearTeamOnExit = false;
    bool mHasRestrictedExit = false;
    Vec3 mAltSoldierExitPosition{0.0f, 0.0f, 0.0f};
    // -1 stands for not set, in which case makeScript leaves the id out.
    int mPcoId = -1;
    int mPcoFlags = 0;
    int mGuiIndex = 0;
    int mNumberOfWeaponIcons = 0;
    std::string mPrimaryAmmoIcon;
    AmmoBar mPrimaryAmmoBar = ABNone;
    std::string mSecondaryAmmoIcon;
    AmmoBar mSecondaryAmmoBar = ABNone;
    bool mHasTurretIcon = false;
    CrossHairType mCrossHairType = CHTNone;
    // Starts with a file name, so a template that never sets a cross-hair icon still reports this
    // one.
    std::string mCrossHairIcon = "hk.tga";
    std::string mVehicleIcon;
    Vec2 mVehicleIconPos{0.0f, 0.0f};
    // Starts as land, whereas the type and the tool tip below start as unknown.
    VehicleCategory mVehicleCategory = VCLand;
    VehicleType mVehicleType = VTUnknown;
    ToolTipType mToolTipType = TTUnknown;
    std::string mMinimapIcon = "Minimap/minimap_icon_common_16x16.tga";
    // Not derived from the icon's name or picture. A 32-pixel icon set without a matching size
    // would still be reported as 16.
    int mMinimapIconSize = 16;
    bool mArtPos = false;
    bool mSubPos = false;
    bool mSonarPos = false;
    // The order of the entries is the order in which they were added.
    std::vector<int> mPcoPosIds;
    // The three scales start at 100, while the rotation and the two limits start at 0.
    float mDirBarXScale = 100.0f;
    float mDirBarYScaleAbove = 100.0f;
    float mDirBarYScaleBelow = 100.0f;
    float mDirBarRotate = 0.0f;
    float mDirBarYScaleMax = 0.0f;
    float mDirBarYScaleMin = 0.0f;
    // Meaningful once submarineData has set them; the maximum depth above 0 marks a submarine.
    float mOxygenUsageRate = 0.0f;
    float mOxygenFillRate = 0.0f;
    float mOxygenDamageRate = 0.0f;
    float mPeriscopeMinDepth = 0.0f;
    float mPeriscopeMaxDepth = 0.0f;
    // Must start at 0 or below, or every template without submarine data would count as a
    // submarine.
    float mMaxDepth = -1.0f;
    float mMaxDepthDamageRate = 0.0f;
    float mSubmarineHudDepthModifier = 0.0f;
    float mSubmarineHudDirModifier = 0.0f;
    float mExitSpeedMod = 1.0f;
    // Kept as a bool although its setter and getter use float, which is why the exact number is
    // lost.
    bool mDisableSpawnPointsOnEnter = false;
};

}  // namespace vosk::zarn::world
