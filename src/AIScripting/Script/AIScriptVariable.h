#pragma once
// A script variable holding one value of its type. Statements read and write `m_value` of the
// instantiation that matches getType(); a variable is never converted.
#include "AIScripting/IAIScriptVariable.h"

namespace vosk::qv::ai {

template <class T>
class AIScriptVariable final : public IAIScriptVariable {
public:
    AIScriptVariable(const T& value, ScriptVariableType type, const std::string& name)
        : IAIScriptVariable(type, name), m_value(value) {}

    T m_value;
};

}  // namespace vosk::qv::ai
