// Bot scripts and strategies written on the program's standard input: the shipped sample enables
// scripting, defines a script's variable and flow, and reads the refusals back as the commands'
// results; the script and strategy commands are reachable only while what they edit exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerProcess.h"

using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::ServerProcess;
using korrin::test::Typist;

namespace {

// Each test starts its own program in the background, waits for the level to be logged, types
// console lines and compares the answers, then sends quit and checks the exit code and the log.
// Because no process is shared, enableScripts answers 1 again in every test that types it first.
// This test frames each command with two echo lines and waits for the framed text, while the other
// two call a Typist that hands the answer back as a string.
TEST(AIProgram, BotScriptsAreWrittenOnStandardInput) {
    ServerProcess game;
    // The server runs in the directory that game provides. Since game is declared first, it is
    // destroyed last and outlives the server.
    BackgroundServer server(game.dir());
    // A fatal assertion, because no later expectation means anything if the program never reached
    // this log line. Both output streams are printed to show why the start failed.
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    // The rows build on each other. Walk must exist before Var is accepted, and the second Var
    // speed is refused because the first succeeded. The refused close leaves While open, so
    // endScript counts 1 statement.
    const struct {
        const char* line;
        const char* answer;
    } lines[] = {
        {"aiScript.enableScripts", "1"},
        {"aiScript.enableScripts", "0"},
        {"aiScript.createScript Walk", "Script Walk successfully created."},
        {"aiScript.Float 2.5", ""},
        {"aiScript.Var Float speed", "Variable speed sucessfully created."},
        {"aiScript.Var Float speed", "ERROR: Variable: speed already exists."},
        {"aiScript.Var Unknown x", "ERROR: Unknown variable type of variable: x."},
        {"aiScript.While", "New 5 created and added to previous statement."},
        {"aiScript.close", "ERROR: Flow of type 1 is not yet ready to be closed."},
        {"aiScript.endScript", "ERROR: 1 statements left on the compile stack."},
        {"aiScript.bot nobody", "Bot with name: nobody could not be found."},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        // The answer as it appears between the two echoed brackets: "<1>" for the first
        // enableScripts, and "<>" for Float 2.5, which must print nothing at all. No two rows have
        // the same answer, so a marker cannot be satisfied by another row of the table. Keep that
        // true when adding rows.
        const std::string marker = std::string("<") + l.answer + ">";
        // All three lines go in one send, with the command between the echoes, so nothing else
        // typed by the test can land inside the brackets.
        server.send(std::string("echo <\n") + l.line + "\necho >\n");
        // Non-fatal, so the remaining rows still run after a mismatch; the trace above names the
        // row that failed.
        EXPECT_TRUE(server.waitForOutput(marker)) << server.out();
    }
    server.send("quit\n");
    // Waiting for the exit also means the output checked next includes what was logged during
    // shutdown.
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    // The refusals expected above begin with plain "ERROR:", which does not contain
    // "STREAM_ERROR", so they do not trip this check.
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

// The names console.getActiveMethods lists, one a line.
std::string joined(const std::vector<std::string>& names) {
    // Starts empty, so an empty list gives an empty string.
    std::string text;
    // The newline goes before every name except the first, so {"If", "When"} becomes "If\nWhen"
    // with no trailing newline. The parentheses are needed: without them the conditional would
    // yield an empty string instead of the first name, and the text would stay empty.
    for (const std::string& name : names) text += (text.empty() ? "" : "\n") + name;
    return text;
}

// Asks for the method list before and after enabling scripts, then tries names that are still
// missing from the second list. The comparison is on the whole text, so the order of the names and
// the repeated createScript count too.
TEST(AIProgram, BotScriptCommandsAreReachableOnlyOnceScriptsAreEnabled) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    // Before enabling, just two names are listed. This must run before enableScripts is typed,
    // which changes the list for the rest of the process.
    EXPECT_EQ(typed("console.getActiveMethods aiScript"), "enableScripts\nsetInformationGridDimension");
    // Avoid is refused here although it appears in the longer list below, so the refusal comes
    // from the state and not from a misspelt name.
    EXPECT_EQ(typed("aiScript.Avoid"), "Unknown object or method!");
    EXPECT_EQ(typed("aiScript.enableScripts"), "1");
    // The second call answers 0 and takes nothing away: the full list is still expected after it.
    EXPECT_EQ(typed("aiScript.enableScripts"), "0");
    // With the manager and nothing being built: every service row, createScript twice.
    EXPECT_EQ(typed("console.getActiveMethods aiScript"), joined({"enableScripts",
                                                                  "runScript",
                                                                  "createScript",
                                                                  "endScript",
                                                                  "createScriptFlow",
                                                                  "createScriptCommand",
                                                                  "createMoveCommand",
                                                                  "createScript",
                                                                  "close",
                                                                  "createScriptVariable",
                                                                  "createGlobalBotUpdater",
                                                                  "createBotUpdater",
                                                                  "setInformationGridDimension",
                                                                  "setActiveBot",
                                                                  "Avoid",
                                                                  "Change",
                                                                  "Fire",
                                                                  "Idle",
                                                                  "MedicSupport",
                                                                  "Move",
                                                                  "Scout",
                                                                  "TakeCover",
                                                                  "If",
                                                                  "Parallel",
                                                                  "Serial",
                                                                  "When",
                                                                  "While",
                                                                  "setBotActiveById",
                                                                  "botId",
                                                                  "bot",
                                                                  "Bool",
                                                                  "Float",
                                                                  "Int",
                                                                  "Vec3"}));
    // The two answers differ for names that are both in the list above, so being listed does not
    // decide what isDynamic reports.
    EXPECT_EQ(typed("console.isDynamic aiScript Avoid"), "0");
    EXPECT_EQ(typed("console.isDynamic aiScript createScript"), "1");
    // None of these three names is in the list above, and typing them confirms they are
    // unreachable even with scripts enabled. Var becomes available later, as the first test shows
    // after createScript and a typed value.
    for (const char* line : {"aiScript.negate", "aiScript.addWaypoint x", "aiScript.Var Bool x"})
        EXPECT_EQ(typed(line), "Unknown object or method!") << line;
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

// Works in the same two stages: first the list with no strategy created, then a table of commands
// that creates one and edits it.
TEST(AIProgram, StrategyCommandsOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    // The manager's rows and the console's threshold; none that edits a strategy or condition.
    EXPECT_EQ(typed("console.getActiveMethods aiStrategy"), joined({"createStrategy",
                                                                    "setActiveStrategy",
                                                                    "getActiveStrategyName",
                                                                    "listStrategies",
                                                                    "setPrerequisite",
                                                                    "addRequiredPrecedingStrategy",
                                                                    "addProhibitedPrecedingStrategy",
                                                                    "addSpecificObjectModifier",
                                                                    "completeStrategies",
                                                                    "createPrerequisite",
                                                                    "setActivePrerequisite",
                                                                    "getActivePrerequisiteName",
                                                                    "listPrerequisites",
                                                                    "addCondition",
                                                                    "setActiveCondition",
                                                                    "getActiveConditionName",
                                                                    "listConditions",
                                                                    "createConstantCondition",
                                                                    "createHomogenousCondition",
                                                                    "createHeterogeneousCondition",
                                                                    "createAreaCondition",
                                                                    "completeConditions",
                                                                    "forceStrategy",
                                                                    "enableDebug",
                                                                    "thresholdSpeed"}));
    // Has to come before the table, whose first row creates Push. After that the same name answers
    // with a value.
    EXPECT_EQ(typed("aiStrategy.aggression"), "Unknown object or method!");
    // Rows run in order against the strategy or condition created last. getAggression 0.25 prints
    // nothing yet changes the value, as the next row reads 0.25. Setting Route to 2 for Neutral
    // alone makes the query without a side answer 1.33333, which equals (2 + 1 + 1) / 3; setting
    // it without a side then makes Owned read 3. The strength reads Required again after
    // createAreaCondition, so the AdvisoryNegative set earlier does not carry over to the new
    // condition.
    const struct {
        const char* line;
        const char* answer;
    } lines[] = {
        {"aiStrategy.createStrategy Push", ""},
        {"aiStrategy.getTreeModifier TTNTop", "1"},
        {"aiStrategy.setTreeModifier TTNHostileAirMobile 0.5", ""},
        {"aiStrategy.getTreeModifier TTNHostileAirMobile", "0.5"},
        {"aiStrategy.getTreeModifierCombatStrength TTNTop Everything", "1"},
        {"aiStrategy.setAggression 0.8", ""},
        {"aiStrategy.aggression", "0.8"},
        {"aiStrategy.getAggression 0.25", ""},
        {"aiStrategy.aggression", "0.25"},
        {"aiStrategy.aggression 1 2", "Properties only takes one argument!"},
        {"aiStrategy.setTreeModifier TTNFriendGround 2", ""},
        {"aiStrategy.getTreeModifier TTNFriendGround", "2"},
        {"aiStrategy.setTreeModifierCombatStrength TTNFriendAir All 0.5", ""},
        {"aiStrategy.getTreeModifierCombatStrength TTNFriendAir CSTAir", "0.5"},
        {"aiStrategy.setStrategicObjectsModifier Route 2 Neutral", ""},
        {"aiStrategy.getStrategicObjectsModifier Route Neutral", "2"},
        {"aiStrategy.getStrategicObjectsModifier Route", "1.33333"},
        {"aiStrategy.setStrategicObjectsModifier Route 3", ""},
        {"aiStrategy.getStrategicObjectsModifier Route Owned", "3"},
        {"aiStrategy.createHomogenousCondition Even Fuzzy EqualGreater Friendly NumberOfFriendlyAreas", "1"},
        {"aiStrategy.getConditionStrength", "Required"},
        {"aiStrategy.setConditionStrength AdvisoryNegative", ""},
        {"aiStrategy.getConditionStrength", "AdvisoryNegative"},
        {"aiStrategy.createAreaCondition Top Hill Owned", "1"},
        {"aiStrategy.getConditionStrength", "Required"},
        {"aiStrategy.setConditionStrength AdvisoryNegative", ""},
        {"aiStrategy.getConditionStrength", "AdvisoryNegative"},
        {"console.getArgumentTypes aiStrategy createConstantCondition",
         "_STL::string StrategyCondition::CompareType StrategyCondition::Compare StrategyCondition::ConditionSide "
         "StrategyCondition::Conditional float"},
    };
    // Non-fatal, so one wrong answer does not hide the rest, though later rows may fail as a
    // consequence.
    for (const auto& l : lines) EXPECT_EQ(typed(l.line), l.answer) << l.line;
    // The query with Everything answers 1, just as an unmodified TTNTop does, so the answer alone
    // would not reveal that the word was rejected. The warning does.
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_WARNING: Error: Everything is an unknown Combat Strength Type."))
        << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    // The unknown combat strength type is logged as STREAM_WARNING, so it passes this check.
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

}  // namespace
