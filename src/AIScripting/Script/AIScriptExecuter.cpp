#include "AIScripting/Script/AIScriptExecuter.h"

#include <algorithm>

#include "AI/IAITimer.h"
#include "AIScripting/IAIScript.h"
#include "AIScripting/IAIScriptStatement.h"
#include "AIScripting/IAIScriptVariableUpdater.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kExecuterPath = "AIScripting/AIScriptExecuter";

float scriptGameTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }

// Each global updater of `script` in order, each at the AI game time read anew; their flags are
// not used.
void runGlobalUpdaters(IAIScript* script, std::string& text) {
    for (auto updater = script->globalUpdatersBegin(); updater != script->globalUpdatersEnd(); ++updater) {
        bool finished = true, stop = true, ok = true;
        int childIndex = -1;
        (*updater)->execute(finished, stop, ok, scriptGameTime(), childIndex, text);
    }
}

// The texts that end a run whose stack is inconsistent, each also raised as an assertion.
enum class StackFault { Empty, LeftOver, Stalled };

void reportStackFault(StackFault fault, const std::string& name, std::string& report) {
    report = "ERROR: Script " + name;
    switch (fault) {
        case StackFault::Empty: report += " is not finished but has an empty stack."; break;
        case StackFault::LeftOver: report += " finished with statements left on the stack."; break;
        case StackFault::Stalled: report += " has a statement that neither finishes, waits nor starts a child."; break;
    }
    reportAIAssertion(kExecuterPath, __LINE__, "false", report.c_str());
}

// What a run of the statement loop left: nothing wrong, or the fault that ends the run.
bool stackFault(bool finished, bool stop, const std::vector<IAIScriptStatement*>& stack, StackFault& fault) {
    if (finished) {
        fault = StackFault::LeftOver;
        return !stack.empty();
    }
    fault = stack.empty() ? StackFault::Empty : StackFault::Stalled;
    return stack.empty() || !stop;
}

// The scripts whose statements are being executed, outermost first: a pass over an instance, and
// within it each subroutine call in progress.
std::vector<const IAIScript*>& scriptsExecuting() {
    static std::vector<const IAIScript*> scripts;
    return scripts;
}

// Marks `script` as executing while it lives.
class ExecutingScript {
public:
    explicit ExecutingScript(const IAIScript* script) { scriptsExecuting().push_back(script); }
    ~ExecutingScript() { scriptsExecuting().pop_back(); }
    ExecutingScript(const ExecutingScript&) = delete;
    ExecutingScript& operator=(const ExecutingScript&) = delete;
};

}  // namespace

bool AIScriptExecuter::isExecuting(const IAIScript* script) {
    const auto& scripts = scriptsExecuting();
    return std::find(scripts.begin(), scripts.end(), script) != scripts.end();
}

AIScriptExecuter::ScriptContainer::ScriptContainer(IAIScript* script) : m_script(script) {
    if (script != nullptr && script->getStatement() != nullptr) m_stack.push_back(script->getStatement());
}

AIScriptExecuter::ScriptContainer::ScriptContainer(const ScriptContainer& other) : ScriptContainer(other.m_script) {}

AIScriptExecuter::ScriptContainer& AIScriptExecuter::ScriptContainer::operator=(const ScriptContainer& other) {
    ScriptContainer fresh(other.m_script);
    m_script = fresh.m_script;
    m_stack.swap(fresh.m_stack);
    return *this;
}

void AIScriptExecuter::execute(IAIScript* script) {
    if (script == nullptr || script->getStatement() == nullptr) return;
    m_runningScripts.push_back(ScriptContainer(script));
}

void AIScriptExecuter::updateInternal(std::vector<IAIScriptStatement*>& stack, bool& ok, bool& stop, bool& finished,
                                      std::string& text) {
    const float time = scriptGameTime();
    ok = true;
    stop = false;
    finished = false;
    while (!stack.empty()) {
        IAIScriptStatement* activeStatement = stack.back();
        if (activeStatement == nullptr) return;  // no statement to execute: the caller ends the run
        if (activeStatement->hasBreakPoint())
            reportAIAssertion(kExecuterPath, __LINE__, "!activeStatement->hasBreakPoint()",
                              "Breakpoint in AIScript reached.");
        bool stepOk = true;
        int childIndex = -1;
        activeStatement->execute(finished, stop, stepOk, time, childIndex, text);
        ok = ok && stepOk;
        // A statement that changed the stack it runs on leaves it to the caller's checks: only
        // the loop's own statement is ever popped.
        if (stack.empty() || stack.back() != activeStatement) return;
        if (finished) {
            stack.pop_back();
            continue;
        }
        if (stop) return;
        IAIScriptStatement* child = childIndex != -1 ? activeStatement->getChild(childIndex) : nullptr;
        // Executing the same statement again would never end, and a missing child cannot run.
        if (child == nullptr) return;
        stack.push_back(child);
    }
}

void AIScriptExecuter::update(bool& ok, bool& allFinished, std::string& report) {
    std::string passText;
    ok = true;
    allFinished = true;
    if (m_runningScripts.empty()) {
        report = std::string();
        return;
    }
    report = "Executing scripts:";
    for (auto container = m_runningScripts.begin(); container != m_runningScripts.end();) {
        IAIScript* script = container->m_script;
        bool scriptOk = true, scriptStop = false, scriptFinished = false;
        {
            const ExecutingScript executing(script);
            runGlobalUpdaters(script, passText);
            updateInternal(container->m_stack, scriptOk, scriptStop, scriptFinished, passText);
        }
        StackFault fault;
        if (stackFault(scriptFinished, scriptStop, container->m_stack, fault)) {
            m_runningScripts.erase(container);
            reportStackFault(fault, script->getName(), report);
            ok = false;
            allFinished = true;
            return;
        }
        if (scriptFinished) {
            container = m_runningScripts.erase(container);
        } else {
            allFinished = false;
            ++container;
        }
        ok = ok && scriptOk;
        // Appended piece by piece: a pass of steady scripts then allocates nothing.
        report += '\n';
        report += script->getName();
        report += ": ";
        report += passText;
    }
}

void AIScriptExecuter::updateSubroutine(IAIScript* script, std::vector<IAIScriptStatement*>& callStack, bool& finished,
                                        bool& stop, bool& ok, float /*time*/, std::string& report) {
    std::string callText;
    report = "Executing subroutine " + script->getName();
    {
        const ExecutingScript executing(script);
        runGlobalUpdaters(script, callText);
        updateInternal(callStack, ok, stop, finished, callText);
    }
    StackFault fault;
    if (stackFault(finished, stop, callStack, fault)) {
        reportStackFault(fault, script->getName(), report);
        ok = false;
        finished = true;
        callStack.clear();
        return;
    }
    if (finished && script->getStatement() != nullptr) callStack.push_back(script->getStatement());
    report += ": " + callText;
}

}  // namespace vosk::qv::ai
