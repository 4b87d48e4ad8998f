#pragma once
// A named, weighted list of strategy conditions: what makes a strategy suit the situation. It
// points at conditions that the strategy manager owns. The strategies' scores, which weigh their
// prerequisites, are defined here too.
#include <string>
#include <utility>
#include <vector>

#include "AIStrategic/Strategy.h"
#include "AIStrategic/StrategyCondition.h"
#include "AIStrategic/StrategyDebug.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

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

    // The sum of the weighted results of the conditions, in the order added; abort conditions
    // count only with includeAbortConditions. A required condition that fails (a negative result;
    // a positive one for RequiredNegative) makes the whole sum 0 at once; an advisory positive
    // (negative) one adds nothing below (above) 0.
    float evaluate(const float* own, const float* enemy, bool includeAbortConditions, int side) const {
        float sum = 0.0f;
        for (const auto& [condition, weight] : m_conditions) {
            if (condition->isAbortCondition() && !includeAbortConditions) continue;
            float f = condition->compare(own, enemy, side) * weight;
            switch (condition->getConditionStrength()) {
                case StrategyCondition::Required:
                case StrategyCondition::RequiredPositive:
                    if (f < 0.0f) return 0.0f;
                    break;
                case StrategyCondition::RequiredNegative:
                    if (f > 0.0f) return 0.0f;
                    break;
                case StrategyCondition::AdvisoryPositive:
                    if (f < 0.0f) f = 0.0f;
                    break;
                case StrategyCondition::AdvisoryNegative:
                    if (f > 0.0f) f = 0.0f;
                    break;
                default: break;
            }
            sum += f;
        }
        if (StrategyDebug::isEnabled()) zarn::streamDebug() << "Prerequisite " << m_name << ": " << sum;
        return sum;
    }

    const std::string& getName() const { return m_name; }
    const std::vector<std::pair<StrategyCondition*, float>>& getConditions() const { return m_conditions; }

private:
    std::vector<std::pair<StrategyCondition*, float>> m_conditions;
    std::string m_name;
};

inline float Strategy::calculatePrerequisite(const float* own, const float* enemy, Strategy* active, int side) const {
    if (m_prerequisite == nullptr) {
        reportAIAssertion("AIStrategic/Strategy", __LINE__, "m_prerequisite != __null",
                          ("Strategy " + m_name + " lacks prerequisite.").c_str());
        return 0.0f;
    }
    // The debug lines name the active strategy; there is none before the first choice.
    const std::string activeName = active != nullptr ? active->getName() : std::string("NULL");
    if (!m_requiredPreceding.empty() && m_requiredPreceding.count(active) == 0) {
        if (StrategyDebug::isEnabled()) zarn::streamDebug() << activeName << " is not one of the requiered strategies";
        return 0.0f;
    }
    if (m_prohibitedPreceding.count(active) != 0) {
        if (StrategyDebug::isEnabled()) zarn::streamDebug() << activeName << " is one of the prohibited strategies";
        return 0.0f;
    }
    const float score = m_prerequisite->evaluate(own, enemy, active == this, side) * m_prerequisiteWeight;
    if (StrategyDebug::isEnabled()) zarn::streamDebug() << m_name << " returns value " << score;
    return score;
}

inline float Strategy::calculateAbortCondition(const float* own, const float* enemy, Strategy* active, int side) const {
    if (m_abortCondition == nullptr) {
        reportAIAssertion("AIStrategic/Strategy", __LINE__, "m_abortCondition != __null",
                          "Strategy lacks abort condition.");
        return m_abortLevel;
    }
    return m_abortLevel - m_abortCondition->evaluate(own, enemy, active == this, side);
}

}  // namespace vosk::qv::ai
