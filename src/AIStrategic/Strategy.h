#pragma once
// A strategy of a side's strategic AI: a named, scripted way of fighting. It keeps how aggressive
// the side is, how many attacks and defences it runs at once, how long it stays active, how it
// weighs the kinds of strategic objects and single objects, the prerequisite that scores it and
// the strategies that must or must not precede it. The strategy manager owns strategies; a
// strategic AI only points at the ones it was given. Its temperature-tree modifiers weigh the
// temperatures of the strategic map while it is in force.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AIStrategicMap/TemperatureTreeModifiers.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

class StrategyPrerequisite;

class Strategy {
public:
    // The statuses (owned, hostile, neutral) and object types the object modifiers are kept for.
    static constexpr int kModifierStatuses = 3;
    static constexpr int kObjectTypes = 27;

    explicit Strategy(std::string name) : m_name(std::move(name)) { clearAllStrategicObjectsModifiers(); }
    virtual ~Strategy() = default;
    Strategy(const Strategy&) = delete;
    Strategy& operator=(const Strategy&) = delete;

    const std::string& getName() const { return m_name; }

    float getAggression() const { return m_aggression; }
    void setAggression(float value) { m_aggression = value; }
    float getTimeLimit() const { return m_timeLimit; }
    void setTimeLimit(float seconds) { m_timeLimit = seconds; }
    float getPrerequisiteWeight() const { return m_prerequisiteWeight; }
    void setPrerequisiteWeight(float value) { m_prerequisiteWeight = value; }
    float getAbortLevel() const { return m_abortLevel; }
    void setAbortLevel(float value) { m_abortLevel = value; }
    unsigned int getNumberOfAttacks() const { return m_numberOfAttacks; }
    void setNumberOfAttacks(unsigned int n) { m_numberOfAttacks = n; }
    unsigned int getNumberOfDefences() const { return m_numberOfDefences; }
    void setNumberOfDefences(unsigned int n) { m_numberOfDefences = n; }
    unsigned int getNumberOfAttackConsiderations() const { return m_numberOfAttackConsiderations; }
    void setNumberOfAttackConsiderations(unsigned int n) { m_numberOfAttackConsiderations = n; }
    unsigned int getNumberOfDefenceConsiderations() const { return m_numberOfDefenceConsiderations; }
    void setNumberOfDefenceConsiderations(unsigned int n) { m_numberOfDefenceConsiderations = n; }

    // Null is allowed and means none; the strategy does not own them.
    void setPrerequisite(StrategyPrerequisite* prerequisite) { m_prerequisite = prerequisite; }
    StrategyPrerequisite* getPrerequisite() const { return m_prerequisite; }
    void setAbortCondition(StrategyPrerequisite* condition) { m_abortCondition = condition; }
    StrategyPrerequisite* getAbortCondition() const { return m_abortCondition; }

    // False for null or a strategy already in the set; true when it is added.
    bool addRequiredPrecedingStrategy(Strategy* strategy) {
        return strategy != nullptr && m_requiredPreceding.insert(strategy).second;
    }
    bool addProhibitedPrecedingStrategy(Strategy* strategy) {
        return strategy != nullptr && m_prohibitedPreceding.insert(strategy).second;
    }
    const std::set<Strategy*>& getRequiredPrecedingStrategies() const { return m_requiredPreceding; }
    const std::set<Strategy*>& getProhibitedPrecedingStrategies() const { return m_prohibitedPreceding; }

    // The modifier of one temperature-tree node; a node outside the tree reads 1.0 and sets nothing.
    float getTreeModifier(int node) const { return m_treeModifiers.getNodeModifier(node); }
    void setTreeModifier(int node, float modifier) { m_treeModifiers.setNodeModifier(node, modifier); }
    // The modifier of one node for one combat strength class. CSTNumberOfTypes ("All") sets every
    // class of the node; another class or a node outside the tree sets nothing, and reads 1.0.
    float getTreeModifierCombatStrength(int node, int type) const {
        return node >= 0 && node < kTemperatureTreeNodes ? m_treeModifiers.getCombatStrengthModifier(node, type) : 1.0f;
    }
    void setTreeModifierCombatStrength(int node, int type, float modifier) {
        if (node < 0 || node >= kTemperatureTreeNodes) return;
        if (type != TemperatureTreeModifiers::kCombatTypes) {
            m_treeModifiers.setCombatStrengthModifier(node, type, modifier);
            return;
        }
        for (int each = 0; each < TemperatureTreeModifiers::kCombatTypes; ++each)
            m_treeModifiers.setCombatStrengthModifier(node, each, modifier);
    }
    float getTreeModifier(int node, int type) const { return getTreeModifierCombatStrength(node, type); }
    void setTreeModifier(int node, int type, float modifier) { setTreeModifierCombatStrength(node, type, modifier); }
    const TemperatureTreeModifiers& getTreeModifiers() const { return m_treeModifiers; }

    // Every kind of strategic object weighs 1.0 again, in every status.
    void clearAllStrategicObjectsModifiers() {
        for (auto& row : m_strategicObjectsModifiers)
            for (float& modifier : row) modifier = 1.0f;
    }

    // The weight of one strategic object, kept as a whole number (truncated toward zero); the
    // table grows to the id with 1 in every new entry. A negative id is ignored.
    void setSpecificStrategicObjectModifier(int objectId, float modifier) {
        if (objectId < 0) return;
        if (m_specificModifiers.size() < size_t(objectId) + 1) m_specificModifiers.resize(size_t(objectId) + 1, 1);
        m_specificModifiers[size_t(objectId)] = int(modifier);
    }
    const std::vector<int>& getSpecificStrategicObjectModifiers() const { return m_specificModifiers; }
    // The weight of one strategic object: 1.0 for an id below 0 or past the table; the table's
    // size goes to the debug channel.
    float getSpecificStrategicObjectModifier(int objectId) const {
        if (objectId < 0 || size_t(objectId) >= m_specificModifiers.size()) return 1.0f;
        zarn::streamDebug() << m_specificModifiers.size();
        return float(m_specificModifiers[size_t(objectId)]);
    }
    // The weights of the object types (one per StrategicObjectType) in a status (owned, hostile,
    // neutral); for any other status a row of the neutral 1.0.
    const float* getStrategicObjectsModifiers(int status) const {
        static constexpr float kNeutralRow[kObjectTypes] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                            1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        return status >= 0 && status < kModifierStatuses ? m_strategicObjectsModifiers[status] : kNeutralRow;
    }
    // One weight of one status; an unknown type or status is reported and changes nothing.
    void setStrategicObjectsModifier(int type, float value, int status) {
        if (!isKnownObjectType(type)) return;
        if (status < 0 || status >= kModifierStatuses) {
            reportAIAssertion("AIStrategic/Strategy", __LINE__, "status < StatusMap::Unknown",
                              ("Status " + std::to_string(status) + " is unknown for strategy " + m_name).c_str());
            return;
        }
        m_strategicObjectsModifiers[status][type] = value;
    }
    // One type's weight in every status; an unknown type is reported and changes nothing.
    void setStrategicObjectsModifier(int type, float value) {
        if (!isKnownObjectType(type)) return;
        for (auto& row : m_strategicObjectsModifiers) row[type] = value;
    }
    // One type's weight in one status, and the mean of its weights over the statuses. An unknown
    // type is reported; it and an unknown status read the neutral 1.0.
    float getStrategicObjectsModifier(int type, int status) const {
        if (!isKnownObjectType(type) || status < 0 || status >= kModifierStatuses) return 1.0f;
        return m_strategicObjectsModifiers[status][type];
    }
    float getStrategicObjectsModifier(int type) const {
        if (!isKnownObjectType(type)) return 1.0f;
        float sum = 0.0f;
        for (const auto& row : m_strategicObjectsModifiers) sum += row[type];
        return sum / float(kModifierStatuses);
    }

    // The strategy's score for the strategic AI of side whose active strategy is active, from the
    // own and the enemy's state vectors: 0 while none of its required preceding strategies (when
    // it has any) is the active one or a prohibited one is, else its prerequisite's sum times the
    // prerequisite weight; 0, reported, without a prerequisite. (Defined with the prerequisite, in StrategyPrerequisite.h.)
    inline float calculatePrerequisite(const float* own, const float* enemy, Strategy* active, int side) const;
    // The abort level less the abort condition's sum; the abort level, reported, without one.
    inline float calculateAbortCondition(const float* own, const float* enemy, Strategy* active, int side) const;

private:
    bool isKnownObjectType(int type) const {
        if (type >= 0 && type < kObjectTypes) return true;
        reportAIAssertion("AIStrategic/Strategy", __LINE__, "type < AIStrategicObject::Unknown",
                          ("Type " + std::to_string(type) + " is unknown.").c_str());
        return false;
    }

    float m_aggression = 0.5f;
    // A strategy that the scripts do not size runs one attack and one defence.
    unsigned int m_numberOfAttacks = 1;
    unsigned int m_numberOfDefences = 1;
    unsigned int m_numberOfAttackConsiderations = 0;
    unsigned int m_numberOfDefenceConsiderations = 0;
    float m_abortLevel = 0.0f;
    float m_prerequisiteWeight = 1.0f;
    float m_timeLimit = 1.0e9f;
    StrategyPrerequisite* m_prerequisite = nullptr;
    StrategyPrerequisite* m_abortCondition = nullptr;
    std::set<Strategy*> m_requiredPreceding;
    std::set<Strategy*> m_prohibitedPreceding;
    float m_strategicObjectsModifiers[kModifierStatuses][kObjectTypes];
    std::vector<int> m_specificModifiers;
    TemperatureTreeModifiers m_treeModifiers;
    std::string m_name;
};

}  // namespace vosk::qv::ai
