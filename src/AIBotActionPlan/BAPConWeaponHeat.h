#pragma once
#include "AIBotActionPlan/BAPConWeapon.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

// Holds while the plan's weapon is cool enough. Once its heat reaches the high mark the weapon
// counts as overheated (the condition fails) until the heat has fallen to the low mark. The
// one-mark form uses it for both. Without a weapon it holds.
class BAPConWeaponHeat final : public BAPConWeapon, public AIPooled<BAPConWeaponHeat, 10> {
public:
    BAPConWeaponHeat(BAPVariable<AIWeapon*>* weapon, float threshold) : BAPConWeaponHeat(weapon, threshold, threshold) {}
    BAPConWeaponHeat(BAPVariable<AIWeapon*>* weapon, float high, float low)
        : BAPConWeapon(weapon), mHigh(high), mLow(low) {}
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 37; }

    float getHigh() const { return mHigh; }
    float getLow() const { return mLow; }
    bool isOverheated() const { return mOverheated; }

private:
    float mHigh;
    float mLow;
    bool mOverheated = false;
};

}  // namespace vosk::qv::ai
