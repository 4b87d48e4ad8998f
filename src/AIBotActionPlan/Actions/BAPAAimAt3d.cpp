/*
 * Keeps an aircraft's aim solution between steps and answers where the target and a shot will be.
 * The stored solution comes from setSolution, the two position queries from the aimer. The aimer
 * works relative to the muzzle, so both queries add the stored transform's translation to reach
 * the world, and that transform has to belong to the aimer's sample.
 */
#include "AIBotActionPlan/Actions/BAPAAimAt3d.h"

#include "AI/IAITimer.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Math/RigidTransform.h"

namespace vosk::qv::ai {

BAPAAimAt3d::BAPAAimAt3d(const zarn::Vec3& offset, BAPCondition* breakCondition, unsigned long long controls,
                         int creatorId, float minAltitude, float failedAimAltitude)
    : BAPAction(creatorId, controls),
      BAPFlightMemory(zarn::Vec3(1.0f, 0.0f, 0.0f), zarn::Vec3(0.0f, 1.0f, 0.0f), zarn::Vec3(0.0f, 0.0f, 1.0f)),
      mBreakCondition(breakCondition), mOffset(offset), mMinAltitude(minAltitude),
      mFailedAimAltitude(failedAimAltitude) {
    if (mBreakCondition != nullptr) mBreakCondition->setOwner(this);
}

BAPAAimAt3d::~BAPAAimAt3d() { destroyOwned(mBreakCondition, this); }

bool BAPAAimAt3d::execute(Bot*, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPAAimAt3d", __LINE__);
    return notRunDirectly(success, finished);
}

void BAPAAimAt3d::setSolution(bool valid, const zarn::Vec3& aimVec, const zarn::Vec3& predicted,
                              const zarn::Vec3& impact, const zarn::Mat4& aimerTransform) {
    mValid = valid;
    mLastAimVec = aimVec;
    mPredicted = predicted;
    mImpact = impact;
    mAimerTransform = aimerTransform;
}

// On false the translation has not been added, so point is not to be read as a world position.
bool BAPAAimAt3d::getNearestImpactPosition(zarn::Vec3& point, float& time) const {
    if (!mAimer.getNearestImpactPoint(zarn::rigidAxis(mAimerTransform, 2), point, time)) return false;
    point += zarn::rigidTranslation(mAimerTransform);
    return true;
}

void BAPAAimAt3d::getPredictedPosition(float dt, zarn::Vec3& out) const {
    // The aimer takes an absolute game time: at 100 seconds a dt of 0.5 asks for 100.5. Without a
    // timer the clock counts as 0.
    const float now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
    mAimer.getPredictedTargetPosition(now + dt, out);
    out += zarn::rigidTranslation(mAimerTransform);
}

}  // namespace vosk::qv::ai
