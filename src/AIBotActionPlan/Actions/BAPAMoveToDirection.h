#pragma once
// What a ground move in a direction offers the interpreter entries that carry it out: the turn
// on the spot and break conditions, the direction, the path points ahead and a pose policy. No
// plan builds such a move yet; the soldier's entry for it is built against these operations.
// For a vehicle it also keeps its top speed, the entry's memory of the last speed and direction,
// whether the point lies behind (false when the move is made) and the entry's move status (0 when
// the move is made), held as a move-to statement holds its own.
#include "AIBotActionPlan/Actions/BAPAComponentSoldierPose.h"
#include "AIBotActionPlan/BAPAction.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPCondition;

class BAPAMoveToDirection : public BAPAction, public BAPAComponentSoldierPose {
public:
    BAPStatementType getId() const override { return BAPSTMoveToDirection; }
    bool hasDefault() const override { return false; }

    // While it holds, the soldier turns on the spot towards the direction.
    virtual BAPCondition* getTurnInPlaceCondition() const = 0;
    virtual BAPCondition* getBreakCondition() const = 0;
    // The direction to go (only its ground-plane part counts).
    virtual const zarn::Vec3& getDirection() const = 0;
    virtual const zarn::Pos2* getFirstPoint() = 0;
    virtual const zarn::Pos2* getSecondPoint(bool& valid) = 0;
    // Moves on by one point: the second becomes the first.
    virtual void getNewPoints(Bot* bot, bool& flag) = 0;
    // The fastest the vehicle is to go.
    virtual float getMaxSpeed() const = 0;

    float getLastSpeed() const { return mLastSpeed; }
    void setLastSpeed(float speed) { mLastSpeed = speed; }
    const zarn::Vec2* getLastDir() const { return &mLastDir; }
    void setLastDir(const zarn::Vec2& direction) { mLastDir = direction; }
    bool isBehind() const { return mBehind; }
    void setIsBehind(bool behind) { mBehind = behind; }
    int getStatus() const { return mStatus; }
    void setStatus(int status) { mStatus = status; }

protected:
    BAPAMoveToDirection(const BAPAComponentSoldierPose& pose, int creatorId, unsigned long long controls)
        : BAPAction(creatorId, controls), BAPAComponentSoldierPose(pose) {}

private:
    float mLastSpeed = 0.0f;
    zarn::Vec2 mLastDir{1.0f, 0.0f};
    bool mBehind = false;
    int mStatus = 0;
};

}  // namespace vosk::qv::ai
