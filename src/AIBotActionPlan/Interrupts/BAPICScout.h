#pragma once
// Marks the bot as scouting until its next plan execution.
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Interrupts/BAPInterruptControl.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPICScout final : public BAPInterruptControl, public AIPooled<BAPICScout, 10> {
public:
    bool execute(Bot* bot, bool& success, bool& finished) override {
        if (bot != nullptr) bot->scoutInterrupt();
        return done(success, finished);
    }
    BAPStatementType getId() const override { return BAPSTICScout; }
};

}  // namespace vosk::qv::ai
