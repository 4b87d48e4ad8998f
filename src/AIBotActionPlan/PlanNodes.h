#pragma once
// The vehicle update, and the logic conditions plans are built of (each in its own file). Each
// node takes the conditions it is given as their owner and destroys them with itself; statements
// keep the id of the generator that built them.
#include <list>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPAction.h"
#include "AIBotActionPlan/Conditions/BAPConAnd.h"
#include "AIBotActionPlan/Conditions/BAPConNot.h"
#include "AIBotActionPlan/Conditions/BAPConOr.h"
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

}  // namespace vosk::qv::ai
