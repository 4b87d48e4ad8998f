#pragma once
// A named reference to a script that Call flows run on stacks of their own. Not the script's owner.
#include <string>
#include <vector>

namespace vosk::qv::ai {

class IAIScript;
class IAIScriptStatement;
class IAIScriptVariable;

class AIScriptSubroutine {
public:
    AIScriptSubroutine(const std::string& name, IAIScript* script) : m_name(name), m_script(script) {}
    virtual ~AIScriptSubroutine() = default;

    const std::string& getName() const { return m_name; }
    IAIScript* getScript() { return m_script; }
    // Empties `callStack` and arms it with the script's root; a script without a root arms nothing.
    void resetCallStack(std::vector<IAIScriptStatement*>& callStack);
    // Copies the current value of `source` into the script's variable `name` (exact name, the same
    // type); on an error only `message` is written, and raised as an assertion.
    void initiateVariable(IAIScriptVariable* source, const std::string& name, std::string& message);

private:
    std::string m_name;
    IAIScript* m_script;
};

}  // namespace vosk::qv::ai
