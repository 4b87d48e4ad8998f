/*
 * Null members are skipped as if they held, so a list of nothing but nulls holds as well.
 */
#include "AIBotActionPlan/Conditions/BAPConAnd.h"

#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool BAPConAnd::evaluate(Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPConAnd");
    for (BAPCondition* condition : mConditions)
        if (condition != nullptr && !condition->evaluate(bot)) return false;
    return true;
}

}  // namespace vosk::qv::ai
