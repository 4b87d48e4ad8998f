#include "AIScripting/Script/ScriptCommands.h"

#include "AIBot/Bot.h"
#include "AIScripting/IAIScript.h"
#include "AIScripting/Script/AIScriptManager.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

namespace {

const std::string& commandReport(const std::string& text, bool failed) {
    ScriptCommandBase::m_returnString = text;
    if (failed) reportAIAssertion("AIScripting/IAIScriptCommand", __LINE__, "false", text.c_str());
    return ScriptCommandBase::m_returnString;
}

std::string botNameOf(const AIScriptVariable<Bot*>* variable) {
    return variable->m_value != nullptr ? variable->m_value->getName() : std::string();
}

}  // namespace

void ScriptCommandBase::execute(bool& finished, bool& stop, bool& ok, float, int& childIndex, std::string&) {
    finished = stop = ok = true;
    childIndex = -1;
}

IAIScriptStatement* ScriptCommandBase::getFirstChildAndIndex(int& index) {
    index = -1;
    return nullptr;
}
IAIScriptStatement* ScriptCommandBase::getNextChildAndIndex(int& index) {
    index = -1;
    return nullptr;
}

std::string ScriptCommandBase::addBot() {
    auto* manager = dynamic_cast<AIScriptManager*>(IAIScriptManager::m_instance);
    if (manager == nullptr || manager->getActiveBot() == nullptr)
        return commandReport("No active bot is available to be added to command.", true);
    if (manager->getActiveScript() == nullptr) return commandReport("No active script is available.", true);
    IAIScriptVariable* variable = manager->createScriptVariable(VTBot);
    if (variable == nullptr) return commandReport("ERROR: Unable to create internal varaible.", true);
    return addBot(static_cast<AIScriptVariable<Bot*>*>(variable));
}

std::string ScriptCommandBase::addBot(const std::string& name) {
    IAIScript* script = IAIScriptManager::m_instance != nullptr ? IAIScriptManager::m_instance->getActiveScript() : nullptr;
    if (script == nullptr) return commandReport("No active script is available.", true);
    IAIScriptVariable* variable = script->getVariable(name);
    if (variable == nullptr) return commandReport("ERROR: Variable " + name + " does not exist.", true);
    if (variable->getType() != VTBot) return commandReport("ERROR: Variable " + name + " is not of type bot.", true);
    auto* bot = static_cast<AIScriptVariable<Bot*>*>(variable);
    // A Bot variable made while no bot was active holds none: the command would list a bot that is not there.
    if (bot->m_value == nullptr) return commandReport("ERROR: Variable " + name + " holds no bot.", true);
    return addBot(bot);
}

std::string ScriptCommandBase::addBot(AIScriptVariable<Bot*>* variable) {
    m_bots.push_back(variable);
    return commandReport("Bot " + botNameOf(variable) + " added to command.", false);
}

void ScriptCommandBase::setWeight(float weight) {
    if (weight > 0) m_weight = weight;
}

SCStandard::SCStandard(const std::string& name) : m_name(name), m_type(SCTUnknown) {
    static const struct {
        const char* name;
        ScriptCommandType type;
    } kBehaviours[] = {{"Avoid", SCTAvoid}, {"Change", SCTChange},   {"Fire", SCTFire},   {"Idle", SCTIdle},
                       {"MedicSupport", SCTMedicSupport}, {"Scout", SCTScout}, {"TakeCover", SCTTakeCover}};
    for (const auto& b : kBehaviours)
        if (name == b.name) m_type = b.type;
    if (m_type == SCTUnknown)
        reportAIAssertion("AIScripting/SCStandard", __LINE__, "false", ("Error: " + name + " is an unknown command type.").c_str());
}

bool SCMove::isCloseable() const {
    if (m_bots.empty()) return false;
    switch (m_moveType) {
    case SCMTFollow:
        return !m_targets.empty();
    case SCMTMoveTo:
        return !m_waypoints.empty();
    case SCMTPatrol:
        return m_waypoints.size() > 1;
    default:
        return false;
    }
}

bool SCMove::isClosed() const { return m_moveType == SCMTFollow && !m_bots.empty() && !m_targets.empty(); }

void SCMove::addWaypoint(const std::string& name) {
    IAIScript* script = IAIScriptManager::m_instance != nullptr ? IAIScriptManager::m_instance->getActiveScript() : nullptr;
    IAIScriptVariable* variable = script != nullptr ? script->getVariable(name) : nullptr;
    if (variable != nullptr && variable->getType() == VTVec3)
        m_waypoints.push_back(static_cast<AIScriptVariable<zarn::Vec3>*>(variable));
}

ScriptCommandBase* activeScriptCommand() {
    IAIScriptStatement* statement =
        IAIScriptManager::m_instance != nullptr ? IAIScriptManager::m_instance->getActiveStatement() : nullptr;
    return statement != nullptr && statement->getStatementType() == 0 ? dynamic_cast<ScriptCommandBase*>(statement)
                                                                      : nullptr;
}

SCMove* activeMoveCommand() {
    ScriptCommandBase* command = activeScriptCommand();
    return command != nullptr && command->getType() == SCTMove ? dynamic_cast<SCMove*>(command) : nullptr;
}

}  // namespace vosk::qv::ai
