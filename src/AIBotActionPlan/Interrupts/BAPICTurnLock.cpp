/*
 * Hands the stored lock flag to the bot.
 */
#include "AIBotActionPlan/Interrupts/BAPICTurnLock.h"

#include "AIBot/Bot.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

bool BAPICTurnLock::execute(Bot* bot, bool& success, bool& finished) {
    if (bot == nullptr)
        reportAIAssertion("AIBotActionPlan/BAPICTurnLock", 24, "bot", "Not a valid bot");
    else
        bot->setPlanLock(mLock);
    // Reached with or without a bot, so a missing one still ends as a success.
    return done(success, finished);
}

}  // namespace vosk::qv::ai
