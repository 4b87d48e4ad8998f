#pragma once
// Ends the plan by its condition: EndFail fails it when the condition holds (or there is none),
// EndWhenTrue ends it well when the condition holds, EndWhenFalse when it does not; while it does
// not end, it goes on successfully. Without a condition EndWhenTrue fails, and EndWhenFalse fails
// without ending, which ends the plan all the same.
#include "AIBotActionPlan/Flow/BAPFlowControl.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPCondition;

class BAPFlowCEnd final : public BAPFlowControl, public AIPooled<BAPFlowCEnd, 10> {
public:
    enum EndType : int { EndFail = 0, EndWhenTrue = 1, EndWhenFalse = 2 };

    BAPFlowCEnd(int creatorId, EndType type, BAPCondition* condition);
    ~BAPFlowCEnd() override;

    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTPlanEnd; }
    unsigned long long getControls() const override { return 0; }
    EndType getEndType() const { return mType; }
    BAPCondition* getCondition() const { return mCondition; }

private:
    BAPCondition* mCondition;
    EndType mType;
};

}  // namespace vosk::qv::ai
