#pragma once
// The plan labels, vehicle update and logic conditions plans are built of so far. Each node takes the statements and conditions it is given as their owner and
// destroys them with itself; statements keep the id of the generator that built them. Those whose
// own run is not built yet fail and end when they are run, so a plan holding one ends at once.
#include <list>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPAction.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIBotActionPlan/BAPStatement.h"
#include "AIBotActionPlan/PlanList.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

// A statement whose own execute does its work.
class BAPDefaultStatement : public BAPStatement {
public:
    using BAPStatement::BAPStatement;
    bool execute(Bot*, bool& success, bool& finished) override { return notRunDirectly(success, finished); }
    bool hasDefault() const override { return true; }
};

// Makes the bot refresh which vehicle or seat it occupies, and ends.
class BAPAUpdateVehicle final : public BAPDefaultStatement, public AIPooled<BAPAUpdateVehicle, 10> {
public:
    explicit BAPAUpdateVehicle(int id) : BAPDefaultStatement(id) {}
    // The bot looks up what it occupies now (which makes it decide again) and the statement ends.
    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTUpdateVehicle; }
};

// A plan root that labels the plan it wraps (one statement, owned).
class BAPInfoWrapper : public BAPDefaultStatement {
public:
    BAPInfoWrapper(BAPStatement* statement, int id);
    ~BAPInfoWrapper() override;
    // Runs the wrapped statement through the bot's interpreter; its flags are the wrapper's.
    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTInfoWrapper; }
    virtual int getInfoType() const = 0;
    BAPStatement* getStatement() const { return mStatement; }

private:
    BAPStatement* mStatement;
};

class BAPIWMoveTo final : public BAPInfoWrapper, public AIPooled<BAPIWMoveTo, 10> {
public:
    BAPIWMoveTo(const zarn::Pos3& target, BAPStatement* statement, int id)
        : BAPInfoWrapper(statement, id), mTarget(target) {}
    int getInfoType() const override { return 1; }
    const zarn::Pos3& getTargetPos() const { return mTarget; }

private:
    zarn::Pos3 mTarget;
};

class BAPIWIdle final : public BAPInfoWrapper, public AIPooled<BAPIWIdle, 10> {
public:
    BAPIWIdle(const zarn::Pos3& position, BAPStatement* statement, int id)
        : BAPInfoWrapper(statement, id), mPosition(position) {}
    int getInfoType() const override { return 3; }
    const zarn::Pos3& getPosition() const { return mPosition; }

private:
    zarn::Pos3 mPosition;
};

class BAPIWRoam final : public BAPInfoWrapper, public AIPooled<BAPIWRoam, 10> {
public:
    BAPIWRoam(unsigned int target, BAPStatement* statement, int id) : BAPInfoWrapper(statement, id), mTarget(target) {}
    int getInfoType() const override { return 4; }
    unsigned int getTarget() const { return mTarget; }

private:
    unsigned int mTarget;
};

// Labels a vehicle-change plan with its target.
class BAPIWChange final : public BAPInfoWrapper, public AIPooled<BAPIWChange, 10> {
public:
    BAPIWChange(unsigned int target, BAPStatement* statement, int id)
        : BAPInfoWrapper(statement, id), mTarget(target) {}
    int getInfoType() const override { return 2; }
    unsigned int getTarget() const { return mTarget; }

private:
    unsigned int mTarget;
};

// Conditions over other conditions, which they own.
class BAPConList : public BAPCondition {
public:
    BAPConList() = default;
    explicit BAPConList(std::list<BAPCondition*>& conditions);
    explicit BAPConList(PlanList<BAPCondition*>& conditions);
    ~BAPConList() override;
    void addCondition(BAPCondition* condition);
    const PlanList<BAPCondition*>& getConditions() const { return mConditions; }

protected:
    PlanList<BAPCondition*> mConditions;
};

// Every child holds (none: true).
class BAPConAnd final : public BAPConList, public AIPooled<BAPConAnd, 10> {
public:
    using BAPConList::BAPConList;
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 4; }
};

// Some child holds.
class BAPConOr final : public BAPConList, public AIPooled<BAPConOr, 10> {
public:
    using BAPConList::BAPConList;
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 30; }
};

// Its child does not hold (from a list: not all of them hold).
class BAPConNot final : public BAPConList, public AIPooled<BAPConNot, 10> {
public:
    explicit BAPConNot(BAPCondition* condition) { addCondition(condition); }
    explicit BAPConNot(std::list<BAPCondition*>& conditions) : BAPConList(conditions) {}
    explicit BAPConNot(PlanList<BAPCondition*>& conditions) : BAPConList(conditions) {}
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 12; }
};

}  // namespace vosk::qv::ai
