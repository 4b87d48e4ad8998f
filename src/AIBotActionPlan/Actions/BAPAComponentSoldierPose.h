#pragma once
// How a soldier holds itself while it runs a statement: its normal pose, the pose it takes under
// incoming fire stronger than a threshold, and the pose on ground whose danger measure lies below a
// threshold; water forces it up. It decides at most once per time duration.
#include "AIBot/Bot.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPAComponentSoldierPose {
public:
    // The fire threshold t becomes t + 5 t r for one draw r of the shared generator, so bots and
    // statements differ; the control threshold is held to [-1, 1].
    BAPAComponentSoldierPose(SoldierPose normal, SoldierPose incommingFire, float fireObjectsThreshold,
                             SoldierPose danger, float controlThreshold, float timeDuration);
    virtual ~BAPAComponentSoldierPose() = default;

    // The setters store their value as it is.
    virtual void setNormalPose(SoldierPose pose) { mNormalPose = pose; }
    virtual void setIncommingFirePose(SoldierPose pose) { mIncommingFirePose = pose; }
    virtual void setFireObjectsThreshold(float threshold) { mFireObjectsThreshold = threshold; }
    virtual void setDangerPose(SoldierPose pose) { mDangerPose = pose; }
    virtual void setControlThreshold(float threshold) { mControlThreshold = threshold; }
    virtual void setTimeDuration(float seconds) { mTimeDuration = seconds; }
    virtual SoldierPose getNormalPose() const { return mNormalPose; }
    virtual SoldierPose getIncommingFirePose() const { return mIncommingFirePose; }
    virtual float getFireObjectsThreshold() const { return mFireObjectsThreshold; }
    virtual SoldierPose getDangerPose() const { return mDangerPose; }
    virtual float getControlThreshold() const { return mControlThreshold; }
    virtual float getTimeDuration() const { return mTimeDuration; }
    virtual SoldierPose getCurrentPose() const { return mCurrentPose; }
    // The pose for an attack of that strength and that danger measure at the time `now` (AI game
    // seconds), standing at `position`: the last one until the time duration has passed since the
    // last decision.
    virtual SoldierPose computeCurrentPose(float attack, float danger, float now, const zarn::Pos3& position);

private:
    SoldierPose mNormalPose;
    SoldierPose mIncommingFirePose;
    float mFireObjectsThreshold;
    SoldierPose mDangerPose;
    SoldierPose mCurrentPose;
    float mControlThreshold;
    float mTimeDuration;
    float mLastDecisionTime = -3.4028235e38f;
};

}  // namespace vosk::qv::ai
