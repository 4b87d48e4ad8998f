#pragma once
// The conditions on a weapon the plan holds in a variable of the bot's plan context; they only
// read the variable.
#include "AIBotActionPlan/BAPCondition.h"
#include "AIBotActionPlan/BAPVariable.h"

namespace vosk::qv::ai {

class Weapon;

class BAPConWeapon : public BAPCondition {
public:
    explicit BAPConWeapon(BAPVariable<Weapon*>* weapon) : mWeapon(weapon) {}

    BAPVariable<Weapon*>* getWeaponVariable() const { return mWeapon; }

protected:
    // The variable's weapon, null for none.
    Weapon* weapon() const { return mWeapon != nullptr ? mWeapon->value : nullptr; }

    BAPVariable<Weapon*>* mWeapon;
};

}  // namespace vosk::qv::ai
