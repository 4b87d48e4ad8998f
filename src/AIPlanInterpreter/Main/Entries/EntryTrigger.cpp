/*
 * Works one button as a single press spread over two calls, with the statement's triggered flag
 * carrying the state between them. The call that finds the start condition true writes 1 and sets
 * the flag; the next one writes 0, clears it and finishes.
 */
#include "AIPlanInterpreter/Main/Entries/EntryTrigger.h"

#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIPlanInterpreter/Main/TriggerWeaponSkill.h"

namespace vosk::qv::ai {

bool EntryTrigger::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    zarn::io::PlayerInput* input = nullptr;
    bool result = false;
    auto* trigger = startTrigger<BAPATrigger>("AIPlanInterpreter/EntryTrigger", __LINE__, statement, bot, input,
                                              success, finished, result);
    // Without a trigger the values set by startTrigger stand, and no button is written here.
    if (trigger == nullptr) return result;
    const int button = trigger->getButton();
    success = true;
    if (triggerConditionHolds(trigger->getAbortCondition(), bot)) {
        writeBotInput(*input, button, 0.0f);
        finished = true;
    } else if (trigger->isTriggered()) {
        writeBotInput(*input, button, 0.0f);
        // Clearing the flag lets the same statement wait for its start condition again if it is
        // run once more.
        trigger->setIsTriggered(false);
        finished = true;
    } else if (triggerConditionHolds(trigger->getStartCondition(), bot)) {
        writeBotInput(*input, button, 1.0f);
        trigger->setIsTriggered(true);
        finished = false;
    } else {
        writeBotInput(*input, button, 0.0f);
        finished = false;
    }
    return true;
}

}  // namespace vosk::qv::ai
