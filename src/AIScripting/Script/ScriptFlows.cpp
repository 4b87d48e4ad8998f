/*
 * Decides what a script's control flow does at each execution. Flows other than a call never run a
 * child themselves: they set the flags and a child's index, and expect to be executed again once
 * that child has completed. Most tell a new pass from a return within the same pass by comparing
 * the time with that of their last start or test, so times must grow from pass to pass. The
 * building methods fill the conditional and the child slots first, and an execution that finds a
 * required one empty fails with a message.
 */
#include "AIScripting/Script/ScriptFlows.h"

#include <sstream>

#include "AIScripting/IAIScript.h"
#include "AIScripting/Script/AIScriptExecuter.h"
#include "AIScripting/Script/AIScriptManager.h"
#include "AIScripting/Script/AIScriptSubroutine.h"
#include "AIScripting/Script/ScriptTypeText.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

namespace {

// index -1 and null: no further child.
IAIScriptStatement* noFurtherChild(int& index) {
    index = -1;
    return nullptr;
}

const char* flowSourcePath(ScriptFlowType type) {
    switch (type) {
        case SFTIf: return "AIScripting/SFIf";
        case SFTWhen: return "AIScripting/SFWhen";
        default: return "AIScripting/SFWhile";
    }
}

const char* flowArticle(ScriptFlowType type) {
    switch (type) {
        case SFTIf: return "an If.";
        case SFTWhen: return "an When.";
        default: return "a While.";
    }
}

// The three outcomes of an execution, and the error that completes a flow with its text.
void completeFlow(bool& finished, bool& stop, bool& ok, int& childIndex) {
    finished = stop = ok = true;
    childIndex = -1;
}
void waitFlow(bool& finished, bool& stop, bool& ok, int& childIndex) {
    // Unlike a start, a wait sets stop and names no child, so the flow stays unfinished until a
    // later execution.
    finished = false;
    stop = ok = true;
    childIndex = -1;
}
void startChild(int child, bool& finished, bool& stop, bool& ok, int& childIndex) {
    finished = stop = false;
    ok = true;
    childIndex = child;
}
void failFlow(const std::string& text, bool& finished, bool& stop, bool& ok, std::string& message) {
    // The child index is not passed in, so a failure leaves it as the caller had it; callers must
    // look at ok first.
    finished = stop = true;
    ok = false;
    message = text;
}

}  // namespace

IAIScriptStatement* SFCallSubroutine::getFirstChildAndIndex(int& index) { return noFurtherChild(index); }
IAIScriptStatement* SFCallSubroutine::getNextChildAndIndex(int& index) { return noFurtherChild(index); }

void SFCallSubroutine::setSubroutine(const std::string& name, std::string& message) {
    AIScriptManager* manager = ModuleScriptTools::getManager();
    // The old subroutine is replaced even when the lookup fails, so a call given an unknown name
    // is no longer closeable and its execution fails.
    m_subroutine = manager != nullptr ? manager->getSubroutine(name) : nullptr;
    if (m_subroutine != nullptr) {
        m_subroutine->resetCallStack(m_callStack);
        message = "Call for subroutine " + name + " successfully created.";
    } else {
        message = "ERROR: Subroutine " + name + " does not exist.";
    }
}

void SFCallSubroutine::execute(bool& finished, bool& stop, bool& ok, float time, int&, std::string& message) {
    if (m_subroutine == nullptr)
        return failFlow("ERROR: Call statement lacks subroutine.", finished, stop, ok, message);
    // The subroutine's script is executing further out, so it has reached itself, directly or
    // through others. A nested pass would execute statements that the outer pass has on its
    // stacks, with their shared state: it could walk this very call stack, or restart the outer
    // pass's flows without end.
    if (AIScriptExecuter::isExecuting(m_subroutine->getScript()))
        return failFlow("ERROR: Subroutine " + m_subroutine->getName() + " calls itself.", finished, stop, ok, message);
    AIScriptManager* manager = ModuleScriptTools::getManager();
    if (manager == nullptr) return failFlow("ERROR: Call statement lacks subroutine.", finished, stop, ok, message);
    // The call stack is a field, so a subroutine that needs several passes goes on from where the
    // last one left it.
    manager->executeSubroutine(m_subroutine, m_callStack, finished, stop, ok, time, message);
}

void ConditionalFlow::setConditional(AIScriptVariable<bool>* variable) {
    // Both fields must change together: one says that a conditional exists, the other supplies its
    // value. Null clears both.
    m_conditional = variable;
    m_conditionalVariable = variable;
}

void ConditionalFlow::setConditional(const std::string& name) {
    IAIScript* script = ModuleScriptTools::getActiveScript();
    IAIScriptVariable* variable = script != nullptr ? script->getVariable(name) : nullptr;
    if (variable == nullptr) {
        reportAIAssertion(flowSourcePath(getType()), __LINE__, "rawVar",
                          ("ERROR: Variable " + name + " does not exist.").c_str());
        return;
    }
    if (variable->getType() != VTBool) {
        std::ostringstream text;
        text << "Trying to assign a variable of type " << variable->getType() << " as a conditional for "
             << flowArticle(getType());
        reportAIAssertion(flowSourcePath(getType()), __LINE__, "rawVar->getType() == VTBool", text.str().c_str());
    }
    m_conditionalVariable = variable;
    // For a variable of another type only the typed pointer is null, so the flow still counts as
    // having a conditional, one that reads false: an If takes its false branch, a When keeps
    // waiting and a While completes without starting its statement.
    m_conditional = variable->getType() == VTBool ? dynamic_cast<AIScriptVariable<bool>*>(variable) : nullptr;
}

SFIf::~SFIf() {
    delete m_trueStatement;
    delete m_falseStatement;
}

bool SFIf::isCloseable() const {
    // One branch is enough to close an If, while only two make it closed. After a negate the
    // single statement may be in the false slot, so either slot counts.
    return hasConditional() && (m_trueStatement != nullptr || m_falseStatement != nullptr);
}
bool SFIf::isClosed() const { return hasConditional() && m_trueStatement != nullptr && m_falseStatement != nullptr; }
bool SFIf::canAddStatement() const { return m_trueStatement == nullptr || m_falseStatement == nullptr; }

bool SFIf::addStatement(IAIScriptStatement* child) {
    // The true slot is filled first. If a statement is added, negated into the false slot and
    // another added, the newcomer becomes the true branch. A refused child is not owned here and
    // stays with the caller.
    IAIScriptStatement*& slot = m_trueStatement == nullptr ? m_trueStatement : m_falseStatement;
    if (slot != nullptr) return false;
    slot = child;
    return true;
}

IAIScriptStatement* SFIf::getChild(int index) {
    return index == 0 ? m_trueStatement : index == 1 ? m_falseStatement : nullptr;
}
IAIScriptStatement* SFIf::getFirstChildAndIndex(int& index) {
    // The index names the child to fetch next, not the one returned.
    index = 1;
    return m_trueStatement;
}
IAIScriptStatement* SFIf::getNextChildAndIndex(int& index) {
    if (index == 0) {
        index = 1;
        return m_trueStatement;
    }
    IAIScriptStatement* child = index == 1 ? m_falseStatement : nullptr;
    // The walk's end is marked together with the last child, so callers must use the returned
    // statement before they test the index.
    index = -1;
    return child;
}

// Ownership moves with the pointers, and each is still deleted once.
void SFIf::negate() { std::swap(m_trueStatement, m_falseStatement); }

void SFIf::execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) {
    if (!hasConditional()) return failFlow("If statement lacks conditional.", finished, stop, ok, message);
    // Time alone cannot tell a return from a new run. A branch started at time 10 that completes
    // at 13 comes back with a greater time, and without the flag it would be started again instead
    // of completing the If.
    if (time > m_lastExecutionTime && !m_branchInProgress) {
        m_lastExecutionTime = time;
        const int branch = conditionalValue() ? 0 : 1;
        if (getChild(branch) != nullptr) {
            m_branchInProgress = true;
            return startChild(branch, finished, stop, ok, childIndex);
        }
        // The chosen branch is empty, so nothing is started and the flag stays clear for the next
        // run.
        return completeFlow(finished, stop, ok, childIndex);
    }
    // The branch has completed, in this pass or a later one.
    m_branchInProgress = false;
    completeFlow(finished, stop, ok, childIndex);
}

SequenceFlow::~SequenceFlow() {
    for (IAIScriptStatement* statement : m_statements) delete statement;
}

bool SequenceFlow::addStatement(IAIScriptStatement* child) {
    // The child must not be null, which would end a walk early, nor be added twice, since the
    // destructor deletes each entry.
    m_statements.push_back(child);
    return true;
}

IAIScriptStatement* SequenceFlow::getChild(int index) {
    return index >= 0 && index < int(m_statements.size()) ? m_statements[size_t(index)] : nullptr;
}
IAIScriptStatement* SequenceFlow::getFirstChildAndIndex(int& index) {
    if (m_statements.empty()) return noFurtherChild(index);
    index = 1;
    return m_statements[0];
}
IAIScriptStatement* SequenceFlow::getNextChildAndIndex(int& index) {
    // With two statements the index goes 1, 2, then -1: the end shows only on the call after the
    // last child, unlike in an If.
    IAIScriptStatement* child = getChild(index);
    if (child == nullptr) return noFurtherChild(index);
    ++index;
    return child;
}

// The statements run one at a time all the same: the flow only starts each as soon as the one
// before it completes.
SFParallel::SFParallel() {
    reportAIAssertion("AIScripting/SFParallel", __LINE__, "false", "Parallel statements are not supported!");
}

void SFParallel::execute(bool& finished, bool& stop, bool& ok, float, int& childIndex, std::string& message) {
    if (m_statements.empty()) return failFlow("Parallel statement is empty.", finished, stop, ok, message);
    // Two statements take three executions: the first starts child 0, the second child 1, and the
    // third resets the position so that the flow can run again.
    if (m_next < int(m_statements.size())) return startChild(m_next++, finished, stop, ok, childIndex);
    m_next = 0;
    completeFlow(finished, stop, ok, childIndex);
}

void SFSerial::execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) {
    if (m_statements.empty()) return failFlow("Serial statement is empty.", finished, stop, ok, message);
    // Taken before the position advances. With two statements that complete at once, time 10
    // starts child 0 and then waits, and time 11 starts child 1 and then completes. Had child 0
    // lasted until time 12, child 1 would start in that same pass.
    const bool statementsLeft = m_next < int(m_statements.size());
    if (time > m_lastExecutionTime) {
        m_lastExecutionTime = time;
        if (statementsLeft) return startChild(m_next++, finished, stop, ok, childIndex);
        // The last statement has completed in a later pass than it started: there is none to
        // start, so the flow completes in this pass.
    } else if (statementsLeft) {
        // The statement started last has just completed: the next one starts in the next pass.
        return waitFlow(finished, stop, ok, childIndex);
    }
    m_next = 0;
    completeFlow(finished, stop, ok, childIndex);
}

GuardedFlow::~GuardedFlow() { delete m_child; }

bool GuardedFlow::addStatement(IAIScriptStatement* child) {
    if (m_child != nullptr) return false;
    m_child = child;
    return true;
}
IAIScriptStatement* GuardedFlow::getFirstChildAndIndex(int& index) {
    index = -1;
    return m_child;
}
IAIScriptStatement* GuardedFlow::getNextChildAndIndex(int& index) {
    // Only an index of 0 yields the child, so the -1 left by the first-child call ends the walk.
    if (index != 0) return noFurtherChild(index);
    index = 1;
    return m_child;
}

bool GuardedFlow::lacksPart(const char* flowName, bool& finished, bool& stop, bool& ok, std::string& message) const {
    // The conditional is checked first, so a flow lacking both parts reports only that.
    const char* missing = !hasConditional()    ? " statement lacks conditional."
                          : m_child == nullptr ? " statement lacks child statement."
                                               : nullptr;
    if (missing == nullptr) return false;
    failFlow(flowName + std::string(missing), finished, stop, ok, message);
    return true;
}

void SFWhen::execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) {
    if (lacksPart("When", finished, stop, ok, message)) return;
    if (!m_started && time > m_lastExecutionTime) {
        m_lastExecutionTime = time;
        if (!conditionalValue()) return waitFlow(finished, stop, ok, childIndex);
        // Set before the child starts, so the execution after it skips the test and completes even
        // if the conditional has turned false.
        m_started = true;
        return startChild(0, finished, stop, ok, childIndex);
    }
    completeFlow(finished, stop, ok, childIndex);
}

void SFWhile::execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) {
    if (lacksPart("While", finished, stop, ok, message)) return;
    // A statement that completes in the pass it started in returns with an equal time and waits,
    // which keeps a quick one from looping endlessly within a pass. One that completes in a later
    // pass has the conditional tested at once.
    if (time > m_lastExecutionTime) {
        m_lastExecutionTime = time;
        if (conditionalValue()) return startChild(0, finished, stop, ok, childIndex);
        return completeFlow(finished, stop, ok, childIndex);
    }
    // The statement has just completed: the conditional is tested again in the next pass.
    waitFlow(finished, stop, ok, childIndex);
}

}  // namespace vosk::qv::ai
