/*
 * Keeps mOverheated between calls as a hysteresis: with limit 100 and resume 60, heat 100 sets it,
 * 80 on the way down still answers false, and 60 clears it.
 */
#include "AIBotActionPlan/Conditions/BAPConWeaponHeat.h"

#include "AIKnowledge/Knowledge/AIObject.h"

namespace vosk::qv::ai {

bool BAPConWeaponHeat::evaluate(Bot*) {
    const Weapon* held = weapon();
    if (held == nullptr) return false;
    const float heat = held->getHeat();
    if (!mOverheated) {
        if (heat < mLimit) return true;
        mOverheated = true;
        return false;
    }
    if (heat <= mResume) {
        mOverheated = false;
        return true;
    }
    return false;
}

}  // namespace vosk::qv::ai
