#pragma once
// A bot script: owns its root statement (and so the tree below it), its global updaters and its
// variables, and destroys them in that order. The script manager creates it and sets the root
// when the script is ended.
#include <map>
#include <string>

#include "AIScripting/IAIScript.h"

namespace vosk::qv::ai {

class AIScript final : public IAIScript {
public:
    explicit AIScript(const std::string& name);
    ~AIScript() override;

    IAIScriptVariable* getVariable(const std::string& name) override;
    GlobalUpdaters::iterator globalUpdatersBegin() override { return m_globalUpdaters.begin(); }
    GlobalUpdaters::iterator globalUpdatersEnd() override { return m_globalUpdaters.end(); }
    IAIScriptStatement* getStatement() override { return m_statement; }

    // Stores `variable` under `name`; when the name is taken the stored variable stays and
    // `variable` is destroyed at once, without a report.
    void addVariable(const std::string& name, IAIScriptVariable* variable);
    // Appends `updater` (the script then owns it); no duplicate test.
    void addGlobalUpdater(IAIScriptVariableUpdater* updater);
    // Sets the root. A root set before is reported and replaced, but not destroyed.
    void setStatement(IAIScriptStatement* statement);

private:
    IAIScriptStatement* m_statement = nullptr;
    GlobalUpdaters m_globalUpdaters;
    std::map<std::string, IAIScriptVariable*> m_variables;
};

}  // namespace vosk::qv::ai
