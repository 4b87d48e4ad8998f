/*
 * Runs the children side by side within one step, sharing out the inputs by order in the list. A
 * mask gathered during the step decides who may run, and the results are folded into one success
 * and one finished value. The flag list must keep one entry per child, because the step walks both
 * lists together.
 */
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"

#include "AIBotActionPlan/PlanChildren.h"

namespace vosk::qv::ai {

BAPCombinerParallel::BAPCombinerParallel(std::list<BAPStatement*>& children, int creatorId, bool waitForAll)
    : BAPCombiner(children, creatorId, waitForAll) {
    // The base constructor adopts the children without going through addStatement, so their inputs
    // and flags are gathered here.
    takeControlsAndFlags();
}

BAPCombinerParallel::BAPCombinerParallel(PlanList<BAPStatement*>& children, int creatorId, bool waitForAll)
    : BAPCombiner(children, creatorId, waitForAll) {
    takeControlsAndFlags();
}

void BAPCombinerParallel::takeControlsAndFlags() {
    for (BAPStatement* child : mChildren) {
        if (child != nullptr) m_controls |= child->getControls();
        mFinished.push_back(false);
    }
}

void BAPCombinerParallel::addStatement(BAPStatement* child) {
    adopt(child);
    if (child != nullptr) m_controls |= child->getControls();
    mFinished.push_back(false);
}

bool BAPCombinerParallel::execute(Bot* bot, bool& success, bool& finished) {
    unsigned long long used = 0;
    // The starting value suits the folding below: true for "all ended", false for "one ended".
    // Without children it is also the result.
    finished = m_waitForAll;
    success = true;
    PlanInterpreter* interpreter = childInterpreter(bot, "AIBotActionPlan/BAPCombinerParallel", 114);
    auto flag = mFinished.begin();
    for (mCurrent = mChildren.begin(); mCurrent != mChildren.end(); ++mCurrent, ++flag) {
        BAPStatement* child = *mCurrent;
        const unsigned long long controls = child != nullptr ? child->getControls() : 0;
        // With masks 1, 3 and 2, the second child is skipped because bit 0 is taken; the third
        // still runs, since a skipped child claims nothing. A child without inputs is never
        // skipped.
        if ((controls & used) != 0) continue;
        used |= controls;
        bool childSuccess = true, childFinished = false;
        runChild(interpreter, child, bot, childSuccess, childFinished);
        // One failure fails the step, but later children still run.
        success = success && childSuccess;
        finished = m_waitForAll ? finished && childFinished : finished || childFinished;
        *flag = childFinished;
    }
    return true;
}

}  // namespace vosk::qv::ai
