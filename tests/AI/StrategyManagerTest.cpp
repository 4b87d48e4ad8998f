// The strategy registry behind "aiStrategy": strategies, prerequisites and conditions with their
// active objects and duplicate branches, the modifiers of named strategic objects completed
// against the level's areas, forced strategies, "AI.kill" emptying it, and the strategies a side's
// strategic AI is given through "AI.addSAIStrategy".
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AI/Module/AIConsole.h"
#include "AI/Module/AIMain.h"
#include "AI/Module/AIModule.h"
#include "AI/Module/StrategyManager.h"
#include "AI/Module/SAI.h"
#include "AIStrategic/Strategy.h"
#include "AIStrategic/StrategyCondition.h"
#include "AIStrategic/StrategyPrerequisite.h"
#include "AIStrategicEntity/AIStrategicObject.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "support/ConsoleLine.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/AssertCapture.h"

using namespace vosk;
using qv::ai::SCArea;
using qv::ai::StatusMap;
using qv::ai::Strategy;
using qv::ai::StrategyCondition;
using qv::ai::StrategyManager;

namespace {

// Gives each test a fresh AI module, an empty registry and the channels' text collected in a
// string stream. The registry is one object shared by the whole program, so without the reset a
// strategy made in one test would be a duplicate in the next.
struct StrategyRegistry : ::testing::Test {
    StrategyRegistry() {
        // Set before the module starts, so that text printed on the channels from here on goes to
        // `channels` and can be compared.
        zarn::setChannelStream(&channels);
        module->init();
        // Clears what an earlier test may have left. The registry is reached through its instance
        // and does not belong to the fixture.
        manager().reset();
    }
    ~StrategyRegistry() override {
        // The module is shut down while `channels` is still connected, so text printed during the
        // shutdown still has a living stream to go to.
        module->close();
        module->release();
        qv::ai::Module::kill();
        // `channels` is destroyed right after this body ends. Leaving the pointer set would have
        // later channel output write into a dead stream.
        zarn::setChannelStream(nullptr);
    }
    static StrategyManager& manager() { return *StrategyManager::getInstance(); }
    // The line's answer, then what the channels printed.
    std::string run(const std::string& line) {
        // The answer is kept in a local on purpose. In a single sum the two operands could be
        // evaluated in either order, and the channel text might be taken before the line had
        // printed anything. A refused add reads as "0" followed by its warning.
        std::string answer = korrin_test::runLine(line);
        return answer + korrin_test::takeChannelText(channels);
    }
    // Taking the text also empties the stream, so each check sees only what was printed since the
    // last one. Use it after direct calls to the manager, which do not go through run().
    std::string takeChannels() { return korrin_test::takeChannelText(channels); }
    // A condition of each comparing kind under the name.
    bool constant(const std::string& name) {
        // Only the name varies; the other arguments are fixed because the tests using this helper
        // care about names and selection. The manager's result is passed on, so a name already
        // taken gives false.
        return manager().createConstantCondition(name, StrategyCondition::Crisp, StrategyCondition::EqualGreater,
                                                 StrategyCondition::Friendly, StrategyCondition::Ticket, 10.0f);
    }

    // Declared before `module`, so the stream already exists when the module is constructed.
    std::ostringstream channels;
    // Created with the fixture and ended by close(), release() and Module::kill() in the
    // destructor. The fixture itself calls no delete on it.
    qv::ai::Module* module = new qv::ai::Module();
};

// One console line and the text it has to give. Unlike the table in the other test file, the
// answer and the channel text are joined in a single string, in the order run() returns them.
struct StrategyStep {
    const char* line;
    const char* printed;
};

// Runs the steps in order against the same registry, so each one sees the selections left by those
// before it. A mismatch is recorded and the remaining steps still run, which can make one early
// fault show up in several later steps.
void runSteps(StrategyRegistry& t, const std::vector<StrategyStep>& steps) {
    for (const StrategyStep& s : steps) {
        // Adds the console line to the failure text, since all steps share one comparison and
        // could not be told apart otherwise.
        SCOPED_TRACE(s.line);
        EXPECT_EQ(t.run(s.line), s.printed);
    }
}

// A duplicate strategy leaves "NULL" active, so what follows edits nothing; a duplicate
// prerequisite keeps the one made before active; unknown names leave "NULL" and "" active.
TEST_F(StrategyRegistry, StrategiesAndPrerequisitesByTheirCommands) {
    // An empty registry answers "No Strategiws", while a failed create or select answers "NULL",
    // so the two states have different texts. The edit of aggression to 0.1 falls between the
    // duplicate "b" and the next select and must be lost: "b" still reads 0.8 once it is selected
    // again.
    runSteps(*this,
             {
                 {"aiStrategy.getActiveStrategyName", "No Strategiws"},
                 {"aiStrategy.aggression", "Unknown object or method!"},
                 {"aiStrategy.createStrategy b", ""},
                 {"aiStrategy.aggression", "0.5"},
                 {"aiStrategy.aggression 0.8", ""},
                 {"aiStrategy.aggression", "0.8"},
                 {"aiStrategy.timeLimit", "1e+09"},
                 {"aiStrategy.numberOfAttacks 3", ""},
                 {"aiStrategy.numberOfAttacks", "3"},
                 {"aiStrategy.setPrerequisiteWeight 2.5", ""},
                 {"aiStrategy.getPrerequisiteWeight", "2.5"},
                 {"aiStrategy.createStrategy a", ""},
                 {"aiStrategy.getActiveStrategyName", "a"},
                 {"aiStrategy.listStrategies", "a\nb\n"},
                 {"aiStrategy.createStrategy b", "\nSTREAM_WARNING: The strategy b already exists."},
                 {"aiStrategy.getActiveStrategyName", "NULL"},
                 {"aiStrategy.aggression 0.1", "Unknown object or method!"},
                 {"aiStrategy.addRequiredPrecedingStrategy a", "0\nSTREAM_WARNING: There is no active strategy."},
                 {"aiStrategy.setActiveStrategy b", ""},
                 {"aiStrategy.aggression", "0.8"},
                 {"aiStrategy.addRequiredPrecedingStrategy a", "1"},
                 {"aiStrategy.addRequiredPrecedingStrategy a", "0"},
                 {"aiStrategy.addProhibitedPrecedingStrategy zz", "0\nSTREAM_WARNING: The strategy zz does not exist."},
                 {"aiStrategy.setActiveStrategy zz", "\nSTREAM_WARNING: The strategy zz does not exist."},
                 {"aiStrategy.getActiveStrategyName", "NULL"},

                 {"aiStrategy.createPrerequisite P1", ""},
                 {"aiStrategy.createPrerequisite P2", ""},
                 {"aiStrategy.createPrerequisite P1", "\nSTREAM_WARNING: The strategy prerequisite P1 already exists."},
                 {"aiStrategy.getActivePrerequisiteName", "P2"},
                 {"aiStrategy.listPrerequisites", "P1\nP2\n"},
                 {"aiStrategy.setActivePrerequisite nope",
                  "\nSTREAM_WARNING: The strategy prerequisite nope does not exist."},
                 {"aiStrategy.getActivePrerequisiteName", ""},
                 {"aiStrategy.setActiveStrategy b", ""},
                 {"aiStrategy.setPrerequisite P1", ""},
             });
    // Looks the strategy up by name without selecting it. The pointer shows whether the object
    // made first is still the one registered.
    Strategy* b = manager().getStrategy("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getAggression(), 0.8f);  // the duplicate replaced nothing
    // The count was set before the duplicate create. A replaced strategy would have lost it.
    EXPECT_EQ(b->getNumberOfAttacks(), 3u);
    // Setting P1 worked although no prerequisite was active at that moment, because
    // "setPrerequisite" takes a name and needs only an active strategy.
    ASSERT_NE(b->getPrerequisite(), nullptr);
    EXPECT_EQ(b->getPrerequisite()->getName(), "P1");
    // The strategies are held in a set of pointers: the second add of "a" answered "0" and left a
    // single entry.
    EXPECT_EQ(b->getRequiredPrecedingStrategies().count(manager().getStrategy("a")), 1u);
    // "zz" was the only name offered as prohibited and no strategy has it, so nothing may be
    // stored, not even a null entry.
    EXPECT_TRUE(b->getProhibitedPrecedingStrategies().empty());
    // An unknown prerequisite warns and takes the strategy's away.
    EXPECT_EQ(run("aiStrategy.setPrerequisite P9"), "\nSTREAM_WARNING: The strategy prerequisite P9 does not exist.");
    // A misspelt name is therefore not harmless in a script: P1 was set before and is gone
    // afterwards.
    EXPECT_EQ(b->getPrerequisite(), nullptr);
    // The finders warn but leave the active objects.
    EXPECT_EQ(manager().getPrerequisite("P9"), nullptr);
    // Confirms that a failed look-up differs from a failed select. getPrerequisite() found nothing
    // and "b" is still active, where "setActiveStrategy zz" had cleared the selection.
    EXPECT_EQ(manager().getActiveStrategyName(), "b");
    // run() above already took the warning of its own line, so the single warning found here comes
    // from the direct getPrerequisite() call.
    EXPECT_EQ(takeChannels(), "\nSTREAM_WARNING: The strategy prerequisite P9 does not exist.");
}

// Conditions list in byte order; a duplicate warns and leaves none active; the prerequisite's
// "addCondition" weighs 1.0 without a weight, and a condition it cannot find adds nothing.
TEST_F(StrategyRegistry, ConditionsAndTheirPrerequisites) {
    // The four conditions are made in the order b, B, a, hill, which differs from the order they
    // are listed in. A list kept in order of creation would fail below.
    EXPECT_TRUE(constant("b"));
    EXPECT_TRUE(manager().createHomogenousCondition("B", StrategyCondition::Fuzzy, StrategyCondition::Quotient,
                                                    StrategyCondition::Both, StrategyCondition::Air));
    EXPECT_TRUE(manager().createHeterogeneousCondition("a", StrategyCondition::FuzzySqr,
                                                       StrategyCondition::DifferenceSmaller, StrategyCondition::Enemy,
                                                       StrategyCondition::Naval, StrategyCondition::Bomber));
    EXPECT_TRUE(manager().createAreaCondition("hill", "Hill", StatusMap::Hostile));
    // Each create selects what it made, so after four of them the last one is active.
    EXPECT_EQ(manager().getActiveConditionName(), "hill");
    // Capital letters sort before small ones, so "B" comes ahead of "a" even though it was made
    // after "b".
    EXPECT_EQ(run("aiStrategy.listConditions"), "B\na\nb\nhill\n");
    // The number is the kind of the condition, set by the create call used: 0 constant, 1
    // homogeneous, 2 heterogeneous, 3 area. The loop also checks that all kinds start with the
    // same target value and strength.
    for (auto [name, type] : std::vector<std::pair<const char*, int>>{{"b", 0}, {"B", 1}, {"a", 2}, {"hill", 3}}) {
        SCOPED_TRACE(name);
        StrategyCondition* condition = manager().getCondition(name);
        ASSERT_NE(condition, nullptr);
        EXPECT_EQ(condition->getType(), type);
        // The 10 passed to constant() is not the target value, which starts at 0 for a constant
        // condition too and is set separately.
        EXPECT_EQ(condition->getTargetValue(), 0.0f);
        EXPECT_EQ(condition->getConditionStrength(), StrategyCondition::Required);
    }
    // The cast is valid because type 3 was just confirmed for this name.
    auto* hill = static_cast<SCArea*>(manager().getCondition("hill"));
    // The area is known only by its name until the conditions are completed; -1 marks an id not
    // found yet.
    EXPECT_EQ(hill->getArea(), -1);
    EXPECT_EQ(hill->getStatus(), StatusMap::Hostile);

    // Names are shared by all kinds of condition: "a" is a heterogeneous one, and that is enough
    // to refuse a constant one of the same name.
    EXPECT_FALSE(constant("a"));
    EXPECT_EQ(takeChannels(), "\nSTREAM_WARNING: The strategy condition a already exists.");
    // The refused create also cleared the selection, which had been "hill". The first step below
    // relies on it: "targetValue" has no condition to read.
    EXPECT_EQ(manager().getActiveConditionName(), "");
    EXPECT_EQ(manager().getCondition("a")->getType(), 2);  // the first one stays
    // "addCondition" needs an active prerequisite and finds the condition by name. It does not
    // select what it adds: after adding "b", "B" and failing on "c", the active condition is still
    // the "B" chosen before.
    runSteps(*this,
             {
                 {"aiStrategy.targetValue", "Unknown object or method!"},
                 {"aiStrategy.setActiveCondition c", "\nSTREAM_WARNING: The strategy Condition c does not exist."},
                 {"aiStrategy.getActiveConditionName", ""},
                 {"aiStrategy.setActiveCondition B", ""},
                 {"aiStrategy.targetValue 0.25", ""},
                 {"aiStrategy.targetValue", "0.25"},
                 {"aiStrategy.isAbortCondition", "0"},
                 {"aiStrategy.setIsAbortCondition 1", ""},
                 {"aiStrategy.isAbortCondition", "1"},
                 {"aiStrategy.addCondition b", "\nSTREAM_WARNING: There is no active strategy prerequisite."},
                 {"aiStrategy.createPrerequisite P", ""},
                 {"aiStrategy.addCondition b", ""},
                 {"aiStrategy.addCondition B 0.5", ""},
                 {"aiStrategy.addCondition c 2", "\nSTREAM_WARNING: The strategy Condition c does not exist."},
                 {"aiStrategy.getActiveConditionName", "B"},
             });
    const auto& weighed = manager().getActivePrerequisite()->getConditions();
    // Two entries, since the add without a prerequisite and the add of the unknown "c" stored
    // nothing. It has to be fatal because the entries are read by index next.
    ASSERT_EQ(weighed.size(), 2u);
    // Entries keep the order they were added in, "b" before "B", and are not sorted by name as the
    // list of conditions is.
    EXPECT_EQ(weighed[0].first, manager().getCondition("b"));
    EXPECT_EQ(weighed[0].second, 1.0f);
    EXPECT_EQ(weighed[1].first, manager().getCondition("B"));
    EXPECT_EQ(weighed[1].second, 0.5f);
    EXPECT_TRUE(manager().getCondition("B")->isAbortCondition());
}

// The modifiers of named objects wait for the areas: completion applies them by the area's id,
// skips names without an area (and a modifier kept while no strategy was active), applies them
// again when run again and leaves the last name's area selected. Area conditions find their ids
// in the order made.
TEST_F(StrategyRegistry, CompletionFindsTheLevelsAreasByName) {
    // The completion commands find their areas in this local manager without being handed it. It
    // has to outlive those calls, and it is gone before the fixture closes the module.
    qv::ai::AIStrategicObjectManager areas;
    // The areas get ids 4 and 2, neither consecutive nor in the order added. This way a table
    // filled by position instead of by id would be noticed. The manager takes over ownership of
    // each area.
    areas.addStrategicArea(std::make_unique<qv::ai::AIStrategicArea>("North", 4, zarn::Pos3(0, 0, 0), 10.0f));
    areas.addStrategicArea(std::make_unique<qv::ai::AIStrategicArea>("South", 2, zarn::Pos3(50, 0, 0), 10.0f));
    runSteps(*this, {
                        {"aiStrategy.addSpecificObjectModifier North 7", "1"},  // no strategy active yet
                        {"aiStrategy.createStrategy S", ""},
                        {"aiStrategy.addSpecificObjectModifier North 2.7", "1"},
                        {"aiStrategy.addSpecificObjectModifier Nowhere 5", "1"},
                        {"aiStrategy.addSpecificObjectModifier South -3.5", "1"},
                        {"aiStrategy.completeStrategies", ""},
                    });
    Strategy* s = manager().getStrategy("S");
    // The table is indexed by area id and reaches up to the highest one used, here 4, so it has
    // five entries. South gives -3.5 cut to -3 at index 2, North gives 2.7 cut to 2 at index 4,
    // and the ids without an area in between are filled with the neutral 1.
    EXPECT_EQ(s->getSpecificStrategicObjectModifiers(), (std::vector<int>{1, 1, -3, 1, 2}));
    // Looking a name up selects its area, and nothing puts the earlier selection back afterwards.
    // South was the last name queued.
    EXPECT_EQ(areas.getActive(), "South");
    // Overwrites both entries so that the second completion has something to correct. Without
    // this, a run that did nothing would give the same table.
    s->setSpecificStrategicObjectModifier(4, 9.0f);
    s->setSpecificStrategicObjectModifier(2, 9.0f);
    // The queue is kept after the first completion. The second one sets the values anew and does
    // not add to them or multiply them, so it can be repeated without drift.
    manager().completeStrategies();
    EXPECT_EQ(s->getSpecificStrategicObjectModifiers(), (std::vector<int>{1, 1, -3, 1, 2}));

    // The unknown area is placed between two known ones, to show that a failed look-up does not
    // end the walk.
    ASSERT_TRUE(manager().createAreaCondition("held", "South", StatusMap::Owned));
    ASSERT_TRUE(manager().createAreaCondition("lost", "Nowhere", StatusMap::Hostile));
    ASSERT_TRUE(manager().createAreaCondition("north", "North", StatusMap::Neutral));
    EXPECT_EQ(run("aiStrategy.completeConditions"), "");
    // The condition takes the id 2 that was given to the area, not its place among the areas or
    // conditions.
    EXPECT_EQ(static_cast<SCArea*>(manager().getCondition("held"))->getArea(), 2);
    // For a name without an area the id stays -1, and the empty output above shows that no warning
    // is printed for it.
    EXPECT_EQ(static_cast<SCArea*>(manager().getCondition("lost"))->getArea(), -1);
    EXPECT_EQ(static_cast<SCArea*>(manager().getCondition("north"))->getArea(), 4);
    // "north" was the last condition made, and its area name "North" the last one looked up.
    EXPECT_EQ(areas.getActive(), "North");
    // The manager's own look-up: an unknown name selects none.
    EXPECT_FALSE(areas.setActive("north"));
    // Area names are compared with their case, so "north" does not find "North". The area selected
    // before is dropped, and code that reads the active area after a failed select has to expect
    // null.
    EXPECT_EQ(areas.getActiveArea(), nullptr);
    // An area's weight as a float (the table's size on the debug channel); 1 for an id past the
    // table or below 0.
    korrin_test::AssertCapture capture;
    // The value is stored as the whole number -3 and converted to a float on reading.
    EXPECT_EQ(s->getSpecificStrategicObjectModifier(2), -3.0f);
    // With five entries the ids go from 0 to 4, so 5 is the first one past the end. It reads as 1,
    // which leaves a weighing by this factor unchanged.
    EXPECT_EQ(s->getSpecificStrategicObjectModifier(5), 1.0f);
    EXPECT_EQ(s->getSpecificStrategicObjectModifier(-1), 1.0f);
    EXPECT_NE(capture.output().find("5"), std::string::npos);
}

// Forcing takes sides 1 and 2 only; an unknown name releases the side; "AI.kill" empties the
// registry, which stays for the scripts that follow.
TEST_F(StrategyRegistry, ForcedStrategiesAndTheKill) {
    // Sides are numbered from 1, so 0 is refused just like 3. Without an argument "enableDebug"
    // reads the flag, and with one it sets it.
    runSteps(*this, {
                        {"aiStrategy.createStrategy Rush", ""},
                        {"aiStrategy.createPrerequisite Early", ""},
                        {"aiStrategy.forceStrategy Rush 0", "Side must be 1 or 2, current side: 0"},
                        {"aiStrategy.forceStrategy Rush 3", "Side must be 1 or 2, current side: 3"},
                        {"aiStrategy.forceStrategy Rush 2", "Strategy is activated : Rush"},
                        {"aiStrategy.enableDebug", "0"},
                        {"aiStrategy.enableDebug 1", ""},
                        {"aiStrategy.enableDebug", "1"},
                    });
    Strategy* rush = manager().getStrategy("Rush");
    // The refused sides 0 and 3 must not end up on a neighbouring side, so side 1 is still free.
    EXPECT_EQ(manager().getForcedStrategy(1), nullptr);
    EXPECT_EQ(manager().getForcedStrategy(2), rush);
    EXPECT_TRUE(manager().isDebugEnabled());
    {
        korrin_test::AssertCapture capture;
        // The C++ getter has the same range as the command but reports a wrong side as an
        // assertion, and then still returns null.
        EXPECT_EQ(manager().getForcedStrategy(0), nullptr);
        EXPECT_EQ(capture.expressions(), "side == 1 || side == 2|Side must be 1 or 2, current side: 0;");
        EXPECT_EQ(capture.get()[0].path, "AI/StrategyManager");
    }
    // Connects the fixture's stream again now that the capture in the block above has ended, so
    // that the run() calls below find their channel text in `channels`.
    zarn::setChannelStream(&channels);
    EXPECT_EQ(run("aiStrategy.forceStrategy Slow 2"), "No active strategy chosen : Slow");
    // The strategy Rush still exists; only its hold on side 2 was released by the unknown name.
    EXPECT_EQ(manager().getForcedStrategy(2), nullptr);
    // Forces a side again and makes a condition next, so that the kill has something of every sort
    // to clear: a strategy, a prerequisite, a condition, a forced side and the debug flag.
    EXPECT_EQ(run("aiStrategy.forceStrategy Rush 1"), "Strategy is activated : Rush");
    ASSERT_TRUE(constant("c"));

    EXPECT_EQ(run("AI.kill"), "AI shut down.");
    // The last step creates Rush a second time and prints no warning, which shows that the name is
    // free again. The pointer `rush` belongs to the strategy from before the kill and is not used
    // any more.
    runSteps(*this, {
                        {"aiStrategy.getActiveStrategyName", "No Strategiws"},
                        {"aiStrategy.getActivePrerequisiteName", "No Prerequisites"},
                        {"aiStrategy.getActiveConditionName", ""},
                        {"aiStrategy.listStrategies", ""},
                        {"aiStrategy.listPrerequisites", ""},
                        {"aiStrategy.listConditions", ""},
                        {"aiStrategy.enableDebug", "0"},
                        {"aiStrategy.createStrategy Rush", ""},
                    });
    // Side 1 was forced to Rush before the kill. A new strategy of the same name does not inherit
    // that, since a side refers to a strategy object and not to its name.
    EXPECT_EQ(manager().getForcedStrategy(1), nullptr);
    EXPECT_EQ(manager().getForcedStrategy(2), nullptr);
}

// A side's strategic AI takes strategies by name: without a commander for the side, and for a name
// no strategy has, the command warns; a strategy given twice is there twice, the first active.
TEST_F(StrategyRegistry, StrategiesForASidesStrategicAI) {
    // The command checks the AI first, then the side's commander, then the name. That is why the
    // early "1 Rush" lines warn about the AI or the commander only, although no Rush exists yet.
    // For "Slow" both the registry's look-up and the command warn. The two commanders keep
    // separate lists: side 1 has three entries with the indices 0 to 2, so heat id 3 is one past
    // the end, while side 2 has none.
    runSteps(*this, {
                        {"AI.addSAIStrategy 1 Rush", "\nSTREAM_WARNING: Error: No active AI Main"},
                        {"aiSettings.setNVehiclesTypes 1", ""},
                        {"aiSettings.setNBehaviours 1", ""},
                        {"aiSettings.setNSides 2", ""},
                        {"aiSettings.setWorldMapSize 4096 4096", ""},
                        {"AI.init 0", "\nSTREAM_DEBUG: Successfully initialized AI"},
                        {"AI.addSAIStrategy 1 Rush", "\nSTREAM_WARNING: Error: No SAI available for side 1"},
                        {"AI.createSAI",
                         "\nSTREAM_DEBUG: SAI being created.\nSTREAM_DEBUG: SAI created.\nSTREAM_DEBUG: SAI being "
                         "created.\nSTREAM_DEBUG: SAI created."},
                        {"aiStrategy.createStrategy Rush", ""},
                        {"aiStrategy.createStrategy Hold", ""},
                        {"AI.addSAIStrategy 0 Rush", "\nSTREAM_WARNING: Error: No SAI available for side 0"},
                        {"AI.addSAIStrategy 3 Rush", "\nSTREAM_WARNING: Error: No SAI available for side 3"},
                        {"AI.addSAIStrategy 7 Rush", "\nSTREAM_WARNING: Error: No SAI available for side 7"},
                        {"AI.addSAIStrategy -1 Rush", "\nSTREAM_WARNING: Error: No SAI available for side -1"},
                        {"AI.addSAIStrategy 1 Slow",
                         "\nSTREAM_WARNING: The strategy Slow does not exist."
                         "\nSTREAM_WARNING: Error: Strategy Slow doesn't exist"},
                        {"AI.addSAIStrategy 1 Hold", "\nSTREAM_DEBUG: Added strategy Hold to side 1"},
                        {"AI.addSAIStrategy 1 Rush", "\nSTREAM_DEBUG: Added strategy Rush to side 1"},
                        {"AI.addSAIStrategy 1 Hold", "\nSTREAM_DEBUG: Added strategy Hold to side 1"},
                        {"AI.listSAIStrategies 1", "0 Hold\n1 Rush\n2 Hold\n"},
                        {"AI.listSAIStrategies 2", ""},
                        {"AI.getActiveStrategy 1", "Hold"},
                        {"AI.getStrategyHeat 1 1", "0/0"},
                        {"AI.getStrategyHeat 3 1", "0/0\nSTREAM_DEBUG: Didn't find strategy with id: 3"},
                    });
}

// The rows that take the strategic AI's enumerations. A word outside a table reaches the strategy
// as its reader gives it, after the reader's warning: the setters leave everything as it was
// (but combat strength 6, "All", sets the node's every class) and the getters answer 1.
TEST_F(StrategyRegistry, EnumerationRowsEditTheActiveStrategyAndCondition) {
    // A class word the reader does not know counts as "All". On TTNHostileAir the 0.5 for CSTAir
    // is thus replaced by 3 in all classes through "7", and then by 4 through "6". For Route, 2 in
    // one status and 1 in the other two give (2 + 1 + 1) / 3 = 1.33333. The 7 meant for status
    // "Unknown" must not enter that mean.
    runSteps(*this, {
                        {"aiStrategy.getTreeModifier TTNTop", "Unknown object or method!"},
                        {"aiStrategy.createStrategy S", ""},
                        {"aiStrategy.getTreeModifier TTNTop", "1"},
                        {"aiStrategy.setTreeModifier TTNFriendGround 2", ""},
                        {"aiStrategy.getTreeModifier TTNFriendGround", "2"},
                        {"aiStrategy.setTreeModifier TTNFriendground 5",
                         "\nSTREAM_WARNING: Error: TTNFriendground is not a known TemperatureTreeNode"},
                        {"aiStrategy.getTreeModifier TTNFriendground",
                         "1\nSTREAM_WARNING: Error: TTNFriendground is not a known TemperatureTreeNode"},
                        {"aiStrategy.setTreeModifierCombatStrength TTNHostileAir CSTAir 0.5", ""},
                        {"aiStrategy.setTreeModifierCombatStrength TTNHostileAir 7 3",
                         "\nSTREAM_WARNING: Error: 7 is an unknown Combat Strength Type."},
                        {"aiStrategy.setTreeModifierCombatStrength TTNHostileAir 6 4",
                         "\nSTREAM_WARNING: Error: 6 is an unknown Combat Strength Type."},
                        {"aiStrategy.getTreeModifierCombatStrength TTNHostileAir CSTInfantery", "4"},
                        {"aiStrategy.getTreeModifierCombatStrength TTNHostileAir All", "1"},
                        {"aiStrategy.setTreeModifierCombatStrength TTNTop All 0.25", ""},
                        {"aiStrategy.getTreeModifierCombatStrength TTNTop Air", "0.25"},
                        {"aiStrategy.setStrategicObjectsModifier Route 2 Neutral", ""},
                        {"aiStrategy.setStrategicObjectsModifier Route 7 Unknown", ""},  // reported as an assertion,
                        {"aiStrategy.setStrategicObjectsModifier 27 7",
                         "\nSTREAM_WARNING: Error: 27 is an unknown StrategicObjectType."},
                        {"aiStrategy.getStrategicObjectsModifier Route Neutral", "2"},
                        {"aiStrategy.getStrategicObjectsModifier Route Unknown", "1"},
                        {"aiStrategy.getStrategicObjectsModifier Route", "1.33333"},
                        {"aiStrategy.getStrategicObjectsModifier 27",
                         "1\nSTREAM_WARNING: Error: 27 is an unknown StrategicObjectType."},
                        {"aiStrategy.setStrategicObjectsModifier Route 3", ""},
                        {"aiStrategy.getStrategicObjectsModifier Route", "3"},
                        {"aiStrategy.getConditionStrength", "Unknown object or method!"},
                        {"aiStrategy.createConstantCondition c Crisp >= Friendly BattleShip 4",
                         "1\nSTREAM_WARNING: Error: BattleShip is an unknown Conditional."},
                        {"aiStrategy.getConditionStrength", "Required"},
                        {"aiStrategy.setConditionStrength Advisory", ""},
                        {"aiStrategy.getConditionStrength", "Advisory"},
                        {"aiStrategy.createAreaCondition hill Hill Owned", "1"},
                        {"aiStrategy.createAreaCondition hill Hill Owned",
                         "0\nSTREAM_WARNING: The strategy condition hill already exists."},
                    });
    // The setters' own reports of a status or type outside the table: assertions.
    korrin_test::AssertCapture assertions;
    // Repeats two refused lines from the table, this time to read the assertions behind them.
    // runLine() is called directly because the report is expected in the capture and not in the
    // fixture's stream.
    EXPECT_EQ(korrin_test::runLine("aiStrategy.setStrategicObjectsModifier Route 7 Unknown"), "");
    EXPECT_EQ(korrin_test::runLine("aiStrategy.setStrategicObjectsModifier 27 7"), "");
    const std::string reported = assertions.expressions();
    // "Unknown" is accepted as a status word without a warning and arrives as 3, one past the last
    // real status. It is the strategy itself that refuses it, and it names itself in the report.
    EXPECT_NE(reported.find("Status 3 is unknown for strategy S"), std::string::npos) << reported;
    EXPECT_NE(reported.find("Type 27 is unknown."), std::string::npos) << reported;
    // Still S: the rows after its creation made only conditions, which have a selection of their
    // own.
    const Strategy& strategy = *manager().getActiveStrategy();
    // Setting Route to 3 without a status reached Hostile as well, and the refused writes of 7
    // just above did not disturb it.
    EXPECT_EQ(strategy.getStrategicObjectsModifier(qv::ai::AIStrategicObject::Route, StatusMap::Hostile), 3.0f);
    // The word with a small "g" is a different one to the reader, so the 5 given with it was
    // dropped and the 2 remains.
    EXPECT_EQ(strategy.getTreeModifier(qv::ai::TTNFriendGround), 2.0f);
    // Reads the final 4 from the modifiers themselves, after the 0.5 and the 3 that were written
    // earlier.
    EXPECT_EQ(strategy.getTreeModifiers().getCombatStrengthModifier(qv::ai::TTNHostileAir, qv::ai::CSTAir), 4.0f);
    const StrategyCondition* c = manager().getCondition("c");
    ASSERT_NE(c, nullptr);
    // "BattleShip" is not in the table, and the condition keeps the reader's fallback 48. Creation
    // still succeeds, so the value reaches the stored condition.
    EXPECT_EQ(c->getConditional(), 48);
    // The console takes the sign ">=" for the same comparison that the other tests write as the
    // word EqualGreater.
    EXPECT_EQ(c->getCompare(), StrategyCondition::EqualGreater);
    // The strength was set while "c" was active, before "hill" was made and took over the
    // selection.
    EXPECT_EQ(c->getConditionStrength(), StrategyCondition::Advisory);
}

}  // namespace
