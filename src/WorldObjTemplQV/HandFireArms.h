#pragma once
// Hand firearms: the firearms a soldier carries (rifles, pistols, grenades, tools). A hand firearm
// is a firearm that is also an item, so that it sits in one of the soldier's item slots, is taken in
// hand and put away, and comes and goes with a kit. On top of the firearm it adds the deviation the
// carrying soldier builds up by moving, turning and jumping, scaled by his pose; a tenth of a second
// after it is taken in hand before it obeys its holder; the refusal to be taken in hand while empty
// when its template says so; the rounds a refilling weapon regains while it is put away; and the
// refill notice to its owner.
#include <cstdint>

#include "WorldObjTemplQV/FireArms.h"
#include "Engine/WorldObjTemplBase/IItemObject.h"

namespace vosk::zarn::world {

class HandFireArms final : public FireArms, public IItemObject {
public:
    // The seconds between taking the weapon in hand and its ready message.
    static constexpr float kReadyDelay = 0.1f;

    // The firearm, put away: no owner, the template's item type, no deviation of its own, the time
    // now as the time it was put away, and waiting for its ready message.
    explicit HandFireArms(const HandFireArmsTemplate* objectTemplate);

    int32_t addRef() override { return FireArms::addRef(); }
    int32_t release() override { return FireArms::release(); }
    // The firearm's answers and the item interface.
    IBase* queryInterface(uint32_t iid) const override;

    // ---- The item interface ----
    // The player becomes the owner; the container, when it is one, takes the weapon into the slot
    // of its item index.
    void handlePickup(IPlayer* player, IPlayerObject* container) override;
    // The reload and a running fire cycle end, the owner goes, and the container lets the weapon go.
    void handleDrop(IPlayer* player, IPlayerObject* container) override;
    void setOwnerId(int id) override { mOwnerId = id; }
    int getOwnerId() override { return mOwnerId; }
    void setItemType(int type) override { mItemType = type; }
    int getItemType() const override { return mItemType; }
    // Takes the weapon in hand; false, changing nothing, when it is in hand already or it is empty
    // and its template refuses an empty weapon. The ready message follows kReadyDelay later.
    bool enable() override;
    // Puts the weapon away (hidden, off the update list, cycles ended, zoom off); nothing when it is
    // put away already.
    void disable() override;
    int getItemIndex() override;
    bool isReadyToUse() override { return FireArms::isReadyToUse(); }
    bool isEnabled() const { return mEnabled; }

    // ---- Deviation and the refill notice ----
    // The template's modifier for the pose of the soldier at the root of the weapon's tree; 1
    // without a soldier there (lying on the ground, or the soldier seated in a vehicle).
    float getDevMod() const override;
    // With a soldier at the root: the speed, turn and misc deviations from his last input (misc
    // while he jumps), scaled by his pose, and the fire deviation's recovery; else the firearm's.
    // No deviation becomes infinite or no number, whatever the template's values.
    void updateDeviation(bool misc) override;
    // The notice goes to the owning player, found by the owner id.
    void checkIfToTriggerRefillSound() override;
    float getTurnDeviation() const { return mTurnDeviation; }
    float getSpeedDeviation() const { return mSpeedDeviation; }
    float getMiscDeviation() const { return mMiscDeviation; }
    double getDisableTime() const { return mDisableTime; }

    const HandFireArmsTemplate* getHandFireArmsTemplate() const;

protected:
    ~HandFireArms() override = default;

private:
    int mOwnerId = -1;
    int mItemType = -1;
    bool mEnabled = false;
    float mTurnDeviation = 0.0f;
    float mSpeedDeviation = 0.0f;
    float mMiscDeviation = 0.0f;
    // The exact time of the last putting away, in seconds (io::System::getExactTime).
    double mDisableTime = 0.0;
};

}  // namespace vosk::zarn::world
