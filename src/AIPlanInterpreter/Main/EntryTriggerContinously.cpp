/*
 * Keeps a button held from its start condition to its stop condition, telling the weapon of the
 * aim on each call before the button is decided. The triggered flag on the statement records that
 * a press has begun, and only the abort condition finishes a running trigger.
 */
#include "AIPlanInterpreter/EntryTriggerContinously.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPATriggerContinously.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIPlanInterpreter/TriggerWeaponSkill.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

namespace {
// An absent condition reads as false, so a trigger with no abort condition is not finished by that
// test.
bool heldHolds(BAPCondition* condition, Bot* bot) { return condition != nullptr && condition->evaluate(bot); }
}  // namespace

bool EntryTriggerContinously::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIPlanInterpreter/EntryTriggerContinously", __LINE__);
    auto* trigger = dynamic_cast<BAPATriggerContinously*>(statement);
    zarn::io::PlayerInput* input = bot != nullptr ? bot->getPlayerInput() : nullptr;
    if (trigger == nullptr || input == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    const int button = trigger->getButton();
    if (!tellWeaponOfTheAim(bot, button, success, finished)) return true;
    success = true;
    finished = false;
    if (heldHolds(trigger->getAbortCondition(), bot)) {
        // The input is not written here, so a button held at that moment stays held.
        finished = true;
    } else if (heldHolds(trigger->getStartCondition(), bot)) {
        input->setInput(button, true);
        trigger->setIsTriggered(true);
    } else if (trigger->getStopCondition() != nullptr && trigger->isTriggered() &&
               !trigger->getStopCondition()->evaluate(bot)) {
        // Reached once the start condition has lapsed: the earlier press carries on as long as the
        // stop condition is false.
        input->setInput(button, true);
    } else {
        // Covers the wait before the first press, a stop condition that holds, and a lapsed start
        // condition with no stop condition to prolong it.
        input->setInput(button, false);
    }
    return true;
}

}  // namespace vosk::qv::ai
