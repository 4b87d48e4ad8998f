/*
 * Resets a boat's inputs, choosing between the shared vehicle reset and the boat control's own
 * reset, which reports its progress through finished.
 */
#include "AIPlanInterpreter/Main/Entries/EntryBoatResetControls.h"

#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIPlanInterpreter/Main/BoatControl.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool EntryBoatResetControls::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIPlanInterpreter/EntryBoatResetControls", __LINE__);
    auto* reset = cachedCast<BAPAResetControls>(statement);
    // The null test must stay ahead of hasSingleInput, which reads the statement. A missing
    // statement also goes to the shared reset, which gets the original pointer.
    if (reset == nullptr || !botCanBeDriven(bot) || reset->hasSingleInput())
        return resetVehicleControls(statement, bot, success, finished);
    // The statement runs on while the boat still brakes.
    success = BoatControl::resetControls(bot, reset->resetMove(), reset->resetLook(), reset->resetTrigger(), finished);
    return true;
}

}  // namespace vosk::qv::ai
