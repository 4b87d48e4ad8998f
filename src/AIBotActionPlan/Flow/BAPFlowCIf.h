#pragma once
// Runs the branch its condition chooses. Re-evaluating, it chooses anew every step; otherwise it
// keeps the branch until the branch ends and tests again after. A missing branch ends it at once.
#include "AIBotActionPlan/Flow/BAPFlowControl.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPCondition;

class BAPFlowCIf final : public BAPFlowControl, public AIPooled<BAPFlowCIf, 10> {
public:
    static constexpr BAPStatementType miId = BAPSTIf;

    BAPFlowCIf(BAPCondition* condition, BAPStatement* trueStatement, BAPStatement* falseStatement, int creatorId,
               bool reevaluate);
    ~BAPFlowCIf() override;

    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return miId; }
    // The inputs of both branches.
    unsigned long long getControls() const override;
    void debug(BotScriptDebugger::DebugLevel level, std::string& text) override;

    BAPCondition* getCondition() const { return mCondition; }
    BAPStatement* getTrueStatement() const { return mTrue; }
    BAPStatement* getFalseStatement() const { return mFalse; }
    BAPStatement* getActiveStatement() const { return mActive; }
    bool getReevaluate() const { return mReevaluate; }

private:
    BAPCondition* mCondition;
    BAPStatement* mTrue;
    BAPStatement* mFalse;
    BAPStatement* mActive = nullptr;
    bool mReevaluate;
};

}  // namespace vosk::qv::ai
