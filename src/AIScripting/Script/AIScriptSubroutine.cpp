/*
 * Arms a caller's stack with a script's root statement and copies values into the script's
 * variables by name. A copy passes three checks in turn: the target exists, the two type tags
 * agree, and the typed casts succeed. A missing script is tolerated in both operations: arming
 * leaves the stack empty, and a copy ends in the error report.
 */
#include "AIScripting/Script/AIScriptSubroutine.h"

#include "AIScripting/IAIScript.h"
#include "AIScripting/Script/AIScriptVariable.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Bot;

namespace {

// Copies the value of `source` into `target` when both hold a T; false otherwise.
template <class T>
bool copyVariableValue(IAIScriptVariable* source, IAIScriptVariable* target) {
    // A null from either cast means an object whose instantiation does not match T; nothing is
    // written then.
    auto* from = dynamic_cast<AIScriptVariable<T>*>(source);
    auto* to = dynamic_cast<AIScriptVariable<T>*>(target);
    if (from == nullptr || to == nullptr) return false;
    to->m_value = from->m_value;
    return true;
}

bool copyByType(IAIScriptVariable* source, IAIScriptVariable* target) {
    // The source is dereferenced at once, so initiateVariable tests it for null before calling
    // here.
    switch (source->getType()) {
        case VTBool: return copyVariableValue<bool>(source, target);
        case VTBot: return copyVariableValue<Bot*>(source, target);
        case VTInformation: return copyVariableValue<unsigned int>(source, target);
        case VTInt: return copyVariableValue<int>(source, target);
        case VTFloat: return copyVariableValue<float>(source, target);
        case VTVec3: return copyVariableValue<zarn::Vec3>(source, target);
        default: return false;
    }
}

}  // namespace

void AIScriptSubroutine::resetCallStack(std::vector<IAIScriptStatement*>& callStack) {
    callStack.clear();
    if (m_script != nullptr && m_script->getStatement() != nullptr) callStack.push_back(m_script->getStatement());
}

void AIScriptSubroutine::initiateVariable(IAIScriptVariable* source, const std::string& name, std::string& message) {
    IAIScriptVariable* target = m_script != nullptr ? m_script->getVariable(name) : nullptr;
    std::string error;
    // The last condition performs the copy itself, so it must follow the name and type checks. An
    // Int source for a Float target stops at the second branch with the target untouched; a null
    // source falls through to the last.
    if (target == nullptr)
        error = "ERROR: Script " + (m_script != nullptr ? m_script->getName() : m_name) + " does not define var " +
                name + ".";
    else if (source != nullptr && source->getType() != target->getType())
        error = "ERROR: Script " + source->getName() + " is not of the same type as " + name + ".";
    else if (source == nullptr || !copyByType(source, target))
        error = "ERROR: Unknown variable type of variable: " + name + ".";
    if (error.empty()) return;
    message = error;
    reportAIAssertion("AIScripting/AIScriptSubroutine", __LINE__, "false", message.c_str());
}

}  // namespace vosk::qv::ai
