#pragma once
#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

// The condition that never holds.
class BAPConFalse final : public BAPCondition, public AIPooled<BAPConFalse, 20> {
public:
    bool evaluate(Bot*) override { return false; }
    int getConditionType() const override { return 6; }
};

}  // namespace vosk::qv::ai
