#pragma once
// The aim actions: where a weapon is to point, at a known object or at a point held in a plan
// variable, with an offset. The statement drives no input itself: an interpreter entry solves the
// firing direction every step and stores the solution here (whether it is valid, the aim vector,
// where the target will be at the impact time, where a shot fired now would be then, and the
// weapon's transform with its muzzle position); the precision conditions read it. Run without an
// entry an aim action fails and ends. The break condition is owned; the two output variables
// belong to the bot's plan context and may be null.
#include "AIBotActionPlan/BAPAction.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPCondition;

class BAPAAimAt : public BAPAction {
public:
    BAPAAimAt(const zarn::Vec3& offset, BAPCondition* breakCondition, unsigned long long controls, int creatorId,
              BAPVariable<bool>* validOut, BAPVariable<zarn::Vec3>* directionOut);
    ~BAPAAimAt() override;
    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTAimAt; }
    bool hasDefault() const override { return false; }
    // 1 at an object, 0 at a point.
    virtual int getAimAtType() const = 0;

    const zarn::Vec3* getOffset() const { return &mOffset; }
    BAPCondition* getBreakCondition() const { return mBreakCondition; }
    BAPVariable<bool>* getValidOut() const { return mValidOut; }
    BAPVariable<zarn::Vec3>* getDirectionOut() const { return mDirectionOut; }
    bool isStarted() const { return true; }

    // The last solution; the readers copy only a valid one.
    bool isAimingValid() const { return mAimingValid; }
    bool getLastAimVec(zarn::Vec3& out) const { return copyWhenValid(mLastAimVec, out); }
    bool getPredictedPosition(zarn::Vec3& out) const { return copyWhenValid(mPredictedPosition, out); }
    bool getImpactTime(float& out) const {
        if (mAimingValid) out = mImpactTime;
        return mAimingValid;
    }
    const zarn::Vec3& getImpactPosition() const { return mImpactPosition; }
    const zarn::Mat4* getAimerTransform() const { return &mAimerTransform; }
    // Stores a solution (the entry's work).
    void setSolution(bool valid, const zarn::Vec3& aimVec, const zarn::Vec3& predicted, float impactTime,
                     const zarn::Vec3& impactPosition, const zarn::Mat4& aimerTransform);

    float getLastRollAngle() const { return mLastRoll; }
    void setLastRollAngle(float angle) { mLastRoll = angle; }
    float getLastPitchAngle() const { return mLastPitch; }
    void setLastPitchAngle(float angle) { mLastPitch = angle; }

private:
    bool copyWhenValid(const zarn::Vec3& value, zarn::Vec3& out) const {
        if (mAimingValid) out = value;
        return mAimingValid;
    }

    zarn::Vec3 mOffset;
    BAPCondition* mBreakCondition;
    BAPVariable<bool>* mValidOut;
    BAPVariable<zarn::Vec3>* mDirectionOut;
    float mLastRoll = 0.0f;
    float mLastPitch = 0.0f;
    bool mAimingValid = false;
    zarn::Vec3 mLastAimVec{0.0f, 0.0f, 0.0f};
    zarn::Vec3 mPredictedPosition{0.0f, 0.0f, 0.0f};
    float mImpactTime = 0.0f;
    zarn::Vec3 mImpactPosition{0.0f, 0.0f, 0.0f};
    zarn::Mat4 mAimerTransform = zarn::Mat4::getIdentity();
};

}  // namespace vosk::qv::ai
