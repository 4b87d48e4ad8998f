/*
 * Zeroes an aircraft's inputs in a single call and reports the statement finished whichever way it
 * goes. A statement for one input is written straight to the bot's input record, while a grouped
 * one goes through PlaneControl with its move, look and trigger choices.
 */
#include "AIPlanInterpreter/Main/Entries/EntryPlaneResetControls.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIPlanInterpreter/Main/PlaneControl.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

bool EntryPlaneResetControls::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    constexpr const char* kPath = "AIPlanInterpreter/EntryPlaneResetControls";
    checkpointPassed(kPath, __LINE__);
    auto* reset = dynamic_cast<BAPAResetControls*>(statement);
    zarn::io::PlayerInput* input = bot != nullptr ? bot->getPlayerInput() : nullptr;
    // A null bot and a bot without an input record both end up here, as does a statement of
    // another type.
    if (reset == nullptr || input == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    Information* info = vehicleInformationOf(bot);
    // A lost record is reported but does not fail the statement, as the single-input reset works
    // without it.
    if (info == nullptr) reportAIAssertion(kPath, 59, "planeInfo != __null", "No plane info.");
    if (reset->hasSingleInput()) {
        // The guarded write reports an input number out of the record and writes nothing.
        writeBotInput(*input, reset->getInput(), 0.0f);
    } else {
        PlaneControl::resetControls(bot, info, input, reset->resetMove(), reset->resetLook(), reset->resetTrigger());
    }
    success = true;
    finished = true;
    return true;
}

}  // namespace vosk::qv::ai
