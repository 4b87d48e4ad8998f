#pragma once
// Compares the magazine in use with a count the plan keeps. Plainly: it holds when the weapon has
// no magazines or the one in use holds at most the count. Changed-mode: it holds when the
// magazine in use no longer holds the count (with no magazines: when the count is not 0). An
// unlimited weapon, or none, never holds.
#include "AIBotActionPlan/Conditions/BAPConWeapon.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConWeaponMagAmmo final : public BAPConWeapon, public AIPooled<BAPConWeaponMagAmmo, 10> {
public:
    BAPConWeaponMagAmmo(BAPVariable<Weapon*>* weapon, BAPVariable<int>* count, bool changedMode)
        : BAPConWeapon(weapon), mChangedMode(changedMode), mCount(count) {}
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 36; }
    bool getChangedMode() const { return mChangedMode; }
    BAPVariable<int>* getCount() const { return mCount; }

private:
    bool mChangedMode;
    BAPVariable<int>* mCount;
};

}  // namespace vosk::qv::ai
