/*
 * Keeps a button together with the conditions that start and abort its press; the pressing itself
 * is left to whoever reads them through the getters. The constructor makes this action the owner
 * of each condition given, and the destructor passes the same owner pointer to destroyOwned.
 */
#include "AIBotActionPlan/Actions/BAPATrigger.h"

#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPATrigger::BAPATrigger(zarn::io::PlayerInputMap button, BAPCondition* start, BAPCondition* abort,
                         unsigned long long controls, int creatorId)
    : BAPAction(creatorId, controls), mButton(button), mStartCondition(start), mAbortCondition(abort) {
    if (mStartCondition != nullptr) mStartCondition->setOwner(this);
    if (mAbortCondition != nullptr) mAbortCondition->setOwner(this);
}

BAPATrigger::~BAPATrigger() {
    destroyOwned(mStartCondition, this);
    destroyOwned(mAbortCondition, this);
}

bool BAPATrigger::execute(Bot*, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPATrigger", 64);
    return notRunDirectly(success, finished);
}

void BAPATrigger::debug(BotScriptDebugger::DebugLevel level, std::string& text) {
    // Above the lowest level the text is replaced, not appended to.
    if (int(level) == 0) return;
    text = "Pushed button with id '" + std::to_string(int(mButton)) + "'";
}

}  // namespace vosk::qv::ai
