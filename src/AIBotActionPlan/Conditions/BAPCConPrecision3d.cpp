#include "AIBotActionPlan/Conditions/BAPCConPrecision3d.h"

#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAAimAt3d.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {

float squaredPrecisionOf(float precision) {
    const float squared = precision * precision;
    return squared >= 0.01f ? squared : 0.01f;
}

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

// Within the radius at once, or, waiting for the best, once the miss stopped shrinking within it (a
// miss that stays the same, as on a settled aim, has stopped shrinking). A best that missed the
// radius is forgotten then unless `keepMissedBest` is set.
bool preciseEnough(Bot* bot, float miss, float squaredPrecision, bool waitForBest, float& best,
                   bool keepMissedBest = false) {
    if (!waitForBest) {
        const bool precise = miss <= squaredPrecision;
        if (precise) stampPrecision(bot);
        return precise;
    }
    if (best > 0.01f && miss < best) {
        best = miss;
        if (miss <= squaredPrecision) stampPrecision(bot);
        return false;
    }
    const bool precise = best <= squaredPrecision;
    if (precise || !keepMissedBest) best = BAPCConPrecision3d::kNoMiss;
    if (precise) stampPrecision(bot);
    return precise;
}

}  // namespace

BAPCConPrecision3d::BAPCConPrecision3d(unsigned int target, BAPAAimAt3d* aim, float precision, bool waitForBest)
    : mTarget(target), mSquaredPrecision(squaredPrecisionOf(precision)), mAim(aim), mWaitForBest(waitForBest) {}

bool BAPCConPrecision3d::evaluate(Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPCConPrecision3d", 70);
    if (mAim == nullptr || !mAim->isAimVecValid()) return false;
    if (informationManager == nullptr || informationManager->getInformation(mTarget) == nullptr) return false;
    return preciseEnough(bot, solvedMiss(*mAim), mSquaredPrecision, mWaitForBest, mBest);
}

BAPCConBombPrecision3d::BAPCConBombPrecision3d(BAPAAimAt3d* aim, float precision, bool waitForBest)
    : mSquaredPrecision(squaredPrecisionOf(precision)), mAim(aim), mWaitForBest(waitForBest) {}

bool BAPCConBombPrecision3d::evaluate(Bot* bot) {
    if (bot == nullptr) reportAIAssertion("AIBotActionPlan/BAPCConBombPrecision3d", 36, "botMain", "");
    if (bot == nullptr || informationManager == nullptr ||
        informationManager->getInformation(bot->getCurrentEquipment()) == nullptr)
        return false;
    if (mAim == nullptr || !mAim->isAimVecValid()) return false;
    // Where the bomb lands against where the target will be then.
    const float miss = solvedMiss(*mAim);
    if (!mWaitForBest) {
        if (miss <= mSquaredPrecision) {
            stampPrecision(bot);
            return true;
        }
    } else if (mBest > 0.01f && miss <= mBest) {
        mBest = miss;
        if (miss <= mSquaredPrecision) stampPrecision(bot);
    } else if (mBest <= mSquaredPrecision && mSquaredPrecision < mBestPass) {
        stampPrecision(bot);
        mBest = BAPCConPrecision3d::kNoMiss;
        return true;
    }
    // Where the bomb passes closest to the target against where the target will be then.
    zarn::Vec3 nearest(0.0f, 0.0f, 0.0f), predicted(0.0f, 0.0f, 0.0f);
    float when = 0.0f;
    if (!mAim->getNearestImpactPosition(nearest, when)) return false;
    mAim->getPredictedPosition(when, predicted);
    const float pass = (predicted - nearest).getMagnitudeSqr();
    // A best pass that missed stays the one to beat.
    return preciseEnough(bot, pass, mSquaredPrecision, mWaitForBest, mBestPass, true);
}

}  // namespace vosk::qv::ai
