/*
 * Reads the plan variable at each call, so a weapon exchanged there counts from the next
 * evaluation.
 */
#include "AIBotActionPlan/Conditions/BAPConWeaponReadyToFire.h"

#include "AIKnowledge/Knowledge/AIObject.h"

namespace vosk::qv::ai {

bool BAPConWeaponReadyToFire::evaluate(Bot*) {
    const Weapon* held = weapon();
    return held != nullptr && held->isReadyToFire();
}

}  // namespace vosk::qv::ai
