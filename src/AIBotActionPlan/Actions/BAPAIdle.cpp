/*
 * Waits without writing any input until its condition holds, and counts each step as a success.
 */
#include "AIBotActionPlan/Actions/BAPAIdle.h"

#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPAIdle::BAPAIdle(BAPCondition* condition, unsigned long long controls, int creatorId)
    : BAPAction(creatorId, controls), mCondition(condition) {
    if (mCondition != nullptr) mCondition->setOwner(this);
}

BAPAIdle::~BAPAIdle() { destroyOwned(mCondition, this); }

bool BAPAIdle::execute(Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPAIdle", 57);
    success = true;
    // Without a condition this stays false on every step, so the action does not end by itself.
    finished = mCondition != nullptr && mCondition->evaluate(bot);
    return true;
}

void BAPAIdle::debug(BotScriptDebugger::DebugLevel, std::string& text) { text = "Idling..."; }

}  // namespace vosk::qv::ai
