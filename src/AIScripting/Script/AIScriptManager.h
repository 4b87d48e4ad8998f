#pragma once
// The script manager: creates scripts, grows the active script's statement tree on the compile
// stack, gives it variables from the current values, ends it and starts it; runs the started
// scripts once per AI tick and keeps the subroutines. Every console-reached operation leaves its
// report in the message text and returns it; a refusal's text begins "ERROR: " and is also
// raised as an assertion.
#include <map>
#include <string>
#include <vector>

#include "AIScripting/IAIScriptManager.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::qv::ai {

class AIScript;
class AIScriptExecuter;
class AIScriptSubroutine;

class AIScriptManager final : public IAIScriptManager {
public:
    // The most statements open at once: deeper nesting is refused, so that building, running and
    // destroying a tree never recurse without bound.
    static constexpr size_t kMaxOpenStatements = 64;

    AIScriptManager();
    ~AIScriptManager() override;

    void updateRunningScripts() override;
    const std::string& createScript(const std::string& name) override;
    const std::string& endScript() override;
    const std::string& runScript(const std::string& name) override;
    const std::string& createScriptFlow(ScriptFlowType type) override;
    const std::string& createScriptCommand(ScriptCommandType type) override;
    const std::string& createMoveCommand(SCMoveType type) override;
    const std::string& createScriptVariable(ScriptVariableType type, const std::string& name) override;
    const std::string& createGlobalScriptVariableUpdater(ScriptVariableUpdaterType type,
                                                         const std::string& variable) override;
    const std::string& createScriptVariableUpdater(ScriptVariableUpdaterType type,
                                                   const std::string& variable) override;
    const std::string& createGlobalComparerUpdater(SVUCompareType type, const std::string& first,
                                                   const std::string& second, const std::string& result) override;
    const std::string& createComparerUpdater(SVUCompareType type, const std::string& first, const std::string& second,
                                             const std::string& result) override;
    const std::string& createGlobalBotUpdater(const std::string& kind, const std::string& bot,
                                              const std::string& variable) override;
    const std::string& createBotUpdater(const std::string& kind, const std::string& bot,
                                        const std::string& variable) override;
    const std::string& createSubroutine(const std::string& name, const std::string& scriptName) override;
    const std::string& close() override;
    const std::string& setActiveBot(int id) override;
    const std::string& setActiveBot(const std::string& name) override;
    void setActiveBool(bool value) override { m_activeBool = value; }
    void setActiveFloat(float value) override { m_activeFloat = value; }
    void setActiveInt(int value) override { m_activeInt = value; }
    void setActiveVec3(const zarn::Vec3& value) override { m_activeVec3 = value; }
    Bot* getActiveBot() const override { return m_activeBot; }
    bool getActiveBool() const override { return m_activeBool; }
    float getActiveFloat() const override { return m_activeFloat; }
    int getActiveInt() const override { return m_activeInt; }
    const zarn::Vec3& getActiveVec3() const override { return m_activeVec3; }
    IAIScriptStatement* getActiveStatement() const override;
    IAIScript* getActiveScript() const override;
    void clear() override;

    // The only way a statement enters the active script; `name` describes it in the report.
    const std::string& createScriptStatement(IAIScriptStatement* statement, const std::string& name);
    // An internal variable of the active script, or null (the report is in the message).
    IAIScriptVariable* createScriptVariable(ScriptVariableType type);
    const std::string& Var(ScriptVariableType type, const std::string& name) {
        return createScriptVariable(type, name);
    }
    const std::string& Upd(ScriptVariableUpdaterType type, const std::string& variable) {
        return createScriptVariableUpdater(type, variable);
    }
    const std::string& GUpd(ScriptVariableUpdaterType type, const std::string& variable) {
        return createGlobalScriptVariableUpdater(type, variable);
    }
    const std::string& CmpUpd(SVUCompareType type, const std::string& first, const std::string& second,
                              const std::string& result) {
        return createComparerUpdater(type, first, second, result);
    }
    const std::string& GCmpUpd(SVUCompareType type, const std::string& first, const std::string& second,
                               const std::string& result) {
        return createGlobalComparerUpdater(type, first, second, result);
    }
    const std::string& BotUpd(const std::string& kind, const std::string& bot, const std::string& variable) {
        return createBotUpdater(kind, bot, variable);
    }
    const std::string& GBotUpd(const std::string& kind, const std::string& bot, const std::string& variable) {
        return createGlobalBotUpdater(kind, bot, variable);
    }
    AIScriptSubroutine* getSubroutine(const std::string& name);
    // The open Call flow's subroutine by name.
    const std::string& setSubroutine(const std::string& name);
    void executeSubroutine(AIScriptSubroutine* subroutine, std::vector<IAIScriptStatement*>& callStack, bool& finished,
                           bool& stop, bool& ok, float time, std::string& report);
    const std::string& getMessage() const { return m_message; }

private:
    // Assigns `text`, raises it as an assertion and returns the message.
    const std::string& refuse(const std::string& text);
    const std::string& refuseStatement(IAIScriptStatement* statement, const std::string& text);
    IAIScriptVariable* makeVariable(ScriptVariableType type, const std::string& name, const char* existsText);
    // No script under construction: the updater creators' common refusal.
    const std::string& refuseUpdater(const std::string& variable);
    // The creators' shared workers: the new updater, or null with the reason in `message`. The
    // general one builds none for any kind; the bot and comparer ones need a script under
    // construction.
    IAIScriptVariableUpdater* createScriptVariableUpdaterInternal(ScriptVariableUpdaterType type,
                                                                  const std::string& name, std::string& message);
    IAIScriptVariableUpdater* createBotUpdaterInternal(const std::string& kind, const std::string& botName,
                                                       const std::string& variableName, std::string& message);
    IAIScriptVariableUpdater* createComparerUpdaterInternal(SVUCompareType type, const std::string& first,
                                                            const std::string& second, const std::string& result,
                                                            std::string& message);

    std::string m_message = "Say what?";
    std::map<std::string, AIScript*, zarn::NoCaseStringCompare> m_scripts;
    std::map<std::string, AIScriptSubroutine*, zarn::NoCaseStringCompare> m_subroutines;
    AIScriptExecuter* m_executer = nullptr;
    AIScript* m_activeScript = nullptr;
    std::vector<IAIScriptStatement*> m_compileStack;  // top last
    // The outermost statement a close or a refused registration took off the stack, which an
    // endScript finding the stack empty gives the script as its root.
    IAIScriptStatement* m_outermost = nullptr;
    Bot* m_activeBot = nullptr;
    bool m_activeBool = false;
    float m_activeFloat = 0.0f;
    int m_activeInt = 0;
    zarn::Vec3 m_activeVec3{0, 0, 0};
    int m_internalVariableCount = 0;
};

}  // namespace vosk::qv::ai
