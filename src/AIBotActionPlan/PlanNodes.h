#pragma once
// The vehicle update and the logic conditions plans are built of. Each node takes the conditions
// it is given as their owner and destroys them with itself; statements keep the id of the
// generator that built them.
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
