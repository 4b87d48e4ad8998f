#pragma once
// A plan generator's own test with an update: each evaluation first runs the update function over
// the user data and the bot, then answers the test function. The user data is owned and released
// as in the one-function form.
#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConGeneric2arg final : public BAPCondition, public AIPooled<BAPConGeneric2arg, 5> {
public:
    using Update = void (*)(void* userData, Bot* bot);
    using Test = bool (*)(void* userData, Bot* bot);
    BAPConGeneric2arg(void* userData, Update update, Test test) : mUserData(userData), mUpdate(update), mTest(test) {}
    ~BAPConGeneric2arg() override { ::operator delete(mUserData); }
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 8; }

private:
    void* mUserData;
    Update mUpdate;
    Test mTest;
};

}  // namespace vosk::qv::ai
