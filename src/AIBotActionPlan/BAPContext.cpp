/*
 * Frees the plan variables that a bot's context lists, on request or when the context ends.
 */
#include "AIBotActionPlan/BAPContext.h"

#include "AIBotActionPlan/BotScriptVariable.h"

namespace vosk::qv::ai {

BAPContext::~BAPContext() { clear(); }

void BAPContext::addVariable(BotScriptVariable* variable) {
    // Null is dropped; a variable must be added only once, since clear deletes each entry.
    if (variable != nullptr) mVariables.push_back(variable);
}

void BAPContext::clear() {
    for (BotScriptVariable* variable : mVariables) delete variable;
    mVariables.clear();
}

}  // namespace vosk::qv::ai
