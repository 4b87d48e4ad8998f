#pragma once
#include "AIBotActionPlan/BAPAction.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

class BAPCondition;

// Presses its input for one step as soon as its run condition holds, then releases it and ends;
// its break condition ends it at once. It owns both conditions. An interpreter entry carries it out.
class BAPATrigger final : public BAPAction, public AIPooled<BAPATrigger, 10> {
public:
    BAPATrigger(zarn::io::PlayerInputMap input, BAPCondition* runCondition, BAPCondition* breakCondition,
                unsigned long long controls, int creatorId);
    ~BAPATrigger() override;

    bool execute(Bot*, bool& success, bool& finished) override { return notRunDirectly(success, finished); }
    BAPStatementType getId() const override { return BAPSTTrigger; }
    bool hasDefault() const override { return false; }

    zarn::io::PlayerInputMap getInput() const { return mInput; }
    BAPCondition* getRunCondition() const { return mRunCondition; }
    BAPCondition* getBreakCondition() const { return mBreakCondition; }
    // Whether the input has been pressed and not yet released.
    bool isTriggered() const { return mTriggered; }
    void setTriggered(bool on) { mTriggered = on; }

private:
    zarn::io::PlayerInputMap mInput;
    BAPCondition* mRunCondition;
    BAPCondition* mBreakCondition;
    bool mTriggered = false;
};

}  // namespace vosk::qv::ai
