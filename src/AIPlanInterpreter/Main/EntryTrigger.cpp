/*
 * Presses a button for one call and ends on the next, telling the weapon of the aim before any
 * condition is tested. The triggered flag on the statement links the two calls: it is set with the
 * press and cleared with the release.
 */
#include "AIPlanInterpreter/EntryTrigger.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPATrigger.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIPlanInterpreter/TriggerWeaponSkill.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {
// A missing condition counts as not holding: without a start condition the button is not pressed,
// and without an abort condition nothing cuts the wait short.
bool holds(BAPCondition* condition, Bot* bot) { return condition != nullptr && condition->evaluate(bot); }
}  // namespace

bool EntryTrigger::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIPlanInterpreter/EntryTrigger", __LINE__);
    auto* trigger = dynamic_cast<BAPATrigger*>(statement);
    zarn::io::PlayerInput* input = bot != nullptr ? bot->getPlayerInput() : nullptr;
    if (trigger == nullptr || input == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    const int button = trigger->getButton();
    // On false the button is left untouched and the outcome is whatever tellWeaponOfTheAim put
    // into success and finished.
    if (!tellWeaponOfTheAim(bot, button, success, finished)) return true;
    success = true;
    if (holds(trigger->getAbortCondition(), bot)) {
        writeBotInput(*input, button, 0.0f);
        finished = true;
    } else if (trigger->isTriggered()) {
        // This comes before the start test, so a start condition that still holds does not
        // lengthen the press.
        writeBotInput(*input, button, 0.0f);
        trigger->setIsTriggered(false);
        finished = true;
    } else if (holds(trigger->getStartCondition(), bot)) {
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
