#pragma once
// Copies one value of the weapon a plan variable holds into another plan variable: the rounds in
// the magazine in use into an int, or the heat into a float; once (then it ends) or every step.
// The variables belong to the bot's plan context.
#include "AIBotActionPlan/BAPStatement.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class Weapon;

class BAPWrapperWeapon final : public BAPStatement, public AIPooled<BAPWrapperWeapon, 10> {
public:
    enum ValueId : int { VIMagAmmo = 0, VIHeat = 1 };
    // An id that does not fit the variable's type is reported; that statement writes nothing.
    BAPWrapperWeapon(ValueId value, BAPVariable<int>* target, BAPVariable<Weapon*>* weapon, bool keepRunning);
    BAPWrapperWeapon(ValueId value, BAPVariable<float>* target, BAPVariable<Weapon*>* weapon, bool keepRunning);
    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTWeaponWrapper; }
    bool hasDefault() const override { return true; }
    ValueId getValueId() const { return mValue; }
    BAPVariable<int>* getIntTarget() const { return mIntTarget; }
    BAPVariable<float>* getFloatTarget() const { return mFloatTarget; }
    BAPVariable<Weapon*>* getWeapon() const { return mWeapon; }
    bool getKeepRunning() const { return mKeepRunning; }

private:
    ValueId mValue;
    BAPVariable<int>* mIntTarget = nullptr;
    BAPVariable<float>* mFloatTarget = nullptr;
    BAPVariable<Weapon*>* mWeapon;
    bool mKeepRunning;
};

}  // namespace vosk::qv::ai
