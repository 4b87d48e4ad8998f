#pragma once
// Holds while the weapon is cool enough to fire: it turns false when the heat reaches the limit
// and stays false until the heat has fallen to the resume level. With one level both are equal.
// Without a weapon it does not hold.
#include "AIBotActionPlan/Conditions/BAPConWeapon.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConWeaponHeat final : public BAPConWeapon, public AIPooled<BAPConWeaponHeat, 10> {
public:
    BAPConWeaponHeat(BAPVariable<Weapon*>* weapon, float limit) : BAPConWeaponHeat(weapon, limit, limit) {}
    BAPConWeaponHeat(BAPVariable<Weapon*>* weapon, float limit, float resume)
        : BAPConWeapon(weapon), mLimit(limit), mResume(resume) {}
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 39; }
    float getLimit() const { return mLimit; }
    float getResumeLevel() const { return mResume; }
    bool isOverheated() const { return mOverheated; }

private:
    float mLimit;
    float mResume;
    bool mOverheated = false;
};

}  // namespace vosk::qv::ai
