/*
 * Each step reads the weapon from its plan variable afresh, so a change of weapon is followed, and
 * writes to the one target the chosen constructor set; the other target stays null.
 */
#include "AIBotActionPlan/Wrappers/BAPWrapperWeapon.h"

#include "AIKnowledge/Knowledge/AIObject.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

BAPWrapperWeapon::BAPWrapperWeapon(ValueId value, BAPVariable<int>* target, BAPVariable<Weapon*>* weapon,
                                   bool keepRunning)
    : mValue(value), mIntTarget(target), mWeapon(weapon), mKeepRunning(keepRunning) {
    // The mismatch is reported but construction goes on: with VIHeat here, execute() takes the
    // heat branch, finds mFloatTarget null and writes nothing.
    if (value != VIMagAmmo) zarn::streamError() << "Unknown integer valueId";
}

BAPWrapperWeapon::BAPWrapperWeapon(ValueId value, BAPVariable<float>* target, BAPVariable<Weapon*>* weapon,
                                   bool keepRunning)
    : mValue(value), mFloatTarget(target), mWeapon(weapon), mKeepRunning(keepRunning) {
    if (value != VIHeat) zarn::streamError() << "Unknown float valueId";
}

bool BAPWrapperWeapon::execute(Bot*, bool& success, bool& finished) {
    const Weapon* weapon = mWeapon != nullptr ? mWeapon->value : nullptr;
    if (mValue == VIMagAmmo) {
        // No weapon, or one without magazines, leaves the variable as it was.
        if (weapon != nullptr && mIntTarget != nullptr && !weapon->getMags().empty())
            mIntTarget->value = weapon->getMags().front();
    } else if (mValue == VIHeat) {
        if (weapon != nullptr && mFloatTarget != nullptr) mFloatTarget->value = weapon->getHeat();
    } else {
        zarn::streamError() << "Unknown valueId";
    }
    // Success does not depend on a write: a step without a weapon also succeeds, so the flags do
    // not tell whether the target was updated.
    success = true;
    finished = !mKeepRunning;
    return true;
}

}  // namespace vosk::qv::ai
