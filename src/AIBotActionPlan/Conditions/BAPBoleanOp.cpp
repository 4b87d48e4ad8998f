/*
 * append names this object as owner and destroyConditions hands the same owner back; null members
 * are stored too, so evaluators test for them.
 */
#include "AIBotActionPlan/Conditions/BAPBoleanOp.h"

#include "AIBotActionPlan/BotScript.h"

namespace vosk::qv::ai {

void BAPBoleanOp::append(BAPCondition* condition) {
    if (condition != nullptr) condition->setOwner(this);
    mConditions.push_back(condition);
}

void BAPBoleanOp::destroyConditions() {
    for (BAPCondition* condition : mConditions) destroyOwned(condition, this);
    mConditions.clear();
}

}  // namespace vosk::qv::ai
