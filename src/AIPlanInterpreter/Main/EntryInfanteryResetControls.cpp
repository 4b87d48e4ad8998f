/*
 * Zeroes the inputs of a bot on foot, either one named input or chosen groups, and reports success
 * and completion on the same call.
 */
#include "AIPlanInterpreter/EntryInfanteryResetControls.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPAResetControls.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool infanteryResetControls(zarn::io::PlayerInput& input, bool drive, bool aim, bool buttons) {
    using namespace zarn::io;
    // The mouse look axes belong to this group as well as to the aim group, so resetting the drive
    // alone also stops the look movement.
    if (drive)
        for (int control : {PIYaw, PIRoll, PIPitch, PIThrottle, PIMouseLookX, PIMouseLookY})
            writeBotInput(input, control, 0.0f);
    if (aim)
        for (int control : {PIMouseLookX, PIMouseLookY}) writeBotInput(input, control, 0.0f);
    if (buttons)
        for (int control : {PIFire, PIAltFire, PIMenuSelect1, PIMenuSelect2, PIMenuSelect3, PIUse, PIReload})
            writeBotInput(input, control, 0.0f);
    return true;
}

bool EntryInfanteryResetControls::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIPlanInterpreter/EntryInfanteryResetControls", __LINE__);
    auto* reset = dynamic_cast<BAPAResetControls*>(statement);
    zarn::io::PlayerInput* input = bot != nullptr ? bot->getPlayerInput() : nullptr;
    // With a wrong statement type or no player input nothing is written, but the statement still
    // ends as a success, so a plan is not failed by it.
    if (reset != nullptr && input != nullptr) {
        if (reset->hasSingleInput())
            writeBotInput(*input, reset->getInput(), 0.0f);
        else
            infanteryResetControls(*input, reset->resetMove(), reset->resetLook(), reset->resetTrigger());
    }
    success = true;
    finished = true;
    return true;
}

}  // namespace vosk::qv::ai
