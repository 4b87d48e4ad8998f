/*
 * Supplies one fixed debug text, whatever the level, for statements that do not override it.
 */
#include "AIBotActionPlan/BAPStatement.h"

namespace vosk::qv::ai {

void BAPStatement::debug(BotScriptDebugger::DebugLevel, std::string& text) { text = "Standard debug."; }

}  // namespace vosk::qv::ai
