/*
 * Runs the wrapped statement and gives the concrete wrappers their ownership helpers.
 */
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"

#include "AIBotActionPlan/PlanChildren.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool BAPInfoWrapper::execute(Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPInfoWrapper", 49);
    PlanInterpreter* interpreter = childInterpreter(bot, "AIBotActionPlan/BAPInfoWrapper", 52);
    // A missing interpreter or statement comes back as failed and finished.
    return runChild(interpreter, mStatement, bot, success, finished);
}

void BAPInfoWrapper::takeStatement() {
    if (mStatement != nullptr) mStatement->setOwner(this);
}

void BAPInfoWrapper::destroyStatement() {
    destroyOwned(mStatement, this);
    // Cleared so that getControls() answers 0 afterwards instead of reaching a destroyed
    // statement.
    mStatement = nullptr;
}

}  // namespace vosk::qv::ai
