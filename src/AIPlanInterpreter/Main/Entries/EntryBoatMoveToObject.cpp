/*
 * Runs one step of a boat's move towards an object by checking the boat, then the target, and
 * handing the rest to the point step shared with the move to a point. The boat's record is checked
 * first, so a boat without its parts fails even when the target has vanished too.
 */
#include "AIPlanInterpreter/Main/Entries/EntryBoatMoveToObject.h"

#include "AIBotActionPlan/Actions/BAPAMoveToObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/Entries/EntryBoatMoveTo.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kBoatObjectPath = "AIPlanInterpreter/EntryBoatMoveToObject";
}  // namespace

bool EntryBoatMoveToObject::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed(kBoatObjectPath, __LINE__);
    auto* move = cachedCast<BAPAMoveToObject>(statement);
    if (const MoveStart start = startVehicleMove(move, bot, success, finished); start != MoveStart::Go)
        return start == MoveStart::Done;
    if (boatRecordOf(bot, success, finished) == nullptr) return true;
    // A target that has vanished leaves nothing to go to: the move is over.
    if (resolvedInformation(move->getObject()) == nullptr) {
        success = true;
        finished = true;
        return true;
    }
    Information* info = prepareTrackedVehicle(bot, kBoatObjectPath, __LINE__, success, finished);
    if (info == nullptr) return true;
    // Passing false for endsOnArrival forces finished to false within the arrival distance, even
    // when the boat's reset is complete.
    boatFollowsPoint(*move, bot, *info, false, success, finished);
    return true;
}

}  // namespace vosk::qv::ai
