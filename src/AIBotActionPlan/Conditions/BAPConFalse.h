#pragma once
// The condition that never holds.
#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConFalse final : public BAPCondition, public AIPooled<BAPConFalse, 20> {
public:
    bool evaluate(Bot*) override { return false; }
    int getConditionType() const override { return 6; }
};

}  // namespace vosk::qv::ai
