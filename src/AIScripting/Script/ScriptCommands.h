#pragma once
// The commands, as the script builder grows them: the bots they apply to, their targets and
// weight; the move command's waypoints, minimum distance and kind. A command takes no child and
// owns none of the variables it refers to.
#include <list>
#include <string>

#include "AIScripting/IAIScriptCommand.h"
#include "AIScripting/IAIScriptManager.h"
#include "AIScripting/Script/AIScriptVariable.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Bot;

class ScriptCommandBase : public IAIScriptCommand {
public:
    bool isCloseable() const override { return !m_bots.empty(); }
    bool isClosed() const override { return false; }
    bool canAddStatement() const override { return false; }
    bool addStatement(IAIScriptStatement*) override { return false; }
    // One pass completes the command until its orders are built.
    void execute(bool& finished, bool& stop, bool& ok, float time, int& childIndex, std::string& message) override;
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
    // Only a weight above 0 is taken.
    void setWeight(float weight);
    float getWeight() const { return m_weight; }
    size_t botCount() const { return m_bots.size(); }

    // The text the last addBot gave.
    inline static std::string m_returnString;

protected:
    std::list<AIScriptVariable<Bot*>*> m_bots;
    std::list<AIScriptVariable<unsigned int>*> m_targets;
    float m_weight = 100.0f;
};

class SCStandard final : public ScriptCommandBase {
public:
    // The type by the exact behaviour name; another name is reported and gives 8.
    explicit SCStandard(const std::string& name);
    ScriptCommandType getType() const override { return m_type; }
    const std::string& getName() const { return m_name; }

private:
    std::string m_name;
    ScriptCommandType m_type;
};

class SCMove final : public ScriptCommandBase {
public:
    explicit SCMove(SCMoveType type) : m_moveType(type) {}
    ScriptCommandType getType() const override { return SCTMove; }
    bool isCloseable() const override;
    bool isClosed() const override;
    SCMoveType getMoveType() const { return m_moveType; }
    void addWaypoint(AIScriptVariable<zarn::Vec3>* variable) { m_waypoints.push_back(variable); }
    // A Vec3 variable of the active script; another or a missing one is not added.
    void addWaypoint(const std::string& name);
    void setMinDistance(float distance) { m_minDistance = distance; }
    size_t waypointCount() const { return m_waypoints.size(); }

private:
    float m_minDistance = 0.0f;
    SCMoveType m_moveType;
    std::list<AIScriptVariable<zarn::Vec3>*> m_waypoints;
};

// The open statement as a command (of `type` for the second form), or null.
ScriptCommandBase* activeScriptCommand();
SCMove* activeMoveCommand();

}  // namespace vosk::qv::ai
