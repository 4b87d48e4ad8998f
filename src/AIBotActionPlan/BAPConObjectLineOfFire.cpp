/*
 * Takes the line of fire from the bot's spotted record of the object and traces no ray itself.
 */
#include "AIBotActionPlan/BAPConObjectLineOfFire.h"

#include "AIBot/SpottedObject.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool BAPConObjectLineOfFire::evaluate(Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPConObjectLineOfFire", __LINE__);
    if (bot == nullptr || equipmentOf(bot) == nullptr || resolve() == nullptr) return false;
    const Bot::SpottedObject* seen = bot->getSpottedObjectFromHandle(mHandle);
    // A record marked lost fails just like a missing one.
    return seen != nullptr && !seen->lost;
}

}  // namespace vosk::qv::ai
