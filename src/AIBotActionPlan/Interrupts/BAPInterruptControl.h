#pragma once
// One-shot statements through which a plan talks back to the bot's decisions: the vehicle it wants,
// scouting, or a lock of the plan against replacement. Each sets its value on the bot and ends in
// the same step.
#include "AIBotActionPlan/BAPStatement.h"

namespace vosk::qv::ai {

class BAPInterruptControl : public BAPStatement {
public:
    BAPInterruptControl() = default;
    bool hasDefault() const override { return true; }

protected:
    static bool done(bool& success, bool& finished) {
        success = true;
        finished = true;
        return true;
    }
};

}  // namespace vosk::qv::ai
