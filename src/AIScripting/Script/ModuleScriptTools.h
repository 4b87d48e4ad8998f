#pragma once
// What the "aiScript" console commands use: whether a command may run now (a manager, an active
// script, a statement of the right kind open), the short creators with their fixed types, the
// setters of the current values, and enableScripts, which makes the manager. All of it works on
// the manager in IAIScriptManager::m_instance and answers null (or does nothing) without one.
#include <string>

#include "AIScripting/IAIScriptManager.h"

namespace vosk::qv::ai {

class AIScriptManager;

class ModuleScriptTools {
public:
    static IAIScriptStatement* getActiveStatement();
    static IAIScriptCommand* getActiveCommand();
    static IAIScript* getActiveScript();
    static AIScriptManager* getManager();
    static AIScriptManager* getManagerIfScriptActive();
    static AIScriptManager* getManagerIfFlowActive(ScriptFlowType type);

    // Makes the manager when none exists (true); false, changing nothing, when one does.
    static bool enableScripts();

    static std::string setBotActiveById(int id);
    static std::string botId(int id) { return setBotActiveById(id); }
    static std::string bot(const std::string& name);
    static void Bool(bool value);
    static void Float(float value);
    static void Int(int value);
    static void Vec3(const zarn::Vec3& value);
    static std::string Avoid() { return command(SCTAvoid); }
    static std::string Change() { return command(SCTChange); }
    static std::string Fire() { return command(SCTFire); }
    static std::string Idle() { return command(SCTIdle); }
    static std::string MedicSupport() { return command(SCTMedicSupport); }
    static std::string Move(SCMoveType type);
    static std::string Scout() { return command(SCTScout); }
    static std::string TakeCover() { return command(SCTTakeCover); }
    static std::string Call() { return flow(SFTCall); }
    static std::string If() { return flow(SFTIf); }
    static std::string Parallel() { return flow(SFTParallel); }
    static std::string Serial() { return flow(SFTSerial); }
    static std::string When() { return flow(SFTWhen); }
    static std::string While() { return flow(SFTWhile); }

private:
    static std::string command(ScriptCommandType type);
    static std::string flow(ScriptFlowType type);
};

}  // namespace vosk::qv::ai
