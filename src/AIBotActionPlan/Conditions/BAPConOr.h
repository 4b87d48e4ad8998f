#pragma once
// Holds when some member holds (none: it does not); stops at the first that does.
#include <list>

#include "AIBotActionPlan/Conditions/BAPBoleanOp.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConOr final : public BAPBoleanOp, public AIPooled<BAPConOr, 10> {
public:
    BAPConOr() = default;
    explicit BAPConOr(std::list<BAPCondition*>& conditions) { takeAll(conditions); }
    explicit BAPConOr(PlanList<BAPCondition*>& conditions) { takeAll(conditions); }
    ~BAPConOr() override { destroyConditions(); }
    void addCondition(BAPCondition* condition) override { append(condition); }
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 30; }
};

}  // namespace vosk::qv::ai
