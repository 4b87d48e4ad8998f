#pragma once
// A plan generator's own test: its function over its user data and the bot. The condition owns
// the user data, a plain block of the global allocator that it releases as raw memory (no
// destructor of its contents runs).
#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConGeneric1arg final : public BAPCondition, public AIPooled<BAPConGeneric1arg, 5> {
public:
    using Test = bool (*)(void* userData, Bot* bot);
    BAPConGeneric1arg(void* userData, Test test) : mUserData(userData), mTest(test) {}
    ~BAPConGeneric1arg() override { ::operator delete(mUserData); }
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 7; }

private:
    void* mUserData;
    Test mTest;
};

}  // namespace vosk::qv::ai
