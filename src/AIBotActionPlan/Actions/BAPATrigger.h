#pragma once
// Presses its button for one step as soon as its start condition holds, then releases it and
// ends; its abort condition ends it at once. It owns both conditions. An interpreter entry carries
// it out: run on its own it fails, so no button is ever pressed without one.
#include <string>

#include "AIBotActionPlan/BAPAction.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

class BAPCondition;

class BAPATrigger final : public BAPAction, public AIPooled<BAPATrigger, 10> {
public:
    BAPATrigger(zarn::io::PlayerInputMap button, BAPCondition* start, BAPCondition* abort, unsigned long long controls,
                int creatorId);
    ~BAPATrigger() override;

    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTTrigger; }
    bool hasDefault() const override { return false; }
    // "Pushed button with id '<button>'" at every level but the lowest, which leaves the text.
    void debug(BotScriptDebugger::DebugLevel level, std::string& text) override;

    zarn::io::PlayerInputMap getButton() const { return mButton; }
    BAPCondition* getStartCondition() const { return mStartCondition; }
    BAPCondition* getAbortCondition() const { return mAbortCondition; }
    // Whether the button has been pressed and not yet released.
    bool isTriggered() const { return mTriggered; }
    bool setIsTriggered(bool triggered) { return mTriggered = triggered; }

private:
    zarn::io::PlayerInputMap mButton;
    BAPCondition* mStartCondition;
    BAPCondition* mAbortCondition;
    bool mTriggered = false;
};

}  // namespace vosk::qv::ai
