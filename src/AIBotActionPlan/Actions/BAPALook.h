#pragma once
// The actions that tell the bot where to point: a look action turns its view or turret, a turn
// action its vehicle, towards a direction until the break condition holds. Each kind only says how
// the direction is found; the interpreter entry steers and keeps its memory from one step to the
// next in the last-value fields. Run directly, without an entry, an action fails and ends.
#include "AIBotActionPlan/BAPAction.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

// What look and turn actions share. The kinds take the break condition as its owner.
class BAPAPoint : public BAPAction {
public:
    BAPAPoint(float allowedDeviation, BAPCondition* breakCondition, unsigned long long controls, int creatorId)
        : BAPAction(creatorId, controls), mBreakCondition(breakCondition), mAllowedDeviation(allowedDeviation) {}
    ~BAPAPoint() override;
    bool hasDefault() const override { return false; }

    BAPCondition* getBreakCondition() const { return mBreakCondition; }
    // Radians the direction reached may differ from the one wanted.
    float getAllowedDeviation() const { return mAllowedDeviation; }
    float getLastRollAngle() const { return mLastRoll; }
    void setLastRollAngle(float angle) { mLastRoll = angle; }
    float getLastPitchAngle() const { return mLastPitch; }
    void setLastPitchAngle(float angle) { mLastPitch = angle; }
    // (0, 0, 0) until the entry stores one.
    const zarn::Vec3& getLastDir() const { return mLastDir; }
    void setLastDir(const zarn::Vec3& direction) { mLastDir = direction; }

protected:
    // Takes the break condition; called by the kinds' constructors.
    void adoptBreakCondition() {
        if (mBreakCondition != nullptr) mBreakCondition->setOwner(this);
    }

private:
    BAPCondition* mBreakCondition;
    float mAllowedDeviation;
    float mLastRoll = 0.0f;
    float mLastPitch = 0.0f;
    zarn::Vec3 mLastDir{0.0f, 0.0f, 0.0f};
};

class BAPALook : public BAPAPoint {
public:
    using BAPAPoint::BAPAPoint;
    bool execute(Bot*, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTLookAt; }
    // The direction to look in (world space, not normalised); `valid` false when it cannot be
    // found, and the entry then fails the statement.
    virtual zarn::Vec3 getLookDirection(bool& valid) = 0;
};

class BAPATurn : public BAPAPoint {
public:
    using BAPAPoint::BAPAPoint;
    bool execute(Bot*, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTTurn; }
    // The direction to turn the vehicle towards, as the look direction.
    virtual zarn::Vec3 getDirection(bool& valid) = 0;
    float getLastSpeed() const { return mLastSpeed; }
    void setLastSpeed(float speed) { mLastSpeed = speed; }

private:
    float mLastSpeed = 0.0f;
};

}  // namespace vosk::qv::ai
