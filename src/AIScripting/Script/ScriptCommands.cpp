/*
 * Turns script commands into orders for bots. A command collects variables, not values, while the
 * script is built; its execute() reads their current contents on every run, so bots, targets and
 * waypoints may change between runs. Before ordering, the behaviour weights are rebuilt if the
 * number of behaviours has changed, since an order points straight into the weight array.
 * SCStandard sends one prepared order to its bots, with target handles if there are any, while
 * SCMove also allocates a separate waypoint list per bot. Both finish within a single run.
 */
#include "AIScripting/Script/ScriptCommands.h"

#include <new>

#include "AI/IAISettings.h"
#include "AI/IBotBehaviourNames.h"
#include "AIBot/Bot.h"
#include "AIBot/Main/WaypointList.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIScripting/IAIScript.h"
#include "AIScripting/Script/AIScriptManager.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

// The minimum altitude of an aircraft's waypoint list.
constexpr float kAircraftMinAltitude = 50.0f;

// The text lives in a string shared by the commands, so the returned reference shows the next
// report once one is made.
const std::string& commandReport(const std::string& text, bool failed) {
    ScriptCommandBase::m_returnString = text;
    if (failed) reportAIAssertion("AIScripting/IAIScriptCommand", __LINE__, "false", text.c_str());
    return ScriptCommandBase::m_returnString;
}

std::string botNameOf(const AIScriptVariable<Bot*>* variable) {
    return variable->m_value != nullptr ? variable->m_value->getName() : std::string();
}

void commandAllocationFailed() { zarn::streamError() << "AI::Allocation failed"; }

// The number of behaviours of the AI settings; 0 while it is not set (or there are no settings).
size_t behaviourCount() {
    const int count = IAISettings::instance != nullptr ? IAISettings::instance->getNBehaviours() : 0;
    // A negative count becomes 0 here; cast directly it would turn into a huge array size.
    return count > 0 ? size_t(count) : 0;
}

// Whether the bot's current equipment is known to the AI as an aircraft.
bool fliesAircraft(const Bot& bot) {
    const Information* equipment =
        informationManager != nullptr ? informationManager->getInformation(bot.getCurrentEquipment()) : nullptr;
    return equipment != nullptr && equipment->isOfType(ITAir);
}

}  // namespace

// ---- Weights -----------------------------------------------------------------------------------

bool BehaviourWeights::fitsBehaviourCount() const { return m_values != nullptr && m_size == behaviourCount(); }

bool BehaviourWeights::make(float value) {
    const size_t count = behaviourCount();
    // The old array is freed, so callers must take data() again afterwards. A count of 0 still
    // gives a non-null array, which counts as fitting until the settings report behaviours.
    m_values.reset(new (std::nothrow) float[count]);
    m_size = m_values != nullptr ? count : 0;
    if (m_values == nullptr) {
        commandAllocationFailed();
        return false;
    }
    fill(value, -1, value);
    return true;
}

void BehaviourWeights::fill(float value, int behaviour, float raised) {
    for (size_t i = 0; i < m_size; ++i) m_values[i] = value;
    set(behaviour, raised);
}

void BehaviourWeights::set(int behaviour, float value) {
    // An index outside the array is ignored, so -1 for an unknown behaviour raises nothing.
    if (behaviour >= 0 && size_t(behaviour) < m_size) m_values[size_t(behaviour)] = value;
}

// ---- Commands ----------------------------------------------------------------------------------

ScriptCommandBase::ScriptCommandBase(const std::string& behaviourName) : m_behaviourName(behaviourName) {
    m_behaviourId = IBotBehaviourNames::idOf(behaviourName);
    // The id is narrowed to a byte, so -1 is stored as 255, while m_behaviourId keeps the -1 that
    // set() ignores.
    m_order.behaviour = static_cast<unsigned char>(m_behaviourId);
    if (m_orderWeights.make(1.0f)) m_orderWeights.set(m_behaviourId, m_weight);
    m_order.factors = m_orderWeights.data();
}

void ScriptCommandBase::refreshOrder() {
    // A failed allocation leaves no array, which never fits, so the next run tries again. If the
    // count goes from 0 to 12, the id is looked up anew and the order gets the new array's
    // address.
    if (m_orderWeights.fitsBehaviourCount()) return;
    m_behaviourId = IBotBehaviourNames::idOf(m_behaviourName);
    m_order.behaviour = static_cast<unsigned char>(m_behaviourId);
    if (m_orderWeights.make(1.0f)) m_orderWeights.set(m_behaviourId, m_weight);
    m_order.factors = m_orderWeights.data();
}

// Ends a command in one step for success and failure alike: only ok and the message differ. A null
// error means success and leaves the message as it was.
void ScriptCommandBase::complete(bool& finished, bool& stop, bool& ok, int& childIndex, std::string& message,
                                 const char* error) {
    finished = stop = true;
    ok = error == nullptr;
    childIndex = -1;
    if (error != nullptr) message = error;
}

// A command is a leaf of the statement tree: no child, and index -1.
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
    // The active bot is wrapped in an internal variable of the script, so this path ends in the
    // same list of variables as adding by name. The checks above come first because the variable
    // belongs to the active script and takes the active bot.
    IAIScriptVariable* variable = manager->createScriptVariable(VTBot);
    if (variable == nullptr) return commandReport("ERROR: Unable to create internal varaible.", true);
    return addBot(static_cast<AIScriptVariable<Bot*>*>(variable));
}

std::string ScriptCommandBase::addBot(const std::string& name) {
    IAIScript* script =
        IAIScriptManager::m_instance != nullptr ? IAIScriptManager::m_instance->getActiveScript() : nullptr;
    if (script == nullptr) return commandReport("No active script is available.", true);
    IAIScriptVariable* variable = script->getVariable(name);
    if (variable == nullptr) return commandReport("ERROR: Variable " + name + " does not exist.", true);
    // The type must be checked before the static_cast below, which does no check of its own.
    if (variable->getType() != VTBot) return commandReport("ERROR: Variable " + name + " is not of type bot.", true);
    auto* bot = static_cast<AIScriptVariable<Bot*>*>(variable);
    // A Bot variable made while no bot was active holds none: the command would list a bot that is not there.
    if (bot->m_value == nullptr) return commandReport("ERROR: Variable " + name + " holds no bot.", true);
    return addBot(bot);
}

std::string ScriptCommandBase::addBot(AIScriptVariable<Bot*>* variable) {
    // Duplicates are kept: a variable added twice makes execute() order its bot twice.
    m_bots.push_back(variable);
    return commandReport("Bot " + botNameOf(variable) + " added to command.", false);
}

void ScriptCommandBase::setWeight(float weight) {
    // Written as a negation so that NaN is refused too. A positive weight also keeps the division
    // in refreshMoveOrder() away from zero.
    if (!(weight > 0)) return;
    m_weight = weight;
    m_orderWeights.set(m_behaviourId, weight);
}

SCStandard::SCStandard(const std::string& name) : ScriptCommandBase(name), m_name(name), m_type(SCTUnknown) {
    static const struct {
        const char* name;
        ScriptCommandType type;
    } kBehaviours[] = {{"Avoid", SCTAvoid},
                       {"Change", SCTChange},
                       {"Fire", SCTFire},
                       {"Idle", SCTIdle},
                       {"MedicSupport", SCTMedicSupport},
                       {"Scout", SCTScout},
                       {"TakeCover", SCTTakeCover}};
    // The match is exact and case-sensitive; with no match the type stays SCTUnknown and the
    // command still exists.
    for (const auto& b : kBehaviours)
        if (name == b.name) m_type = b.type;
    if (m_type == SCTUnknown)
        reportAIAssertion("AIScripting/SCStandard", __LINE__, "false",
                          ("Error: " + name + " is an unknown command type.").c_str());
}

void SCStandard::execute(bool& finished, bool& stop, bool& ok, float, int& childIndex, std::string& message) {
    if (m_bots.empty()) {
        const std::string error = "ERROR: " + m_name + " command has no bots.";
        // complete() copies the text into message before the local string goes away.
        return complete(finished, stop, ok, childIndex, message, error.c_str());
    }
    refreshOrder();
    if (m_order.factors != nullptr) {
        // The list keeps its nodes from run to run: only a change in the number of targets allocates.
        m_targetHandles.resize(m_targets.size());
        auto handle = m_targetHandles.begin();
        for (const AIScriptVariable<unsigned int>* target : m_targets) *handle++ = target->m_value;
        for (AIScriptVariable<Bot*>* variable : m_bots) {
            Bot* bot = variable->m_value;
            // The variable may have lost its bot since it was added; the others still get their
            // order.
            if (bot == nullptr) continue;
            if (m_targets.empty())
                bot->recieveOrder(&m_order);
            else
                bot->recieveOrder(&m_order, m_targetHandles);
        }
    }
    complete(finished, stop, ok, childIndex, message, nullptr);
}

SCMove::SCMove(SCMoveType type) : ScriptCommandBase("MoveTo"), m_moveType(type) {}

// Patrol needs two points to go between, MoveTo needs one, and Follow needs a target; all three
// need a bot. execute() uses the same test before it builds anything.
bool SCMove::isCloseable() const {
    if (m_bots.empty()) return false;
    switch (m_moveType) {
        case SCMTFollow: return !m_targets.empty();
        case SCMTMoveTo: return !m_waypoints.empty();
        case SCMTPatrol: return m_waypoints.size() > 1;
        default: return false;
    }
}

// Only Follow can count as closed by itself. MoveTo and Patrol answer false here even when
// isCloseable() is true.
bool SCMove::isClosed() const { return m_moveType == SCMTFollow && !m_bots.empty() && !m_targets.empty(); }

void SCMove::addWaypoint(const std::string& name) {
    IAIScript* script =
        IAIScriptManager::m_instance != nullptr ? IAIScriptManager::m_instance->getActiveScript() : nullptr;
    IAIScriptVariable* variable = script != nullptr ? script->getVariable(name) : nullptr;
    if (variable != nullptr && variable->getType() == VTVec3) {
        m_waypoints.push_back(static_cast<AIScriptVariable<zarn::Vec3>*>(variable));
        return;
    }
    const std::string text = variable == nullptr ? "ERROR: Variable " + name + " does not exist."
                                                 : "ERROR: Variable " + name + " is not of type Vec3.";
    reportAIAssertion("AIScripting/SCMove", __LINE__, "false", text.c_str());
}

bool SCMove::refreshMoveOrder() {
    if (!m_moveWeights.fitsBehaviourCount()) {
        m_moveOrder.behaviour = static_cast<unsigned char>(IBotBehaviourNames::idOf("Move"));
        m_moveWeights.make(1.0f);
        m_moveOrder.factors = m_moveWeights.data();
    }
    if (m_moveOrder.factors == nullptr) return false;
    // The behaviour id is a byte: 255 (an unknown name's -1) is none and raises no entry.
    const int move = m_moveOrder.behaviour == 255 ? -1 : int(m_moveOrder.behaviour);
    // Filled on every run because setWeight() changes m_weight and the other order's weights, not
    // these. With a weight of 4, Move gets 4 and the other behaviours get 0.25.
    m_moveWeights.fill(1.0f / m_weight, move, m_weight);
    return true;
}

WaypointList* SCMove::makeWaypoints(bool aircraft) const {
    const float d = m_minDistance;
    switch (m_moveType) {
        case SCMTFollow: {
            // Only the first target is followed. front() needs a non-empty list, which
            // isCloseable() has ensured in execute().
            const unsigned int target = m_targets.front()->m_value;
            if (aircraft) return new (std::nothrow) WPAltitudeCloseTo(target, d, d, kAircraftMinAltitude);
            return new (std::nothrow) WPCloseTo(target, d);
        }
        case SCMTMoveTo:
            if (aircraft) return new (std::nothrow) WPAltitudeMoveTo(d, d, kAircraftMinAltitude, 1, m_positions);
            return new (std::nothrow) WPMoveTo(d, 1, m_positions, -1);
        case SCMTPatrol:
            if (aircraft) return new (std::nothrow) WPAltitudePatrol(d, d, kAircraftMinAltitude, 1, m_positions);
            return new (std::nothrow) WPPatrol(d, 1, m_positions);
        default: return nullptr;
    }
}

void SCMove::execute(bool& finished, bool& stop, bool& ok, float, int& childIndex, std::string& message) {
    if (!isCloseable()) return complete(finished, stop, ok, childIndex, message, "ERROR: Move command is not closed.");
    if (refreshMoveOrder()) {
        m_positions.resize(m_waypoints.size());
        auto position = m_positions.begin();
        for (const AIScriptVariable<zarn::Vec3>* waypoint : m_waypoints) {
            const zarn::Vec3& at = waypoint->m_value;
            *position++ = zarn::Pos3(at.x, at.y, at.z);
        }
        for (AIScriptVariable<Bot*>* variable : m_bots) {
            Bot* bot = variable->m_value;
            if (bot == nullptr) continue;
            // The list is made per bot, because the bot's equipment decides between the altitude
            // form and the plain one.
            WaypointList* waypoints = makeWaypoints(fliesAircraft(*bot));
            if (waypoints == nullptr) {
                commandAllocationFailed();
                // This bot gets neither a list nor an order; the loop goes on with the next.
                continue;
            }
            bot->setWaypoints(waypoints);
            bot->recieveOrder(&m_moveOrder);
        }
    }
    complete(finished, stop, ok, childIndex, message, nullptr);
}

ScriptCommandBase* activeScriptCommand() {
    IAIScriptStatement* statement =
        IAIScriptManager::m_instance != nullptr ? IAIScriptManager::m_instance->getActiveStatement() : nullptr;
    // The dynamic_cast gives null for a command that is not built on ScriptCommandBase.
    return statement != nullptr && statement->getStatementType() == 0 ? dynamic_cast<ScriptCommandBase*>(statement)
                                                                      : nullptr;
}

}  // namespace vosk::qv::ai
