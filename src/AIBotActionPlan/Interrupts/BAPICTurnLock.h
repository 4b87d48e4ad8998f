#pragma once
// Sets or clears the bot's plan lock: while it is set the bot's behaviour keeps the running plan.
// Without a bot it is reported and changes nothing.
#include "AIBotActionPlan/Interrupts/BAPInterruptControl.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPICTurnLock final : public BAPInterruptControl, public AIPooled<BAPICTurnLock, 10> {
public:
    explicit BAPICTurnLock(bool lock) : mLock(lock) {}
    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTICTurnLock; }
    bool getLock() const { return mLock; }

private:
    bool mLock;
};

}  // namespace vosk::qv::ai
