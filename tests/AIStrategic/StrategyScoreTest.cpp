// How strategies score against the strategic state vectors: the conditions' comparisons by compare
// type and kind, the prerequisites' condition strengths and abort conditions, the preceding
// strategies and the modifiers a strategy keeps, and the shipped sample's strategy run through
// its own script.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AI/Module/AIModule.h"
#include "AI/Module/StrategyManager.h"
#include "AIStrategic/Strategy.h"
#include "AIStrategic/StrategyCondition.h"
#include "AIStrategic/StrategyDebug.h"
#include "AIStrategic/StrategyPrerequisite.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "support/ConsoleLine.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/AssertCapture.h"
#include "support/TestPaths.h"

namespace ai = vosk::qv::ai;
using SC = ai::StrategyCondition;

namespace {

// Both state vectors on the heap, exactly as long as a state vector, so that a read past its end
// is caught.
struct ScoredVectors {
    // A fixture is built anew for each test, so every entry starts at 0 and a test sets just the
    // entries its conditions read.
    std::vector<float> own = std::vector<float>(SC::kConditionals, 0.0f);
    std::vector<float> enemy = std::vector<float>(SC::kConditionals, 0.0f);
};

// What the channels print while a test runs; the strategy debug switch is off again after it.
struct StrategyScore : ::testing::Test {
    // The members exist before the constructor's body runs, so the stream can be handed over here.
    // The destructor's body runs before they go, so the channels let go of the stream while it
    // still exists.
    StrategyScore() { vosk::zarn::setChannelStream(&channels); }
    ~StrategyScore() override {
        ai::StrategyDebug::setEnabled(false);
        vosk::zarn::setChannelStream(nullptr);
    }
    // Takes the text away as it returns it, so each expectation sees only what was printed since
    // the last call. A bare call discards what a setup step may have printed.
    std::string printed() { return korrin_test::takeChannelText(channels); }

    std::ostringstream channels;
    ScoredVectors v;
};

// NaN equals nothing, itself included, so an expected NaN needs its own test. Everything else is
// compared exactly, without a tolerance, which is why the tables use numbers that floats hold
// exactly.
bool sameScore(float actual, float expected) { return std::isnan(expected) ? std::isnan(actual) : actual == expected; }

// a is the own vector's Ticket, b the constant, both measured against the target.
TEST_F(StrategyScore, ConditionsCompareByTheirTable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        SC::Compare compare;
        float a, b, target;
        float crisp, fuzzy, fuzzySqr;
    };
    // The measured value is a - b or a / b. Crisp gives 1 or -1, fuzzy the margin to the target,
    // and the squared form keeps the margin's sign: 5 - 3 = 2 against 2.5 gives -1, -0.5 and
    // -0.25. A margin of exactly 0 passes. The two-sided compares give minus the distance, so 2
    // against 4 is -2 and -4. Dividing by 0 gives a margin of 1000 in size, positive for the
    // greater compare and negative for the other two.
    const Case cases[] = {
        {SC::DifferenceGreater, 5, 3, 2, 1, 0, 0},
        {SC::DifferenceGreater, 5, 3, 2.5f, -1, -0.5f, -0.25f},
        {SC::EqualGreater, 5, 3, 2.5f, -1, -0.5f, -0.25f},
        {SC::Equal, 5, 3, 2, 1, 0, 0},
        {SC::Difference, 5, 3, 4, -1, -2, -4},
        {SC::EqualSmaller, 5, 3, 4, 1, 2, 4},
        {SC::DifferenceSmaller, 5, 3, 1, -1, -1, -1},
        {SC::QuotientGreater, 5, 0, 2, 1, 1000, 1.0e6f},
        {SC::Quotient, 5, 0, 2, -1, -1000, -1.0e6f},
        {SC::QuotientSmaller, 5, 0, 2, -1, -1000, -1.0e6f},
        {SC::Quotient, 6, 3, 2, 1, 0, 0},
        {SC::Quotient, 6, 3, 2.5f, -1, -0.5f, -0.25f},
        {SC::QuotientGreater, 6, 3, 2.5f, -1, -0.5f, -0.25f},
        {SC::QuotientSmaller, 6, 3, 1.5f, -1, -0.5f, -0.25f},
        // A test a NaN takes part in fails; the margins are no number.
        {SC::EqualGreater, nan, 3, 0, -1, nan, nan},
        {SC::EqualSmaller, 5, 3, nan, -1, nan, nan},
    };
    for (const Case& c : cases) {
        v.own[SC::Ticket] = c.a;
        // The order must match the crisp, fuzzy and squared columns, because one index walks both
        // arrays.
        const SC::CompareType types[] = {SC::Crisp, SC::Fuzzy, SC::FuzzySqr};
        const float expected[] = {c.crisp, c.fuzzy, c.fuzzySqr};
        for (int t = 0; t < 3; ++t) {
            ai::SCConstant condition("c", types[t], c.compare, SC::Friendly, SC::Ticket, c.b, c.target);
            const float result = condition.compare(v.own.data(), v.enemy.data(), 1);
            EXPECT_TRUE(sameScore(result, expected[t])) << condition.getCompare() << " " << c.a << " " << c.b << " T "
                                                        << c.target << " " << types[t] << ": " << result;
        }
    }
    // A compare type or compare without a name (the readers' unknown values) is reported and 0.
    korrin_test::AssertCapture assertions;
    // Ticket and constant are equal and the target is 0, so a known crisp compare would give 1.
    // For the fuzzy type a met equality is 0 as well, so there only the recorded assertion tells
    // the unknown compare apart.
    v.own[SC::Ticket] = 5;
    ai::SCConstant unknownType("t", static_cast<SC::CompareType>(3), SC::Equal, SC::Friendly, SC::Ticket, 5, 0);
    EXPECT_EQ(unknownType.compare(v.own.data(), v.enemy.data(), 1), 0.0f);
    for (SC::CompareType type : {SC::Crisp, SC::Fuzzy}) {
        ai::SCConstant unknownCompare("u", type, static_cast<SC::Compare>(9), SC::Friendly, SC::Ticket, 5, 0);
        EXPECT_EQ(unknownCompare.compare(v.own.data(), v.enemy.data(), 1), 0.0f);
    }
    // The capture joins its entries in the order they were raised, each as the expression, a bar,
    // the message and a semicolon. One comes from the unknown type and one from each type tried
    // with the unknown compare.
    EXPECT_EQ(assertions.expressions(),
              "false|3 is an unknown comparison type.;false|9 is an unknown comparison.;"
              "false|9 is an unknown comparison.;");
}

// Fuzzy a - b: each kind takes a and b from the vectors its side names; a side or an entry
// outside the enumerations is reported, reads nothing and gives 0.
TEST_F(StrategyScore, EachKindReadsTheVectorsItsSideNames) {
    // The four values are chosen so that a wrong vector or entry shows in the result: Ticket own
    // minus enemy is 4, ControlPoint own minus enemy is -3, own Ticket minus own ControlPoint is
    // 6, and own Ticket minus enemy ControlPoint is 3.
    v.own[SC::Ticket] = 7;
    v.enemy[SC::Ticket] = 3;
    v.own[SC::ControlPoint] = 1;
    v.enemy[SC::ControlPoint] = 4;
    // The kind number is also what getType() answers for the class built, which the loop checks.
    // Only kind 2 uses the second entry. With EqualGreater and a target of 0 the fuzzy result is
    // plainly a - b.
    const auto made = [](int kind, SC::ConditionSide side, SC::Conditional first,
                         SC::Conditional second) -> std::unique_ptr<SC> {
        switch (kind) {
            case 0: return std::make_unique<ai::SCConstant>("k", SC::Fuzzy, SC::EqualGreater, side, first, 0.0f, 0.0f);
            case 1: return std::make_unique<ai::SCHomogeneous>("k", SC::Fuzzy, SC::EqualGreater, side, first, 0.0f);
            default:
                return std::make_unique<ai::SCHeterogeneous>("k", SC::Fuzzy, SC::EqualGreater, side, first, second,
                                                             0.0f);
        }
    };
    // The count of entries, 48, is the first index past the end of a vector. Reading it would
    // leave the heap block.
    const auto outside = static_cast<SC::Conditional>(SC::kConditionals);
    const auto noSide = static_cast<SC::ConditionSide>(3);
    struct Case {
        int kind;
        SC::ConditionSide side;
        SC::Conditional first, second;
        float result;
        const char* reported;
    };
    // The constant kind reads the enemy's vector for any side but Friendly, so Both and the
    // unknown side give 3 without a report. The homogeneous kind sets one entry against itself, so
    // Friendly is 7 - 7 = 0 and only Both compares the two sides. The heterogeneous kind with Both
    // takes its first entry from the own vector and its second from the enemy's: 7 - 4 = 3.
    const Case cases[] = {
        {0, SC::Friendly, SC::Ticket, SC::Ticket, 7, ""},
        {0, SC::Enemy, SC::Ticket, SC::Ticket, 3, ""},
        {0, SC::Both, SC::Ticket, SC::Ticket, 3, ""},
        {0, noSide, SC::Ticket, SC::Ticket, 3, ""},
        {1, SC::Friendly, SC::Ticket, SC::Ticket, 0, ""},
        {1, SC::Both, SC::Ticket, SC::Ticket, 4, ""},
        {1, SC::Both, SC::ControlPoint, SC::Ticket, -3, ""},
        {2, SC::Friendly, SC::Ticket, SC::ControlPoint, 6, ""},
        {2, SC::Enemy, SC::Ticket, SC::ControlPoint, -1, ""},
        {2, SC::Both, SC::Ticket, SC::ControlPoint, 3, ""},
        {1, noSide, SC::Ticket, SC::Ticket, 0, "false|3 is an unknown comparison type.;"},
        {2, noSide, SC::Ticket, SC::ControlPoint, 0, "false|3 is an unknown comparison type.;"},
        {0, SC::Friendly, outside, SC::Ticket, 0,
         "conditional < UnitConstant + 1|Conditional 48 is no entry of a state vector.;"},
        {1, SC::Both, outside, SC::Ticket, 0,
         "conditional < UnitConstant + 1|Conditional 48 is no entry of a state vector.;"},
        {2, SC::Both, SC::Ticket, outside, 0,
         "conditional < UnitConstant + 1|Conditional 48 is no entry of a state vector.;"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps one case's report out of the next one's expectation.
        korrin_test::AssertCapture assertions;
        const std::unique_ptr<SC> condition = made(c.kind, c.side, c.first, c.second);
        EXPECT_EQ(condition->getType(), c.kind);
        EXPECT_EQ(condition->compare(v.own.data(), v.enemy.data(), 1), c.result) << c.kind << " " << int(c.side);
        EXPECT_EQ(assertions.expressions(), c.reported) << c.kind << " " << int(c.side);
    }
    // The comparing kinds name themselves and their result while debugging.
    vosk::zarn::setChannelStream(&channels);  // the captures above took the channels
    ai::StrategyDebug::setEnabled(true);
    EXPECT_EQ(made(2, SC::Friendly, SC::Ticket, SC::ControlPoint)->compare(v.own.data(), v.enemy.data(), 1), 6.0f);
    EXPECT_EQ(printed(), "\nSTREAM_DEBUG: \tCondition k: 6");
}

// An area condition reads the status of its area for the side that asks, once completion has
// found the area by name; before that, and for a name without an area, it fails.
TEST_F(StrategyScore, AnAreaConditionFollowsItsAreasStatusOnceCompleted) {
    ai::AIStrategicObjectManager areas;
    // The manager takes ownership of the area; the raw pointer is kept to change the status later
    // and is valid as long as the manager is.
    ai::AIStrategicArea* hill =
        areas.addStrategicArea(std::make_unique<ai::AIStrategicArea>("Hill", 0, vosk::zarn::Pos3(0, 0, 0), 10.0f));
    ai::StrategyManager& registry = *ai::StrategyManager::getInstance();
    ASSERT_TRUE(registry.createAreaCondition("Top", "Hill", ai::StatusMap::Owned));
    ASSERT_TRUE(registry.createAreaCondition("Lost", "Nowhere", ai::StatusMap::Owned));
    SC& top = *registry.getCondition("Top");
    SC& lost = *registry.getCondition("Lost");
    EXPECT_EQ(top.getType(), 3);
    // The two sides see the same area differently, so one condition must answer by the side passed
    // to compare(): 1 for side 1 and -1 for side 2. The score vectors stay all 0 and play no part.
    hill->setStatus(1, ai::StatusMap::Owned);
    hill->setStatus(2, ai::StatusMap::Hostile);
    ai::StrategyDebug::setEnabled(true);
    // Side 1 already owns the area here, so the -1 comes from the missing lookup and not from the
    // status.
    EXPECT_EQ(top.compare(v.own.data(), v.enemy.data(), 1), -1.0f);
    registry.completeConditions();
    EXPECT_EQ(top.compare(v.own.data(), v.enemy.data(), 1), 1.0f);
    EXPECT_EQ(top.compare(v.own.data(), v.enemy.data(), 2), -1.0f);
    EXPECT_EQ(lost.compare(v.own.data(), v.enemy.data(), 1), -1.0f);
    EXPECT_EQ(printed(), "");  // no debug line of its own
    // The registry is shared and outlasts this test, while the areas its conditions found are
    // local, so it is reset before they go.
    registry.reset();
}

// A prerequisite of an always-passing advisory condition (+1) and the condition under test,
// crisp, passing or failing, with a weight.
TEST_F(StrategyScore, PrerequisitesWeighTheirConditionsByStrength) {
    v.own[SC::Ticket] = 1;
    ai::SCConstant always("always", SC::Crisp, SC::EqualGreater, SC::Friendly, SC::Ticket, 0.0f, 0.0f);
    always.setConditionStrength(SC::Advisory);
    struct Case {
        SC::ConditionStrength strength;
        bool passes;
        float weight;
        float sum;
    };
    // The advisory condition gives 1, and the tested one adds its result times its weight. A
    // required kind whose weighted value has the wrong sign makes the whole answer 0: Required
    // with 1 * -1, RequiredPositive with -1 * 2, RequiredNegative with 1 * 2. The advisory kinds
    // leave a value of the wrong sign out, so AdvisoryPositive with -2 stays at 1. A strength
    // outside the enumeration counts like Advisory: 1 + 2 = 3.
    const Case cases[] = {
        {SC::Required, true, 1, 2},           {SC::Required, true, -1, 0},  // the weight turns it into a failure
        {SC::RequiredPositive, false, 2, 0},  {SC::RequiredPositive, true, 2, 3},
        {SC::RequiredNegative, true, 2, 0},   {SC::RequiredNegative, false, 2, -1},
        {SC::Advisory, false, 2, -1},         {SC::AdvisoryPositive, false, 2, 1},
        {SC::AdvisoryPositive, true, 2, 3},   {SC::AdvisoryNegative, true, 2, 1},  // never raises the sum
        {SC::AdvisoryNegative, false, 2, -1}, {static_cast<SC::ConditionStrength>(6), true, 2, 3},
    };
    for (const Case& c : cases) {
        // Ticket is 1, so a constant of 0 passes (1 - 0 >= 0) and a constant of 2 fails (1 - 2 <
        // 0).
        ai::SCConstant tested("tested", SC::Crisp, SC::EqualGreater, SC::Friendly, SC::Ticket, c.passes ? 0.0f : 2.0f,
                              0.0f);
        tested.setConditionStrength(c.strength);
        ai::StrategyPrerequisite prerequisite("P");
        prerequisite.addCondition(&always, 1.0f);
        prerequisite.addCondition(&tested, c.weight);
        EXPECT_EQ(prerequisite.evaluate(v.own.data(), v.enemy.data(), false, 1), c.sum)
            << c.strength << " " << c.passes << " " << c.weight;
    }
    // The sum is told while debugging; an early 0 tells nothing.
    ai::SCConstant failing("failing", SC::Crisp, SC::EqualGreater, SC::Friendly, SC::Ticket, 2.0f, 0.0f);
    ai::StrategyPrerequisite prerequisite("P");
    prerequisite.addCondition(&always, 3.0f);
    // A null condition is dropped when added: the evaluation below passes over it, and the pops at
    // the end go straight from the first condition to the failing one.
    prerequisite.addCondition(nullptr, 1.0f);
    ai::StrategyDebug::setEnabled(true);
    EXPECT_EQ(prerequisite.evaluate(v.own.data(), v.enemy.data(), false, 1), 3.0f);
    EXPECT_EQ(printed(), "\nSTREAM_DEBUG: \tCondition always: 1\nSTREAM_DEBUG: Prerequisite P: 3");
    prerequisite.addCondition(&failing, 1.0f);
    EXPECT_EQ(prerequisite.evaluate(v.own.data(), v.enemy.data(), false, 1), 0.0f);
    // Each condition prints its own line as it is compared, so the failing one still appears. The
    // evaluation ends there, before the prerequisite's line.
    EXPECT_EQ(printed(), "\nSTREAM_DEBUG: \tCondition always: 1\nSTREAM_DEBUG: \tCondition failing: -1");
    // Conditions come back as the very pointers that were added, first in, first out, and an empty
    // prerequisite answers null. The test keeps ownership of them.
    EXPECT_EQ(prerequisite.popFirstCondition(), &always);
    EXPECT_EQ(prerequisite.popFirstCondition(), &failing);
    EXPECT_EQ(prerequisite.popFirstCondition(), nullptr);
}

// The preceding sets decide whether a strategy scores at all; an abort condition counts only for
// the active strategy, in its score and in its abort value.
TEST_F(StrategyScore, StrategiesScoreByTheirPrecedingStrategiesAndAbortConditions) {
    v.own[SC::Ticket] = 1;
    ai::SCConstant passing("passing", SC::Crisp, SC::EqualGreater, SC::Friendly, SC::Ticket, 0.0f, 0.0f);
    ai::SCConstant abort("abort", SC::Crisp, SC::EqualGreater, SC::Friendly, SC::Ticket, 0.0f, 0.0f);
    abort.setIsAbortCondition(true);
    ai::StrategyPrerequisite prerequisite("P");
    prerequisite.addCondition(&passing, 1.0f);
    prerequisite.addCondition(&abort, 2.0f);
    ai::Strategy s("S"), required("Required"), prohibited("Prohibited"), other("Other");
    s.setPrerequisite(&prerequisite);
    // One prerequisite serves both roles, so the same two conditions feed the score and the abort
    // value.
    s.setAbortCondition(&prerequisite);
    s.setPrerequisiteWeight(2.0f);
    s.setAbortLevel(0.5f);
    const float* own = v.own.data();
    const float* enemy = v.enemy.data();
    // With another strategy active only the plain condition counts: 1 * weight 2 = 2. When s
    // itself is active the abort condition adds 2, giving (1 + 2) * 2 = 6.
    EXPECT_EQ(s.calculatePrerequisite(own, enemy, &other, 1), 2.0f);
    EXPECT_EQ(s.calculatePrerequisite(own, enemy, &s, 1), 6.0f);
    // The abort value is the level minus the sum, without the prerequisite weight: 0.5 - 1 = -0.5
    // with another strategy active, and 0.5 - 3 = -2.5 with s itself active.
    EXPECT_EQ(s.calculateAbortCondition(own, enemy, &other, 1), -0.5f);
    EXPECT_EQ(s.calculateAbortCondition(own, enemy, &s, 1), -2.5f);

    EXPECT_FALSE(s.addRequiredPrecedingStrategy(nullptr));
    EXPECT_TRUE(s.addRequiredPrecedingStrategy(&required));
    EXPECT_FALSE(s.addRequiredPrecedingStrategy(&required));
    EXPECT_TRUE(s.addProhibitedPrecedingStrategy(&prohibited));
    ai::StrategyDebug::setEnabled(true);
    printed();
    // The preceding sets are tested before anything is evaluated, so no condition prints a line. A
    // null active strategy fails a non-empty required set too, and is printed as NULL.
    EXPECT_EQ(s.calculatePrerequisite(own, enemy, &other, 1), 0.0f);
    EXPECT_EQ(printed(), "\nSTREAM_DEBUG: Other is not one of the requiered strategies");
    EXPECT_EQ(s.calculatePrerequisite(own, enemy, nullptr, 1), 0.0f);
    EXPECT_EQ(printed(), "\nSTREAM_DEBUG: NULL is not one of the requiered strategies");
    // The required strategy is active and s is not, so the abort condition is skipped without a
    // line of its own.
    EXPECT_EQ(s.calculatePrerequisite(own, enemy, &required, 1), 2.0f);
    EXPECT_EQ(printed(),
              "\nSTREAM_DEBUG: \tCondition passing: 1\nSTREAM_DEBUG: Prerequisite P: 1"
              "\nSTREAM_DEBUG: S returns value 2");
    // Now one strategy stands in both sets. Being one of the required ones is enough to pass the
    // first test, so the message shows that the prohibition is tested as well and wins.
    EXPECT_TRUE(s.addRequiredPrecedingStrategy(&prohibited));
    EXPECT_EQ(s.calculatePrerequisite(own, enemy, &prohibited, 1), 0.0f);
    EXPECT_EQ(printed(), "\nSTREAM_DEBUG: Prohibited is one of the prohibited strategies");

    // Without a prerequisite or abort condition: reported, 0 and the abort level.
    korrin_test::AssertCapture assertions;
    EXPECT_EQ(other.calculatePrerequisite(own, enemy, &other, 1), 0.0f);
    other.setAbortLevel(0.25f);
    // Without an abort condition nothing is taken from the level, so the answer is 0.25 itself.
    EXPECT_EQ(other.calculateAbortCondition(own, enemy, &other, 1), 0.25f);
    EXPECT_EQ(assertions.expressions(),
              "m_prerequisite != __null|Strategy Other lacks prerequisite.;"
              "m_abortCondition != __null|Strategy lacks abort condition.;");
}

// The tree and object modifiers a strategy keeps: settings outside the tables change nothing,
// getters outside them answer the neutral 1.
TEST_F(StrategyScore, AStrategysModifiersStayWithinTheirTables) {
    ai::Strategy s("S");
    EXPECT_EQ(s.getAggression(), 0.5f);
    EXPECT_EQ(s.getTimeLimit(), 1.0e9f);
    EXPECT_EQ(s.getPrerequisiteWeight(), 1.0f);
    EXPECT_EQ(s.getNumberOfAttacks(), 1u);
    EXPECT_EQ(s.getNumberOfDefences(), 1u);
    EXPECT_EQ(s.getNumberOfAttackConsiderations(), 0u);
    EXPECT_EQ(s.getNumberOfDefenceConsiderations(), 0u);
    const int node = ai::TTNHostileAir;
    // The number of types, used as a type, stands for all of them: every type of the node becomes
    // 0.5, and only Air is overwritten with 0.25 further down. Type 7, type -1 and node 41 lie
    // outside the table and must leave no trace.
    s.setTreeModifierCombatStrength(node, ai::CSTNumberOfTypes, 0.5f);
    s.setTreeModifierCombatStrength(node, 7, 3.0f);
    s.setTreeModifierCombatStrength(node, -1, 3.0f);
    s.setTreeModifierCombatStrength(41, ai::CSTAir, 3.0f);
    s.setTreeModifier(node, ai::CSTAir, 0.25f);
    for (int type = 0; type < ai::CSTNumberOfTypes; ++type)
        EXPECT_EQ(s.getTreeModifierCombatStrength(node, type), type == ai::CSTAir ? 0.25f : 0.5f) << type;
    EXPECT_EQ(s.getTreeModifier(node, ai::CSTAir), 0.25f);
    // The top and both neighbouring nodes are looked at because a setting that slipped past its
    // own row would land there.
    for (int other : {int(ai::TTNTop), node - 1, node + 1})
        for (int type = 0; type < ai::CSTNumberOfTypes; ++type)
            EXPECT_EQ(s.getTreeModifierCombatStrength(other, type), 1.0f) << other << " " << type;
    s.setTreeModifier(41, 3.0f);
    s.setTreeModifier(-1, 3.0f);
    for (int probe : {-1, 41}) EXPECT_EQ(s.getTreeModifier(probe), 1.0f);
    EXPECT_EQ(s.getTreeModifierCombatStrength(-1, ai::CSTAir), 1.0f);
    // The getter does not share the setter's meaning of this value; here it is simply out of
    // range.
    EXPECT_EQ(s.getTreeModifierCombatStrength(node, ai::CSTNumberOfTypes), 1.0f);

    // The modifiers are kept as whole numbers, so 2.7 becomes 2, and the table grows up to index 3
    // with 1 in the new places. Later -0.5 becomes 0, cut towards zero and not rounded down to -1.
    s.setSpecificStrategicObjectModifier(3, 2.7f);
    EXPECT_EQ(s.getSpecificStrategicObjectModifiers(), (std::vector<int>{1, 1, 1, 2}));
    EXPECT_EQ(s.getSpecificStrategicObjectModifier(5), 1.0f);
    EXPECT_EQ(printed(), "");
    // Reading an entry that exists prints the table's length, 4, even with the debug switch off,
    // while an index past the end prints nothing.
    EXPECT_EQ(s.getSpecificStrategicObjectModifier(3), 2.0f);
    EXPECT_EQ(printed(), "\nSTREAM_DEBUG: 4");
    s.setSpecificStrategicObjectModifier(1, -0.5f);
    EXPECT_EQ(s.getSpecificStrategicObjectModifiers(), (std::vector<int>{1, 0, 1, 2}));

    const int route = ai::AIStrategicObject::Route;
    // Each status gets its own number as value, so Hostile's 1 and Neutral's 2 show which table an
    // answer came from.
    for (int status = 0; status < 3; ++status) s.setStrategicObjectsModifier(route, float(status), status);
    EXPECT_EQ(s.getStrategicObjectsModifier(route), 1.0f);
    EXPECT_EQ(s.getStrategicObjectsModifiers(ai::StatusMap::Hostile)[route], 1.0f);
    EXPECT_EQ(s.getStrategicObjectsModifiers(ai::StatusMap::Neutral)[route], 2.0f);
    korrin_test::AssertCapture assertions;
    EXPECT_EQ(s.getStrategicObjectsModifier(27), 1.0f);
    EXPECT_EQ(s.getStrategicObjectsModifier(27, 0), 1.0f);
    // An unknown status answers 1 silently; only the two calls with the unknown type are in the
    // report.
    EXPECT_EQ(s.getStrategicObjectsModifier(route, ai::StatusMap::Unknown), 1.0f);
    EXPECT_EQ(assertions.expressions(),
              "type < AIStrategicObject::Unknown|Type 27 is unknown.;type < AIStrategicObject::Unknown|Type 27 is "
              "unknown.;");
    s.clearAllStrategicObjectsModifiers();
    EXPECT_EQ(s.getStrategicObjectsModifier(route, ai::StatusMap::Neutral), 1.0f);
}

// The shipped level's strategy, made by its own script: its score is the number of areas the side
// owns, and 0 while a strategy it requires is not the active one.
struct SampleStrategy : StrategyScore {
    // The base fixture is built first, so the channels already lead to its stream when the module
    // starts. The registry is reset after init so that the script starts from an empty one.
    SampleStrategy() {
        module->init();
        ai::StrategyManager::getInstance()->reset();
    }
    ~SampleStrategy() override {
        // This runs before the base destructor, while the channel stream is still attached. The
        // module is not deleted here; it ends through close, release and kill, in that order.
        module->close();
        module->release();
        ai::Module::kill();
    }
    ai::Module* module = new ai::Module();
};

TEST_F(SampleStrategy, ScoresTheAreasTheSideOwns) {
    std::ifstream script(korrin_test::sourceDir() + "/sample/korrin/levels/Tiny/AI/Strategies.con");
    ASSERT_TRUE(script.is_open());
    printed();
    for (std::string line; std::getline(script, line);) {
        if (line.rfind("rem", 0) == 0) continue;
        const std::string answer = korrin_test::runLine(line);
        // Commands answer either nothing or 1 for success, as the adding ones do, so any other
        // text means that a script line was refused.
        EXPECT_TRUE(answer.empty() || answer == "1") << line << ": " << answer;
    }
    EXPECT_EQ(printed(), "");
    ai::StrategyManager& registry = *ai::StrategyManager::getInstance();
    ai::Strategy* hill = registry.getStrategy("TakeTheHill");
    ASSERT_NE(hill, nullptr);
    EXPECT_EQ(hill->getAggression(), 0.75f);
    EXPECT_EQ(hill->getStrategicObjectsModifier(ai::AIStrategicObject::ControlPoint), 2.0f);
    for (int owned : {0, 1, 2}) {
        v.own[SC::NumberOfFriendlyAreas] = float(owned);
        // The enemy's 5 differs from every own count tried, so a score taken from the wrong vector
        // would show. The null active strategy is accepted because nothing is required yet.
        v.enemy[SC::NumberOfFriendlyAreas] = 5.0f;
        EXPECT_EQ(hill->calculatePrerequisite(v.own.data(), v.enemy.data(), nullptr, 1), float(owned));
    }
    EXPECT_EQ(korrin_test::runLine("aiStrategy.createStrategy Hold"), "");
    // For the script, the active strategy is the one the following commands change, so Hold
    // becomes a requirement of TakeTheHill. It is not the active strategy that scoring receives as
    // an argument.
    EXPECT_EQ(korrin_test::runLine("aiStrategy.setActiveStrategy TakeTheHill"), "");
    EXPECT_EQ(korrin_test::runLine("aiStrategy.addRequiredPrecedingStrategy Hold"), "1");
    EXPECT_EQ(korrin_test::runLine("aiStrategy.enableDebug 1"), "");
    printed();
    // Two areas are still owned from the loop's last round, so without the requirement the score
    // would be 2. Being active itself does not help the strategy, since only Hold is in its
    // required set.
    EXPECT_EQ(hill->calculatePrerequisite(v.own.data(), v.enemy.data(), hill, 1), 0.0f);
    EXPECT_EQ(printed(), "\nSTREAM_DEBUG: TakeTheHill is not one of the requiered strategies");
}

}  // namespace
