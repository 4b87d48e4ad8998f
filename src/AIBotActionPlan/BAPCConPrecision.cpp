/*
 * Judges a watched aim statement on each evaluation, either by the aimer's direction or by the
 * squared miss between predicted impact and predicted target position. The smallest miss is kept
 * between calls, so the waiting form depends on being evaluated repeatedly during one approach.
 */
#include "AIBotActionPlan/BAPCConPrecision.h"

#include <algorithm>
#include <limits>

#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPAAimAt.h"
#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/AITemplates.h"
#include "AIKnowledge/Information.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {
constexpr float kFarthest = std::numeric_limits<float>::max();

// Follows equipment, armament, active weapon and template; a gap anywhere gives null, and evaluate
// then uses the miss test.
const WeaponTemplate* activeWeaponTemplate(Information* equipment) {
    const auto* armament =
        equipment != nullptr ? static_cast<const IPIArmament*>(equipment->getPlugIn(IPTArmament)) : nullptr;
    const AIWeapon* weapon = armament != nullptr ? armament->getWeapon(armament->getActiveWeapon()) : nullptr;
    return weapon != nullptr ? weapon->getTemplate() : nullptr;
}
}  // namespace

// The squared radius has a floor of 0.01: a radius of 0.05 gives 0.0025 and is raised, so it acts
// as 0.1.
BAPCConPrecision::BAPCConPrecision(unsigned int target, BAPAAimAt* aim, float radius, bool waitForClosest)
    : BAPConObject(target), mAim(aim), mRadiusSquared(std::max(radius * radius, 0.01f)),
      mWaitForClosest(waitForClosest), mBest(kFarthest) {}

bool BAPCConPrecision::evaluate(Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPCConPrecision");
    if (mAim == nullptr || !mAim->isAimingValid() || resolve() == nullptr) return false;
    bool precise = false;
    const WeaponTemplate* t = activeWeaponTemplate(equipmentOf(bot));
    if (t != nullptr && t->useAimerOnly) {
        const zarn::Mat4& m = mAim->getAimerTransform();
        const zarn::Vec3& v = mAim->getLastAimVec();
        precise = v.x * m(2, 0) + v.y * m(2, 1) + v.z * m(2, 2) >= 1.0f;
    } else {
        const zarn::Vec3 miss = mAim->getImpactPosition() - mAim->getPredictedPosition();
        const float squared = miss.x * miss.x + miss.y * miss.y + miss.z * miss.z;
        // With a squared radius of 1 and squared misses of 4, 0.5 and 0.8, the first two are
        // stored and fail; the third is no smaller, so the stored 0.5 decides and the condition
        // holds.
        if (!mWaitForClosest) {
            precise = squared < mRadiusSquared;
        } else if (squared < mBest) {
            mBest = squared;
        } else {
            precise = mBest <= mRadiusSquared;
            // Only a success starts a new search; after a failure the old best stays and must be
            // beaten first.
            if (precise) mBest = kFarthest;
        }
    }
    if (precise && bot != nullptr && IAITimer::getInstance() != nullptr)
        bot->setHadPrecisionTimeStamp(IAITimer::getInstance()->getGameTime());
    return precise;
}

}  // namespace vosk::qv::ai
