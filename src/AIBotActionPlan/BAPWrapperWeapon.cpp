/*
 * Reads the weapon through its plan variable at each run, so a weapon changed by the plan is
 * picked up on the next step. Each constructor sets one output and leaves the other null, hence
 * the checks before each write.
 */
#include "AIBotActionPlan/BAPWrapperWeapon.h"

#include "AIKnowledge/AIObject.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool BAPWrapperWeapon::execute(Bot*, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPWrapperWeapon", __LINE__);
    const AIWeapon* weapon = mWeapon != nullptr ? mWeapon->value : nullptr;
    if (weapon != nullptr) {
        if (mValue == VIMagAmmo) {
            const std::vector<int>& mags = weapon->getMags();
            if (!mags.empty()) {
                // The front entry is the magazine in use.
                if (mIntOut != nullptr) mIntOut->value = mags.front();
                if (mFloatOut != nullptr) mFloatOut->value = float(mags.front());
            }
        } else if (mValue == VIHeat) {
            if (mFloatOut != nullptr) mFloatOut->value = weapon->getHeat();
            // The cast drops the fraction: a heat of 0.9 is stored as 0.
            if (mIntOut != nullptr) mIntOut->value = int(weapon->getHeat());
        }
    }
    success = true;
    finished = !mKeepRunning;
    return true;
}

}  // namespace vosk::qv::ai
