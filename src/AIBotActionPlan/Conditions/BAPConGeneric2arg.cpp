/*
 * The update runs before the test on the same user data, so the test sees its changes; either
 * function may be null.
 */
#include "AIBotActionPlan/Conditions/BAPConGeneric2arg.h"

#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool BAPConGeneric2arg::evaluate(Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPConGeneric2arg");
    if (mUpdate != nullptr) mUpdate(mUserData, bot);
    return mTest != nullptr && mTest(mUserData, bot);
}

}  // namespace vosk::qv::ai
