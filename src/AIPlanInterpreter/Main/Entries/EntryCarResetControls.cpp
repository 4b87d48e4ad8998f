/*
 * Marks a checkpoint, then hands the statement and both result flags to resetVehicleControls and
 * passes on its return value.
 */
#include "AIPlanInterpreter/Main/Entries/EntryCarResetControls.h"

#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool EntryCarResetControls::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIPlanInterpreter/EntryCarResetControls", __LINE__);
    return resetVehicleControls(statement, bot, success, finished);
}

}  // namespace vosk::qv::ai
