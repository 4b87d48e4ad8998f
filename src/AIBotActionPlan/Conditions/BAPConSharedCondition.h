#pragma once
// One condition's result shared by several statements of a plan. The shared condition made around
// a condition holds it, evaluates it and stores the result; each copy made from it evaluates
// nothing and answers the result stored last (false before the first evaluation). The result
// lives as long as any member of the group, so copies outlive a holder destroyed first.
#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConSharedCondition final : public BAPCondition, public AIPooled<BAPConSharedCondition, 10> {
public:
    // Takes the condition; a null one is reported, and such a holder answers its stored result.
    explicit BAPConSharedCondition(BAPCondition* condition);
    BAPConSharedCondition(const BAPConSharedCondition& other);
    BAPConSharedCondition& operator=(const BAPConSharedCondition&) = delete;
    ~BAPConSharedCondition() override;

    // A new unowned copy of the group, or null after "AI::Allocation failed".
    BAPConSharedCondition* getNewSharedCondition() const;
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 33; }

    // The wrapped condition (null in a copy).
    BAPCondition* getCondition() const { return mCondition; }
    // Whether the two belong to one group.
    bool sharesWith(const BAPConSharedCondition& other) const { return m_shared == other.m_shared; }

private:
    // The group's result and its members, a plain block of the global allocator.
    struct SharedConditionState {
        bool value = false;
        int count = 1;
    };
    SharedConditionState* m_shared;
    BAPCondition* mCondition;
};

}  // namespace vosk::qv::ai
