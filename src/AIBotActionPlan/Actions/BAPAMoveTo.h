#pragma once
// A move to a point that the interpreter's move entries steer: towards the second point until the
// break condition (owned) holds. Every move also holds the soldier's pose policy for the way. The
// status is the manoeuvre state the entries keep in it; 1 means the bot turns because its point
// lies behind it. An interpreter entry carries it out.
#include "AIBotActionPlan/Actions/BAPAComponentSoldierPose.h"
#include "AIBotActionPlan/BAPAction.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPCondition;
class Information;

// The knowledge record of what the bot controls now (for a soldier its own body); null when the
// bot has none or it is not known.
Information* botVehicleInformation(const Bot* bot);

class BAPAMoveTo : public BAPAction, public BAPAComponentSoldierPose {
public:
    ~BAPAMoveTo() override;

    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTMoveTo; }
    bool hasDefault() const override { return false; }

    virtual const zarn::Pos2* getFirstPoint() = 0;
    // The first point, with the corners of the free box around the way.
    virtual const zarn::Pos2* getFirstPointAndBox(zarn::Pos2& corner1, zarn::Pos2& corner2, Bot* bot) = 0;
    // The point to steer towards; valid tells whether it may be driven to.
    virtual const zarn::Pos2* getSecondPoint(bool& valid) = 0;
    // Within this distance of the second point the bot has arrived at it.
    virtual float getMaxPointRemovalDistance() const = 0;
    virtual bool getIsEmergencyMove() const { return false; }
    virtual void getNewPoints(Bot* bot) = 0;
    // Moves the second point on as the bot goes; the result is the bot's path step's. The number
    // is not read.
    virtual bool update(Bot* /*bot*/, int /*unused*/) { return false; }
    virtual bool usesPathfinding() = 0;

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
    const zarn::Vec2* getLastDir() const { return &mLastDir; }
    void setLastDir(const zarn::Vec2& direction) { mLastDir = direction; }

protected:
    // The move defaults: a soldier stands, lies under fire stronger than a random threshold and
    // crouches where the ground is dangerous, deciding every 10 s. Two draws of the shared
    // generator: the threshold's base here, its spread in the pose policy.
    BAPAMoveTo(const zarn::Pos3& goal, float maxSpeed, float maxArriveSpeed, BAPCondition* breakCondition,
               unsigned long long controls, int creatorId);

    zarn::Pos3 mCoordinate;
    float mMaxSpeed;
    float mMaxArriveSpeed;
    BAPCondition* mBreakCondition;
    bool mSecondPointValid = true;
    float mLastSpeed = 0.0f;
    zarn::Vec2 mLastDir{1.0f, 0.0f};
    int mStatus = 0;
};

}  // namespace vosk::qv::ai
