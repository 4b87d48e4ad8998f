#pragma once
// Holds once per interval of game time. Keeping the rhythm, the firings stay on a fixed grid;
// otherwise each firing starts the next interval. One made not started counts from its first
// evaluation, a started one from when it was made.
#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConTime final : public BAPCondition, public AIPooled<BAPConTime, 10> {
public:
    BAPConTime(float interval, bool keepRhythm, bool started);
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 34; }
    float getDeadline() const { return mDeadline; }
    float getInterval() const { return mInterval; }

private:
    float mDeadline;
    float mInterval;
    bool mStarted;
    bool mKeepRhythm;
};

}  // namespace vosk::qv::ai
