#pragma once
// Runs the started bot scripts: one entry per running instance, each with its own stack of the
// statements in progress (the root at the bottom), and once per AI tick one pass over all of them,
// statement by statement, with a text report of the pass. It also runs a subroutine call's stack
// on behalf of a Call flow. It owns neither the scripts nor the statements.
#include <list>
#include <string>
#include <vector>

namespace vosk::qv::ai {

class IAIScript;
class IAIScriptStatement;

class AIScriptExecuter {
public:
    // One running instance of a script. A copy is again an instance at the start: the same
    // script with its root alone on the stack, so that the list only ever receives fresh runs.
    class ScriptContainer {
    public:
        ScriptContainer() = default;
        explicit ScriptContainer(IAIScript* script);
        ScriptContainer(const ScriptContainer& other);
        ScriptContainer& operator=(const ScriptContainer& other);

        IAIScript* m_script = nullptr;
        std::vector<IAIScriptStatement*> m_stack;  // top last; not owned
    };

    AIScriptExecuter() = default;
    AIScriptExecuter(const AIScriptExecuter&) = delete;
    AIScriptExecuter& operator=(const AIScriptExecuter&) = delete;
    virtual ~AIScriptExecuter() = default;

    // Appends one more running instance of `script` (a script may run several times at once). A
    // script without a root statement is not started: there would be nothing to execute.
    void execute(IAIScript* script);
    // One pass over every running instance. `ok` ends false when a statement met an error or a
    // stack was found inconsistent; `allFinished` false while an instance is still running;
    // `report` is "Executing scripts:" and a line per instance, or empty when none runs.
    void update(bool& ok, bool& allFinished, std::string& report);
    // One pass over a subroutine call: `callStack` is the Call flow's, the flags its own. A
    // completed call is re-armed with the subroutine's root. `time` is not used: the statement
    // loop reads the same AI game time.
    void updateSubroutine(IAIScript* script, std::vector<IAIScriptStatement*>& callStack, bool& finished, bool& stop,
                          bool& ok, float time, std::string& report);
    // The statement loop shared by both: executes from the top of `stack` until a statement
    // stops or the stack is empty. It returns with neither `finished` nor `stop` set, the stack
    // left as it is, when a statement neither finished, waited nor started a child it has.
    void updateInternal(std::vector<IAIScriptStatement*>& stack, bool& ok, bool& stop, bool& finished,
                        std::string& text);

    // `script`'s statements are being executed now, by a pass over a running instance or a
    // subroutine call of any executer, further down the current call chain.
    static bool isExecuting(const IAIScript* script);

protected:
    std::list<ScriptContainer> m_runningScripts;  // in start order
};

}  // namespace vosk::qv::ai
