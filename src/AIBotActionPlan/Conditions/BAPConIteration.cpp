#include "AIBotActionPlan/Conditions/BAPConIteration.h"

#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool BAPConIteration::evaluate(Bot*) {
    checkpointPassed("AIBotActionPlan/BAPConIteration");
    if (mCount > -0x7FFFFFFF) --mCount;  // it keeps falling, but never past the smallest int
    return mCount <= 0;
}

}  // namespace vosk::qv::ai
