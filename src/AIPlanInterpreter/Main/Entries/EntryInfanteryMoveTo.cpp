/*
 * Runs one step of a soldier's path-following move: it prepares the soldier's record, updates the
 * statement, reads the point to walk to and leaves turning, walking and pose to
 * steerInfanteryTowards.
 */
#include "AIPlanInterpreter/Main/Entries/EntryInfanteryMoveTo.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo.h"
#include "AIPlanInterpreter/Main/InfanteryMoveSteps.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kMoveToPath = "AIPlanInterpreter/EntryInfanteryMoveTo";
}

bool EntryInfanteryMoveTo::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed(kMoveToPath, __LINE__);
    auto* move = cachedCast<BAPAMoveTo>(statement);
    // Returns false here, unlike the later failures, which return true with finished set.
    if (move == nullptr || bot == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    // Another bot type is only reported; the step goes on.
    if (bot->getBotType() != 0)
        reportAIAssertion(kMoveToPath, __LINE__, "pRawBot->getBotType() == Bot::BotMain",
                          "Bot has not BotMain implementation");
    Information* body = prepareInfanteryMove(kMoveToPath, move->getBreakCondition(), bot, success, finished);
    if (body == nullptr) return true;
    move->update(bot, 0);
    const zarn::Pos2* target = move->getSecondPoint(success);
    // Both tests are needed, since the pointer is dereferenced below and getSecondPoint reports
    // failure separately through success.
    if (!success || target == nullptr) {
        success = false;
        finished = true;
        zarn::streamDebug() << "Step out!";
        return true;
    }
    steerInfanteryTowards(*move, bot, *body, *target, true, success, finished);
    return true;
}

}  // namespace vosk::qv::ai
