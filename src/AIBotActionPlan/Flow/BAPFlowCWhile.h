#pragma once
// Runs its body one step at a time while its condition holds. Testing between iterations, the
// condition is asked only before the first step and after each pass of the body; otherwise every
// step, which may cut a pass short. The loop ends only when the condition fails at a test, or the
// step after breakLoop(), which then clears itself.
#include "AIBotActionPlan/Flow/BAPFlowControl.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPCondition;

class BAPFlowCWhile final : public BAPFlowControl, public AIPooled<BAPFlowCWhile, 10> {
public:
    static constexpr BAPStatementType miId = BAPSTWhile;

    BAPFlowCWhile(BAPCondition* condition, BAPStatement* loopStatement, int creatorId)
        : BAPFlowCWhile(condition, loopStatement, true, creatorId) {}
    BAPFlowCWhile(BAPCondition* condition, BAPStatement* loopStatement, bool testBetweenIterations, int creatorId);
    ~BAPFlowCWhile() override;

    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return miId; }
    unsigned long long getControls() const override;
    void breakLoop() { mBroken = true; }

    BAPCondition* getCondition() const { return mCondition; }
    BAPStatement* getLoopStatement() const { return mLoopStatement; }
    bool getTestBetweenIterations() const { return mTestBetweenIterations; }

private:
    BAPCondition* mCondition;
    BAPStatement* mLoopStatement;
    bool mBroken = false;
    bool mTestNow = true;
    bool mTestBetweenIterations;
};

}  // namespace vosk::qv::ai
