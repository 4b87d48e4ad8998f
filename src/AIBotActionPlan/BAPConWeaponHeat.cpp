/*
 * Switches between cool and overheated at two marks, remembering the state between calls.
 */
#include "AIBotActionPlan/BAPConWeaponHeat.h"

#include "AIKnowledge/AIObject.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool BAPConWeaponHeat::evaluate(Bot*) {
    checkpointPassed("AIBotActionPlan/BAPConWeaponHeat");
    const AIWeapon* w = weapon();
    if (w == nullptr) return true;
    const float heat = w->getHeat();
    // With marks 0.8 and 0.3, a heat of 0.5 holds while rising but fails while cooling from 0.8.
    if (!mOverheated) {
        if (heat >= mHigh) mOverheated = true;
    } else if (heat <= mLow) {
        mOverheated = false;
    }
    return !mOverheated;
}

}  // namespace vosk::qv::ai
