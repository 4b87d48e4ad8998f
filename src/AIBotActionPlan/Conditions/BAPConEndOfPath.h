#pragma once
// Holds once the bot has come to the end of the path it follows.
#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConEndOfPath final : public BAPCondition, public AIPooled<BAPConEndOfPath, 10> {
public:
    bool evaluate(Bot* bot) override { return bot != nullptr && bot->reachedEndOfPath(); }
    int getConditionType() const override { return 5; }
};

}  // namespace vosk::qv::ai
