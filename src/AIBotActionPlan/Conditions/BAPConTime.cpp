/*
 * Fires when game time reaches a deadline, then moves the deadline on; without a timer the time
 * counts as 0.
 */
#include "AIBotActionPlan/Conditions/BAPConTime.h"

#include "AI/IAITimer.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {
float timerGameTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }
}  // namespace

BAPConTime::BAPConTime(float interval, bool keepRhythm, bool started)
    : mDeadline(timerGameTime() + interval), mInterval(interval), mStarted(started), mKeepRhythm(keepRhythm) {}

bool BAPConTime::evaluate(Bot*) {
    checkpointPassed("AIBotActionPlan/BAPConTime");
    if (!mStarted) {
        mDeadline = timerGameTime() + mInterval;
        mStarted = true;
    }
    const float now = timerGameTime();
    if (now < mDeadline) return false;
    // With interval 2, deadline 10 and now 11, keeping the rhythm gives 12, otherwise 13. On the
    // grid one firing advances one interval, so after a long gap the following evaluations fire
    // too until it catches up.
    mDeadline = (mKeepRhythm ? mDeadline : now) + mInterval;
    return true;
}

}  // namespace vosk::qv::ai
