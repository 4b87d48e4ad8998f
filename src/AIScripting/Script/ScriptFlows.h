#pragma once
// The six flows: which statements each takes while the script builder grows it, when it may be
// closed, how its children are walked, and how it runs them. A flow keeps its execution state in
// its own fields, so every running instance of a script, and every call of a subroutine, shares it.
// A flow owns the statements it took; the Call flow owns none (its call stack only refers to the
// subroutine script's statements).
#include <string>
#include <vector>

#include "AIScripting/IAIScriptFlow.h"
#include "AIScripting/Script/AIScriptVariable.h"
#include "AIScripting/Script/ModuleScriptTools.h"

namespace vosk::qv::ai {

class AIScriptSubroutine;

// Runs a subroutine on a statement stack of its own, one pass per execution; the subroutine's
// flags become its own. A call of a script that is executing further out (a subroutine that
// reaches itself) is refused.
class SFCallSubroutine final : public IAIScriptFlow {
public:
    ScriptFlowType getType() const override { return SFTCall; }
    bool isCloseable() const override { return m_subroutine != nullptr; }
    bool isClosed() const override { return isCloseable(); }
    bool canAddStatement() const override { return false; }
    bool addStatement(IAIScriptStatement*) override { return false; }
    void execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) override;
    int getFirstChildIndex() const override { return -1; }
    IAIScriptStatement* getChild(int) override { return nullptr; }
    IAIScriptStatement* getFirstChildAndIndex(int& index) override;
    IAIScriptStatement* getNextChildAndIndex(int& index) override;
    // Finds the subroutine (letter case ignored) and arms the call stack with its root; reports.
    void setSubroutine(const std::string& name, std::string& message);
    AIScriptSubroutine* getSubroutine() const { return m_subroutine; }
    const std::vector<IAIScriptStatement*>& getCallStack() const { return m_callStack; }

private:
    AIScriptSubroutine* m_subroutine = nullptr;
    std::vector<IAIScriptStatement*> m_callStack;  // top last; not owned
};

// The flows that test a Bool variable of the active script.
class ConditionalFlow : public IAIScriptFlow {
public:
    void setConditional(AIScriptVariable<bool>* variable);
    // By name in the active script. A variable of another type is reported and kept, and reads as
    // false; a name the script lacks is reported and the earlier conditional stays.
    void setConditional(const std::string& name);
    IAIScriptVariable* getConditional() const { return m_conditionalVariable; }

protected:
    bool hasConditional() const { return m_conditionalVariable != nullptr; }
    bool conditionalValue() const { return m_conditional != nullptr && m_conditional->m_value; }

    AIScriptVariable<bool>* m_conditional = nullptr;  // null for a conditional that is not Bool
    IAIScriptVariable* m_conditionalVariable = nullptr;
};

// Runs its true branch (child 0) or its false branch (child 1) by the conditional, read once at
// the start of each run.
class SFIf final : public ConditionalFlow {
public:
    ~SFIf() override;
    ScriptFlowType getType() const override { return SFTIf; }
    bool isCloseable() const override;
    bool isClosed() const override;
    bool canAddStatement() const override;
    bool addStatement(IAIScriptStatement* child) override;
    void execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) override;
    int getFirstChildIndex() const override { return 0; }
    IAIScriptStatement* getChild(int index) override;
    IAIScriptStatement* getFirstChildAndIndex(int& index) override;
    IAIScriptStatement* getNextChildAndIndex(int& index) override;
    // Swaps the two slots, whatever they hold.
    void negate();

private:
    IAIScriptStatement* m_trueStatement = nullptr;
    IAIScriptStatement* m_falseStatement = nullptr;
    bool m_branchInProgress = false;
};

// Serial and Parallel: any number of statements, closeable from two.
class SequenceFlow : public IAIScriptFlow {
public:
    ~SequenceFlow() override;
    bool isCloseable() const override { return m_statements.size() >= 2; }
    bool isClosed() const override { return isCloseable(); }
    bool canAddStatement() const override { return true; }
    bool addStatement(IAIScriptStatement* child) override;
    int getFirstChildIndex() const override { return 0; }
    IAIScriptStatement* getChild(int index) override;
    IAIScriptStatement* getFirstChildAndIndex(int& index) override;
    IAIScriptStatement* getNextChildAndIndex(int& index) override;

protected:
    std::vector<IAIScriptStatement*> m_statements;
    int m_next = 0;
};

// Starts its statements one after another within one pass.
class SFParallel final : public SequenceFlow {
public:
    SFParallel();
    ScriptFlowType getType() const override { return SFTParallel; }
    void execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) override;
};

// Starts at most one of its statements per pass.
class SFSerial final : public SequenceFlow {
public:
    ScriptFlowType getType() const override { return SFTSerial; }
    void execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) override;
};

// When and While: one statement under a conditional.
class GuardedFlow : public ConditionalFlow {
public:
    ~GuardedFlow() override;
    bool isCloseable() const override { return hasConditional() && m_child != nullptr; }
    bool isClosed() const override { return isCloseable(); }
    bool canAddStatement() const override { return m_child == nullptr; }
    bool addStatement(IAIScriptStatement* child) override;
    int getFirstChildIndex() const override { return 0; }
    IAIScriptStatement* getChild(int index) override { return index == 0 ? m_child : nullptr; }
    IAIScriptStatement* getFirstChildAndIndex(int& index) override;
    IAIScriptStatement* getNextChildAndIndex(int& index) override;

protected:
    // The error of a flow without its conditional or its statement; false when it has both.
    bool lacksPart(const char* flowName, bool& finished, bool& stop, bool& ok, std::string& message) const;

    IAIScriptStatement* m_child = nullptr;
};

// Waits, testing once per pass, until the conditional is true, then runs its statement once. Once
// started it never tests again: later executions complete at once.
class SFWhen final : public GuardedFlow {
public:
    ScriptFlowType getType() const override { return SFTWhen; }
    void execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) override;

private:
    bool m_started = false;
};

// Runs its statement at most once per pass while the conditional is true.
class SFWhile final : public GuardedFlow {
public:
    ScriptFlowType getType() const override { return SFTWhile; }
    void execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) override;
};

// `flow` as a T when it is a flow of `type`, else null.
template <class T>
T* getScriptFlowPointer(IAIScriptFlow* flow, ScriptFlowType type) {
    return flow != nullptr && flow->getType() == type ? static_cast<T*>(flow) : nullptr;
}

// The statement being built as a T when it is a flow of `type`, else null.
template <class T>
T* getScriptFlowPointer(ScriptFlowType type) {
    IAIScriptStatement* statement = ModuleScriptTools::getActiveStatement();
    if (statement == nullptr || statement->getStatementType() != 1) return nullptr;
    return getScriptFlowPointer<T>(static_cast<IAIScriptFlow*>(statement), type);
}

}  // namespace vosk::qv::ai
