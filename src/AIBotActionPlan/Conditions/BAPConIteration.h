#pragma once
// Counts its evaluations down: made with n it does not hold on the first n - 1 and holds from the
// n-th on (at once for n <= 1).
#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConIteration final : public BAPCondition, public AIPooled<BAPConIteration, 5> {
public:
    explicit BAPConIteration(int count) : mCount(count) {}
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 10; }
    int getCount() const { return mCount; }

private:
    int mCount;
};

}  // namespace vosk::qv::ai
