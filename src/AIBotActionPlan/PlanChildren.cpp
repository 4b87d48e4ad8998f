/*
 * Gives parent statements the two steps for running a child: get the bot's interpreter, then pass
 * it to the run call, which accepts a null one.
 */
#include "AIBotActionPlan/PlanChildren.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPStatement.h"
#include "AIPlanInterpreter/PlanInterpreter.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

PlanInterpreter* childInterpreter(Bot* bot, const char* path, int line) {
    if (bot == nullptr || bot->getBotType() != 0) {
        reportAIAssertion(path, line, "pRawBot->getBotType() == Bot::BotMain", "Bot has not BotMain implementation");
        return nullptr;
    }
    return bot->getPlanInterpreter();
}

bool runChild(PlanInterpreter* interpreter, BAPStatement* child, Bot* bot, bool& success, bool& finished) {
    // Both flags are written here because the interpreter, which would otherwise set them, is not
    // called; a parent then sees a failed, ended child instead of stale values.
    if (interpreter == nullptr || child == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    return interpreter->execute(child, bot, success, finished);
}

}  // namespace vosk::qv::ai
