#pragma once
// The text forms of the bot-script language's types, as the console reads and writes them. A reader
// takes one word and ignores letter case; a word that names no value gives the type's Unknown value
// with a warning. A writer writes nothing for a value without a name and warns instead.
#include <istream>
#include <ostream>

#include "AIScripting/IAIScriptManager.h"

namespace vosk::qv::ai {

std::ostream& operator<<(std::ostream& out, ScriptFlowType type);
std::istream& operator>>(std::istream& in, ScriptFlowType& type);
std::ostream& operator<<(std::ostream& out, ScriptVariableType type);
std::istream& operator>>(std::istream& in, ScriptVariableType& type);
std::ostream& operator<<(std::ostream& out, ScriptCommandType type);
std::istream& operator>>(std::istream& in, ScriptCommandType& type);
std::ostream& operator<<(std::ostream& out, SCMoveType type);
std::istream& operator>>(std::istream& in, SCMoveType& type);
std::ostream& operator<<(std::ostream& out, ScriptVariableUpdaterType type);
std::istream& operator>>(std::istream& in, ScriptVariableUpdaterType& type);
// Compare types are written as their symbols and read from a name in any case or a symbol.
std::ostream& operator<<(std::ostream& out, SVUCompareType type);
std::istream& operator>>(std::istream& in, SVUCompareType& type);

}  // namespace vosk::qv::ai
