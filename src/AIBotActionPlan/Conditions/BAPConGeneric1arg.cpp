/*
 * Hands the stored user data and the bot to the test function; without a function it does not
 * hold.
 */
#include "AIBotActionPlan/Conditions/BAPConGeneric1arg.h"

#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool BAPConGeneric1arg::evaluate(Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPConGeneric1arg");
    return mTest != nullptr && mTest(mUserData, bot);
}

}  // namespace vosk::qv::ai
