/*
 * Holds one button down over many calls, with the statement's triggered flag remembering that a
 * press has begun. The order of the tests decides: abort comes before start, and start before
 * stop.
 */
#include "AIPlanInterpreter/Main/Entries/EntryTriggerContinously.h"

#include "AIBotActionPlan/Actions/BAPATriggerContinously.h"
#include "AIPlanInterpreter/Main/TriggerWeaponSkill.h"

namespace vosk::qv::ai {

bool EntryTriggerContinously::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    zarn::io::PlayerInput* input = nullptr;
    bool result = false;
    auto* trigger = startTrigger<BAPATriggerContinously>("AIPlanInterpreter/EntryTriggerContinously", __LINE__,
                                                         statement, bot, input, success, finished, result);
    if (trigger == nullptr) return result;
    const int button = trigger->getButton();
    success = true;
    finished = false;
    if (triggerConditionHolds(trigger->getAbortCondition(), bot)) {
        finished = true;
    } else if (triggerConditionHolds(trigger->getStartCondition(), bot)) {
        // With start and stop conditions both true the button stays pressed, as the stop condition
        // is not even asked.
        input->setInput(button, true);
        trigger->setIsTriggered(true);
    } else if (trigger->getStopCondition() != nullptr && trigger->isTriggered() &&
               !trigger->getStopCondition()->evaluate(bot)) {
        input->setInput(button, true);
    } else {
        // With no stop condition the button simply follows the start condition and is let go on
        // the first call where that fails.
        input->setInput(button, false);
    }
    return true;
}

}  // namespace vosk::qv::ai
