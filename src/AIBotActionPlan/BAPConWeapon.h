#pragma once
// The conditions on a weapon the plan holds in a variable of the bot's plan context; they only
// read the variable.
#include "AIBotActionPlan/BAPCondition.h"
#include "AIBotActionPlan/BAPVariable.h"

namespace vosk::qv::ai {

class AIWeapon;

class BAPConWeapon : public BAPCondition {
public:
    explicit BAPConWeapon(BAPVariable<AIWeapon*>* weapon) : mWeapon(weapon) {}

    BAPVariable<AIWeapon*>* getWeaponVariable() const { return mWeapon; }

protected:
    // The variable's weapon, null for none.
    AIWeapon* weapon() const { return mWeapon != nullptr ? mWeapon->value : nullptr; }

    BAPVariable<AIWeapon*>* mWeapon;
};

}  // namespace vosk::qv::ai
