/*
 * Flies an aircraft towards a fixed point, one control step per call. startFlight checks the
 * statement and flyingRecord fetches the aircraft's record; a missing statement returns false, a
 * missing record true.
 */
#include "AIPlanInterpreter/Main/Entries/EntryPlaneMoveTo.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3d.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/PlaneControl.h"
#include "AIPlanInterpreter/Main/PlaneFlight.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool EntryPlaneMoveTo::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIPlanInterpreter/EntryPlaneMoveTo", __LINE__);
    auto* move = startFlight<BAPAMoveTo3d>(statement, bot, success, finished);
    if (move == nullptr) return false;
    Information* info = flyingRecord(bot, false, success, finished);
    if (info == nullptr) return true;
    success =
        PlaneControl::towardsPoint(bot, info, *move->getFirstPoint(), 1.0f, move->getLastDof(), move->getLastRight(),
                                   move->getLastUp(), move->getMinAltitude(), bot->getPlayerInput());
    // Stored last, because the control call above needs the previous step's direction, right and
    // up.
    storeFlightMemory(*move, *info, true);
    return true;
}

}  // namespace vosk::qv::ai
