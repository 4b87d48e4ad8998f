#pragma once
// Makes the bot sense its surroundings at once when the start condition holds; it ends, done, as
// soon as the abort condition holds or the bot was told to sense. Both conditions are its own. The
// sense entry of the interpreter carries it out; run on its own it fails.
#include "AIBotActionPlan/BAPAction.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPCondition;

class BAPASense final : public BAPAction, public AIPooled<BAPASense, 5> {
public:
    BAPASense(BAPCondition* start, BAPCondition* abort, int creatorId);
    ~BAPASense() override;

    bool execute(Bot*, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTSense; }
    bool hasDefault() const override { return false; }

    BAPCondition* getStartCondition() const { return mStart; }
    BAPCondition* getAbortCondition() const { return mAbort; }

private:
    BAPCondition* mStart;
    BAPCondition* mAbort;
};

}  // namespace vosk::qv::ai
