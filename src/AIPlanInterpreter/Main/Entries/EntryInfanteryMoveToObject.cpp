/*
 * Steers a soldier towards a known object, one step for each call. The opening helper deals with
 * the break condition and yields the body to steer, then the object is looked up, the statement
 * updated, and its second point handed to the shared infantry steering. A missing object or point
 * ends the statement as failed.
 */
#include "AIPlanInterpreter/Main/Entries/EntryInfanteryMoveToObject.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/InfanteryMoveSteps.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kMoveToObjectPath = "AIPlanInterpreter/EntryInfanteryMoveToObject";
}

bool EntryInfanteryMoveToObject::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed(kMoveToObjectPath, __LINE__);
    auto* move = cachedCast<BAPAMoveToObject>(statement);
    if (move == nullptr || bot == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    Information* body = prepareInfanteryMove(kMoveToObjectPath, move->getBreakCondition(), bot, success, finished);
    if (body == nullptr) return true;
    // The handle is looked up on each call, because the object can vanish between two steps of the
    // same move.
    if (informationManager->getInformation(move->getObject()) == nullptr) {
        success = false;
        finished = true;
        return true;
    }
    // The update comes before the point is asked for, so that the steering works from this step's
    // state of the statement.
    move->update(bot, 0);
    const zarn::Pos2* target = move->getSecondPoint(success);
    if (!success || target == nullptr) {
        success = false;
        finished = true;
        return true;
    }
    steerInfanteryTowards(*move, bot, *body, *target, false, success, finished);
    return true;
}

}  // namespace vosk::qv::ai
