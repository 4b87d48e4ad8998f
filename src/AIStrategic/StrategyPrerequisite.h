#pragma once
// A named, weighted list of strategy conditions: what makes a strategy suit the situation. It
// points at conditions that the strategy manager owns.
#include <string>
#include <utility>
#include <vector>

namespace vosk::qv::ai {

class StrategyCondition;

class StrategyPrerequisite {
public:
    explicit StrategyPrerequisite(std::string name) : m_name(std::move(name)) {}

    // Appends the condition with its weight; a null condition is ignored.
    void addCondition(StrategyCondition* condition, float weight) {
        if (condition != nullptr) m_conditions.emplace_back(condition, weight);
    }
    // Removes the first pair and gives its condition; null when there is none.
    StrategyCondition* popFirstCondition() {
        if (m_conditions.empty()) return nullptr;
        StrategyCondition* first = m_conditions.front().first;
        m_conditions.erase(m_conditions.begin());
        return first;
    }

    const std::string& getName() const { return m_name; }
    const std::vector<std::pair<StrategyCondition*, float>>& getConditions() const { return m_conditions; }

private:
    std::vector<std::pair<StrategyCondition*, float>> m_conditions;
    std::string m_name;
};

}  // namespace vosk::qv::ai
