#pragma once
// The manager of the bots' scripts: the one object through which scripts are defined statement by
// statement, stored and started. None exists until content enables scripting; the AI main object
// then advances every running script by one pass each AI tick through `m_instance`.
#include <string>

#include "AIScripting/IAIScriptCommand.h"
#include "AIScripting/IAIScriptFlow.h"
#include "AIScripting/IAIScriptVariable.h"
#include "AIScripting/IAIScriptVariableUpdater.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Bot;
class IAIScript;

// The move command's kinds; 3 is what an unrecognised word gives.
enum SCMoveType : int { SCMTFollow = 0, SCMTMoveTo = 1, SCMTPatrol = 2, SCMTUnknown = 3 };

class IAIScriptManager {
public:
    // The first manager is the instance; a second is reported and left unregistered.
    IAIScriptManager() {
        if (m_instance == nullptr)
            m_instance = this;
        else
            reportAIAssertion("AIScripting/IAIScriptManager", __LINE__, "false",
                              "Multiple instantiation of singleton.");
    }
    IAIScriptManager(const IAIScriptManager&) = delete;
    IAIScriptManager& operator=(const IAIScriptManager&) = delete;
    virtual ~IAIScriptManager() = default;

    virtual void updateRunningScripts() = 0;
    virtual const std::string& createScript(const std::string& name) = 0;
    virtual const std::string& endScript() = 0;
    virtual const std::string& runScript(const std::string& name) = 0;
    virtual const std::string& createScriptFlow(ScriptFlowType type) = 0;
    virtual const std::string& createScriptCommand(ScriptCommandType type) = 0;
    virtual const std::string& createMoveCommand(SCMoveType type) = 0;
    virtual const std::string& createScriptVariable(ScriptVariableType type, const std::string& name) = 0;
    virtual const std::string& createGlobalScriptVariableUpdater(ScriptVariableUpdaterType type,
                                                                 const std::string& variable) = 0;
    virtual const std::string& createScriptVariableUpdater(ScriptVariableUpdaterType type,
                                                           const std::string& variable) = 0;
    virtual const std::string& createGlobalComparerUpdater(SVUCompareType type, const std::string& first,
                                                           const std::string& second, const std::string& result) = 0;
    virtual const std::string& createComparerUpdater(SVUCompareType type, const std::string& first,
                                                     const std::string& second, const std::string& result) = 0;
    // The kind word (Exists, Health, Pos or Vehicle), the bot's name and the variable's.
    virtual const std::string& createGlobalBotUpdater(const std::string& kind, const std::string& bot,
                                                      const std::string& variable) = 0;
    virtual const std::string& createBotUpdater(const std::string& kind, const std::string& bot,
                                                const std::string& variable) = 0;
    virtual const std::string& createSubroutine(const std::string& name, const std::string& scriptName) = 0;
    virtual const std::string& close() = 0;
    virtual const std::string& setActiveBot(int id) = 0;
    virtual const std::string& setActiveBot(const std::string& name) = 0;
    virtual void setActiveBool(bool value) = 0;
    virtual void setActiveFloat(float value) = 0;
    virtual void setActiveInt(int value) = 0;
    virtual void setActiveVec3(const zarn::Vec3& value) = 0;
    virtual Bot* getActiveBot() const = 0;
    virtual bool getActiveBool() const = 0;
    virtual float getActiveFloat() const = 0;
    virtual int getActiveInt() const = 0;
    virtual const zarn::Vec3& getActiveVec3() const = 0;
    virtual IAIScriptStatement* getActiveStatement() const = 0;
    virtual IAIScript* getActiveScript() const = 0;
    // Forgets every script, subroutine, running instance, open statement and current value (the
    // AI's kill: the bots they refer to are gone).
    virtual void clear() = 0;

    static IAIScriptManager* getInstance() { return m_instance; }
    // The script manager; null when none exists.
    inline static IAIScriptManager* m_instance = nullptr;
};

}  // namespace vosk::qv::ai
