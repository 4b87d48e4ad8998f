#pragma once
// A move to a point that the interpreter's move entries steer: towards the second point until the
// break condition (owned) holds. The status is the manoeuvre state the entries keep in it; 1 means
// the bot turns because its point lies behind it. An interpreter entry carries it out.
#include "AIBotActionPlan/BAPAction.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPCondition;

class BAPAMoveTo : public BAPAction {
public:
    BAPAMoveTo(const zarn::Pos3& goal, float maxSpeed, float maxArriveSpeed, BAPCondition* breakCondition,
               unsigned long long controls, int id);
    ~BAPAMoveTo() override;

    bool execute(Bot*, bool& success, bool& finished) override { return notRunDirectly(success, finished); }
    BAPStatementType getId() const override { return BAPSTMoveTo; }
    bool hasDefault() const override { return false; }

    // The point to steer towards; valid tells whether it may be driven to.
    virtual const zarn::Pos2* getSecondPoint(bool& valid) = 0;
    // Within this distance of the second point the bot has arrived at it.
    virtual float getMaxPointRemovalDistance() const = 0;
    // Moves the second point on as the bot goes; the result tells that a path point was reached.
    virtual bool update(Bot* /*bot*/, int /*unused*/) { return false; }
    virtual bool usesPathfinding() const { return false; }

    const zarn::Pos3* getCoordinate() const { return &mCoordinate; }
    float getMaxSpeed() const { return mMaxSpeed; }
    float getMaxArriveSpeed() const { return mMaxArriveSpeed; }
    BAPCondition* getBreakCondition() const { return mBreakCondition; }
    int getStatus() const { return mStatus; }
    // Statuses run from 0 (forward) to 12; another is reported and stored all the same.
    void setStatus(int status);
    bool isBehind() const { return mStatus == 1; }
    void setIsBehind(bool behind) { mStatus = behind ? 1 : 0; }
    float getLastSpeed() const { return mLastSpeed; }
    void setLastSpeed(float speed) { mLastSpeed = speed; }

protected:
    zarn::Pos3 mCoordinate;
    float mMaxSpeed;
    float mMaxArriveSpeed;
    BAPCondition* mBreakCondition;
    bool mSecondPointValid = true;
    float mLastSpeed = 0.0f;
    int mStatus = 0;
};

}  // namespace vosk::qv::ai
