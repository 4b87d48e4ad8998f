/*
 * Waits, call by call, for one of two trigger conditions. Both endings count as success, and only
 * the start condition touches the bot.
 */
#include "AIPlanInterpreter/Main/Entries/EntrySense.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPASense.h"
#include "AIPlanInterpreter/Main/TriggerWeaponSkill.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool EntrySense::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIPlanInterpreter/EntrySense", __LINE__);
    auto* sense = cachedCast<BAPASense>(statement);
    if (sense == nullptr || bot == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    success = true;
    // Tested before the start condition, so when both hold in the same step the statement ends and
    // the bot's attention stays as it was.
    if (triggerConditionHolds(sense->getAbortCondition(), bot)) {
        finished = true;
    } else if (triggerConditionHolds(sense->getStartCondition(), bot)) {
        if (bot->getBotType() != 0)
            reportAIAssertion("AIPlanInterpreter/EntrySense", __LINE__, "pBot->getBotType() == Bot::BotMain",
                              "Bot has not BotMain implementation");
        bot->setInvAttention(0.0f);
        finished = true;
    } else {
        // Neither condition holds: success with finished false keeps the statement waiting, and
        // both conditions are evaluated afresh on the next call.
        finished = false;
    }
    return true;
}

}  // namespace vosk::qv::ai
