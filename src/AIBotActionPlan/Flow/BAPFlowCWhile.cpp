/*
 * Repeats its body while the condition holds, running one step of it per call. mTestNow carries
 * over whether the next call must test the condition first, and mBroken ends the loop ahead of any
 * test. The body's own end never ends the loop.
 */
#include "AIBotActionPlan/Flow/BAPFlowCWhile.h"

#include "AIBotActionPlan/BAPCondition.h"
#include "AIBotActionPlan/PlanChildren.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPFlowCWhile::BAPFlowCWhile(BAPCondition* condition, BAPStatement* loopStatement, bool testBetweenIterations,
                             int creatorId)
    : BAPFlowControl(creatorId), mCondition(condition), mLoopStatement(loopStatement),
      mTestBetweenIterations(testBetweenIterations) {
    if (mCondition != nullptr) mCondition->setOwner(this);
    if (mLoopStatement != nullptr) mLoopStatement->setOwner(this);
}

BAPFlowCWhile::~BAPFlowCWhile() {
    destroyOwned(mCondition, this);
    destroyOwned(mLoopStatement, this);
}

unsigned long long BAPFlowCWhile::getControls() const {
    return mLoopStatement != nullptr ? mLoopStatement->getControls() : 0;
}

bool BAPFlowCWhile::execute(Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPFlowCWhile", 81);
    PlanInterpreter* interpreter = childInterpreter(bot, "AIBotActionPlan/BAPFlowCWhile", 81);
    // The flag is cleared as it is used, so a later run of the same loop is not cut short by it.
    if (mBroken) {
        success = true;
        finished = true;
        mBroken = false;
        return true;
    }
    // mTestNow stays true when the loop ends here, so the next run starts with a test; a null
    // condition ends the loop as well.
    if (mTestNow && (mCondition == nullptr || !mCondition->evaluate(bot))) {
        success = true;
        finished = true;
        return true;
    }
    runChild(interpreter, mLoopStatement, bot, success, finished);
    // Testing between iterations, a body of three steps is tested again only after its third;
    // otherwise before each step, which can stop it halfway.
    mTestNow = mTestBetweenIterations ? finished : true;
    // Must follow the line above, which still needs the body's own flag.
    finished = false;
    return true;
}

}  // namespace vosk::qv::ai
