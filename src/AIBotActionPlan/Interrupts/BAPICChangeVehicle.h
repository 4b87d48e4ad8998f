#pragma once
// Tells the bot the vehicle (an information handle) it wants to change to; the bot forgets it at
// its next plan execution.
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Interrupts/BAPInterruptControl.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPICChangeVehicle final : public BAPInterruptControl, public AIPooled<BAPICChangeVehicle, 10> {
public:
    explicit BAPICChangeVehicle(unsigned int target) : mTarget(target) {}
    bool execute(Bot* bot, bool& success, bool& finished) override {
        if (bot != nullptr) bot->setChangeTarget(mTarget);
        return done(success, finished);
    }
    BAPStatementType getId() const override { return BAPSTICChangeVehicle; }
    unsigned int getTarget() const { return mTarget; }

private:
    unsigned int mTarget;
};

}  // namespace vosk::qv::ai
