#pragma once
// The conditions over other conditions: each holds its members in the order given and owns them
// (it is their owner and destroys them with itself). The members are evaluated in order and the
// evaluation stops at the first deciding one, so a member that changes when it is asked (a timer,
// a counter) is not advanced behind it.
#include <list>

#include "AIBotActionPlan/BAPCondition.h"
#include "AIBotActionPlan/PlanList.h"

namespace vosk::qv::ai {

class BAPBoleanOp : public BAPCondition {
public:
    BAPBoleanOp() = default;
    ~BAPBoleanOp() override = default;
    virtual void addCondition(BAPCondition* condition) = 0;
    const PlanList<BAPCondition*>& getConditions() const { return mConditions; }

protected:
    // Takes every condition of the list, in order; the caller's list stays as it was.
    void takeAll(const std::list<BAPCondition*>& conditions) { takeRange(conditions.begin(), conditions.end()); }
    void takeAll(const PlanList<BAPCondition*>& conditions) { takeRange(conditions.begin(), conditions.end()); }
    void append(BAPCondition* condition);
    // Destroys the members in order (the concrete destructors do so).
    void destroyConditions();

    PlanList<BAPCondition*> mConditions;

private:
    template <class It>
    void takeRange(It first, It last) {
        for (; first != last; ++first) append(*first);
    }
};

}  // namespace vosk::qv::ai
