#pragma once
// Runs every child each step, in order, but never two on one input in one step: a child whose
// inputs an earlier child of the step used is skipped and leaves the flags alone. The step
// succeeds when every child that ran did; with wait-for-all it ends when every child that ran
// ended, without when one did. Its inputs are those of all its children, taken as they are added.
#include "AIBotActionPlan/Combiners/BAPCombiner.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPCombinerParallel final : public BAPCombiner, public AIPooled<BAPCombinerParallel, 20> {
public:
    explicit BAPCombinerParallel(int creatorId, bool waitForAll = true) : BAPCombiner(creatorId, waitForAll) {}
    BAPCombinerParallel(std::list<BAPStatement*>& children, int creatorId, bool waitForAll = true);
    BAPCombinerParallel(PlanList<BAPStatement*>& children, int creatorId, bool waitForAll = true);
    ~BAPCombinerParallel() override { destroyChildren(); }

    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTParallel; }
    void addStatement(BAPStatement* child) override;
    // What each child reported the last time it ran, in child order.
    const PlanList<bool>& getIsFinished() const { return mFinished; }

private:
    // The children's inputs and one flag for each child, for the constructors that take a list.
    void takeControlsAndFlags();

    PlanList<bool> mFinished;
};

}  // namespace vosk::qv::ai
