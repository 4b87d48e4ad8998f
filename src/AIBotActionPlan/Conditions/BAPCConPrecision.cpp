/*
 * Judges the last solution of the aim action: evaluate needs a valid aim and a known target, then
 * tries the shortcut for aimer-only weapons, then compares the squared miss with the squared
 * radius. mBest carries the smallest miss from one evaluation to the next, so when waiting for the
 * best the answer depends on repeated calls.
 */
#include "AIBotActionPlan/Conditions/BAPCConPrecision.h"

#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAAimAt.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Math/RigidTransform.h"

namespace vosk::qv::ai {

BAPCConPrecision::BAPCConPrecision(unsigned int target, BAPAAimAt* aim, float precision, bool waitForBest)
    : mTarget(target), mSquaredPrecision(precision * precision), mAim(aim), mWaitForBest(waitForBest) {
    // The negated comparison also catches a precision that is not a number, which a plain "less
    // than" would let through.
    if (!(mSquaredPrecision >= 0.01f)) mSquaredPrecision = 0.01f;
}

void BAPCConPrecision::stamp(Bot* bot) const {
    const IAITimer* timer = IAITimer::getInstance();
    if (bot != nullptr && timer != nullptr) bot->setHadPrecisionTimeStamp(timer->getGameTime());
}

bool BAPCConPrecision::evaluate(Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPCConPrecision", 77);
    if (mAim == nullptr || !mAim->isAimingValid()) return false;
    if (informationManager == nullptr || informationManager->getInformation(mTarget) == nullptr) return false;
    zarn::Vec3 aimVec(0.0f, 0.0f, 0.0f);
    mAim->getLastAimVec(aimVec);
    // A null bot or unknown equipment only skips the weapon shortcut; the miss test below still
    // runs.
    Information* equipment = bot != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
    if (equipment != nullptr) {
        auto* arms = static_cast<IPIArmament*>(equipment->getPlugIn(IPTArmament));
        if (arms == nullptr) {
            reportAIAssertion("AIBotActionPlan/BAPCConPrecision", 102, "arms != __null", "");
        } else {
            const Weapon* active = arms->getWeapon(arms->getActiveWeapon());
            if (active != nullptr && active->getTemplate() != nullptr && active->getTemplate()->useAimerOnly &&
                aimVec.dot(zarn::rigidAxis(*mAim->getAimerTransform(), 2)) >= 1.0f) {
                stamp(bot);
                return true;
            }
        }
    }
    zarn::Vec3 predicted(0.0f, 0.0f, 0.0f);
    mAim->getPredictedPosition(predicted);
    const float miss = (predicted - mAim->getImpactPosition()).getMagnitudeSqr();
    if (!mWaitForBest) {
        const bool precise = miss < mSquaredPrecision;
        if (precise) stamp(bot);
        return precise;
    }
    // Waits while the miss still shrinks; once it stops shrinking (it grows again, or the aim has
    // settled on a still target and the miss stays the same) the best miss decides.
    if (mBest > 0.01f && miss < mBest) {
        mBest = miss;
        // The time is stamped while the miss is still shrinking inside the radius, although the
        // answer is still false.
        if (miss <= mSquaredPrecision) stamp(bot);
        return false;
    }
    // With a radius of 2 (squared 4) and squared misses 9, 3, 5, the first two calls store 9 and 3
    // and wait; at 5 the best, 3, is within 4 and it holds. A best of 0.01 or less also gets here
    // on the next call, without waiting for a better one.
    const bool precise = mBest <= mSquaredPrecision;
    // Forgetting the best starts a new pass; otherwise an old good miss would keep the condition
    // holding while the aim drifts away.
    mBest = kNoMiss;
    if (precise) stamp(bot);
    return precise;
}

}  // namespace vosk::qv::ai
