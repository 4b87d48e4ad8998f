/*
 * Negates the first member; a null member answers false, just like a missing one, instead of
 * counting as one that does not hold.
 */
#include "AIBotActionPlan/Conditions/BAPConNot.h"

#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool BAPConNot::evaluate(Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPConNot");
    BAPCondition* condition = mConditions.empty() ? nullptr : mConditions.front();
    return condition != nullptr && !condition->evaluate(bot);
}

}  // namespace vosk::qv::ai
