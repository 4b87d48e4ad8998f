#pragma once
// The six flows, as the script builder grows them: which statements each takes, when it may be
// closed and how its children are walked; the console edits the open If, When, While and Call
// flows. A flow owns the statements it took.
#include <string>
#include <vector>

#include "AIScripting/IAIScriptFlow.h"
#include "AIScripting/Script/AIScriptVariable.h"

namespace vosk::qv::ai {

class AIScriptSubroutine;

// What the flows share until their running is built: one pass completes them.
class ScriptFlowBase : public IAIScriptFlow {
public:
    void execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) override;
};

class SFCallSubroutine final : public ScriptFlowBase {
public:
    ScriptFlowType getType() const override { return SFTCall; }
    bool isCloseable() const override { return m_subroutine != nullptr; }
    bool isClosed() const override { return isCloseable(); }
    bool canAddStatement() const override { return false; }
    bool addStatement(IAIScriptStatement*) override { return false; }
    int getFirstChildIndex() const override { return -1; }
    IAIScriptStatement* getChild(int) override { return nullptr; }
    IAIScriptStatement* getFirstChildAndIndex(int& index) override;
    IAIScriptStatement* getNextChildAndIndex(int& index) override;
    // Finds the subroutine (letter case ignored) and arms the call stack with its root; reports.
    void setSubroutine(const std::string& name, std::string& message);
    AIScriptSubroutine* getSubroutine() const { return m_subroutine; }

private:
    AIScriptSubroutine* m_subroutine = nullptr;
    std::vector<IAIScriptStatement*> m_callStack;
};

// The flows that test a Bool variable of the active script.
class ConditionalFlow : public ScriptFlowBase {
public:
    void setConditional(AIScriptVariable<bool>* variable) { m_conditional = variable; }
    // By name in the active script; a variable of another type is reported, and never read.
    void setConditional(const std::string& name);
    IAIScriptVariable* getConditional() const { return m_conditionalVariable; }

protected:
    AIScriptVariable<bool>* m_conditional = nullptr;
    IAIScriptVariable* m_conditionalVariable = nullptr;
    bool hasConditional() const { return m_conditionalVariable != nullptr || m_conditional != nullptr; }
};

class SFIf final : public ConditionalFlow {
public:
    ~SFIf() override;
    ScriptFlowType getType() const override { return SFTIf; }
    bool isCloseable() const override;
    bool isClosed() const override;
    bool canAddStatement() const override;
    bool addStatement(IAIScriptStatement* child) override;
    int getFirstChildIndex() const override { return 0; }
    IAIScriptStatement* getChild(int index) override;
    IAIScriptStatement* getFirstChildAndIndex(int& index) override;
    IAIScriptStatement* getNextChildAndIndex(int& index) override;
    // Swaps the two slots, whatever they hold.
    void negate();

private:
    IAIScriptStatement* m_trueStatement = nullptr;
    IAIScriptStatement* m_falseStatement = nullptr;
};

// Serial and Parallel: any number of statements, closeable from two.
class SequenceFlow : public ScriptFlowBase {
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

class SFParallel final : public SequenceFlow {
public:
    ScriptFlowType getType() const override { return SFTParallel; }
};

class SFSerial final : public SequenceFlow {
public:
    ScriptFlowType getType() const override { return SFTSerial; }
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
    IAIScriptStatement* m_child = nullptr;
};

class SFWhen final : public GuardedFlow {
public:
    ScriptFlowType getType() const override { return SFTWhen; }
};

class SFWhile final : public GuardedFlow {
public:
    ScriptFlowType getType() const override { return SFTWhile; }
};

// The open statement as a flow of `type`, or null.
IAIScriptFlow* activeFlowOfType(ScriptFlowType type);

}  // namespace vosk::qv::ai
