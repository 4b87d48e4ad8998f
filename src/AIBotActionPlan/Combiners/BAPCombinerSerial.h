#pragma once
// Runs one child a step, the caller's flags passed straight to it. With wait-for-all the next child
// starts the step after the running one ended, and the combiner ends with its last child; without,
// every step moves on, and the combiner ends as soon as a child ends or after its last child. Ending
// sets it back to its first child, and so does adding a child.
#include "AIBotActionPlan/Combiners/BAPCombiner.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPCombinerSerial final : public BAPCombiner, public AIPooled<BAPCombinerSerial, 20> {
public:
    explicit BAPCombinerSerial(int creatorId, bool waitForAll = true) : BAPCombiner(creatorId, waitForAll) {}
    BAPCombinerSerial(std::list<BAPStatement*>& children, int creatorId) : BAPCombiner(children, creatorId, true) {}
    BAPCombinerSerial(PlanList<BAPStatement*>& children, int creatorId) : BAPCombiner(children, creatorId, true) {}
    ~BAPCombinerSerial() override { destroyChildren(); }

    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTSerial; }
    // The running child's; 0 without one.
    unsigned long long getControls() const override;
    void addStatement(BAPStatement* child) override;
};

}  // namespace vosk::qv::ai
