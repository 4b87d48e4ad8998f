#pragma once
// Does nothing until its condition (its own) holds: it goes on while the condition is false and
// ends, done, on the step on which it holds. Its controls are those it was given.
#include <string>

#include "AIBotActionPlan/BAPAction.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPCondition;

class BAPAIdle final : public BAPAction, public AIPooled<BAPAIdle, 10> {
public:
    BAPAIdle(BAPCondition* condition, unsigned long long controls, int creatorId);
    ~BAPAIdle() override;
    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTIdle; }
    bool hasDefault() const override { return true; }
    // "Idling..." at every level.
    void debug(BotScriptDebugger::DebugLevel level, std::string& text) override;
    BAPCondition* getCondition() const { return mCondition; }

private:
    BAPCondition* mCondition;
};

}  // namespace vosk::qv::ai
