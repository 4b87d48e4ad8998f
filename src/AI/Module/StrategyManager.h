#pragma once
// The strategic AI's vocabulary as the AI scripts define it ("aiStrategy"): named strategies,
// prerequisites and conditions, each kind with an active object that the following commands edit,
// the strategic-object modifiers that wait for the level's areas, one strategy forced on each side
// and the switch of the strategic AI's reasoning output. It owns what it holds. There is one for
// the run of the program, made before it starts; "AI.kill" only empties it.
#include <list>
#include <map>
#include <string>
#include <utility>

#include "AIStrategic/StrategyCondition.h"
#include "AIStrategic/StrategyDebug.h"
#include "AIStrategicMap/StatusMap.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

class Strategy;
class StrategyPrerequisite;

class StrategyManager {
public:
    StrategyManager();
    virtual ~StrategyManager();
    StrategyManager(const StrategyManager&) = delete;
    StrategyManager& operator=(const StrategyManager&) = delete;

    static StrategyManager* getInstance() { return m_instance; }
    static void setInstance(StrategyManager* manager) { m_instance = manager; }

    // ---- Strategies ----
    // A new strategy becomes the active one; a name in use warns, leaves ("NULL", none) active and
    // gives false.
    bool createStrategy(const std::string& name);
    // The active strategy after the call: ("NULL", none) with a warning for an unknown name.
    Strategy* setActiveStrategy(const std::string& name);
    Strategy* getActiveStrategy() const { return m_activeStrategy.second; }
    std::string getActiveStrategyName() const { return m_activeStrategy.first; }
    // The strategy of the name, or null with a warning; the active one stays.
    Strategy* getStrategy(const std::string& name) const;
    // The names in byte order, each followed by a line feed.
    std::string listStrategies() const;
    // Gives the active strategy the named prerequisite (none, warned, for an unknown name).
    void setPrerequisite(const std::string& prerequisiteName);
    // The named strategy must (must not) precede the active one; false without an active
    // strategy, for an unknown name or one already in the set.
    bool addRequiredPrecedingStrategy(const std::string& strategyName);
    bool addProhibitedPrecedingStrategy(const std::string& strategyName);
    // Keeps the modifier of a strategic object for the active strategy until the areas exist; true.
    bool addSpecificObjectModifier(const std::string& objectName, float modifier);
    // Gives each kept modifier to its strategy for the area of its name, in the order kept; names
    // without an area are skipped. The modifiers stay kept: another run applies them again.
    void completeStrategies();

    // ---- Prerequisites ----
    // A new prerequisite becomes the active one; a name in use warns, keeps the active one and
    // gives false.
    bool createPrerequisite(const std::string& name);
    // The active prerequisite after the call: ("", none) with a warning for an unknown name.
    StrategyPrerequisite* setActivePrerequisite(const std::string& name);
    StrategyPrerequisite* getActivePrerequisite() const { return m_activePrerequisite.second; }
    std::string getActivePrerequisiteName() const { return m_activePrerequisite.first; }
    StrategyPrerequisite* getPrerequisite(const std::string& name) const;
    std::string listPrerequisites() const;
    // Adds the named condition (none, warned, for an unknown name) to the active prerequisite.
    void addCondition(const std::string& conditionName, float weight);
    void addCondition(const std::string& conditionName) { addCondition(conditionName, 1.0f); }

    // ---- Conditions ----
    // A new condition becomes the active one; a name in use warns, leaves none active and gives
    // false. Area conditions wait for completeConditions to find their area.
    bool createConstantCondition(const std::string& name, StrategyCondition::CompareType compareType,
                                 StrategyCondition::Compare compare, StrategyCondition::ConditionSide side,
                                 StrategyCondition::Conditional conditional, float value);
    bool createHomogenousCondition(const std::string& name, StrategyCondition::CompareType compareType,
                                   StrategyCondition::Compare compare, StrategyCondition::ConditionSide side,
                                   StrategyCondition::Conditional conditional);
    bool createHeterogeneousCondition(const std::string& name, StrategyCondition::CompareType compareType,
                                      StrategyCondition::Compare compare, StrategyCondition::ConditionSide side,
                                      StrategyCondition::Conditional conditional,
                                      StrategyCondition::Conditional conditional2);
    bool createAreaCondition(const std::string& name, const std::string& areaName, StatusMap::Status status);
    StrategyCondition* getActiveCondition() const;
    std::string getActiveConditionName() const;
    // The active condition after the call: none, with a warning, for an unknown name.
    StrategyCondition* setActiveCondition(const std::string& name);
    StrategyCondition* getCondition(const std::string& name) const;
    std::string listConditions() const;
    // Every area condition finds its area's id by name, in the order made.
    void completeConditions();

    // ---- Forced strategies and debugging ----
    // Forces the named strategy on side 1 or 2, or releases the side for a name no strategy has;
    // the answer the console shows.
    std::string forceStrategy(const std::string& name, int side);
    // The strategy forced on side 1 or 2, or null; another side is reported and gives null. (The
    // strategic AI asks this, so it needs nothing of the AI module's library.)
    Strategy* getForcedStrategy(int side) const {
        if (side == 1 || side == 2) return m_forcedStrategies[side - 1];
        reportAIAssertion("AI/StrategyManager", __LINE__, "side == 1 || side == 2",
                          ("Side must be 1 or 2, current side: " + std::to_string(side)).c_str());
        return nullptr;
    }
    // The strategic AI's own debug switch, which the strategies and conditions read.
    void setEnableDebug(bool on) { StrategyDebug::setEnabled(on); }
    bool getEnableDebug() const { return StrategyDebug::isEnabled(); }
    bool isDebugEnabled() const { return StrategyDebug::isEnabled(); }

    // Empties every kind, forgets the forced strategies and switches debugging off; true.
    virtual bool reset();

    inline static StrategyManager* m_instance = nullptr;

    // A kept modifier: the strategic object's name, the strategy active when it was added, the value.
    struct ObjectStrategyModifierTuple {
        std::string objectName;
        Strategy* strategy;
        float modifier;
    };

private:
    // True, with the warning, when a condition has the name already.
    bool conditionNameInUse(const std::string& name);
    // Stores a made condition under its name and makes it active.
    bool storeCondition(const std::string& name, StrategyCondition* made);
    // The active strategy, or null with the warning that there is none.
    Strategy* strategyToEdit() const;

    std::pair<std::string, Strategy*> m_activeStrategy{std::string(), nullptr};
    std::map<std::string, Strategy*> m_strategies;
    std::list<ObjectStrategyModifierTuple> m_specificObjectModifiers;
    std::pair<std::string, StrategyPrerequisite*> m_activePrerequisite{std::string(), nullptr};
    std::map<std::string, StrategyPrerequisite*> m_prerequisites;
    std::map<std::string, StrategyCondition*> m_conditions;
    std::map<std::string, StrategyCondition*>::iterator m_activeCondition = m_conditions.end();
    std::list<SCArea*> m_areaConditions;
    Strategy* m_forcedStrategies[2] = {nullptr, nullptr};
};

}  // namespace vosk::qv::ai
