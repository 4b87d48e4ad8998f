// The "aiScript" commands as typed on the console, each line with its answer: found before and after
// enableScripts, under no script, a script and each kind of open statement, each one-word form
// against its long form, and what no command reads back checked on the script manager.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <typeinfo>

#include "support/AICommandTable.h"
#include "AIScripting/IAIScript.h"
#include "AIScripting/Script/AIScriptManager.h"
#include "AIScripting/Script/AIScriptVariable.h"
#include "AIScripting/Script/ModuleScriptTools.h"
#include "AIScripting/Script/ScriptCommands.h"
#include "Engine/Io/AssertCapture.h"
#include "OneScriptBot.h"

namespace ai = vosk::qv::ai;

namespace {

// This answer means no command by that name is bound at that moment, so nothing in the script
// manager ran. The tables use it to show that a command is out of reach, as opposed to a refusal,
// where the command was found and the manager's own text comes back.
constexpr const char* kNotFound = "Unknown object or method!";
// The whole answer of close when no script is active. Other commands put the same last sentence
// behind a text of their own, so their rows spell the answer out instead of using this constant.
constexpr const char* kNoScript = "ERROR: There is no script set as active.";

// The console, the stand-in bot and the captured assertions; the script manager outlives the AI
// module, so it goes at the end.
struct ScriptTable {
    // A destructor's body runs before the members are destroyed, so the manager is deleted while
    // the bot, the console and the assertion capture still exist.
    ~ScriptTable() {
        delete ai::IAIScriptManager::m_instance;
        // The pointer is static and outlasts this table. Tests here build several tables one after
        // another, and without the reset the next one would meet a pointer to the deleted manager.
        ai::IAIScriptManager::m_instance = nullptr;
    }
    // Gives the concrete manager for state that the console answers don't show. The tests below
    // call it only after enableScripts has run on the same table.
    ai::AIScriptManager& manager() { return *ai::ModuleScriptTools::getManager(); }
    // Declared first so that it is constructed before the console and the bot and destroyed after
    // them, which lets it cover the lifetime of both.
    korrin_test::AssertCapture asserts;
    // The member shares its name with the namespace alias. Inside this struct `ai::` still means
    // the namespace, because a name before `::` is looked up only among namespaces and types,
    // while a plain `ai` is the console.
    korrin_test::AICommandConsole ai;
    // The one bot that the rows can find: "Ada" for the commands that take a name and 2 for those
    // that take an id, hence the answer "Bot Ada(2) is active."
    korrin_test::OneScriptBot bots{"Ada", 2};
};

}  // namespace

// Before enableScripts only enableScripts and setInformationGridDimension are found; after it each
// binding is found exactly while its target is open, and each answers the manager's text.
TEST(AIScriptCommandTable, EachCommandIsFoundOnlyWhileItsTargetIsOpen) {
    // One table serves the whole test. The three lists below are a single console session, cut
    // only where a value has to be read from the command object, so each list starts from the
    // state the one before it left.
    ScriptTable t;
    // Row order matters, as the same line gets different answers while the session moves on: close
    // is first not found, then lacks a script, then lacks a flow, then meets an If that isn't
    // ready. Variables made early are used much later: c as the If's condition, w as the variable
    // that is no bot and none as the bot variable holding no bot. In the rows the third value is
    // null beside refusals and a text beside successes, except for refusals that also expect a
    // stream warning.
    const korrin_test::AICommandCase before[] = {
        {"aiScript.runScript Walk", kNotFound, nullptr},
        {"aiScript.createScript Walk", kNotFound, nullptr},
        {"aiScript.endScript", kNotFound, nullptr},
        {"aiScript.createScriptFlow If", kNotFound, nullptr},
        {"aiScript.close", kNotFound, nullptr},
        {"aiScript.createScriptVariable Int i", kNotFound, nullptr},
        {"aiScript.setActiveBot Ada", kNotFound, nullptr},
        {"aiScript.hasBreakPoint", kNotFound, nullptr},
        {"aiScript.Idle", kNotFound, nullptr},
        {"aiScript.Move MoveTo", kNotFound, nullptr},
        {"aiScript.If", kNotFound, nullptr},
        {"aiScript.botId 2", kNotFound, nullptr},
        {"aiScript.bot Ada", kNotFound, nullptr},
        {"aiScript.Int 7", kNotFound, nullptr},
        {"aiScript.Vec3 1/2/3", kNotFound, nullptr},
        {"aiScript.setInformationGridDimension 16", "", ""},
        {"aiSettings.getInformationGridDimension", "16", ""},
        {"aiScript.enableScripts", "1", ""},
        {"aiScript.enableScripts", "0", ""},
        // With no script: the manager's commands answer, the script's are not found.
        {"aiScript.Var Int i", kNotFound, nullptr},
        {"aiScript.Upd BotExists i", kNotFound, nullptr},
        {"aiScript.GUpd BotExists i", kNotFound, nullptr},
        {"aiScript.createScriptVariableUpdater BotExists i", kNotFound, nullptr},
        {"aiScript.createScriptVariable Int i",
         "ERROR: Could not create variable i. \nThere is no script set as active.", nullptr},
        {"aiScript.If", "ERROR: Could not create updater for variable 1. \nThere is no script set as active.", nullptr},
        {"aiScript.close", kNoScript, nullptr},
        {"aiScript.createBotUpdater Exists Ada c",
         "ERROR: Could not create updater for variable c. \nThere is no script set as active.", nullptr},
        {"aiScript.createGlobalBotUpdater Exists Ada c",
         "ERROR: Could not create updater for variable c. \nThere is no script set as active.", nullptr},
        {"aiScript.endScript", "ERROR: Could not end script. There is no script set as active.", nullptr},
        {"aiScript.runScript Walk", "Failed to find script: Walk", nullptr},
        {"aiScript.hasBreakPoint", kNotFound, nullptr},
        {"aiScript.setWeight 2", kNotFound, nullptr},
        {"aiScript.addBot", kNotFound, nullptr},
        {"aiScript.negate", kNotFound, nullptr},
        {"aiScript.setConditional c", kNotFound, nullptr},
        {"aiScript.setSubroutine Walk", kNotFound, nullptr},
        {"aiScript.addWaypoint w", kNotFound, nullptr},
        {"aiScript.setMinDistance 2", kNotFound, nullptr},
        // A script with no statement yet.
        {"aiScript.createScript Walk", "Script Walk successfully created.", ""},
        {"aiScript.close", "ERROR: No flow on stack.", nullptr},
        {"aiScript.Bool 1", "", ""},
        {"aiScript.Var Bool c", "Variable c sucessfully created.", ""},
        {"aiScript.Vec3 10/0/-5", "", ""},
        {"aiScript.createScriptVariable Vec3 w", "Variable w sucessfully created.", ""},
        {"aiScript.Var Bool c", "ERROR: Variable: c already exists.", nullptr},
        {"aiScript.Var Bot none", "Variable none sucessfully created.", ""},
        {"aiScript.Var Unknown u", "ERROR: Unknown variable type of variable: u.", nullptr},
        {"aiScript.Upd BotExists nobody",
         "ERROR: Could not create updater for variable nobody. \nThe variable does not exist.", nullptr},
        // No kind builds an updater: one whose checks pass says so.
        {"aiScript.Upd BotExists c",
         "ERROR: Could not create updater for variable c. \nNo updater of this kind can be created.", nullptr},
        // The bot updaters: the variable, the bot by its exact name, the kind word and the type.
        {"aiScript.createBotUpdater Exists Ada nobody",
         "ERROR: Could not create updater for variable nobody. \nThe variable does not exist.", nullptr},
        {"aiScript.createBotUpdater Exists ada c", "Bot with name: ada could not be found.", nullptr},
        {"aiScript.createGlobalBotUpdater Health Ada c",
         "ERROR: Could not create updater for variable c. \nThe variable is not of type float.", nullptr},
        {"aiScript.createGlobalBotUpdater Speed Ada c",
         "ERROR: Could not create updater for variable c. \nUnknown bot updater type Speed.", nullptr},
        {"aiScript.createGlobalBotUpdater eXists Ada c", "Bot updater of type eXists created for variable c", ""},
        {"aiScript.createGlobalBotUpdater Pos Ada w", "Bot updater of type Pos created for variable w", ""},
        {"aiScript.GUpd PlayerExists c",
         "ERROR: Could not create updater for variable c. \nUpdaters for player is not yet implemented.", nullptr},
        {"aiScript.hasBreakPoint", kNotFound, nullptr},
        // An If flow open: its setConditional and negate, a statement's breakpoint.
        {"aiScript.If", "New 1 created and added to previous statement.", ""},
        {"aiScript.hasBreakPoint", "0", ""},
        {"aiScript.hasBreakPoint 1", "", ""},
        {"aiScript.hasBreakPoint", "1", ""},
        {"aiScript.setConditional c", "", ""},
        {"aiScript.negate", "", ""},
        {"aiScript.setWeight 2", kNotFound, nullptr},
        {"aiScript.setSubroutine Walk", kNotFound, nullptr},
        {"aiScript.addWaypoint w", kNotFound, nullptr},
        {"aiScript.close", "ERROR: Flow of type 1 is not yet ready to be closed.", nullptr},
        // A command under it: setConditional is not found there, found again after close.
        {"aiScript.Idle", "New 3 created and added to previous statement.", ""},
        {"aiScript.setConditional c", kNotFound, nullptr},
        {"aiScript.negate", kNotFound, nullptr},
        {"aiScript.addWaypoint w", kNotFound, nullptr},
        {"aiScript.setWeight 0", "", ""},
        {"aiScript.setWeight -1", "", ""},
    };
    t.ai.expectCases(before);
    // The last two rows set the weight to 0 and to -1, and both answered with an empty text, just
    // as an accepted weight does. Only the command itself shows that neither value was taken: the
    // weight is still 100.
    EXPECT_EQ(ai::activeScriptCommand()->getWeight(), 100.0f);
    // A positive weight on the same open Idle command. Its answer is the same empty text as for 0
    // and -1, so the value is read back afterwards.
    const korrin_test::AICommandCase after[] = {
        {"aiScript.setWeight 2.5", "", ""},
    };
    t.ai.expectCases(after);
    // Exact comparison is fine here, since 2.5 has an exact binary form.
    EXPECT_EQ(ai::activeScriptCommand()->getWeight(), 2.5f);
    // The Idle command is still open under the If. It can't be closed without a bot, so endScript
    // counts both as left, which gives the 2 in its answer. Once Ada is added, close takes Idle
    // off and setConditional is found again on the If. The If then has its condition and a closed
    // command, and endScript succeeds without a close of its own. The last row shows that the
    // script's commands are gone again.
    const korrin_test::AICommandCase ended[] = {
        {"aiScript.addBot", "No active bot is available to be added to command.", nullptr},
        {"aiScript.addBot nobody", "ERROR: Variable nobody does not exist.", nullptr},
        {"aiScript.addBot w", "ERROR: Variable w is not of type bot.", nullptr},
        {"aiScript.addBot none", "ERROR: Variable none holds no bot.", nullptr},
        {"aiScript.close", "ERROR: Flow of type 0 is not yet ready to be closed.", nullptr},
        {"aiScript.endScript", "ERROR: 2 statements left on the compile stack.", nullptr},
        {"aiScript.bot Ada", "Bot Ada(2) is active.", ""},
        {"aiScript.addBot", "Bot Ada added to command.", ""},
        {"aiScript.Var Bot ada", "Variable ada sucessfully created.", ""},
        {"aiScript.addBot ada", "Bot Ada added to command.", ""},
        {"aiScript.close", "Statement closed.", ""},
        {"aiScript.setConditional c", "", ""},
        {"aiScript.endScript", "Active script is closed.", ""},
        {"aiScript.runScript Walk", "Active script is closed.", ""},
        {"aiScript.Var Int i", kNotFound, nullptr},
    };
    t.ai.expectCases(ended);
}

// Each one-word form answers what its long form answers and leaves the same state; the value words
// answer nothing and give the next variable of their type its start.
TEST(AIScriptCommandTable, OneWordFormsAnswerAsTheirLongForms) {
    // The number alone doesn't identify a statement: Change and If both answer "New 1", and Fire,
    // Move Patrol and Parallel all answer "New 2". That is why the loop also compares the class of
    // what was made. Call has no row here; the next test opens it by its long form.
    const struct {
        const char* shortForm;
        const char* longForm;
        const char* answer;
    } pairs[] = {
        // the number in the text is the kind in its own list (a Move command: its move kind)
        {"aiScript.Avoid", "aiScript.createScriptCommand Avoid", "New 0 created and added to previous statement."},
        {"aiScript.Change", "aiScript.createScriptCommand Change", "New 1 created and added to previous statement."},
        {"aiScript.Fire", "aiScript.createScriptCommand Fire", "New 2 created and added to previous statement."},
        {"aiScript.Idle", "aiScript.createScriptCommand Idle", "New 3 created and added to previous statement."},
        {"aiScript.MedicSupport", "aiScript.createScriptCommand MedicSupport",
         "New 4 created and added to previous statement."},
        {"aiScript.Scout", "aiScript.createScriptCommand Scout", "New 6 created and added to previous statement."},
        {"aiScript.TakeCover", "aiScript.createScriptCommand TakeCover",
         "New 7 created and added to previous statement."},
        {"aiScript.Move Patrol", "aiScript.createMoveCommand Patrol", "New 2 created and added to previous statement."},
        {"aiScript.If", "aiScript.createScriptFlow If", "New 1 created and added to previous statement."},
        {"aiScript.Parallel", "aiScript.createScriptFlow Parallel", "New 2 created and added to previous statement."},
        {"aiScript.Serial", "aiScript.createScriptFlow Serial", "New 3 created and added to previous statement."},
        {"aiScript.When", "aiScript.createScriptFlow When", "New 4 created and added to previous statement."},
        {"aiScript.While", "aiScript.createScriptFlow While", "New 5 created and added to previous statement."},
    };
    for (const auto& pair : pairs) {
        std::string answers[2];
        const ai::IAIScriptStatement* made[2] = {};  // looked at only while its manager lives
        // The type names are copied out as strings while each manager lives, so the comparison
        // after the inner loop needs no access to the statements, which are gone by then.
        std::string kinds[2];
        for (int form = 0; form < 2; ++form) {  // each on a manager of its own
            ScriptTable t;
            t.ai.run("aiScript.enableScripts");
            // A script has to be active first. Without one, a flow word such as If gets the "no
            // script set as active" answer and makes no statement.
            t.ai.run("aiScript.createScript S");
            answers[form] = t.ai.run(form == 0 ? pair.shortForm : pair.longForm);
            made[form] = t.manager().getActiveStatement();
            // The statement is dereferenced so that typeid gives its actual class, not the
            // interface's. Applied to a null pointer that expression would throw, so a missing
            // statement is recorded as an empty name instead.
            kinds[form] = made[form] == nullptr ? "" : typeid(*made[form]).name();
        }
        EXPECT_EQ(answers[0], pair.answer) << pair.shortForm;
        EXPECT_EQ(answers[1], pair.answer) << pair.longForm;
        // Without this check, two forms that both made nothing would pass the next comparison, as
        // two empty names are equal.
        EXPECT_NE(kinds[0], "") << pair.shortForm;
        EXPECT_EQ(kinds[0], kinds[1]) << pair.shortForm;
    }
    // The tables of the loop are all destroyed by now, so this one starts with no script and no
    // active bot.
    ScriptTable t;
    t.ai.run("aiScript.enableScripts");
    // The bot rows come first because choosing a bot needs no script. VALUES clashes with Values,
    // so script names are compared without regard to case, and the refused creation leaves no
    // script active: the Serial row right after it is turned down for that reason. Values2 is then
    // created to hold the variables. Each value word has to stand before the Var row of its type,
    // since the variable takes its start value when it is made.
    const korrin_test::AICommandCase cases[] = {
        {"aiScript.botId 2", "Bot Ada(2) is active.", ""},
        {"aiScript.setBotActiveById 2", "Bot Ada(2) is active.", ""},
        {"aiScript.botId 9", "Bot with id: 9 could not be found.", nullptr},
        {"aiScript.setBotActiveById 9", "Bot with id: 9 could not be found.", nullptr},
        {"aiScript.bot Nobody", "Bot with name: Nobody could not be found.", nullptr},
        {"aiScript.setActiveBot Nobody", "Bot with name: Nobody could not be found.", nullptr},
        {"aiScript.createScript Values", "Script Values successfully created.", ""},
        {"aiScript.createScript VALUES", "ERROR: Script VALUES already exists! \n No new script created.", nullptr},
        {"aiScript.createScriptFlow Serial",
         "ERROR: Could not create updater for variable 3. \nThere is no script set as active.", nullptr},
        {"aiScript.createScript Values2", "Script Values2 successfully created.", ""},
        {"aiScript.createScriptFlow Sideways", "ERROR: Unknown flow type.",
         "\nSTREAM_WARNING: Error: Sideways is an unknown command type."},
        {"aiScript.createScriptCommand Move", "ERROR: Move command needs to use \"createMoveCommand\".", nullptr},
        {"aiScript.createMoveCommand Unknown", "ERROR: Unknown move command type.", nullptr},
        {"aiScript.Move Sideways", "ERROR: Unknown move command type.",
         "\nSTREAM_WARNING: Error: Sideways is an unknown command type."},
        {"aiScript.Int 7", "", ""},
        {"aiScript.Var Int i", "Variable i sucessfully created.", ""},
        {"aiScript.Bool true", "", "\nSTREAM_WARNING: aiScript.Bool: \"true\" is taken as 0"},
        {"aiScript.Var Bool b", "Variable b sucessfully created.", ""},
        {"aiScript.Float 2.5", "", ""},
        {"aiScript.Var Float f", "Variable f sucessfully created.", ""},
        {"aiScript.Vec3 10/0/-5", "", ""},
        {"aiScript.Var Vec3 v", "Variable v sucessfully created.", ""},
    };
    t.ai.expectCases(cases);
    // This is Values2, the last script created, and not Values. The variables i, b, f and v were
    // all made in it.
    ai::IAIScript* values = t.manager().getActiveScript();
    // An ASSERT rather than an EXPECT, as the lines below dereference the pointer; a failure ends
    // the test here.
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(dynamic_cast<ai::AIScriptVariable<int>*>(values->getVariable("i"))->m_value, 7);
    // The row typed "true", which the console took as 0 with a warning, so b starts false. Only a
    // number such as the 1 in the first test is used for a true value.
    EXPECT_FALSE(dynamic_cast<ai::AIScriptVariable<bool>*>(values->getVariable("b"))->m_value);
    EXPECT_EQ(dynamic_cast<ai::AIScriptVariable<float>*>(values->getVariable("f"))->m_value, 2.5f);
    // Read from the manager, not from the variable v: the vector given by the value word is still
    // held there after v has been created.
    const vosk::zarn::Vec3& v = t.manager().getActiveVec3();
    EXPECT_EQ(v.x, 10.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, -5.0f);
}

// The flows' and commands' own parts: a Call's subroutine, When's and While's conditions, a Move
// command's waypoints and distance, each on a script of its own.
TEST(AIScriptCommandTable, EachOpenStatementTakesItsOwnParts) {
    // An unknown subroutine is refused and the Call stays without one, so it isn't ready and close
    // is refused as well. The session ends with the statement open, and the table's destructor
    // disposes of the manager in that state.
    const korrin_test::AICommandCase call[] = {
        {"aiScript.enableScripts", "1", ""},
        {"aiScript.createScript Calls", "Script Calls successfully created.", ""},
        {"aiScript.Var Bool c", "Variable c sucessfully created.", ""},
        {"aiScript.createScriptFlow Call", "New 0 created and added to previous statement.", ""},
        {"aiScript.setConditional c", kNotFound, nullptr},
        {"aiScript.negate", kNotFound, nullptr},
        {"aiScript.setSubroutine Nope", "ERROR: Subroutine Nope does not exist.", nullptr},
        {"aiScript.close", "ERROR: Flow of type 1 is not yet ready to be closed.", nullptr},
    };
    // No row here says close. Idle has its bot when While is typed, so it counts as closeable and
    // is closed on the way, as the answer reports. At the end Fire has its bot too, and endScript
    // succeeds with nothing closed by hand. In the first test the same command was refused while
    // Idle had no bot.
    const korrin_test::AICommandCase loops[] = {
        {"aiScript.enableScripts", "1", ""},
        {"aiScript.createScript Loops", "Script Loops successfully created.", ""},
        {"aiScript.Var Bool c", "Variable c sucessfully created.", ""},
        {"aiScript.bot Ada", "Bot Ada(2) is active.", ""},
        {"aiScript.Serial", "New 3 created and added to previous statement.", ""},
        {"aiScript.createBotUpdater exists Ada c", "New bot updater for c created and added to previous statement.",
         ""},
        {"aiScript.When", "Previous statement already closed.\nNew 4 created and added to previous statement.", ""},
        {"aiScript.setSubroutine Nope", kNotFound, nullptr},
        {"aiScript.negate", kNotFound, nullptr},
        {"aiScript.setConditional c", "", ""},
        {"aiScript.Idle", "New 3 created and added to previous statement.", ""},
        {"aiScript.addBot", "Bot Ada added to command.", ""},
        {"aiScript.While",
         "Previous statement was closeable.\nPrevious statement already closed.\n"
         "New 5 created and added to previous statement.",
         ""},
        {"aiScript.setConditional c", "", ""},
        {"aiScript.Fire", "New 2 created and added to previous statement.", ""},
        {"aiScript.addBot", "Bot Ada added to command.", ""},
        {"aiScript.endScript", "Active script is closed.", ""},
        {"aiScript.runScript Loops", "Active script is closed.", ""},
    };
    // The same addWaypoint line is typed twice: under Parallel it isn't found, and it works once
    // the Move command is open. The vector w has to exist by then. The sequence ends with neither
    // close nor endScript, which keeps the Move command active for the checks below.
    const korrin_test::AICommandCase moves[] = {
        {"aiScript.enableScripts", "1", ""},
        {"aiScript.createScript Moves", "Script Moves successfully created.", ""},
        {"aiScript.Vec3 1/2/3", "", ""},
        {"aiScript.Var Vec3 w", "Variable w sucessfully created.", ""},
        {"aiScript.Var Float h", "Variable h sucessfully created.", ""},
        {"aiScript.Var Bool c", "Variable c sucessfully created.", ""},
        {"aiScript.Parallel", "New 2 created and added to previous statement.", ""},
        {"aiScript.addWaypoint w", kNotFound, nullptr},
        {"aiScript.Move MoveTo", "New 1 created and added to previous statement.", ""},
        {"aiScript.addWaypoint w", "", ""},
        {"aiScript.setMinDistance 3", "", ""},
        {"aiScript.setWeight 2", "", ""},
        {"aiScript.bot Ada", "Bot Ada(2) is active.", ""},
        {"aiScript.addBot", "Bot Ada added to command.", ""},
        {"aiScript.createGlobalScriptVariableUpdater PlayerDistance h",
         "ERROR: Could not create updater for variable h. \nUpdaters for player is not yet implemented.", nullptr},
    };
    // The three lists differ in length and so in type, which keeps them from standing in one loop
    // directly. As pairs of begin and end pointers they share a type, and the begin pointer also
    // tells the body which list it is running.
    for (const auto& [from, to] :
         {std::pair{std::begin(call), std::end(call)}, std::pair{std::begin(loops), std::end(loops)},
          std::pair{std::begin(moves), std::end(moves)}}) {
        // A new table for each list, so every session starts before enableScripts and its first
        // row can expect the answer 1; a second enableScripts on the same table would answer 0.
        ScriptTable t;
        t.ai.expectCases(from, to);
        // Only this list leaves a Move command open. Its waypoint and weight rows answer with an
        // empty text, so their effect is checked on the command.
        if (from == std::begin(moves)) {
            const ai::SCMove* move = ai::activeMoveCommand();
            ASSERT_NE(move, nullptr);
            EXPECT_EQ(move->getWeight(), 2.0f);
            EXPECT_EQ(move->botCount(), 1u);
            // One, although addWaypoint was typed twice, because the line typed under Parallel
            // reached no command.
            EXPECT_EQ(move->waypointCount(), 1u);
        }
    }
}
