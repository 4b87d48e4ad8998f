/*
 * Lets go of a soldier's controls within a single call: either the one input the statement names
 * is set to zero, or the move, look and trigger groups it selects are reset together.
 */
#include "AIPlanInterpreter/Main/Entries/EntryInfanteryResetControls.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIPlanInterpreter/Main/InfanteryControl.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

bool EntryInfanteryResetControls::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIPlanInterpreter/EntryInfanteryResetControls", __LINE__);
    auto* reset = cachedCast<BAPAResetControls>(statement);
    zarn::io::PlayerInput* input = bot != nullptr ? bot->getPlayerInput() : nullptr;
    if (reset != nullptr && input != nullptr) {
        if (reset->hasSingleInput()) {
            const int control = reset->getInput();
            if (control > 51)
                zarn::streamError() << "1 setInput out of range: " << control << ". Max is: " << 52;
            else
                writeBotInput(*input, control, 0.0f);
        } else {
            infanteryResetControls(*input, reset->resetMove(), reset->resetLook(), reset->resetTrigger());
        }
    }
    // Both flags are set on every path, so a statement of another type, a bot without input or a
    // rejected control number also counts as done after one call.
    success = true;
    finished = true;
    return true;
}

}  // namespace vosk::qv::ai
