/*
 * Tries the members in list order, passing over null ones; those behind the first that holds are
 * not evaluated in that call, so any state they keep stays as it was.
 */
#include "AIBotActionPlan/Conditions/BAPConOr.h"

#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool BAPConOr::evaluate(Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPConOr");
    for (BAPCondition* condition : mConditions)
        if (condition != nullptr && condition->evaluate(bot)) return true;
    return false;
}

}  // namespace vosk::qv::ai
