#pragma once
// The named, typed values of a bot script. A script keeps its variables by exact name.
#include <string>

namespace vosk::qv::ai {

enum ScriptVariableType : int {
    VTBool = 0,
    VTBot = 1,
    VTFloat = 2,
    VTInformation = 3,
    VTInt = 4,
    VTVec3 = 5,
    VTUnknown = 6,
};

class IAIScriptVariable {
public:
    IAIScriptVariable(ScriptVariableType type, const std::string& name) : m_type(type), m_name(name) {}
    IAIScriptVariable(const IAIScriptVariable&) = delete;
    IAIScriptVariable& operator=(const IAIScriptVariable&) = delete;
    virtual ~IAIScriptVariable() = default;

    ScriptVariableType getType() const { return m_type; }
    const std::string& getName() const { return m_name; }

protected:
    ScriptVariableType m_type;
    std::string m_name;
};

}  // namespace vosk::qv::ai
