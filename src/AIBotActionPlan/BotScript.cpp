/*
 * Passes ownership reports from the inline checks in the header to the AI assertion reporter.
 */
#include "AIBotActionPlan/BotScript.h"

#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

void BotScript::reportOwnership(int line, const char* expression, const char* text) {
    reportAIAssertion("../Fendral/AIBotActionPlan/BotScript", line, expression, text);
}

}  // namespace vosk::qv::ai
