#pragma once
// Rolls the aircraft about its nose to a bank angle, to one side (direction 0) or the other (1),
// until the break condition (owned) holds; below the minimum altitude the plane entry levels it out
// instead. It keeps the orientation the aircraft had when the roll was made (its horizontal heading,
// its up and right) beside the flight memory of the last step. An interpreter entry carries it out.
#include "AIBotActionPlan/BAPAction.h"
#include "AIBotActionPlan/BAPFlightMemory.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPCondition;
class Bot;

class BAPARoll3d final : public BAPAction, public BAPFlightMemory, public AIPooled<BAPARoll3d, 10> {
public:
    BAPARoll3d(Bot* bot, int rollDirection, float rollAngle, float maxSpeed, BAPCondition* breakCondition,
               unsigned long long controls, float minAltitude, int id);
    ~BAPARoll3d() override;

    bool execute(Bot*, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTRoll3d; }
    bool hasDefault() const override { return false; }

    BAPCondition* getBreakCondition() const { return mBreakCondition; }
    float getMaxSpeed() const { return mMaxSpeed; }
    float getRollAngle() const { return mRollAngle; }
    void setRollAngle(float angle) { mRollAngle = angle; }
    float getLastSpeed() const { return mLastSpeed; }
    void setLastSpeed(float speed) { mLastSpeed = speed; }
    float getMinAltitude() const { return mMinAltitude; }
    int getRollDirection() const { return mRollDirection; }
    const zarn::Vec3& getOriginalDof() const { return mOriginalDof; }
    const zarn::Vec3& getOriginalUp() const { return mOriginalUp; }
    const zarn::Vec3& getOriginalRight() const { return mOriginalRight; }

private:
    float mMaxSpeed;
    float mRollAngle;
    float mLastSpeed = 0.0f;
    float mMinAltitude;
    int mRollDirection;
    zarn::Vec3 mOriginalDof{1.0f, 0.0f, 0.0f};
    zarn::Vec3 mOriginalUp{0.0f, 1.0f, 0.0f};
    zarn::Vec3 mOriginalRight{0.0f, 0.0f, 1.0f};
    BAPCondition* mBreakCondition;
};

}  // namespace vosk::qv::ai
