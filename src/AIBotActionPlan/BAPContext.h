#pragma once
// A bot's plan variables. The plan generator clears the context before it builds a plan and
// registers each variable it makes for the plan; the context owns what it lists.
#include "AIBotActionPlan/PlanList.h"

namespace vosk::qv::ai {

class BotScriptVariable;

class BAPContext {
public:
    BAPContext() = default;
    BAPContext(const BAPContext&) = delete;
    BAPContext& operator=(const BAPContext&) = delete;
    // Deletes the variables still listed: the context owns them, and nothing else would free them.
    ~BAPContext();

    void addVariable(BotScriptVariable* variable);
    // Deletes every variable, then empties the list.
    void clear();
    const PlanList<BotScriptVariable*>& getVariables() const { return mVariables; }

private:
    PlanList<BotScriptVariable*> mVariables;
};

}  // namespace vosk::qv::ai
