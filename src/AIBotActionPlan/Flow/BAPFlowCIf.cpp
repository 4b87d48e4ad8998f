/*
 * Chooses a branch and runs it through the bot's plan interpreter, one step per call. mActive
 * carries the choice from step to step, and null means that the condition is to be tested next.
 * The statement owns the condition and both branches, and it passes on the success and finished
 * flags of the branch it ran.
 */
#include "AIBotActionPlan/Flow/BAPFlowCIf.h"

#include "AIBotActionPlan/BAPCondition.h"
#include "AIBotActionPlan/PlanChildren.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPFlowCIf::BAPFlowCIf(BAPCondition* condition, BAPStatement* trueStatement, BAPStatement* falseStatement,
                       int creatorId, bool reevaluate)
    : BAPFlowControl(creatorId), mCondition(condition), mTrue(trueStatement), mFalse(falseStatement),
      mReevaluate(reevaluate) {
    if (mCondition != nullptr) mCondition->setOwner(this);
    if (mTrue != nullptr) mTrue->setOwner(this);
    if (mFalse != nullptr) mFalse->setOwner(this);
}

BAPFlowCIf::~BAPFlowCIf() {
    destroyOwned(mCondition, this);
    destroyOwned(mTrue, this);
    destroyOwned(mFalse, this);
}

// A union of both, since the branch to be run is not known beforehand.
unsigned long long BAPFlowCIf::getControls() const {
    return (mTrue != nullptr ? mTrue->getControls() : 0) | (mFalse != nullptr ? mFalse->getControls() : 0);
}

void BAPFlowCIf::debug(BotScriptDebugger::DebugLevel, std::string& text) {
    if (mActive == nullptr)
        text = "If, now about to test condition...";
    else
        text = std::string("If, currently executing ") + (mActive == mTrue ? "Then" : "Else") + " block...";
}

bool BAPFlowCIf::execute(Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPFlowCIf", 85);
    if (mReevaluate || mActive == nullptr) {
        // A null condition counts as one that does not hold and selects the else branch.
        mActive = mCondition != nullptr && mCondition->evaluate(bot) ? mTrue : mFalse;
        // The chosen branch is missing, for example an If without Else whose condition fails: that
        // is a success, not an error.
        if (mActive == nullptr) {
            success = true;
            finished = true;
            return true;
        }
    }
    PlanInterpreter* interpreter = childInterpreter(bot, "AIBotActionPlan/BAPFlowCIf", 105);
    runChild(interpreter, mActive, bot, success, finished);
    // Forgetting the finished branch makes the next execute test the condition again, even without
    // re-evaluation.
    if (finished) mActive = nullptr;
    return true;
}

}  // namespace vosk::qv::ai
