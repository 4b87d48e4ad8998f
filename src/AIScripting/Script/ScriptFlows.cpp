#include "AIScripting/Script/ScriptFlows.h"

#include <sstream>

#include "AIScripting/IAIScript.h"
#include "AIScripting/IAIScriptManager.h"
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
    case SFTIf:
        return "AIScripting/SFIf";
    case SFTWhen:
        return "AIScripting/SFWhen";
    default:
        return "AIScripting/SFWhile";
    }
}

const char* flowArticle(ScriptFlowType type) {
    switch (type) {
    case SFTIf:
        return "an If.";
    case SFTWhen:
        return "an When.";
    default:
        return "a While.";
    }
}

}  // namespace

void AIScriptSubroutine::resetCallStack(std::vector<IAIScriptStatement*>& callStack) {
    callStack.clear();
    if (m_script != nullptr && m_script->getStatement() != nullptr) callStack.push_back(m_script->getStatement());
}

void ScriptFlowBase::execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string&) {
    m_lastExecutionTime = time;
    finished = stop = ok = true;
    childIndex = -1;
}

IAIScriptStatement* SFCallSubroutine::getFirstChildAndIndex(int& index) { return noFurtherChild(index); }
IAIScriptStatement* SFCallSubroutine::getNextChildAndIndex(int& index) { return noFurtherChild(index); }

void SFCallSubroutine::setSubroutine(const std::string& name, std::string& message) {
    auto* manager = dynamic_cast<AIScriptManager*>(IAIScriptManager::m_instance);
    m_subroutine = manager != nullptr ? manager->getSubroutine(name) : nullptr;
    if (m_subroutine != nullptr) {
        m_subroutine->resetCallStack(m_callStack);
        message = "Call for subroutine " + name + " successfully created.";
    } else {
        message = "ERROR: Subroutine " + name + " does not exist.";
    }
}

void ConditionalFlow::setConditional(const std::string& name) {
    IAIScript* script = IAIScriptManager::m_instance != nullptr ? IAIScriptManager::m_instance->getActiveScript() : nullptr;
    IAIScriptVariable* variable = script != nullptr ? script->getVariable(name) : nullptr;
    if (variable == nullptr) {
        reportAIAssertion(flowSourcePath(getType()), __LINE__, "rawVar", ("ERROR: Variable " + name + " does not exist.").c_str());
        return;
    }
    if (variable->getType() != VTBool) {
        std::ostringstream text;
        text << "Trying to assign a variable of type " << variable->getType() << " as a conditional for "
             << flowArticle(getType());
        reportAIAssertion(flowSourcePath(getType()), __LINE__, "rawVar->getType() == VTBool", text.str().c_str());
    }
    m_conditionalVariable = variable;
    m_conditional = variable->getType() == VTBool ? static_cast<AIScriptVariable<bool>*>(variable) : nullptr;
}

SFIf::~SFIf() {
    delete m_trueStatement;
    delete m_falseStatement;
}

bool SFIf::isCloseable() const {
    return hasConditional() && (m_trueStatement != nullptr || m_falseStatement != nullptr);
}
bool SFIf::isClosed() const { return hasConditional() && m_trueStatement != nullptr && m_falseStatement != nullptr; }
bool SFIf::canAddStatement() const { return m_trueStatement == nullptr || m_falseStatement == nullptr; }

bool SFIf::addStatement(IAIScriptStatement* child) {
    IAIScriptStatement*& slot = m_trueStatement == nullptr ? m_trueStatement : m_falseStatement;
    if (slot != nullptr) return false;
    slot = child;
    return true;
}

IAIScriptStatement* SFIf::getChild(int index) {
    return index == 0 ? m_trueStatement : index == 1 ? m_falseStatement : nullptr;
}
IAIScriptStatement* SFIf::getFirstChildAndIndex(int& index) {
    index = 1;
    return m_trueStatement;
}
IAIScriptStatement* SFIf::getNextChildAndIndex(int& index) {
    if (index == 0) {
        index = 1;
        return m_trueStatement;
    }
    IAIScriptStatement* child = index == 1 ? m_falseStatement : nullptr;
    index = -1;
    return child;
}

void SFIf::negate() { std::swap(m_trueStatement, m_falseStatement); }

SequenceFlow::~SequenceFlow() {
    for (IAIScriptStatement* statement : m_statements) delete statement;
}

bool SequenceFlow::addStatement(IAIScriptStatement* child) {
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
    IAIScriptStatement* child = getChild(index);
    if (child == nullptr) return noFurtherChild(index);
    ++index;
    return child;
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
    if (index != 0) return noFurtherChild(index);
    index = 1;
    return m_child;
}

IAIScriptFlow* activeFlowOfType(ScriptFlowType type) {
    IAIScriptStatement* statement =
        IAIScriptManager::m_instance != nullptr ? IAIScriptManager::m_instance->getActiveStatement() : nullptr;
    if (statement == nullptr || statement->getStatementType() != 1) return nullptr;
    auto* flow = static_cast<IAIScriptFlow*>(statement);
    return flow->getType() == type ? flow : nullptr;
}

}  // namespace vosk::qv::ai
