/*
 * Marks a checkpoint and hands the statement to the vehicle reset, whose return value, success and
 * finished go back to the caller unchanged.
 */
#include "AIPlanInterpreter/Main/Entries/EntryTankResetControls.h"

#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool EntryTankResetControls::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIPlanInterpreter/EntryTankResetControls", __LINE__);
    return resetVehicleControls(statement, bot, success, finished);
}

}  // namespace vosk::qv::ai
