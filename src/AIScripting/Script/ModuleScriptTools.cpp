/*
 * Forwards console calls to the one script manager held in IAIScriptManager::m_instance and checks
 * what is open before a caller may use it. The manager getters narrow step by step: manager, then
 * active script, then active flow, with null passed on from a step that fails. The creators and
 * setters need only the interface, so they test the instance pointer themselves and skip the cast
 * to AIScriptManager.
 */
#include "AIScripting/Script/ModuleScriptTools.h"

#include <new>

#include "AIScripting/Script/AIScriptManager.h"
#include "AIScripting/Script/ScriptFlows.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

AIScriptManager* ModuleScriptTools::getManager() {
    // A null instance and an instance of another class both come out as null.
    return dynamic_cast<AIScriptManager*>(IAIScriptManager::m_instance);
}

IAIScriptStatement* ModuleScriptTools::getActiveStatement() {
    return IAIScriptManager::m_instance != nullptr ? IAIScriptManager::m_instance->getActiveStatement() : nullptr;
}

IAIScriptCommand* ModuleScriptTools::getActiveCommand() {
    IAIScriptStatement* statement = getActiveStatement();
    // Statement type 0 marks a command, and the static_cast relies on that test having been made
    // first.
    return statement != nullptr && statement->getStatementType() == 0 ? static_cast<IAIScriptCommand*>(statement)
                                                                      : nullptr;
}

IAIScript* ModuleScriptTools::getActiveScript() {
    return IAIScriptManager::m_instance != nullptr ? IAIScriptManager::m_instance->getActiveScript() : nullptr;
}

AIScriptManager* ModuleScriptTools::getManagerIfScriptActive() {
    AIScriptManager* manager = getManager();
    return manager != nullptr && manager->getActiveScript() != nullptr ? manager : nullptr;
}

AIScriptManager* ModuleScriptTools::getManagerIfFlowActive(ScriptFlowType type) {
    AIScriptManager* manager = getManagerIfScriptActive();
    return manager != nullptr && getScriptFlowPointer<IAIScriptFlow>(type) != nullptr ? manager : nullptr;
}

bool ModuleScriptTools::enableScripts() {
    if (IAIScriptManager::m_instance != nullptr) return false;
    // The pointer is not kept here; the other methods find a manager only through m_instance.
    if (new (std::nothrow) AIScriptManager() == nullptr) zarn::streamError() << "AI::Allocation failed";
    return true;
}

// Without a manager there is nothing to build into: these do nothing and answer empty.
std::string ModuleScriptTools::setBotActiveById(int id) {
    // The manager's report is copied into the returned string, so a later call that changes the
    // message does not alter it.
    return IAIScriptManager::m_instance != nullptr ? IAIScriptManager::m_instance->setActiveBot(id) : std::string();
}
std::string ModuleScriptTools::bot(const std::string& name) {
    return IAIScriptManager::m_instance != nullptr ? IAIScriptManager::m_instance->setActiveBot(name) : std::string();
}
void ModuleScriptTools::Bool(bool value) {
    if (IAIScriptManager::m_instance != nullptr) IAIScriptManager::m_instance->setActiveBool(value);
}
void ModuleScriptTools::Float(float value) {
    if (IAIScriptManager::m_instance != nullptr) IAIScriptManager::m_instance->setActiveFloat(value);
}
void ModuleScriptTools::Int(int value) {
    if (IAIScriptManager::m_instance != nullptr) IAIScriptManager::m_instance->setActiveInt(value);
}
void ModuleScriptTools::Vec3(const zarn::Vec3& value) {
    if (IAIScriptManager::m_instance != nullptr) IAIScriptManager::m_instance->setActiveVec3(value);
}
// Moves have a creator of their own because the choice is an SCMoveType, not a ScriptCommandType.
std::string ModuleScriptTools::Move(SCMoveType type) {
    return IAIScriptManager::m_instance != nullptr ? IAIScriptManager::m_instance->createMoveCommand(type)
                                                   : std::string();
}
std::string ModuleScriptTools::command(ScriptCommandType type) {
    return IAIScriptManager::m_instance != nullptr ? IAIScriptManager::m_instance->createScriptCommand(type)
                                                   : std::string();
}
// If() arrives here with SFTIf and When() with SFTWhen; only the type differs between the flow
// creators.
std::string ModuleScriptTools::flow(ScriptFlowType type) {
    return IAIScriptManager::m_instance != nullptr ? IAIScriptManager::m_instance->createScriptFlow(type)
                                                   : std::string();
}

}  // namespace vosk::qv::ai
