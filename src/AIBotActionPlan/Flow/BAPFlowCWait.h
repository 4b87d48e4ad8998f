#pragma once
// Waits until its condition holds; ends in the step it does. It drives no input.
#include "AIBotActionPlan/Flow/BAPFlowControl.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPCondition;

class BAPFlowCWait final : public BAPFlowControl, public AIPooled<BAPFlowCWait, 10> {
public:
    static constexpr BAPStatementType miId = BAPSTWait;

    BAPFlowCWait(BAPCondition* condition, int creatorId);
    ~BAPFlowCWait() override;

    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return miId; }
    unsigned long long getControls() const override { return 0; }
    BAPCondition* getCondition() const { return mCondition; }

private:
    BAPCondition* mCondition;
};

}  // namespace vosk::qv::ai
