/*
 * Stores what makes up one script and owns it: the root statement, the global updaters and the
 * variables are all deleted with the script. Callers hand over heap objects and must not delete
 * them afterwards.
 */
#include "AIScripting/Script/AIScript.h"

#include "AIScripting/IAIScriptStatement.h"
#include "AIScripting/IAIScriptVariable.h"
#include "AIScripting/IAIScriptVariableUpdater.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

AIScript::AIScript(const std::string& name) : IAIScript(name) {}

AIScript::~AIScript() {
    delete m_statement;
    for (IAIScriptVariableUpdater* updater : m_globalUpdaters) delete updater;
    for (auto& [name, variable] : m_variables) delete variable;
}

IAIScriptVariable* AIScript::getVariable(const std::string& name) {
    const auto found = m_variables.find(name);
    return found != m_variables.end() ? found->second : nullptr;
}

void AIScript::addVariable(const std::string& name, IAIScriptVariable* variable) {
    if (variable == nullptr) return;
    // The first variable under a name stays. emplace refuses a duplicate and the new object is
    // deleted here, so a caller should fetch the stored one through getVariable instead of keeping
    // its own pointer.
    if (!m_variables.emplace(name, variable).second) delete variable;
}

void AIScript::addGlobalUpdater(IAIScriptVariableUpdater* updater) {
    if (updater != nullptr) m_globalUpdaters.push_back(updater);
}

void AIScript::setStatement(IAIScriptStatement* statement) {
    if (m_statement != nullptr)
        reportAIAssertion("AIScripting/AIScript", __LINE__, "m_statement == __null",
                          "AIScript already has a statement.");
    m_statement = statement;
}

}  // namespace vosk::qv::ai
