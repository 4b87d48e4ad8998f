#pragma once
// A named reference to a script that Call flows run on stacks of their own. Not the script's owner.
#include <string>
#include <vector>

namespace vosk::qv::ai {

class IAIScript;
class IAIScriptStatement;

class AIScriptSubroutine {
public:
    AIScriptSubroutine(const std::string& name, IAIScript* script) : m_name(name), m_script(script) {}
    virtual ~AIScriptSubroutine() = default;

    const std::string& getName() const { return m_name; }
    IAIScript* getScript() { return m_script; }
    // Empties `callStack` and arms it with the script's root; a script without a root arms nothing.
    void resetCallStack(std::vector<IAIScriptStatement*>& callStack);

private:
    std::string m_name;
    IAIScript* m_script;
};

}  // namespace vosk::qv::ai
