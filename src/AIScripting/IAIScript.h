#pragma once
// A named bot script: a tree of statements under one root, its variables and its global updaters,
// which run on every pass over the script before its statements.
#include <string>
#include <vector>

namespace vosk::qv::ai {

class IAIScriptStatement;
class IAIScriptVariable;
class IAIScriptVariableUpdater;

class IAIScript {
public:
    using GlobalUpdaters = std::vector<IAIScriptVariableUpdater*>;

    explicit IAIScript(const std::string& name) : m_name(name) {}
    IAIScript(const IAIScript&) = delete;
    IAIScript& operator=(const IAIScript&) = delete;
    virtual ~IAIScript() = default;

    // The variable stored under exactly `name` (letter case counts), or null.
    virtual IAIScriptVariable* getVariable(const std::string& name) = 0;
    // The global updaters, first added first.
    virtual GlobalUpdaters::iterator globalUpdatersBegin() = 0;
    virtual GlobalUpdaters::iterator globalUpdatersEnd() = 0;
    // The root statement; null until the script is ended.
    virtual IAIScriptStatement* getStatement() = 0;

    const std::string& getName() const { return m_name; }

protected:
    const std::string m_name;
};

}  // namespace vosk::qv::ai
