#pragma once
// Holds its button down while the start condition holds and, once pressed, until the stop
// condition (may be null) holds; ends when the abort condition holds. It owns its conditions. An
// interpreter entry carries it out: run on its own it fails.
#include "AIBotActionPlan/BAPAction.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

class BAPCondition;

class BAPATriggerContinously final : public BAPAction, public AIPooled<BAPATriggerContinously, 10> {
public:
    BAPATriggerContinously(zarn::io::PlayerInputMap button, BAPCondition* start, BAPCondition* stop,
                           BAPCondition* abort, unsigned long long controls, int creatorId);
    ~BAPATriggerContinously() override;

    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTTriggerContinously; }
    bool hasDefault() const override { return false; }

    zarn::io::PlayerInputMap getButton() const { return mButton; }
    BAPCondition* getStartCondition() const { return mStartCondition; }
    BAPCondition* getStopCondition() const { return mStopCondition; }
    BAPCondition* getAbortCondition() const { return mAbortCondition; }
    bool isTriggered() const { return mTriggered; }
    bool setIsTriggered(bool triggered) { return mTriggered = triggered; }

private:
    zarn::io::PlayerInputMap mButton;
    BAPCondition* mStartCondition;
    BAPCondition* mStopCondition;
    BAPCondition* mAbortCondition;
    bool mTriggered = false;
};

}  // namespace vosk::qv::ai
