/*
 * The lookup is repeated at each evaluation, so the answer follows the handle's current state.
 */
#include "AIBotActionPlan/Conditions/BAPConObjectExists.h"

#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool BAPConObjectExists::evaluate(Bot*) {
    checkpointPassed("AIBotActionPlan/BAPConObjectExists");
    return resolve() != nullptr;
}

}  // namespace vosk::qv::ai
