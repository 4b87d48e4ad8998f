/*
 * Runs an owned statement but replaces its finished flag with a fixed one, while its success flag
 * passes through.
 */
#include "AIBotActionPlan/Wrappers/BAPWrapperFinished.h"

#include "AIBotActionPlan/PlanChildren.h"

namespace vosk::qv::ai {

BAPWrapperFinished::BAPWrapperFinished(BAPStatement* statement, bool finished)
    : mStatement(statement), mFinished(finished) {
    if (mStatement != nullptr) mStatement->setOwner(this);
}

BAPWrapperFinished::~BAPWrapperFinished() { destroyOwned(mStatement, this); }

bool BAPWrapperFinished::execute(Bot* bot, bool& success, bool& finished) {
    if (mStatement != nullptr) {
        PlanInterpreter* interpreter = childInterpreter(bot, "AIBotActionPlan/BAPWrapperFinished", 20);
        runChild(interpreter, mStatement, bot, success, finished);
    } else {
        // Nothing to run is no failure, whatever the flags held before.
        success = true;
    }
    // Must come after the child's run, which writes the same flag: a child that fails and ends
    // under a stored false reports failure but not the end, and is run again if the wrapper is
    // stepped again.
    finished = mFinished;
    return true;
}

}  // namespace vosk::qv::ai
