#pragma once
// Holds when every member holds (none: it holds); stops at the first that does not.
#include <list>

#include "AIBotActionPlan/Conditions/BAPBoleanOp.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConAnd final : public BAPBoleanOp, public AIPooled<BAPConAnd, 10> {
public:
    BAPConAnd() = default;
    explicit BAPConAnd(std::list<BAPCondition*>& conditions) { takeAll(conditions); }
    explicit BAPConAnd(PlanList<BAPCondition*>& conditions) { takeAll(conditions); }
    ~BAPConAnd() override { destroyConditions(); }
    void addCondition(BAPCondition* condition) override { append(condition); }
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 4; }
};

}  // namespace vosk::qv::ai
