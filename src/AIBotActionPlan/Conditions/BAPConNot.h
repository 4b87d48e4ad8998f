#pragma once
// Holds when its one member does not. It holds a single condition: from a list it takes the first
// and leaves the rest with the caller, and once it holds one it takes no other. A Not without a
// member does not hold.
#include <list>

#include "AIBotActionPlan/Conditions/BAPBoleanOp.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConNot final : public BAPBoleanOp, public AIPooled<BAPConNot, 10> {
public:
    BAPConNot() = default;
    explicit BAPConNot(BAPCondition* condition) { append(condition); }
    // The list must not be empty; only its first condition is taken.
    explicit BAPConNot(std::list<BAPCondition*>& conditions) { takeFirst(conditions); }
    explicit BAPConNot(PlanList<BAPCondition*>& conditions) { takeFirst(conditions); }
    ~BAPConNot() override { destroyConditions(); }
    // Takes the condition only while the Not holds none; else the caller keeps it.
    void addCondition(BAPCondition* condition) override {
        if (mConditions.empty()) append(condition);
    }
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 12; }

private:
    template <class List>
    void takeFirst(const List& conditions) {
        if (!conditions.empty()) append(conditions.front());
    }
};

}  // namespace vosk::qv::ai
