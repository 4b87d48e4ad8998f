#pragma once
// The conditions that a strategy's prerequisite weighs: each compares entries of the strategic
// state vectors (a constant, the same entry of both sides, two entries) or the status of one
// strategic area, with a crisp (+1 or -1) or a fuzzy (the signed margin) result. The strategy
// manager owns them and destroys them through the base. The scripts name the conditions'
// enumerations with the words of the stream operators below.
#include <cmath>
#include <iosfwd>
#include <string>
#include <utility>

#include "AIStrategic/StrategyDebug.h"
#include "AIStrategicEntity/IStrategicObjects.h"
#include "AIStrategicMap/StatusMap.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/EnumText.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

class StrategyCondition {
public:
    enum CompareType : int { Crisp = 0, Fuzzy = 1, FuzzySqr = 2 };
    enum Compare : int {
        Equal = 0,
        EqualGreater = 1,
        EqualSmaller = 2,
        Quotient = 3,
        QuotientGreater = 4,
        QuotientSmaller = 5,
        Difference = 6,
        DifferenceGreater = 7,
        DifferenceSmaller = 8
    };
    enum ConditionSide : int { Friendly = 0, Enemy = 1, Both = 2 };
    enum ConditionStrength : int {
        Required = 0,
        RequiredPositive = 1,
        RequiredNegative = 2,
        Advisory = 3,
        AdvisoryPositive = 4,
        AdvisoryNegative = 5
    };
    // The kinds the strategy manager makes from the comparison commands.
    enum ConditionType : int { Constant = 0, Homogeneous = 1, Heterogeneous = 2 };
    // The entries of a strategic state vector.
    enum Conditional : int {
        Carrier,
        BattleShip,
        LCVP,
        Naval,
        Bomber,
        Fighter,
        AntiAir,
        Air,
        Infantery,
        Artillery,
        AntiTank,
        HeavyAttack,
        FastAttack,
        Security,
        AverageStrategicStrength,
        AttackStrategicStrength,
        DefenceStrategicStrength,
        Ticket,
        ControlPoint,
        Time,
        StartTime,
        Attacks,
        Defences,
        NumberOfFriendlyAreas,
        NumberOfNeutralAreas,
        NumberOfHostileAreas,
        Flank,
        Base,
        Close,
        Centre,
        Remote,
        Route,
        Bridge,
        North,
        West,
        South,
        East,
        FrontFlank,
        FrontBase,
        FrontClose,
        FrontCentre,
        FrontRemote,
        FrontNeutral,
        Front,
        Safe,
        EnemyObject,
        UnReachable,
        UnitConstant
    };
    static constexpr int kConditionals = UnitConstant + 1;

    StrategyCondition(std::string name, CompareType compareType, Compare compare, ConditionSide side,
                      Conditional conditional, float targetValue)
        : m_targetValue(targetValue), m_compare(compare), m_compareType(compareType), m_side(side),
          m_conditional(conditional), m_name(std::move(name)) {}
    virtual ~StrategyCondition() = default;
    StrategyCondition(const StrategyCondition&) = delete;
    StrategyCondition& operator=(const StrategyCondition&) = delete;

    // 0 constant, 1 homogeneous, 2 heterogeneous, 3 area, 4 none of these.
    virtual int getType() const { return 4; }
    // The condition's result for the strategic AI of side, from its own and the enemy's state
    // vectors (kConditionals entries each).
    virtual float compare(const float* own, const float* enemy, int side) const = 0;

    // a against b by the compare type: the crisp result, the fuzzy one, or the fuzzy one squared
    // with its sign kept. An unknown compare type or compare is reported and gives 0.
    float internalCompare(float a, float b) const {
        switch (m_compareType) {
            case Crisp: return internalCompareCrisp(a, b);
            case Fuzzy: return internalCompareFuzzy(a, b);
            case FuzzySqr: {
                const float f = internalCompareFuzzy(a, b);
                return f > 0.0f ? f * f : f < 0.0f ? -(f * f) : f;
            }
        }
        reportAIAssertion("AIStrategic/StrategyCondition", __LINE__, "false",
                          (std::to_string(int(m_compareType)) + " is an unknown comparison type.").c_str());
        return 0.0f;
    }
    // 1 when the difference (quotient) of a and b passes the test against the target, else -1
    // (a test a NaN takes part in fails). A quotient by 0 is 1 for QuotientGreater, -1 otherwise.
    float internalCompareCrisp(float a, float b) const {
        const float t = m_targetValue;
        const float d = a - b;
        bool passed = false;
        switch (m_compare) {
            case Equal:
            case Difference: passed = d == t; break;
            case EqualGreater:
            case DifferenceGreater: passed = d >= t; break;
            case EqualSmaller:
            case DifferenceSmaller: passed = d <= t; break;
            case Quotient: passed = b != 0.0f && a / b == t; break;
            case QuotientGreater: passed = b == 0.0f || a / b >= t; break;
            case QuotientSmaller: passed = b != 0.0f && a / b <= t; break;
            default: return unknownCompare();
        }
        return passed ? 1.0f : -1.0f;
    }
    // The signed margin by which the difference (quotient) of a and b passes the test against the
    // target; equality gives minus the distance. A quotient by 0 is 1000 for QuotientGreater,
    // -1000 otherwise.
    float internalCompareFuzzy(float a, float b) const {
        const float t = m_targetValue;
        const float d = a - b;
        switch (m_compare) {
            case Equal:
            case Difference: return -std::fabs(d - t);
            case EqualGreater:
            case DifferenceGreater: return d - t;
            case EqualSmaller:
            case DifferenceSmaller: return t - d;
            case Quotient: return b == 0.0f ? -1000.0f : -std::fabs(a / b - t);
            case QuotientGreater: return b == 0.0f ? 1000.0f : a / b - t;
            case QuotientSmaller: return b == 0.0f ? -1000.0f : t - a / b;
            default: return unknownCompare();
        }
    }

    const std::string& getName() const { return m_name; }
    float getTargetValue() const { return m_targetValue; }
    void setTargetValue(float value) { m_targetValue = value; }
    ConditionStrength getConditionStrength() const { return m_conditionStrength; }
    void setConditionStrength(ConditionStrength strength) { m_conditionStrength = strength; }
    bool isAbortCondition() const { return m_isAbortCondition; }
    bool getIsAbortCondition() const { return m_isAbortCondition; }
    void setIsAbortCondition(bool on) { m_isAbortCondition = on; }
    Compare getCompare() const { return m_compare; }
    CompareType getCompareType() const { return m_compareType; }
    ConditionSide getSide() const { return m_side; }
    Conditional getConditional() const { return m_conditional; }

protected:
    // Whether an entry names one of a state vector's entries; another is reported (under the
    // kind's source) and no vector is read.
    static bool isStateEntry(int entry, const char* source) {
        if (entry >= 0 && entry < kConditionals) return true;
        reportAIAssertion(source, __LINE__, "conditional < UnitConstant + 1",
                          ("Conditional " + std::to_string(entry) + " is no entry of a state vector.").c_str());
        return false;
    }
    // The two vectors a comparison of both sides' entries reads: (own, own) for Friendly,
    // (enemy, enemy) for Enemy, (own, enemy) for Both; false, reported, for another side.
    bool chooseVectors(const float* own, const float* enemy, const float*& first, const float*& second,
                       const char* source) const {
        switch (m_side) {
            case Friendly: first = second = own; return true;
            case Enemy: first = second = enemy; return true;
            case Both:
                first = own;
                second = enemy;
                return true;
        }
        reportAIAssertion(source, __LINE__, "false",
                          (std::to_string(int(m_side)) + " is an unknown comparison type.").c_str());
        return false;
    }
    // The result, after the debug line that names the condition.
    float told(float result) const {
        if (StrategyDebug::isEnabled()) zarn::streamDebug() << "\tCondition " << m_name << ": " << result;
        return result;
    }

private:
    float unknownCompare() const {
        reportAIAssertion("AIStrategic/StrategyCondition", __LINE__, "false",
                          (std::to_string(int(m_compare)) + " is an unknown comparison.").c_str());
        return 0.0f;
    }

    bool m_isAbortCondition = false;
    float m_targetValue;
    Compare m_compare;
    CompareType m_compareType;
    ConditionSide m_side;
    Conditional m_conditional;
    ConditionStrength m_conditionStrength = Required;
    std::string m_name;
};

// The words of the conditions' enumerations. The readers take the full names only, but for the
// comparisons' symbols and the quantities' two spellings; an unknown word is the value after the
// last, with a warning. A writer given a value without a name writes nothing and warns.
struct StrategyConditionTexts {
    using C = StrategyCondition;
    static constexpr EnumText conditionTypes[] = {
        {"Constant", C::Constant}, {"Homogeneous", C::Homogeneous}, {"Heterogeneous", C::Heterogeneous}};
    static constexpr EnumText conditionStrengths[] = {{"Required", C::Required},
                                                      {"RequiredPositive", C::RequiredPositive},
                                                      {"RequiredNegative", C::RequiredNegative},
                                                      {"Advisory", C::Advisory},
                                                      {"AdvisoryPositive", C::AdvisoryPositive},
                                                      {"AdvisoryNegative", C::AdvisoryNegative}};
    static constexpr EnumText compareTypes[] = {{"Crisp", C::Crisp}, {"Fuzzy", C::Fuzzy}, {"FuzzySqr", C::FuzzySqr}};
    static constexpr EnumText conditionSides[] = {{"Friendly", C::Friendly}, {"Enemy", C::Enemy}, {"Both", C::Both}};
    static constexpr EnumText compares[] = {{"Equal", C::Equal},
                                            {"=", C::Equal, EnumText::Read},
                                            {"EqualGreater", C::EqualGreater},
                                            {">=", C::EqualGreater, EnumText::Read},
                                            {"EqualSmaller", C::EqualSmaller},
                                            {"<=", C::EqualSmaller, EnumText::Read},
                                            {"Quotient", C::Quotient},
                                            {"/", C::Quotient, EnumText::Read},
                                            {"QuotientGreater", C::QuotientGreater},
                                            {">/", C::QuotientGreater, EnumText::Read},
                                            {"QuotientSmaller", C::QuotientSmaller},
                                            {"</", C::QuotientSmaller, EnumText::Read},
                                            {"Difference", C::Difference},
                                            {"-", C::Difference, EnumText::Read},
                                            {"DifferenceGreater", C::DifferenceGreater},
                                            {">-", C::DifferenceGreater, EnumText::Read},
                                            {"DifferenceSmaller", C::DifferenceSmaller},
                                            {"<-", C::DifferenceSmaller, EnumText::Read}};
    // The quantity of value 1 is written "BattleShip" but read from "HeavyNaval" only.
    static constexpr EnumText conditionals[] = {{"Carrier", C::Carrier},
                                                {"BattleShip", C::BattleShip, EnumText::Write},
                                                {"HeavyNaval", C::BattleShip, EnumText::Read},
                                                {"LCVP", C::LCVP},
                                                {"Naval", C::Naval},
                                                {"Bomber", C::Bomber},
                                                {"Fighter", C::Fighter},
                                                {"AntiAir", C::AntiAir},
                                                {"Air", C::Air},
                                                {"Infantery", C::Infantery},
                                                {"Infantry", C::Infantery, EnumText::Read},
                                                {"Artillery", C::Artillery},
                                                {"AntiTank", C::AntiTank},
                                                {"HeavyAttack", C::HeavyAttack},
                                                {"FastAttack", C::FastAttack},
                                                {"Security", C::Security},
                                                {"AverageStrategicStrength", C::AverageStrategicStrength},
                                                {"AttackStrategicStrength", C::AttackStrategicStrength},
                                                {"DefenceStrategicStrength", C::DefenceStrategicStrength},
                                                {"Ticket", C::Ticket},
                                                {"ControlPoint", C::ControlPoint},
                                                {"Time", C::Time},
                                                {"StartTime", C::StartTime},
                                                {"Attacks", C::Attacks},
                                                {"Defences", C::Defences},
                                                {"NumberOfFriendlyAreas", C::NumberOfFriendlyAreas},
                                                {"NumberOfNeutralAreas", C::NumberOfNeutralAreas},
                                                {"NumberOfHostileAreas", C::NumberOfHostileAreas},
                                                {"Flank", C::Flank},
                                                {"Base", C::Base},
                                                {"Close", C::Close},
                                                {"Centre", C::Centre},
                                                {"Remote", C::Remote},
                                                {"Route", C::Route},
                                                {"Bridge", C::Bridge},
                                                {"North", C::North},
                                                {"West", C::West},
                                                {"South", C::South},
                                                {"East", C::East},
                                                {"FrontFlank", C::FrontFlank},
                                                {"FrontBase", C::FrontBase},
                                                {"FrontClose", C::FrontClose},
                                                {"FrontCentre", C::FrontCentre},
                                                {"FrontRemote", C::FrontRemote},
                                                {"FrontNeutral", C::FrontNeutral},
                                                {"Front", C::Front},
                                                {"Safe", C::Safe},
                                                {"EnemyObject", C::EnemyObject},
                                                {"UnReachable", C::UnReachable},
                                                {"UnitConstant", C::UnitConstant}};
};

inline std::istream& operator>>(std::istream& in, StrategyCondition::ConditionType& type) {
    return readEnum(in, type, StrategyConditionTexts::conditionTypes, 4, " is an unknown ConditionType.");
}
inline std::ostream& operator<<(std::ostream& out, StrategyCondition::ConditionType type) {
    return writeEnum(out, type, StrategyConditionTexts::conditionTypes, " is an unknown Condition Type");
}
inline std::istream& operator>>(std::istream& in, StrategyCondition::ConditionStrength& strength) {
    return readEnum(in, strength, StrategyConditionTexts::conditionStrengths, 6, " is an unknown ConditionStrength.");
}
inline std::ostream& operator<<(std::ostream& out, StrategyCondition::ConditionStrength strength) {
    return writeEnum(out, strength, StrategyConditionTexts::conditionStrengths, " is an unknown Condition Strength");
}
inline std::istream& operator>>(std::istream& in, StrategyCondition::CompareType& type) {
    return readEnum(in, type, StrategyConditionTexts::compareTypes, 3, " is an unknown CompareType.");
}
inline std::ostream& operator<<(std::ostream& out, StrategyCondition::CompareType type) {
    return writeEnum(out, type, StrategyConditionTexts::compareTypes, " is an unknown CompareType");
}
inline std::istream& operator>>(std::istream& in, StrategyCondition::ConditionSide& side) {
    return readEnum(in, side, StrategyConditionTexts::conditionSides, 3, " is an unknown ConditionSide.");
}
inline std::ostream& operator<<(std::ostream& out, StrategyCondition::ConditionSide side) {
    return writeEnum(out, side, StrategyConditionTexts::conditionSides, " is an unknown ConditionSide.");
}
inline std::istream& operator>>(std::istream& in, StrategyCondition::Compare& compare) {
    return readEnum(in, compare, StrategyConditionTexts::compares, 9, " is an unknown Compare.");
}
inline std::ostream& operator<<(std::ostream& out, StrategyCondition::Compare compare) {
    return writeEnum(out, compare, StrategyConditionTexts::compares, " is an unknown Compare");
}
inline std::istream& operator>>(std::istream& in, StrategyCondition::Conditional& conditional) {
    return readEnum(in, conditional, StrategyConditionTexts::conditionals, StrategyCondition::kConditionals,
                    " is an unknown Conditional.");
}
inline std::ostream& operator<<(std::ostream& out, StrategyCondition::Conditional conditional) {
    return writeEnum(out, conditional, StrategyConditionTexts::conditionals, " is an unknown Conditional");
}

// An entry of one side's state vector against a constant.
class SCConstant final : public StrategyCondition {
public:
    SCConstant(std::string name, CompareType compareType, Compare compare, ConditionSide side, Conditional conditional,
               float constant, float targetValue)
        : StrategyCondition(std::move(name), compareType, compare, side, conditional, targetValue),
          m_constant(constant) {}
    int getType() const override { return 0; }
    float getConstant() const { return m_constant; }
    // The entry of the own vector for Friendly, of the enemy's for any other side, against the
    // constant.
    float compare(const float* own, const float* enemy, int /*side*/) const override {
        if (!isStateEntry(getConditional(), "AIStrategic/SCConstant")) return 0.0f;
        const float* values = getSide() == Friendly ? own : enemy;
        return told(internalCompare(values[getConditional()], m_constant));
    }

private:
    float m_constant;
};

// The same entry of two state vectors.
class SCHomogeneous final : public StrategyCondition {
public:
    SCHomogeneous(std::string name, CompareType compareType, Compare compare, ConditionSide side,
                  Conditional conditional, float targetValue)
        : StrategyCondition(std::move(name), compareType, compare, side, conditional, targetValue) {}
    int getType() const override { return 1; }
    float compare(const float* own, const float* enemy, int /*side*/) const override {
        const float* first = nullptr;
        const float* second = nullptr;
        if (!isStateEntry(getConditional(), "AIStrategic/SCHomogeneous") ||
            !chooseVectors(own, enemy, first, second, "AIStrategic/SCHomogeneous"))
            return 0.0f;
        return told(internalCompare(first[getConditional()], second[getConditional()]));
    }
};

// Two entries of two state vectors.
class SCHeterogeneous final : public StrategyCondition {
public:
    SCHeterogeneous(std::string name, CompareType compareType, Compare compare, ConditionSide side,
                    Conditional conditional, Conditional conditional2, float targetValue)
        : StrategyCondition(std::move(name), compareType, compare, side, conditional, targetValue),
          m_conditional2(conditional2) {}
    int getType() const override { return 2; }
    Conditional getConditional2() const { return m_conditional2; }
    float compare(const float* own, const float* enemy, int /*side*/) const override {
        const float* first = nullptr;
        const float* second = nullptr;
        if (!isStateEntry(getConditional(), "AIStrategic/SCHeterogeneous") ||
            !isStateEntry(m_conditional2, "AIStrategic/SCHeterogeneous") ||
            !chooseVectors(own, enemy, first, second, "AIStrategic/SCHeterogeneous"))
            return 0.0f;
        return told(internalCompare(first[getConditional()], second[m_conditional2]));
    }

private:
    Conditional m_conditional2;
};

// The status of a named strategic area. The base's comparison values lie outside their
// enumerations: the area condition does not use them.
class SCArea final : public StrategyCondition {
public:
    SCArea(std::string name, std::string areaName, int areaId, StatusMap::Status status)
        : StrategyCondition(std::move(name), Crisp, static_cast<Compare>(9), Friendly,
                            static_cast<Conditional>(kConditionals), 0.0f),
          m_areaId(areaId), m_areaName(std::move(areaName)), m_status(status) {}
    int getType() const override { return 3; }
    // 1 when the area's status for side is the condition's, else -1; -1 too while the id names no
    // strategic area (before completeConditions found it, or for a name without an area).
    float compare(const float* /*own*/, const float* /*enemy*/, int side) const override {
        const IStrategicObjects* areas = IStrategicObjects::instance;
        StatusMap::Status status = StatusMap::Unknown;
        if (areas == nullptr || !areas->getAreaStatus(m_areaId, side, status)) return -1.0f;
        return status == m_status ? 1.0f : -1.0f;
    }

    // Selects the area of the condition's name in the strategic object manager and keeps its id,
    // or -1 when there is none; the id. The area stays selected.
    int updateArea() {
        IStrategicObjects* areas = IStrategicObjects::instance;
        m_areaId = areas != nullptr ? areas->selectArea(m_areaName) : -1;
        return m_areaId;
    }
    int getArea() const { return m_areaId; }
    const std::string& getAreaName() const { return m_areaName; }
    StatusMap::Status getStatus() const { return m_status; }

private:
    int m_areaId;
    std::string m_areaName;
    StatusMap::Status m_status;
};

}  // namespace vosk::qv::ai
