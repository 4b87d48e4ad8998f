/*
 * Looks the handle up in the bot's own spotted-object records at each call; a null bot does not
 * hold.
 */
#include "AIBotActionPlan/Conditions/BAPConObjectVisible.h"

#include "AIBot/Bot.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool BAPConObjectVisible::evaluate(Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPConObjectVisible");
    return bot != nullptr && bot->getSpottedObjectFromHandle(mHandle) != nullptr;
}

}  // namespace vosk::qv::ai
