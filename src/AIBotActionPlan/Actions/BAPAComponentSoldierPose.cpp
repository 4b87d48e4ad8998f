/*
 * Chooses a pose from attack strength, danger measure and water depth. Fire outranks danger,
 * danger outranks the normal pose, and water has the last word. The choice is kept in
 * mCurrentPose, which answers the calls made before the time duration is over.
 */
#include "AIBotActionPlan/Actions/BAPAComponentSoldierPose.h"

#include <algorithm>

#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "Engine/Math/Random.h"

namespace vosk::qv::ai {

// A fire threshold of 2 with a draw of 0.5 is stored as 2 + 5 * 2 * 0.5 = 7.
BAPAComponentSoldierPose::BAPAComponentSoldierPose(SoldierPose normal, SoldierPose incommingFire,
                                                   float fireObjectsThreshold, SoldierPose danger,
                                                   float controlThreshold, float timeDuration)
    : mNormalPose(normal), mIncommingFirePose(incommingFire),
      mFireObjectsThreshold(fireObjectsThreshold + 5.0f * fireObjectsThreshold * zarn::Rand.getUniform()),
      mDangerPose(danger), mCurrentPose(normal), mControlThreshold(std::clamp(controlThreshold, -1.0f, 1.0f)),
      mTimeDuration(timeDuration) {}

SoldierPose BAPAComponentSoldierPose::computeCurrentPose(float attack, float danger, float now,
                                                         const zarn::Pos3& position) {
    // The last decision time starts at the lowest float, so the first call gets past this test.
    if (now - mLastDecisionTime < mTimeDuration) return mCurrentPose;
    mLastDecisionTime = now;
    SoldierPose pose = attack > mFireObjectsThreshold ? mIncommingFirePose
                       : danger < mControlThreshold   ? mDangerPose
                                                      : mNormalPose;
    // Deep water keeps the head above it; shallow water leaves no room to lie.
    if (const IAIEnvironment* environment = IAIEnvironment::getInstance()) {
        // Water level 10 over ground at 9.7 gives 0.3, so lying becomes crouching; ground at 9.5
        // gives 0.5 and forces standing. Dry ground gives no positive depth and leaves the pose
        // alone.
        const float depth =
            environment->getWaterLevel(position.x, position.z) - environment->getHeight(position.x, position.z);
        if (depth > 0.4f)
            pose = SPStanding;
        else if (depth > 0.0f && pose == SPLying)
            pose = SPCrouching;
    }
    mCurrentPose = pose;
    return pose;
}

}  // namespace vosk::qv::ai
