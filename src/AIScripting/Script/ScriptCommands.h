#pragma once
// The commands, the statements that order bots: the bots they apply to, their targets, the weight
// of their behaviour and the order they send; the move command's waypoints, minimum distance and
// kind. A command takes no child, owns its orders' weights and none of the variables it refers to.
// Each run reads the variables' current values and completes in that one execution.
#include <list>
#include <memory>
#include <string>

#include "AIBot/BotOrder.h"
#include "AIScripting/IAIScriptCommand.h"
#include "AIScripting/IAIScriptManager.h"
#include "AIScripting/Script/AIScriptVariable.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Bot;
class WaypointList;

// An order's weights, one per behaviour of the AI settings (none while their number is not set),
// owned here: the bots given the order keep a pointer to them, so they are changed in place.
class BehaviourWeights {
public:
    // Whether the array has one entry per behaviour of the settings now.
    bool fitsBehaviourCount() const;
    // A new array of the settings' size, each entry `value`; false (reported) when it cannot be
    // allocated, the order then having none.
    bool make(float value);
    // Each entry `value`, the entry of `behaviour` (when it has one) `raised`.
    void fill(float value, int behaviour, float raised);
    // The entry of `behaviour` `value`; nothing for an id without an entry.
    void set(int behaviour, float value);
    float* data() const { return m_values.get(); }
    size_t size() const { return m_size; }

private:
    std::unique_ptr<float[]> m_values;
    size_t m_size = 0;
};

class ScriptCommandBase : public IAIScriptCommand {
public:
    bool isCloseable() const override { return !m_bots.empty(); }
    bool isClosed() const override { return false; }
    bool canAddStatement() const override { return false; }
    bool addStatement(IAIScriptStatement*) override { return false; }
    int getFirstChildIndex() const override { return -1; }
    IAIScriptStatement* getChild(int) override { return nullptr; }
    IAIScriptStatement* getFirstChildAndIndex(int& index) override;
    IAIScriptStatement* getNextChildAndIndex(int& index) override;

    // The manager's active bot, through an internal variable of the active script.
    std::string addBot();
    // The Bot variable of that name of the active script.
    std::string addBot(const std::string& name);
    std::string addBot(AIScriptVariable<Bot*>* variable);
    void addTarget(AIScriptVariable<unsigned int>* variable) { m_targets.push_back(variable); }
    // Only a weight above 0 is taken, also as the order's weight of the command's behaviour.
    void setWeight(float weight);
    float getWeight() const { return m_weight; }
    size_t botCount() const { return m_bots.size(); }
    // The order a standard command sends, and its behaviour's id (-1 for a name the AI's
    // behaviours do not have, whose order then names behaviour 255, none).
    const BotOrder& getOrder() const { return m_order; }
    size_t getOrderSize() const { return m_orderWeights.size(); }
    int getBehaviourId() const { return m_behaviourId; }

    // The text the last addBot gave.
    inline static std::string m_returnString;

protected:
    // The order of the named behaviour: every weight 1, the behaviour's the command's weight.
    explicit ScriptCommandBase(const std::string& behaviourName);
    // The order's weights as at construction when the number of behaviours changed since (a
    // command built before the AI's behaviours were set takes them at its first run).
    void refreshOrder();
    // Sets the three flags of a command that completes, with the error's text when `error` is set.
    static void complete(bool& finished, bool& stop, bool& ok, int& childIndex, std::string& message,
                         const char* error);

    std::list<AIScriptVariable<Bot*>*> m_bots;
    std::list<AIScriptVariable<unsigned int>*> m_targets;
    float m_weight = 100.0f;
    BotOrder m_order;
    int m_behaviourId = -1;

private:
    std::string m_behaviourName;
    BehaviourWeights m_orderWeights;
};

class SCStandard final : public ScriptCommandBase {
public:
    // The type by the exact behaviour name; another name is reported and gives 8.
    explicit SCStandard(const std::string& name);
    ScriptCommandType getType() const override { return m_type; }
    const std::string& getName() const { return m_name; }
    // Every bot held gets the order, with the targets' current handles when there are targets.
    void execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) override;

private:
    std::string m_name;
    ScriptCommandType m_type;
    // The targets' handles of the current run, reused from run to run.
    std::list<unsigned int> m_targetHandles;
};

class SCMove final : public ScriptCommandBase {
public:
    explicit SCMove(SCMoveType type);
    ScriptCommandType getType() const override { return SCTMove; }
    bool isCloseable() const override;
    bool isClosed() const override;
    // Every bot held gets its waypoint list, then the move order.
    void execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) override;
    SCMoveType getMoveType() const { return m_moveType; }
    void addWaypoint(AIScriptVariable<zarn::Vec3>* variable) { m_waypoints.push_back(variable); }
    // A Vec3 variable of the active script; a missing one or one of another type is not added
    // and is reported as an assertion naming it.
    void addWaypoint(const std::string& name);
    void setMinDistance(float distance) { m_minDistance = distance; }
    float getMinDistance() const { return m_minDistance; }
    size_t waypointCount() const { return m_waypoints.size(); }
    // The order the last run sent: every weight 1 / the weight, the "Move" behaviour's the weight.
    const BotOrder& getMoveOrder() const { return m_moveOrder; }
    size_t getMoveOrderSize() const { return m_moveWeights.size(); }

private:
    // The move order, made at the first run (and when the number of behaviours changed) and
    // refreshed in place at each: the bots keep a pointer to its weights.
    bool refreshMoveOrder();
    // The waypoint list for one bot of this run.
    WaypointList* makeWaypoints(bool aircraft) const;

    // 0 until set: the ground lists raise a radius below 5 to 5, the aircraft's use it as it is.
    float m_minDistance = 0.0f;
    SCMoveType m_moveType;
    std::list<AIScriptVariable<zarn::Vec3>*> m_waypoints;
    BotOrder m_moveOrder;
    BehaviourWeights m_moveWeights;
    // The waypoints' positions of the current run, reused from run to run.
    std::list<zarn::Pos3> m_positions;
};

// The statement being built as a T when it is a command of `type`, else null.
template <class T>
T* getScriptCommandPointer(ScriptCommandType type) {
    IAIScriptStatement* statement =
        IAIScriptManager::m_instance != nullptr ? IAIScriptManager::m_instance->getActiveStatement() : nullptr;
    if (statement == nullptr || statement->getStatementType() != 0) return nullptr;
    auto* command = static_cast<IAIScriptCommand*>(statement);
    return command->getType() == type ? dynamic_cast<T*>(command) : nullptr;
}

// The open statement as a command, or null; as a move command.
ScriptCommandBase* activeScriptCommand();
inline SCMove* activeMoveCommand() { return getScriptCommandPointer<SCMove>(SCTMove); }

}  // namespace vosk::qv::ai
