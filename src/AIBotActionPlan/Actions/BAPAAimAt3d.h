#pragma once
// The aircraft's aim actions: where a weapon on an aircraft is to point, at a known object plus an
// offset. Like the ground aim actions the statement drives no input itself: the aircraft's
// interpreter entry flies the aim and stores its solution here (whether it is valid, the aim
// vector, where the target will be, where a shot fired now would be then, and the weapon's
// transform), keeping the minimum altitude and, after a failed aim, the failed-aim altitude. The
// precision conditions read the solution. Run without an entry it fails and ends. The break
// condition is owned.
#include "AIBotActionPlan/BAPAction.h"
#include "AIBotActionPlan/BAPFlightMemory.h"
#include "AIUtils/Aimer.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPCondition;

class BAPAAimAt3d : public BAPAction, public BAPFlightMemory {
public:
    BAPAAimAt3d(const zarn::Vec3& offset, BAPCondition* breakCondition, unsigned long long controls, int creatorId,
                float minAltitude, float failedAimAltitude);
    ~BAPAAimAt3d() override;
    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTAimAt; }
    bool hasDefault() const override { return false; }
    // 1 at an object, 0 at a point.
    virtual int getAimAtType() const = 0;

    zarn::Vec3 getOffset() const { return mOffset; }
    BAPCondition* getBreakCondition() const { return mBreakCondition; }
    float getMinAltitude() const { return mMinAltitude; }
    void setMinAltitude(float altitude) { mMinAltitude = altitude; }
    float getFailedAimAltitude() const { return mFailedAimAltitude; }
    void setFailedAimAltitude(float altitude) { mFailedAimAltitude = altitude; }
    bool isStarted() const { return true; }
    // The aim angles of the weapon against the last solution (pi for each without one), and the
    // speed the entry kept.
    float getLastRollAngle() const { return mLastRoll; }
    void setLastRollAngle(float angle) { mLastRoll = angle; }
    float getLastPitchAngle() const { return mLastPitch; }
    void setLastPitchAngle(float angle) { mLastPitch = angle; }
    float getLastSpeed() const { return mLastSpeed; }
    void setLastSpeed(float speed) { mLastSpeed = speed; }

    // The last solution.
    bool isAimVecValid() const { return mValid; }
    bool getLastAimVec(zarn::Vec3& out) const {
        out = mLastAimVec;
        return mValid;
    }
    bool getPredictedPosition(zarn::Vec3& out) const {
        out = mPredicted;
        return mValid;
    }
    const zarn::Vec3& getImpactPosition() const { return mImpact; }
    const zarn::Mat4* getAimerTransform() const { return &mAimerTransform; }
    // Stores a solution (the entry's work).
    void setSolution(bool valid, const zarn::Vec3& aimVec, const zarn::Vec3& predicted, const zarn::Vec3& impact,
                     const zarn::Mat4& aimerTransform);
    // The aim computer, which keeps the target's last sample (relative to the muzzle) between steps.
    Aimer& getAimer() { return mAimer; }
    const Aimer& getAimer() const { return mAimer; }
    // Where a shot fired now along the weapon's forward axis passes closest to the target, in the
    // world, and when (seconds after the last sample); false when it never comes nearer.
    bool getNearestImpactPosition(zarn::Vec3& point, float& time) const;
    // Where the target will be dt seconds from now, in the world.
    void getPredictedPosition(float dt, zarn::Vec3& out) const;

private:
    BAPCondition* mBreakCondition;
    zarn::Vec3 mOffset;
    float mMinAltitude;
    float mFailedAimAltitude;
    float mLastRoll = 0.0f;
    float mLastPitch = 0.0f;
    float mLastSpeed = 0.0f;
    bool mValid = false;
    zarn::Vec3 mLastAimVec{0.0f, 0.0f, 0.0f};
    zarn::Vec3 mPredicted{0.0f, 0.0f, 0.0f};
    zarn::Vec3 mImpact{0.0f, 0.0f, 0.0f};
    zarn::Mat4 mAimerTransform = zarn::Mat4::getIdentity();
    Aimer mAimer;
};

}  // namespace vosk::qv::ai
