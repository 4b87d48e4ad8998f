#pragma once
// The condition that always holds.
#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConTrue final : public BAPCondition, public AIPooled<BAPConTrue, 20> {
public:
    bool evaluate(Bot*) override { return true; }
    int getConditionType() const override { return 35; }
};

}  // namespace vosk::qv::ai
