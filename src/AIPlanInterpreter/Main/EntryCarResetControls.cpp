/*
 * Sets car inputs back to zero in a single call, either one named input or the move, look and
 * trigger groups the statement selects.
 */
#include "AIPlanInterpreter/EntryCarResetControls.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPAResetControls.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIPlanInterpreter/CarControl.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool EntryCarResetControls::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIPlanInterpreter/EntryCarResetControls", __LINE__);
    auto* reset = dynamic_cast<BAPAResetControls*>(statement);
    zarn::io::PlayerInput* input = bot != nullptr ? bot->getPlayerInput() : nullptr;
    // A statement of another type or a bot without player input fails and returns false, yet still
    // finishes.
    if (reset == nullptr || input == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    finished = true;
    // A single input takes precedence: the three group flags are then not read.
    if (reset->hasSingleInput()) {
        // An input beyond the record is reported by its guarded write, and nothing is written.
        writeBotInput(*input, reset->getInput(), 0.0f);
        success = true;
        return true;
    }
    success = CarControl::resetControls(input, reset->resetMove(), reset->resetLook(), reset->resetTrigger());
    return true;
}

}  // namespace vosk::qv::ai
