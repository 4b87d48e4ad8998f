#pragma once
// The entries that press a button once and that release a soldier's controls.
#include "AIBot/Bot.h"
#include "AIBotActionPlan/BotScript.h"
#include "AIPlanInterpreter/BAPInterpreter.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

// Releases a soldier's groups of inputs by guarded writes: drive, aim and buttons. The pose keys
// (crouch and lie) survive a reset. Always true.
inline bool infanteryResetControls(zarn::io::PlayerInput& input, bool drive, bool aim, bool buttons) {
    using namespace zarn::io;
    if (drive)
        for (int control : {PIYaw, PIRoll, PIPitch, PIThrottle, PIMouseLookX, PIMouseLookY}) input.setInput(control, 0.0f);
    if (aim)
        for (int control : {PIMouseLookX, PIMouseLookY}) input.setInput(control, 0.0f);
    if (buttons)
        for (int control : {PIFire, PIAltFire, PIMenuSelect1, PIMenuSelect2, PIMenuSelect3, PIUse, PIReload})
            input.setInput(control, 0.0f);
    return true;
}

// A trigger statement: presses its button for exactly one step after its start condition first
// holds and ends on the next step; its abort condition ends it at once with the button released.
class EntryTrigger final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override {
        checkpointPassed("AIPlanInterpreter/EntryTrigger", __LINE__);
        auto* trigger = dynamic_cast<BAPATrigger*>(statement);
        zarn::io::PlayerInput* input = bot != nullptr ? bot->getPlayerInput() : nullptr;
        if (trigger == nullptr || input == nullptr) {
            success = false;
            finished = true;
            return false;
        }
        const int button = trigger->getInput();
        success = true;
        if (evaluate(trigger->getBreakCondition())) {
            input->setInput(button, 0.0f);
            finished = true;
        } else if (trigger->isTriggered()) {
            input->setInput(button, 0.0f);
            trigger->setTriggered(false);
            finished = true;
        } else if (evaluate(trigger->getRunCondition())) {
            input->setInput(button, 1.0f);
            trigger->setTriggered(true);
            finished = false;
        } else {
            input->setInput(button, 0.0f);
            finished = false;
        }
        return true;
    }
    BAPStatementType getTargetId() const override { return BAPSTTrigger; }

private:
    static bool evaluate(BAPCondition* condition) { return condition != nullptr && condition->evaluate(); }
};

// A reset-controls statement for a soldier: its one input, or its groups; done at once.
class EntryInfanteryResetControls final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override {
        checkpointPassed("AIPlanInterpreter/EntryInfanteryResetControls", __LINE__);
        auto* reset = dynamic_cast<BAPAResetControls*>(statement);
        zarn::io::PlayerInput* input = bot != nullptr ? bot->getPlayerInput() : nullptr;
        if (reset != nullptr && input != nullptr) {
            if (reset->hasSingleInput())
                input->setInput(reset->getInput(), 0.0f);
            else
                infanteryResetControls(*input, reset->resetMove(), reset->resetLook(), reset->resetTrigger());
        }
        success = true;
        finished = true;
        return true;
    }
    BAPStatementType getTargetId() const override { return BAPSTResetControls; }
};

}  // namespace vosk::qv::ai
