#pragma once
// The flow nodes, combiners, plan labels, interrupt controls and logic conditions plans are built
// of. Each node owns the statements and conditions it is given and destroys them with itself;
// statements and flow nodes keep the id of the generator that built them. What they do when run
// belongs to the plan interpreter.
#include <list>

#include "AIBotActionPlan/BotScript.h"
#include "AIBot/Bot.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

// Statements one after the other, in the order added.
class BAPCombinerSerial final : public BAPStatement {
public:
    explicit BAPCombinerSerial(int id) : BAPStatement(id) {}
    BAPCombinerSerial(std::list<BAPStatement*>& statements, int id);
    ~BAPCombinerSerial() override;
    BAPStatementType getId() const override { return BAPSTSerial; }
    void addStatement(BAPStatement* statement);
    const std::list<BAPStatement*>& getStatements() const { return mStatements; }
    AI_POOLED_CLASS;

private:
    std::list<BAPStatement*> mStatements;
};

// Statements side by side.
class BAPCombinerParallel final : public BAPStatement {
public:
    explicit BAPCombinerParallel(int id) : BAPCombinerParallel(id, true) {}
    BAPCombinerParallel(int id, bool flag) : BAPStatement(id), mFlag(flag) {}
    ~BAPCombinerParallel() override;
    BAPStatementType getId() const override { return BAPSTParallel; }
    void addStatement(BAPStatement* statement);
    const std::list<BAPStatement*>& getStatements() const { return mStatements; }
    bool getFlag() const { return mFlag; }
    AI_POOLED_CLASS;

private:
    std::list<BAPStatement*> mStatements;
    bool mFlag;
};

// Repeats its statement while its condition holds.
class BAPFlowCWhile final : public BAPStatement {
public:
    BAPFlowCWhile(BAPCondition* condition, BAPStatement* statement, int id)
        : BAPFlowCWhile(condition, statement, true, id) {}
    BAPFlowCWhile(BAPCondition* condition, BAPStatement* statement, bool flag, int id)
        : BAPStatement(id), mCondition(condition), mStatement(statement), mFlag(flag) {}
    ~BAPFlowCWhile() override;
    BAPStatementType getId() const override { return BAPSTWhile; }
    BAPCondition* getCondition() const { return mCondition; }
    BAPStatement* getStatement() const { return mStatement; }
    bool getFlag() const { return mFlag; }
    AI_POOLED_CLASS;

private:
    BAPCondition* mCondition;
    BAPStatement* mStatement;
    bool mFlag;
};

// Runs the branch its condition chooses; re-evaluated at every step when asked.
class BAPFlowCIf final : public BAPStatement {
public:
    BAPFlowCIf(BAPCondition* condition, BAPStatement* then, BAPStatement* otherwise, int id, bool reevaluate)
        : BAPStatement(id), mCondition(condition), mThen(then), mOtherwise(otherwise), mReevaluate(reevaluate) {}
    ~BAPFlowCIf() override;
    BAPStatementType getId() const override { return BAPSTIf; }
    BAPCondition* getCondition() const { return mCondition; }
    BAPStatement* getThen() const { return mThen; }
    BAPStatement* getOtherwise() const { return mOtherwise; }
    bool getReevaluate() const { return mReevaluate; }
    AI_POOLED_CLASS;

private:
    BAPCondition* mCondition;
    BAPStatement* mThen;
    BAPStatement* mOtherwise;
    bool mReevaluate;
};

// Waits until its condition holds.
class BAPFlowCWait final : public BAPStatement {
public:
    BAPFlowCWait(BAPCondition* condition, int id) : BAPStatement(id), mCondition(condition) {}
    ~BAPFlowCWait() override;
    BAPStatementType getId() const override { return BAPSTWait; }
    BAPCondition* getCondition() const { return mCondition; }
    AI_POOLED_CLASS;

private:
    BAPCondition* mCondition;
};

// Makes the bot refresh which vehicle or seat it occupies, and ends.
class BAPAUpdateVehicle final : public BAPStatement {
public:
    explicit BAPAUpdateVehicle(int id) : BAPStatement(id) {}
    BAPStatementType getId() const override { return BAPSTUpdateVehicle; }
    AI_POOLED_CLASS;
};

// A plan root that labels the plan it wraps (one statement, owned).
class BAPInfoWrapper : public BAPStatement {
public:
    BAPInfoWrapper(BAPStatement* statement, int id) : BAPStatement(id), mStatement(statement) {}
    ~BAPInfoWrapper() override;
    BAPStatementType getId() const override { return BAPSTInfoWrapper; }
    virtual int getInfoType() const = 0;
    BAPStatement* getStatement() const { return mStatement; }

private:
    BAPStatement* mStatement;
};

class BAPIWMoveTo final : public BAPInfoWrapper {
public:
    BAPIWMoveTo(const zarn::Pos3& target, BAPStatement* statement, int id)
        : BAPInfoWrapper(statement, id), mTarget(target) {}
    int getInfoType() const override { return 1; }
    const zarn::Pos3& getTargetPos() const { return mTarget; }
    AI_POOLED_CLASS;

private:
    zarn::Pos3 mTarget;
};

class BAPIWIdle final : public BAPInfoWrapper {
public:
    BAPIWIdle(const zarn::Pos3& position, BAPStatement* statement, int id)
        : BAPInfoWrapper(statement, id), mPosition(position) {}
    int getInfoType() const override { return 3; }
    const zarn::Pos3& getPosition() const { return mPosition; }
    AI_POOLED_CLASS;

private:
    zarn::Pos3 mPosition;
};

class BAPIWRoam final : public BAPInfoWrapper {
public:
    BAPIWRoam(unsigned int target, BAPStatement* statement, int id) : BAPInfoWrapper(statement, id), mTarget(target) {}
    int getInfoType() const override { return 4; }
    unsigned int getTarget() const { return mTarget; }
    AI_POOLED_CLASS;

private:
    unsigned int mTarget;
};

// Labels a vehicle-change plan with its target.
class BAPIWChange final : public BAPInfoWrapper {
public:
    BAPIWChange(unsigned int target, BAPStatement* statement, int id)
        : BAPInfoWrapper(statement, id), mTarget(target) {}
    int getInfoType() const override { return 2; }
    unsigned int getTarget() const { return mTarget; }
    AI_POOLED_CLASS;

private:
    unsigned int mTarget;
};

// Interrupt controls: tell the bot its change target, or set its plan lock, and end.
class BAPICChangeVehicle final : public BotScript {
public:
    explicit BAPICChangeVehicle(unsigned int target) : mTarget(target) {}
    BAPStatementType getId() const override { return BAPSTICChangeVehicle; }
    unsigned int getTarget() const { return mTarget; }
    AI_POOLED_CLASS;

private:
    unsigned int mTarget;
};

class BAPICTurnLock final : public BotScript {
public:
    explicit BAPICTurnLock(bool lock) : mLock(lock) {}
    BAPStatementType getId() const override { return BAPSTICTurnLock; }
    bool getLock() const { return mLock; }
    AI_POOLED_CLASS;

private:
    bool mLock;
};

// A straight move to the goal in the horizontal plane until the break condition holds.
class BAPAMoveToDirect final : public BAPStatement {
public:
    BAPAMoveToDirect(Bot* bot, const zarn::Pos3& goal, float maxSpeed, float maxArriveSpeed,
                     BAPCondition* breakCondition, unsigned long long controls, int id, bool emergencyMove)
        : BAPStatement(id), mBot(bot), mGoal(goal), mMaxSpeed(maxSpeed), mMaxArriveSpeed(maxArriveSpeed),
          mBreakCondition(breakCondition), mControls(controls), mEmergencyMove(emergencyMove) {}
    ~BAPAMoveToDirect() override { delete mBreakCondition; }
    BAPStatementType getId() const override { return BAPSTMoveTo; }
    unsigned long long getControls() const override { return mControls; }
    Bot* getBot() const { return mBot; }
    const zarn::Pos3& getGoal() const { return mGoal; }
    float getMaxSpeed() const { return mMaxSpeed; }
    float getMaxArriveSpeed() const { return mMaxArriveSpeed; }
    BAPCondition* getBreakCondition() const { return mBreakCondition; }
    bool getIsEmergencyMove() const { return mEmergencyMove; }
    AI_POOLED_CLASS;

private:
    Bot* mBot;
    zarn::Pos3 mGoal;
    float mMaxSpeed;
    float mMaxArriveSpeed;
    BAPCondition* mBreakCondition;
    unsigned long long mControls;
    bool mEmergencyMove;
};

// A move to a point that the interpreter's move entries steer: towards the second point until the
// break condition (owned) holds. The status is the manoeuvre state the entries keep in it; 1 means
// the bot turns because its point lies behind it.
class BAPAMoveTo : public BAPStatement {
public:
    BAPAMoveTo(const zarn::Pos3& goal, float maxSpeed, float maxArriveSpeed, BAPCondition* breakCondition,
               unsigned long long controls, int id)
        : BAPStatement(id), mCoordinate(goal), mMaxSpeed(maxSpeed), mMaxArriveSpeed(maxArriveSpeed),
          mBreakCondition(breakCondition), mControls(controls) {}
    ~BAPAMoveTo() override { delete mBreakCondition; }
    BAPStatementType getId() const override { return BAPSTMoveTo; }
    unsigned long long getControls() const override { return mControls; }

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
    unsigned long long mControls;
    bool mSecondPointValid = true;
    float mLastSpeed = 0.0f;
    int mStatus = 0;
};

// A move along the path the bot's path finding searches to the goal, in the bot's point cache
// (the first when `cache` is set, else the second), ending within `radius` of it (0: the exact goal).
class BAPAMoveToFinding final : public BAPAMoveTo {
public:
    BAPAMoveToFinding(Bot* bot, const zarn::Pos3& goal, float maxSpeed, float maxArriveSpeed,
                      BAPCondition* breakCondition, unsigned long long controls, int id, bool cache, float radius);
    const zarn::Pos2* getSecondPoint(bool& valid) override {
        valid = mSecondPointValid;
        return &mSecondPoint;
    }
    float getMaxPointRemovalDistance() const override;
    bool update(Bot* bot, int unused) override;
    bool usesPathfinding() const override { return true; }
    bool isEndOfPath() const { return mEndOfPath; }
    float getRadius() const { return mRadius; }
    AI_POOLED_CLASS;

private:
    zarn::Pos2 mSecondPoint{0.0f, 0.0f};
    bool mEndOfPath = false;
    Bot* mBot;
    float mRadius;
};

// Brings the soldier into the pose while the run condition holds.
class BAPASoldierPose final : public BAPStatement {
public:
    BAPASoldierPose(SoldierPose pose, BAPCondition* runCondition, int id)
        : BAPStatement(id), mPose(pose), mRunCondition(runCondition) {}
    ~BAPASoldierPose() override { delete mRunCondition; }
    BAPStatementType getId() const override { return BAPSTSoldierPose; }
    SoldierPose getPose() const { return mPose; }
    BAPCondition* getRunCondition() const { return mRunCondition; }
    AI_POOLED_CLASS;

private:
    SoldierPose mPose;
    BAPCondition* mRunCondition;
};

// Conditions over other conditions, which they own.
class BAPConList : public BAPCondition {
public:
    BAPConList() = default;
    explicit BAPConList(std::list<BAPCondition*>& conditions);
    ~BAPConList() override;
    void addCondition(BAPCondition* condition);
    const std::list<BAPCondition*>& getConditions() const { return mConditions; }

protected:
    std::list<BAPCondition*> mConditions;
};

// Every child holds (none: true).
class BAPConAnd final : public BAPConList {
public:
    using BAPConList::BAPConList;
    bool evaluate() override;
    AI_POOLED_CLASS;
};

// Some child holds.
class BAPConOr final : public BAPConList {
public:
    using BAPConList::BAPConList;
    bool evaluate() override;
    AI_POOLED_CLASS;
};

// Its child does not hold (from a list: not all of them hold).
class BAPConNot final : public BAPConList {
public:
    explicit BAPConNot(BAPCondition* condition) { addCondition(condition); }
    explicit BAPConNot(std::list<BAPCondition*>& conditions) : BAPConList(conditions) {}
    bool evaluate() override;
    AI_POOLED_CLASS;
};

}  // namespace vosk::qv::ai
