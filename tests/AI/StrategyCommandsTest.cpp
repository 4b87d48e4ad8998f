// The strategy book's script commands on the AI module's console: each setter read back through
// its getter, the manager's answers and warnings, the editing selection after every create and
// select, and words, nodes, types and statuses outside a strategy's tables.
#include <gtest/gtest.h>

#include "support/AICommandTable.h"
#include "AI/Module/StrategyManager.h"
#include "AIStrategic/Strategy.h"
#include "AIStrategic/StrategyCondition.h"
#include "AIStrategic/StrategyPrerequisite.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"

namespace {

// The console's whole answer when a line addresses the active strategy or condition and none is
// active. Getters such as "aiStrategy.aggression" give it instead of a value, so it tells "nothing
// selected" apart from a selected strategy that holds its default.
constexpr const char* kInactive = "Unknown object or method!";

// Strategy, prerequisite and condition are three separate selections. Creating an object selects
// it, and a failed select clears its own kind only: after "setActivePrerequisite Q" fails, "b" is
// still the active strategy. Duplicate creates differ by kind: a duplicate strategy or condition
// leaves none active, while a duplicate prerequisite leaves the earlier selection, here "O", in
// place. Names differ by case, so "b" and "B" are two strategies, listed as B, a, b.
TEST(StrategyCommands, SelectionAndManagerTextsFollowEachCreateAndSelect) {
    // The rows below share this console and one registry, and each builds on the selections left
    // by the rows before it. Moving or removing a row changes what later rows expect.
    korrin_test::AICommandConsole ai;
    // The manager lives as long as the program: its names at start are looked at on standard input.
    const korrin_test::AICommandCase cases[] = {
        {"aiStrategy.getActiveConditionName", "", ""},
        {"aiStrategy.listStrategies", "", ""},
        {"aiStrategy.aggression", kInactive, nullptr},
        {"aiStrategy.targetValue", kInactive, nullptr},
        // Without an active strategy or prerequisite nothing has a target.
        {"aiStrategy.setPrerequisite Any", "", "\nSTREAM_WARNING: There is no active strategy."},
        {"aiStrategy.addRequiredPrecedingStrategy Any", "0", "\nSTREAM_WARNING: There is no active strategy."},
        {"aiStrategy.addProhibitedPrecedingStrategy Any", "0", "\nSTREAM_WARNING: There is no active strategy."},
        {"aiStrategy.addCondition Any", "", "\nSTREAM_WARNING: There is no active strategy prerequisite."},
        {"aiStrategy.createStrategy b", "", ""},
        {"aiStrategy.createStrategy B", "", ""},
        {"aiStrategy.createStrategy a", "", ""},
        {"aiStrategy.listStrategies", "B\na\nb\n", ""},
        {"aiStrategy.getActiveStrategyName", "a", ""},
        {"aiStrategy.createStrategy b", "", "\nSTREAM_WARNING: The strategy b already exists."},
        {"aiStrategy.getActiveStrategyName", "NULL", ""},
        {"aiStrategy.aggression", kInactive, nullptr},
        {"aiStrategy.setActiveStrategy b", "", ""},
        {"aiStrategy.aggression", "0.5", ""},
        {"aiStrategy.setActiveStrategy c", "", "\nSTREAM_WARNING: The strategy c does not exist."},
        {"aiStrategy.getActiveStrategyName", "NULL", ""},
        {"aiStrategy.numberOfAttacks", kInactive, nullptr},
        {"aiStrategy.setActiveStrategy b", "", ""},
        {"aiStrategy.addRequiredPrecedingStrategy a", "1", ""},
        {"aiStrategy.addRequiredPrecedingStrategy a", "0", ""},
        {"aiStrategy.addRequiredPrecedingStrategy z", "0", "\nSTREAM_WARNING: The strategy z does not exist."},
        {"aiStrategy.addProhibitedPrecedingStrategy B", "1", ""},
        {"aiStrategy.addProhibitedPrecedingStrategy B", "0", ""},
        // Prerequisites: a duplicate keeps the active one, a failed select empties the name.
        {"aiStrategy.createPrerequisite P", "", ""},
        {"aiStrategy.createPrerequisite O", "", ""},
        {"aiStrategy.createPrerequisite P", "", "\nSTREAM_WARNING: The strategy prerequisite P already exists."},
        {"aiStrategy.getActivePrerequisiteName", "O", ""},
        {"aiStrategy.listPrerequisites", "O\nP\n", ""},
        {"aiStrategy.setActivePrerequisite Q", "", "\nSTREAM_WARNING: The strategy prerequisite Q does not exist."},
        {"aiStrategy.getActivePrerequisiteName", "", ""},
        {"aiStrategy.getActiveStrategyName", "b", ""},
        {"aiStrategy.addCondition C", "", "\nSTREAM_WARNING: There is no active strategy prerequisite."},
        {"aiStrategy.setActivePrerequisite P", "", ""},
        {"aiStrategy.setActiveStrategy a", "", ""},
        {"aiStrategy.setPrerequisite P", "", ""},
        {"aiStrategy.setActiveStrategy b", "", ""},
        {"aiStrategy.setPrerequisite P", "", ""},
        {"aiStrategy.setPrerequisite Q", "", "\nSTREAM_WARNING: The strategy prerequisite Q does not exist."},
        // Conditions: made active when made, none after a failed create or select.
        {"aiStrategy.createConstantCondition K Crisp EqualGreater Friendly Ticket 3", "1", ""},
        {"aiStrategy.getActiveConditionName", "K", ""},
        {"aiStrategy.getConditionStrength", "Required", ""},
        {"aiStrategy.isAbortCondition", "0", ""},
        {"aiStrategy.targetValue", "0", ""},
        {"aiStrategy.createHomogenousCondition K Crisp EqualGreater Friendly Ticket", "0",
         "\nSTREAM_WARNING: The strategy condition K already exists."},
        {"aiStrategy.getActiveConditionName", "", ""},
        {"aiStrategy.targetValue", kInactive, nullptr},
        {"aiStrategy.createAreaCondition J Ridge Owned", "1", ""},
        {"aiStrategy.createHeterogeneousCondition I Fuzzy Difference Enemy Ticket Time", "1", ""},
        {"aiStrategy.listConditions", "I\nJ\nK\n", ""},
        {"aiStrategy.setActiveCondition X", "", "\nSTREAM_WARNING: The strategy Condition X does not exist."},
        {"aiStrategy.getActiveConditionName", "", ""},
        {"aiStrategy.setActiveCondition K", "", ""},
        {"aiStrategy.setConditionStrength AdvisoryPositive", "", ""},
        {"aiStrategy.getConditionStrength", "AdvisoryPositive", ""},
        {"aiStrategy.setIsAbortCondition 1", "", ""},
        {"aiStrategy.isAbortCondition", "1", ""},
        {"aiStrategy.targetValue 0.75", "", ""},
        {"aiStrategy.targetValue", "0.75", ""},
        {"aiStrategy.addCondition X", "", "\nSTREAM_WARNING: The strategy Condition X does not exist."},
        {"aiStrategy.addCondition K", "", ""},
        {"aiStrategy.addCondition K 0.5", "", ""},
        {"aiStrategy.getActiveConditionName", "K", ""},
        // Forcing: a side outside 1 and 2 changes nothing, an unknown name clears the side.
        {"aiStrategy.forceStrategy a 3", "Side must be 1 or 2, current side: 3", ""},
        {"aiStrategy.forceStrategy a 1", "Strategy is activated : a", ""},
        {"aiStrategy.forceStrategy a 2", "Strategy is activated : a", ""},
        {"aiStrategy.forceStrategy nothing 1", "No active strategy chosen : nothing", ""},
        {"aiStrategy.enableDebug 1", "", ""},
        {"aiStrategy.enableDebug", "1", ""},
        {"aiStrategy.getActiveStrategyName", "b", ""},
    };
    // All rows have to run before the objects are read below, because the checks that follow look
    // at the state the last rows leave: the prerequisite's conditions and the strategy forced on
    // each side.
    ai.expectCases(cases);
    // This is the same instance the console lines edited, so the objects can be compared by
    // pointer instead of by printed text.
    vosk::qv::ai::StrategyManager& manager = *vosk::qv::ai::StrategyManager::getInstance();
    vosk::qv::ai::StrategyPrerequisite* strong = manager.getPrerequisite("P");
    // "a" keeps P because the strategy selection had moved to "b" before the second and third
    // "setPrerequisite". For "b", P was set and then replaced by nothing when the name Q was not
    // found.
    EXPECT_EQ(manager.getStrategy("a")->getPrerequisite(), strong);
    EXPECT_EQ(manager.getStrategy("b")->getPrerequisite(), nullptr) << "an unknown name gives none";
    // The same condition twice, with the weight 1 and with the one given; nothing went to O.
    const std::vector<std::pair<vosk::qv::ai::StrategyCondition*, float>> weighed = {{manager.getCondition("K"), 1.0f},
                                                                                     {manager.getCondition("K"), 0.5f}};
    // Compares pointers, weights and order together. Adding K twice gives two entries and not one
    // merged weight, and the failed "addCondition X" left no entry between them.
    EXPECT_EQ(strong->getConditions(), weighed);
    // O was the active prerequisite for a while, but the select of Q cleared that selection. The
    // "addCondition C" that followed therefore met no prerequisite and could not fall back to O.
    EXPECT_TRUE(manager.getPrerequisite("O")->getConditions().empty());
    // Side 1 was given "a" and then the name "nothing", which no strategy has. That call released
    // the side, and did not keep the earlier choice.
    EXPECT_EQ(manager.getForcedStrategy(1), nullptr);
    // Stops the test here on null, since the next line reads the strategy's name. Side 2 still has
    // "a", because releasing side 1 and the refused side 3 do not reach it.
    ASSERT_NE(manager.getForcedStrategy(2), nullptr);
    EXPECT_EQ(manager.getForcedStrategy(2)->getName(), "a");
}

// Two things are checked on one strategy: values written by a setter come back through its getter,
// and words outside the tables change no cell. The rows therefore put most modifiers back to 1
// before the end, so that the loops after them can take 1 as "untouched".
TEST(StrategyCommands, EverySetterReadsBackAndNothingOutsideTheTablesIsTouched) {
    korrin_test::AICommandConsole ai;
    // Reading an object modifier by type alone averages its three statuses. With Flank at 4 for
    // Owned and 1 for the other two, the answer is (4 + 1 + 1) / 3 = 2. Setting 4 without a status
    // fills all three, so the mean is then 4 as well. A status word that is unknown makes the
    // setter write nothing, so the 7 given with "Won" never shows up in the mean.
    const korrin_test::AICommandCase cases[] = {
        {"aiStrategy.createStrategy S", "", ""},
        {"aiStrategy.aggression", "0.5", ""},
        {"aiStrategy.timeLimit", "1e+09", ""},
        {"aiStrategy.getPrerequisiteWeight", "1", ""},
        {"aiStrategy.getTreeModifier TTNTop", "1", ""},
        {"aiStrategy.getStrategicObjectsModifier Flank", "1", ""},
        {"aiStrategy.aggression 0.8", "", ""},
        {"aiStrategy.aggression", "0.8", ""},
        {"aiStrategy.timeLimit 90", "", ""},
        {"aiStrategy.timeLimit", "90", ""},
        {"aiStrategy.setPrerequisiteWeight 2.5", "", ""},
        {"aiStrategy.getPrerequisiteWeight", "2.5", ""},
        {"aiStrategy.numberOfAttacks -1", "", ""},
        {"aiStrategy.numberOfAttacks", "-1", ""},
        {"aiStrategy.numberOfDefences 3", "", ""},
        {"aiStrategy.numberOfDefences", "3", ""},
        {"aiStrategy.numberOfDefences -2", "", ""},
        {"aiStrategy.numberOfDefences", "-2", ""},
        // Object modifiers: one row, all three rows, the mean read by type alone.
        {"aiStrategy.setStrategicObjectsModifier Flank 4 Owned", "", ""},
        {"aiStrategy.getStrategicObjectsModifier Flank", "2", ""},
        {"aiStrategy.getStrategicObjectsModifier Flank Owned", "4", ""},
        {"aiStrategy.getStrategicObjectsModifier Flank Hostile", "1", ""},
        {"aiStrategy.setStrategicObjectsModifier Flank 4", "", ""},
        {"aiStrategy.getStrategicObjectsModifier Flank", "4", ""},
        {"aiStrategy.getStrategicObjectsModifier Flank Neutral", "4", ""},
        {"aiStrategy.clearAllStrategicObjectsModifiers", "", ""},
        {"aiStrategy.getStrategicObjectsModifier Flank", "1", ""},
        {"aiStrategy.getStrategicObjectsModifier Flank Owned", "1", ""},
        // Tree modifiers: the setters answer nothing; "All" sets the node's six classes only.
        {"aiStrategy.setTreeModifier TTNTop 1.5", "", ""},
        {"aiStrategy.getTreeModifier TTNTop", "1.5", ""},
        {"aiStrategy.setTreeModifier TTNTop 1", "", ""},
        {"aiStrategy.setTreeModifierCombatStrength TTNTop All 2", "", ""},
        {"aiStrategy.getTreeModifierCombatStrength TTNTop CSTAir", "2", ""},
        {"aiStrategy.getTreeModifierCombatStrength TTNTop CSTInfantry", "2", ""},
        {"aiStrategy.getTreeModifier TTNTop", "1", ""},
        {"aiStrategy.setTreeModifierCombatStrength TTNTop CSTAir 3", "", ""},
        {"aiStrategy.getTreeModifierCombatStrength TTNTop CSTAir", "3", ""},
        {"aiStrategy.getTreeModifierCombatStrength TTNTop CSTInfantry", "2", ""},
        // An unknown class word reads as "All".
        {"aiStrategy.setTreeModifierCombatStrength TTNTop Cavalry 5", "",
         "\nSTREAM_WARNING: Error: Cavalry is an unknown Combat Strength Type."},
        {"aiStrategy.getTreeModifierCombatStrength TTNTop CSTAir", "5", ""},
        {"aiStrategy.getTreeModifierCombatStrength TTNTop CSTInfantry", "5", ""},
        // Outside the tables: getters answer the neutral 1, setters write nothing.
        {"aiStrategy.getTreeModifier Summit", "1",
         "\nSTREAM_WARNING: Error: Summit is not a known TemperatureTreeNode"},
        {"aiStrategy.setTreeModifier Summit 7", "",
         "\nSTREAM_WARNING: Error: Summit is not a known TemperatureTreeNode"},
        {"aiStrategy.setTreeModifierCombatStrength Summit All 7", "",
         "\nSTREAM_WARNING: Error: Summit is not a known TemperatureTreeNode"},
        {"aiStrategy.getTreeModifierCombatStrength Summit CSTAir", "1",
         "\nSTREAM_WARNING: Error: Summit is not a known TemperatureTreeNode"},
        {"aiStrategy.getTreeModifierCombatStrength TTNTop All", "1", ""},
        {"aiStrategy.getTreeModifierCombatStrength TTNTop 6", "1",
         "\nSTREAM_WARNING: Error: 6 is an unknown Combat Strength Type."},
        {"aiStrategy.setStrategicObjectsModifier Moat 7", "",
         "\nSTREAM_WARNING: Error: Moat is an unknown StrategicObjectType."},
        {"aiStrategy.getStrategicObjectsModifier Moat", "1",
         "\nSTREAM_WARNING: Error: Moat is an unknown StrategicObjectType."},
        {"aiStrategy.getStrategicObjectsModifier 27", "1",
         "\nSTREAM_WARNING: Error: 27 is an unknown StrategicObjectType."},
        {"aiStrategy.getStrategicObjectsModifier Moat Owned", "1",
         "\nSTREAM_WARNING: Error: Moat is an unknown StrategicObjectType."},
        {"aiStrategy.setStrategicObjectsModifier Flank 7 Won", "", "\nSTREAM_WARNING: Error: Won is an unknown Status"},
        {"aiStrategy.getStrategicObjectsModifier Flank Won", "1", "\nSTREAM_WARNING: Error: Won is an unknown Status"},
        {"aiStrategy.getStrategicObjectsModifier Flank", "1", ""},
        // Conditions: unknown words are kept in the condition, an unknown strength too.
        {"aiStrategy.createConstantCondition U Odd Odd Odd Odd 2", "1",
         "\nSTREAM_WARNING: Error: Odd is an unknown CompareType.\nSTREAM_WARNING: Error: Odd is an unknown Compare."
         "\nSTREAM_WARNING: Error: Odd is an unknown ConditionSide."
         "\nSTREAM_WARNING: Error: Odd is an unknown Conditional."},
        {"aiStrategy.getActiveConditionName", "U", ""},
        {"aiStrategy.setConditionStrength Mild", "", "\nSTREAM_WARNING: Error: Mild is an unknown ConditionStrength."},
        {"aiStrategy.getConditionStrength", "", "\nSTREAM_WARNING: Error: 6 is an unknown Condition Strength"},
        {"aiStrategy.setConditionStrength RequiredNegative", "", ""},
        {"aiStrategy.getConditionStrength", "RequiredNegative", ""},
    };
    // The rows leave one deliberate exception to the neutral 1: the combat strength classes of
    // TTNTop stay at 5 from the "Cavalry" row. Its plain modifier was set back to 1, and Flank was
    // cleared.
    ai.expectCases(cases);
    // Read by name from the registry and bound as const, since from here on the strategy is only
    // inspected through its getters.
    const vosk::qv::ai::Strategy& made = *vosk::qv::ai::StrategyManager::getInstance()->getStrategy("S");
    // Walks node numbers 0 to 40 directly instead of through the console's words, so a stray write
    // of 7 from the "Summit" rows would be found in whichever node it had landed.
    for (int node = 0; node < 41; ++node) {
        EXPECT_EQ(made.getTreeModifier(node), 1.0f) << node;
        // The test on node sits in the loop condition, so for node 0 the inner loop does not run
        // at all. That node is TTNTop, whose six classes hold 5; for the others, classes 0 to 5
        // have to be 1.
        for (int type = 0; type < 6 && node > 0; ++type)
            EXPECT_EQ(made.getTreeModifierCombatStrength(node, type), 1.0f) << node << " " << type;
    }
    // Types run from 0 to 26 and statuses from 0 to 2, which makes 81 cells. The rows above show
    // 27 being refused as a type. Both the cleared Flank values and the refused writes of 7 have
    // to leave 1 everywhere.
    for (int type = 0; type < 27; ++type)
        for (int status = 0; status < 3; ++status) EXPECT_EQ(made.getStrategicObjectsModifier(type, status), 1.0f);
    // The readers' fallbacks, one past each table, are what the condition keeps.
    const vosk::qv::ai::StrategyCondition& odd = *vosk::qv::ai::StrategyManager::getInstance()->getCondition("U");
    // A known compare type is 0, 1 or 2, so 3 can't be confused with a real one. The condition is
    // still created, answers "1" and becomes active, which means code that reads these fields has
    // to cope with such values.
    EXPECT_EQ(int(odd.getCompareType()), 3);
    EXPECT_EQ(int(odd.getCompare()), 9);
    EXPECT_EQ(int(odd.getSide()), 3);
    // The fallback here equals the constant kConditionals, so the check follows the table if
    // entries are added. The other three fallbacks are written as plain numbers and need a change
    // by hand when their tables grow.
    EXPECT_EQ(int(odd.getConditional()), vosk::qv::ai::StrategyCondition::kConditionals);
}

// Modifiers and area conditions are given by area name before the areas exist. The names wait in
// the registry until "completeStrategies" and "completeConditions" look them up and turn them into
// area ids. The second half checks that "AI.kill" drops the waiting names together with the
// strategies they belong to.
TEST(StrategyCommands, CompletingResolvesQueuedAreasAndOutlivesNoStrategy) {
    korrin_test::AICommandConsole ai;
    // Starts the AI before the area commands. The last test in this file leaves this call out and
    // gets the "No active AI Main" warning for a line that needs it.
    ai.startAI();
    // The active area shows that a walk took place. Valley was made last, so it is active before
    // the first walk and also after it, being the last name queued. The conditions end on Ridge
    // through "Held". Only when the second "completeStrategies" moves the selection from Ridge
    // back to Valley is it clear that the list was walked again.
    const korrin_test::AICommandCase cases[] = {
        {"aiStrategy.addSpecificObjectModifier Ridge 5", "1", ""},  // no strategy: skipped
        {"aiStrategy.createStrategy S", "", ""},
        {"aiStrategy.addSpecificObjectModifier Ridge 2.7", "1", ""},
        {"aiStrategy.addSpecificObjectModifier Nowhere 4", "1", ""},
        {"aiStrategy.createAreaCondition Lost Nowhere Hostile", "1", ""},
        {"aiStrategy.createAreaCondition Held Ridge Owned", "1", ""},
        {"AIStrategicArea.create Ridge 100/100 110/120 7", "1", nullptr},
        {"AIStrategicArea.create Valley 200/200 210/220 7", "1", nullptr},
        {"AIStrategicArea.getActive", "Valley", ""},
        {"aiStrategy.addSpecificObjectModifier Valley -1.9", "1", ""},
        {"aiStrategy.completeStrategies", "", ""},
        {"AIStrategicArea.getActive", "Valley", ""},
        {"aiStrategy.completeConditions", "", ""},
        {"AIStrategicArea.getActive", "Ridge", ""},
        // Both lists are kept: a second walk selects their last areas again.
        {"aiStrategy.completeStrategies", "", ""},
        {"AIStrategicArea.getActive", "Valley", ""},
        {"aiStrategy.completeConditions", "", ""},
        {"AIStrategicArea.getActive", "Ridge", ""},
    };
    ai.expectCases(cases);
    using vosk::qv::ai::AIStrategicObjectManager;
    const vosk::qv::ai::Strategy& made = *vosk::qv::ai::StrategyManager::getInstance()->getStrategy("S");
    // Holds the areas the script lines made. Selecting an area here also moves the selection that
    // "AIStrategicArea.getActive" reports, so this comes after the rows that check it.
    AIStrategicObjectManager& areas = *AIStrategicObjectManager::getInstance();
    areas.setActive("Ridge");
    // The strategy keeps its modifiers by area id and not by name, so the ids are fetched first.
    // An area is reached by selecting its name and then reading the active one, in that order.
    const int ridge = areas.getActiveArea()->getId();
    areas.setActive("Valley");
    const int valley = areas.getActiveArea()->getId();
    // The weight given as 2.7 is kept as a whole number and read back as a float, so the fraction
    // is lost.
    EXPECT_EQ(made.getSpecificStrategicObjectModifier(ridge), 2.0f);
    // The cut goes toward zero: -1.9 becomes -1 and not -2, so negative weights lose their
    // fraction the same way as positive ones.
    EXPECT_EQ(made.getSpecificStrategicObjectModifier(valley), -1.0f);
    vosk::qv::ai::StrategyManager& manager = *vosk::qv::ai::StrategyManager::getInstance();
    // The registry hands out the base type. The cast holds only because "createAreaCondition" made
    // these two; conditions of another kind must not be cast to SCArea.
    auto& held = static_cast<vosk::qv::ai::SCArea&>(*manager.getCondition("Held"));
    EXPECT_EQ(held.getArea(), ridge);
    // No area is called Nowhere, so completion skips the name without a warning and the id stays
    // at -1, its value before completion.
    EXPECT_EQ(static_cast<vosk::qv::ai::SCArea&>(*manager.getCondition("Lost")).getArea(), -1);
    // After the reset a new definition, with the areas back, completes without the deleted
    // strategy or condition.
    const korrin_test::AICommandCase again[] = {
        // The sides' commanders are not made in the test process: writing changes nothing.
        {"aiStrategy.thresholdSpeed 12", "", "\nSTREAM_WARNING: Error: No SAI available for side 1"},
        {"aiStrategy.thresholdSpeed", "-1", "\nSTREAM_WARNING: Error: No SAI available for side 1"},
        {"AI.kill", nullptr, nullptr},
        {"aiStrategy.thresholdSpeed", kInactive, nullptr},  // the AI console went with the AI
        {"aiStrategy.listStrategies", "", ""},
        {"aiStrategy.listConditions", "", ""},
    };
    // The reference taken above stays usable after "AI.kill", because the kill empties the
    // registry and leaves the registry object in place. The strategy and condition references do
    // not, so nothing below reads `made` or `held`.
    ai.expectCases(again);
    // The kill also took the AI console away, so the AI is started again before areas can be
    // created for the new definition.
    ai.startAI();
    const korrin_test::AICommandCase redefined[] = {
        {"aiStrategy.createStrategy T", "", ""},
        {"AIStrategicArea.create Ridge 100/100 110/120 7", "1", nullptr},
        {"aiStrategy.completeStrategies", "", ""},
        {"aiStrategy.completeConditions", "", ""},
    };
    // An area named Ridge exists again, the same name the old entries carried. Had they outlived
    // the kill, this completion would find the area and write through a strategy that is gone.
    ai.expectCases(redefined);
    // The table stays empty until a modifier is applied, so an empty one shows that no old entry
    // for Ridge was carried over to T.
    EXPECT_TRUE(manager.getStrategy("T")->getSpecificStrategicObjectModifiers().empty());
}

// There are two separate reasons for the -1. Here the AI itself is not started, which the warning
// names; in the test before it the AI runs but side 1 has no commander.
TEST(StrategyCommands, ThresholdSpeedWithoutTheAIAnswersMinusOne) {
    korrin_test::AICommandConsole ai;
    const korrin_test::AICommandCase cases[] = {
        {"aiStrategy.thresholdSpeed", "-1", "\nSTREAM_WARNING: Error: No active AI Main"},
    };
    ai.expectCases(cases);
}

}  // namespace
