/*
 * Answers from the bot's own spotting record and casts no ray itself.
 */
#include "AIBotActionPlan/Conditions/BAPConObjectLineOfFire.h"

#include "AIBot/SpottedObject.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool BAPConObjectLineOfFire::evaluate(Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPConObjectLineOfFire", __LINE__);
    if (resolve() == nullptr) return false;
    // A bot of another type is reported yet still evaluated; null is tested again below because
    // this branch does not return.
    if (bot == nullptr || bot->getBotType() != 0)
        reportAIAssertion("AIBotActionPlan/BAPConObjectLineOfFire", __LINE__, "pRawBot->getBotType() == Bot::BotMain",
                          "Bot has not BotMain implementation");
    if (bot == nullptr || equipmentOf(bot) == nullptr) return false;
    const Bot::SpottedObject* seen = bot->getSpottedObjectFromHandle(mHandle);
    // An object with no spotting record counts as out of sight.
    return seen != nullptr && !seen->lost;
}

}  // namespace vosk::qv::ai
