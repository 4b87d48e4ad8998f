#pragma once
#include "AIBotActionPlan/BAPStatement.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class AIWeapon;

// Copies a value of the plan's weapon into a plan variable: the rounds in the magazine in use
// (value 0) or the weapon's heat (value 1). It succeeds at every run and ends after it, unless it
// keeps running to copy on every step. Nothing is copied without a weapon, and a count without a
// magazine leaves the variable as it was.
class BAPWrapperWeapon final : public BAPStatement, public AIPooled<BAPWrapperWeapon, 10> {
public:
    enum ValueId { VIMagAmmo = 0, VIHeat = 1 };

    BAPWrapperWeapon(ValueId value, BAPVariable<int>* intOut, BAPVariable<AIWeapon*>* weapon, bool keepRunning)
        : mValue(value), mIntOut(intOut), mWeapon(weapon), mKeepRunning(keepRunning) {}
    BAPWrapperWeapon(ValueId value, BAPVariable<float>* floatOut, BAPVariable<AIWeapon*>* weapon, bool keepRunning)
        : mValue(value), mFloatOut(floatOut), mWeapon(weapon), mKeepRunning(keepRunning) {}

    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTWeaponWrapper; }
    bool hasDefault() const override { return true; }

    ValueId getValueId() const { return mValue; }
    BAPVariable<int>* getIntOut() const { return mIntOut; }
    BAPVariable<float>* getFloatOut() const { return mFloatOut; }
    BAPVariable<AIWeapon*>* getWeaponVariable() const { return mWeapon; }
    bool keepsRunning() const { return mKeepRunning; }

private:
    ValueId mValue;
    BAPVariable<int>* mIntOut = nullptr;
    BAPVariable<float>* mFloatOut = nullptr;
    BAPVariable<AIWeapon*>* mWeapon;
    bool mKeepRunning;
};

}  // namespace vosk::qv::ai
