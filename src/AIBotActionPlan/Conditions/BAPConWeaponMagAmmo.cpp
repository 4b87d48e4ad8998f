#include "AIBotActionPlan/Conditions/BAPConWeaponMagAmmo.h"

#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool BAPConWeaponMagAmmo::evaluate(Bot*) {
    checkpointPassed("AIBotActionPlan/BAPConWeaponMagAmmo");
    const Weapon* held = weapon();
    if (held == nullptr || mCount == nullptr) return false;
    const int r = mCount->value;
    const int n = held->getNMags();
    // A negative magazine count marks the unlimited weapon; it must be sorted out before the front
    // magazine is read.
    if (n < 0) return false;
    if (n == 0) return mChangedMode ? r != 0 : true;
    const int m = held->getMags().front();
    if (mChangedMode) return m != r;
    // For a count of 5, a magazine of 5 holds here but not in changed-mode, 6 only in
    // changed-mode, and 3 in both.
    return m >= 0 && m <= r;
}

}  // namespace vosk::qv::ai
