/*
 * Two conditions that share one precision test, one bound to a target and one to the bot's current
 * equipment. Each evaluate checks its own preconditions, takes the squared miss from the aim's
 * last solution and passes it to the shared test along with its own running best. That best lives
 * in the condition, so waiting works across successive calls.
 */
#include "AIBotActionPlan/BAPCConPrecision3d.h"

#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPAAimAt3d.h"
#include "AIKnowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {

// Squares the radius once so that misses can be compared without a root. The floor of 0.01 matches
// a radius of 0.1 and also catches a NaN, for which the comparison is false.
float squaredPrecisionOf(float precision) {
    const float squared = precision * precision;
    return squared >= 0.01f ? squared : 0.01f;
}

// Without a bot or a timer the stamp is skipped, but the caller's result stands.
void stampPrecision(Bot* bot) {
    const IAITimer* timer = IAITimer::getInstance();
    if (bot != nullptr && timer != nullptr) bot->setHadPrecisionTimeStamp(timer->getGameTime());
}

// The squared miss of the aim's last solution: where the shot lands against where the target
// will be.
float solvedMiss(const BAPAAimAt3d& aim) {
    zarn::Vec3 predicted(0.0f, 0.0f, 0.0f);
    aim.getPredictedPosition(predicted);
    return (predicted - aim.getImpactPosition()).getMagnitudeSqr();
}

// Within the radius at once, or, waiting for the best, once the miss stopped shrinking within it.
bool preciseEnough(Bot* bot, float miss, float squaredPrecision, bool waitForBest, float& best) {
    if (!waitForBest) {
        const bool precise = miss <= squaredPrecision;
        if (precise) stampPrecision(bot);
        return precise;
    }
    // An equal miss still counts as improving. A best of 0.01 or less is close enough to stop
    // waiting, so the next call goes straight to the decision.
    if (best > 0.01f && miss <= best) {
        best = miss;
        // The stamp is set while the condition still fails, so a fresh stamp does not mean that it
        // held.
        if (miss <= squaredPrecision) stampPrecision(bot);
        return false;
    }
    // With a squared radius of 1, a best of 0.5 followed by a miss of 0.8 holds here.
    const bool precise = best <= squaredPrecision;
    // The reset must follow the comparison, which needs the old best; it happens on failure too,
    // so each decision starts a new search.
    best = BAPCConPrecision3d::kNoMiss;
    if (precise) stampPrecision(bot);
    return precise;
}

}  // namespace

BAPCConPrecision3d::BAPCConPrecision3d(unsigned int target, BAPAAimAt3d* aim, float precision, bool waitForBest)
    : mTarget(target), mSquaredPrecision(squaredPrecisionOf(precision)), mAim(aim), mWaitForBest(waitForBest) {}

bool BAPCConPrecision3d::evaluate(Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPCConPrecision3d", 70);
    if (mAim == nullptr || !mAim->isAimVecValid()) return false;
    // The target only has to be known; the miss comes from the aim alone.
    if (informationManager == nullptr || informationManager->getInformation(mTarget) == nullptr) return false;
    return preciseEnough(bot, solvedMiss(*mAim), mSquaredPrecision, mWaitForBest, mBest);
}

BAPCConBombPrecision3d::BAPCConBombPrecision3d(BAPAAimAt3d* aim, float precision, bool waitForBest)
    : mSquaredPrecision(squaredPrecisionOf(precision)), mAim(aim), mWaitForBest(waitForBest) {}

bool BAPCConBombPrecision3d::evaluate(Bot* bot) {
    if (bot == nullptr) reportAIAssertion("AIBotActionPlan/BAPCConBombPrecision3d", 36, "botMain", "");
    // There is no target handle here, so the bot's current equipment must be known instead.
    if (bot == nullptr || informationManager == nullptr ||
        informationManager->getInformation(bot->getCurrentEquipment()) == nullptr)
        return false;
    if (mAim == nullptr || !mAim->isAimVecValid()) return false;
    return preciseEnough(bot, solvedMiss(*mAim), mSquaredPrecision, mWaitForBest, mBest);
}

}  // namespace vosk::qv::ai
