/*
 * Evaluates its condition once per step and turns the result into the finished flag.
 */
#include "AIBotActionPlan/Flow/BAPFlowCWait.h"

#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPFlowCWait::BAPFlowCWait(BAPCondition* condition, int creatorId) : BAPFlowControl(creatorId), mCondition(condition) {
    if (mCondition != nullptr) mCondition->setOwner(this);
}

BAPFlowCWait::~BAPFlowCWait() { destroyOwned(mCondition, this); }

bool BAPFlowCWait::execute(Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPFlowCWait", 55);
    // With no condition the flag stays false, so the wait does not end by itself.
    finished = mCondition != nullptr && mCondition->evaluate(bot);
    // Success is reported while still waiting too, so an unmet condition does not count as a
    // failure.
    success = true;
    return true;
}

}  // namespace vosk::qv::ai
