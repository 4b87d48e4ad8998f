// The "aiScript" vocabulary on the AI module: a script built line by line on the compile stack,
// its variables from the current values, its refusals, the records of one name, and the AI's
// kill emptying the manager.
#include <gtest/gtest.h>

#include <string>

#include "AI/IBotManager.h"
#include "AI/Module/AIModule.h"
#include "OneScriptBot.h"
#include "AIBot/Main/BotMain.h"
#include "AIScripting/IAIScript.h"
#include "AIScripting/Script/AIScriptManager.h"
#include "AIScripting/Script/AIScriptSubroutine.h"
#include "AIScripting/Script/AIScriptVariable.h"
#include "AIScripting/Script/ModuleScriptTools.h"
#include "AIScripting/Script/ScriptCommands.h"
#include "support/ConsoleLine.h"
#include "engine/console/ConsoleObject.h"
#include "Engine/Io/AssertCapture.h"

namespace ai = vosk::qv::ai;
using korrin_test::runLine;

namespace {

// What the console answers for a command none of whose records is active now.
const std::string kRefused = "Unknown object or method!";

// Drives the aiScript console commands against a real AI module and compares answers, raised
// assertions and the objects the manager ends up holding. GoogleTest builds a new fixture for each
// test, so a test starts with its own module and has to run enableScripts before it can use the
// manager. The rows given to one runLines call, and those of later calls in the same test, act on
// one shared manager: active script, compile stack, current values and current bot carry over from
// row to row. Reordering or dropping a row therefore changes the answers of the rows after it.
struct AIScriptVocabulary : ::testing::Test {
    AIScriptVocabulary() { module->init(); }
    // Also runs after the test that issues AI.kill itself, so these calls must work on an AI that
    // the console has already shut down.
    ~AIScriptVocabulary() override {
        module->close();
        module->release();
        ai::Module::kill();
        // Killing the AI empties the manager but leaves the object alive, so the fixture deletes
        // it, after the module is gone. A test that never enabled scripts may leave the pointer
        // null, which delete accepts.
        delete ai::IAIScriptManager::m_instance;
    }
    // Dereferences the pointer unchecked, so a test may call this only once a manager exists,
    // which means after enableScripts. It stays usable after AI.kill.
    ai::AIScriptManager& manager() { return *ai::ModuleScriptTools::getManager(); }
    struct Line {
        const char* line;
        std::string answer;
        // Left out of a row, this means that no assertion is expected, not that it goes unchecked.
        // Some refusals only answer and raise nothing, such as endScript with statements left on
        // the stack.
        const char* assertion = "";  // the assertion's text, when the line raises one
    };
    // Runs the rows in order and goes on after a mismatch, since the checks are EXPECTs. One early
    // wrong answer can therefore bring failures in later rows that depend on the same state; look
    // at the first one.
    void runLines(const std::vector<Line>& lines) {
        for (const Line& l : lines) {
            SCOPED_TRACE(l.line);
            // Built anew for each row, so a report from one line can't be taken for the next
            // line's.
            korrin_test::AssertCapture capture;
            EXPECT_EQ(runLine(l.line), l.answer);
            const auto& reports = capture.get();
            // Only the last report is compared. A line that raises several passes if the final one
            // matches.
            EXPECT_EQ(reports.empty() ? std::string() : reports.back().message, l.assertion);
        }
    }
    // A member initializer runs before the constructor's body, so the module exists when init is
    // called there.
    ai::Module* module = new ai::Module();
};

// The first enableScripts answers 1 and the second 0, yet the second doesn't take the manager
// away: Bool is refused before the two calls and accepted after them.
TEST_F(AIScriptVocabulary, NothingButEnableScriptsRunsBeforeTheManagerExists) {
    runLines({
        {"aiScript.createScript Walk", kRefused},
        {"aiScript.Avoid", kRefused},
        {"aiScript.Bool 1", kRefused},
        {"aiScript.Vec3 1/2/3", kRefused},
        {"aiScript.enableScripts", "1"},
        {"aiScript.enableScripts", "0"},
        {"aiScript.Bool 1", ""},
    });
    EXPECT_TRUE(manager().getActiveBool());
}

TEST_F(AIScriptVocabulary, BuildsAScriptOnTheCompileStack) {
    // The 5 is the number While also gets in its success answer, "New 5 created". These numbers
    // count within a kind of statement: Serial and Idle both answer 3, so the number alone doesn't
    // tell a flow from a command.
    const char* const noScript = "ERROR: Could not create updater for variable 5. \nThere is no script set as active.";
    // The order carries several rules. Script names ignore case, so walk collides with Walk, and
    // the refused createScript also leaves no script active, as the While after it shows. A While
    // can't be closed or take a child before it has its conditional. The break point belongs to
    // the open statement: set to 1 on the While, it reads 0 once the move command is on top. At
    // the end the While and the move command are both open, hence the 2 in endScript's refusal,
    // and Patrol has no root to run.
    runLines({
        {"aiScript.enableScripts", "1"},
        {"aiScript.While", noScript, noScript},
        {"aiScript.createScript Walk", "Script Walk successfully created."},
        {"aiScript.createScript walk", "ERROR: Script walk already exists! \n No new script created.",
         "ERROR: Script walk already exists! \n No new script created."},
        {"aiScript.While", noScript, noScript},
        {"aiScript.createScript Patrol", "Script Patrol successfully created."},
        {"aiScript.Float 2.5", ""},
        {"aiScript.Var Float speed", "Variable speed sucessfully created."},
        {"aiScript.Var Float speed", "ERROR: Variable: speed already exists.",
         "ERROR: Variable: speed already exists."},
        {"aiScript.Var Float Speed", "Variable Speed sucessfully created."},
        {"aiScript.Var Unknown x", "ERROR: Unknown variable type of variable: x.",
         "ERROR: Unknown variable type of variable: x."},
        {"aiScript.Var Info target", "Variable target sucessfully created."},
        {"aiScript.Bool 1", ""},
        {"aiScript.Var Bool go", "Variable go sucessfully created."},
        {"aiScript.close", "ERROR: No flow on stack.", "ERROR: No flow on stack."},
        {"aiScript.While", "New 5 created and added to previous statement."},
        {"aiScript.close", "ERROR: Flow of type 1 is not yet ready to be closed.",
         "ERROR: Flow of type 1 is not yet ready to be closed."},
        {"aiScript.setConditional go", ""},
        {"aiScript.hasBreakPoint 1", ""},
        {"aiScript.hasBreakPoint", "1"},
        {"aiScript.addWaypoint speed", kRefused},
        {"aiScript.createMoveCommand Follow", "New 0 created and added to previous statement."},
        {"aiScript.setConditional go", kRefused},
        {"aiScript.hasBreakPoint", "0"},
        {"aiScript.addBot", "No active bot is available to be added to command.",
         "No active bot is available to be added to command."},
        {"aiScript.bot nobody", "Bot with name: nobody could not be found.",
         "Bot with name: nobody could not be found."},
        {"aiScript.botId 3", "Bot with id: 3 could not be found.", "Bot with id: 3 could not be found."},
        {"aiScript.addBot speed", "ERROR: Variable speed is not of type bot.",
         "ERROR: Variable speed is not of type bot."},
        // The move command takes no child and is not closeable without bots.
        {"aiScript.Idle", "ERROR: Previous statement was not ready to be closed.",
         "ERROR: Previous statement was not ready to be closed."},
        {"aiScript.createScriptCommand Move", "ERROR: Move command needs to use \"createMoveCommand\".",
         "ERROR: Move command needs to use \"createMoveCommand\"."},
        {"aiScript.createScriptFlow Loop", "ERROR: Unknown flow type.", "ERROR: Unknown flow type."},
        {"aiScript.endScript", "ERROR: 2 statements left on the compile stack."},
        {"aiScript.runScript Patrol", "ERROR: Script Patrol has no statement to run."},
        {"aiScript.runScript Nowhere", "Failed to find script: Nowhere"},
    });
    // The refused endScript left Patrol active, so its variables can still be read from here.
    ai::IAIScript* patrol = manager().getActiveScript();
    ASSERT_NE(patrol, nullptr);
    EXPECT_EQ(patrol->getName(), "Patrol");
    auto* speed = dynamic_cast<ai::AIScriptVariable<float>*>(patrol->getVariable("speed"));
    ASSERT_NE(speed, nullptr);
    // Var copies the current value of its type at creation; Float 2.5 was set two rows before its
    // use.
    EXPECT_EQ(speed->m_value, 2.5f);
    // Variable names keep their case, unlike script names, so speed and Speed are two variables.
    EXPECT_NE(patrol->getVariable("Speed"), speed);
    // No information was made current before this variable was created, so it holds the largest
    // unsigned value, which stands for no handle.
    EXPECT_EQ(dynamic_cast<ai::AIScriptVariable<unsigned int>*>(patrol->getVariable("target"))->m_value, 4294967295u);
    // The refused Var with an unknown type left nothing behind under its name.
    EXPECT_EQ(patrol->getVariable("x"), nullptr);
    // The refused Idle, Move and Loop changed nothing on the stack: the move command is still on
    // top, and commands report statement type 0.
    EXPECT_EQ(manager().getActiveStatement()->getStatementType(), 0);
}

// Of the records of one name the first active one answers: createScriptVariable's first record
// also without a script (the manager's report), setConditional's the one of the open flow's kind;
// the short form Var only with a script.
TEST_F(AIScriptVocabulary, TheOpenStatementChoosesAmongTheRecordsOfOneName) {
    const char* const kNoScriptForX = "ERROR: Could not create variable x. \nThere is no script set as active.";
    // A refusal by the console means that no record of that name was active, so the manager was
    // never asked. setSubroutine W fails that way because an If is open, whatever W is. negate
    // works on the If and not on the While, setConditional works on both and not on Idle, while
    // hasBreakPoint still answers for Idle.
    runLines({
        {"aiScript.enableScripts", "1"},
        {"aiScript.Var Bool x", kRefused},
        {"aiScript.createScriptVariable Bool x", kNoScriptForX, kNoScriptForX},
        {"aiScript.createScript W", "Script W successfully created."},
        {"aiScript.Bool 1", ""},
        {"aiScript.Var Bool go", "Variable go sucessfully created."},
        {"aiScript.setConditional go", kRefused},
        {"aiScript.If", "New 1 created and added to previous statement."},
        {"aiScript.setSubroutine W", kRefused},
        {"aiScript.setConditional go", ""},
        {"aiScript.negate", ""},
        {"aiScript.While", "New 5 created and added to previous statement."},
        {"aiScript.negate", kRefused},
        {"aiScript.setConditional go", ""},
        {"aiScript.Idle", "New 3 created and added to previous statement."},
        {"aiScript.setConditional go", kRefused},
        {"aiScript.hasBreakPoint 1", ""},
        {"aiScript.hasBreakPoint", "1"},
    });
}

TEST_F(AIScriptVocabulary, ClosesOpenStatementsAndEndsAndRunsScripts) {
    // Declared before bots so that it is already listening when the second manager is built.
    korrin_test::AssertCapture quiet;  // a second bot manager is reported
    korrin_test::OneScriptBot bots("Rex", 4);
    // Follow the stack: When takes its condition, then Serial goes into it and Idle into Serial.
    // With a bot added, Idle can be closed, so Scout closes it by itself and becomes its sibling
    // in Serial. The two closes then finish Serial and When. Both runScript rows find Walk in
    // spite of the case, so two instances are running afterwards.
    runLines({
        {"aiScript.enableScripts", "1"},
        {"aiScript.createScript Walk", "Script Walk successfully created."},
        {"aiScript.bot nobody", "Bot with name: nobody could not be found.",
         "Bot with name: nobody could not be found."},
        {"aiScript.bot Rex", "Bot Rex(4) is active."},
        {"aiScript.Var Bot b", "Variable b sucessfully created."},
        {"aiScript.Bool 0", ""},
        {"aiScript.Var Bool go", "Variable go sucessfully created."},
        {"aiScript.When", "New 4 created and added to previous statement."},
        {"aiScript.setConditional go", ""},
        {"aiScript.Serial", "New 3 created and added to previous statement."},
        {"aiScript.Idle", "New 3 created and added to previous statement."},
        {"aiScript.addBot b", "Bot Rex added to command."},
        {"aiScript.Scout", "Previous statement was closeable.\nNew 6 created and added to previous statement."},
        {"aiScript.addBot b", "Bot Rex added to command."},
        {"aiScript.close", "Statement closed."},
        {"aiScript.close", "Statement closed."},
        // The When is closed now: a new statement pops it, the stack empties, and it is refused.
        {"aiScript.Fire", "ERROR: Compile stack under flow. Statement not added.",
         "ERROR: Compile stack under flow. Statement not added."},
        {"aiScript.endScript", "Active script is closed."},
        {"aiScript.endScript", "ERROR: Could not end script. There is no script set as active.",
         "ERROR: Could not end script. There is no script set as active."},
        // Starting leaves the message as it was.
        {"aiScript.runScript WALK", "ERROR: Could not end script. There is no script set as active."},
        {"aiScript.runScript walk", "ERROR: Could not end script. There is no script set as active."},
    });
    // The When that the refused registration popped became the root.
    korrin_test::AssertCapture capture;
    // Walk is no longer the active script, so a subroutine made from it is the way to reach its
    // statements.
    manager().createSubroutine("Sub", "walk");
    EXPECT_EQ(manager().getMessage(), "Subroutine Sub created.");
    // Subroutine names ignore case too.
    ai::AIScriptSubroutine* sub = manager().getSubroutine("SUB");
    ASSERT_NE(sub, nullptr);
    auto* root = dynamic_cast<ai::IAIScriptFlow*>(sub->getScript()->getStatement());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getType(), ai::SFTWhen);
    // Child 0 of the When is the Serial, and child 1 of that is Scout, after Idle at 0. Scout is a
    // command, hence type 0.
    EXPECT_EQ(root->getChild(0)->getChild(1)->getStatementType(), 0);
    // Two instances run, each with its line in the report on the debug channel. The first waits
    // for go; the second meets the When the first executed at this game time and takes it as
    // completed, so only the first runs on.
    manager().updateRunningScripts();
    EXPECT_EQ(capture.output(), "\nSTREAM_DEBUG: Executing scripts:\nWalk: \nWalk: ");
    manager().updateRunningScripts();
    // The captured text accumulates, so this expectation repeats the first pass's report and adds
    // the second, which lists a single Walk because one instance has completed.
    EXPECT_EQ(capture.output(),
              "\nSTREAM_DEBUG: Executing scripts:\nWalk: \nWalk: \nSTREAM_DEBUG: Executing scripts:\nWalk: ");
}

// Here close empties the stack before endScript runs, as the third close shows, so the root can't
// come from the stack and must have been kept aside.
TEST_F(AIScriptVocabulary, EndScriptGivesTheScriptTheOutermostStatementCloseTookOff) {
    runLines({
        {"aiScript.enableScripts", "1"},
        {"aiScript.createScript Base", "Script Base successfully created."},
    });
    // Base has no statement at all, and that is enough for a subroutine: setSubroutine s finds it
    // later.
    manager().createSubroutine("S", "Base");
    // setSubroutine is active only while a Call is open, so it is refused with nothing open and
    // again inside a Serial. The unknown T leaves the Call open for another try. Naming an
    // existing subroutine completes the Call, which is why the next flow reports the previous
    // statement as already closed. The flow's kind word is accepted in either case.
    runLines({
        {"aiScript.setSubroutine S", kRefused},
        {"aiScript.createScript Walk", "Script Walk successfully created."},
        {"aiScript.Serial", "New 3 created and added to previous statement."},
        {"aiScript.setSubroutine S", kRefused},
        {"aiScript.createScriptFlow Call", "New 0 created and added to previous statement."},
        {"aiScript.setSubroutine T", "ERROR: Subroutine T does not exist."},
        {"aiScript.setSubroutine s", "Call for subroutine s successfully created."},
        {"aiScript.createScriptFlow call",
         "Previous statement already closed.\nNew 0 created and added to previous statement."},
        {"aiScript.setSubroutine S", "Call for subroutine S successfully created."},
        {"aiScript.close", "Statement closed."},
        {"aiScript.close", "Statement closed."},
        {"aiScript.close", "ERROR: No flow on stack.", "ERROR: No flow on stack."},
        {"aiScript.endScript", "Active script is closed."},
        {"aiScript.runScript Walk", "Active script is closed."},
    });
    // The comma operator finishes its left side first, so the subroutine exists by the time it is
    // looked up.
    ai::AIScriptSubroutine* walk = (manager().createSubroutine("W", "Walk"), manager().getSubroutine("w"));
    ASSERT_NE(walk, nullptr);
    auto* root = dynamic_cast<ai::IAIScriptFlow*>(walk->getScript()->getStatement());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getType(), ai::SFTSerial);
    EXPECT_TRUE(root->isClosed());
}

TEST_F(AIScriptVocabulary, NestingIsBoundedAndTheKillEmptiesTheManager) {
    runLines({{"aiScript.enableScripts", "1"}, {"aiScript.createScript Deep", "Script Deep successfully created."}});
    // Serial needs no condition, so it can be nested straight away. The 64 levels fill the stack,
    // and the 65th is refused in the next row. ASSERT stops at the first level that fails instead
    // of repeating the failure.
    for (int depth = 1; depth <= 64; ++depth)
        ASSERT_EQ(runLine("aiScript.Serial"), "New 3 created and added to previous statement.");
    runLines({{"aiScript.Serial", "ERROR: Too many open statements. Statement not added.",
               "ERROR: Too many open statements. Statement not added."}});
    // Internal variables: distinct names well past the base text's length.
    runLines({{"aiScript.createScript Many", "Script Many successfully created."}});
    // Called without a name, the manager makes one up. A null result would mean that the name was
    // already taken or the creation was refused; the index shows at which variable.
    for (int i = 0; i < 40; ++i) ASSERT_NE(manager().createScriptVariable(ai::VTBool), nullptr) << i;

    runLines({{"AI.kill", "AI shut down."}, {"aiScript.runScript Deep", "Failed to find script: Deep"}});
    // The manager object outlives the kill, so these calls are valid; what is gone is its content.
    EXPECT_EQ(manager().getActiveScript(), nullptr);
    EXPECT_EQ(manager().getActiveStatement(), nullptr);
    // The answer 0 shows that the manager was still there, and the name Deep is free again because
    // the kill removed the script.
    runLines({{"aiScript.enableScripts", "0"}, {"aiScript.createScript Deep", "Script Deep successfully created."}});
}

TEST_F(AIScriptVocabulary, TheCurrentBotGoesIntoVariablesAndCommandsUntilTheScriptEnds) {
    korrin_test::AssertCapture quiet;  // a second bot manager is reported
    korrin_test::OneScriptBot bots("Rex", 4);
    // Bot names must match exactly, so rex fails where Rex works. addBot without an argument takes
    // the current bot, and with one it takes the bot held by that variable. Ending Walk drops the
    // current bot, which the variable none in the next script makes visible.
    runLines({
        {"aiScript.enableScripts", "1"},
        {"aiScript.createScript Walk", "Script Walk successfully created."},
        {"aiScript.bot rex", "Bot with name: rex could not be found.", "Bot with name: rex could not be found."},
        {"aiScript.bot Rex", "Bot Rex(4) is active."},
        {"aiScript.Var Bot b", "Variable b sucessfully created."},
        {"aiScript.setBotActiveById 4", "Bot Rex(4) is active."},
        {"aiScript.Fire", "New 2 created and added to previous statement."},
        {"aiScript.addBot", "Bot Rex added to command."},
        {"aiScript.addBot b", "Bot Rex added to command."},
        {"aiScript.addBot c", "ERROR: Variable c does not exist.", "ERROR: Variable c does not exist."},
        {"aiScript.setWeight -1", ""},
        {"aiScript.setWeight 30", ""},
        {"aiScript.endScript", "Active script is closed."},
        {"aiScript.createScript Next", "Script Next successfully created."},
        {"aiScript.Var Bot none", "Variable none sucessfully created."},
    });
    ai::IAIScript* next = manager().getActiveScript();
    // Created with no current bot, the variable is still made and holds null.
    EXPECT_EQ(dynamic_cast<ai::AIScriptVariable<ai::Bot*>*>(next->getVariable("none"))->m_value, nullptr);
    ai::AIScriptSubroutine* walk = (manager().createSubroutine("W", "Walk"), manager().getSubroutine("W"));
    ASSERT_NE(walk, nullptr);
    auto* fire = dynamic_cast<ai::ScriptCommandBase*>(walk->getScript()->getStatement());
    ASSERT_NE(fire, nullptr);
    // Rex was added once as the current bot and once through b. Both count, since a command
    // doesn't filter out a bot it already has.
    EXPECT_EQ(fire->botCount(), 2u);
    // Neither setWeight row answers anything, and the last value is the one that stands.
    EXPECT_EQ(fire->getWeight(), 30.0f);
    // The variable holds the bot's own address, not a copy of the bot.
    EXPECT_EQ(dynamic_cast<ai::AIScriptVariable<ai::Bot*>*>(walk->getScript()->getVariable("b"))->m_value, &bots.bot);
    // No row gives this name: the script made the variable itself while it was being built, and
    // the numbering starts at 0.
    EXPECT_NE(walk->getScript()->getVariable("____Internal_variable__#__0"), nullptr);
}

// Order matters because several records share a name and the first active one answers.
// createScript appears twice and setConditional three times, so moving a record can change which
// of them replies.
TEST_F(AIScriptVocabulary, RegistersTheFiftyRecordsInOrder) {
    const char* const S = "_STL::string";
    // The position in this table is part of the expectation: the checks below use the index itself
    // to tell the property and the module's own records from the rest.
    const struct {
        const char* name;
        int minArgs, maxArgs;
        std::vector<const char*> args;
        const char* result;
    } expected[] = {
        {"enableScripts", 0, 0, {}, "bool"},
        {"runScript", 1, 1, {S}, S},
        {"createScript", 1, 1, {S}, S},
        {"endScript", 0, 0, {}, S},
        {"createScriptFlow", 1, 1, {"ScriptFlowType"}, S},
        {"createScriptCommand", 1, 1, {"ScriptCommandType"}, S},
        {"createMoveCommand", 1, 1, {"SCMoveType"}, S},
        {"createScript", 1, 1, {S}, S},
        {"close", 0, 0, {}, S},
        {"createScriptVariable", 2, 2, {"ScriptVariableType", S}, S},
        {"createGlobalBotUpdater", 3, 3, {S, S, S}, S},
        {"createBotUpdater", 3, 3, {S, S, S}, S},
        {"hasBreakPoint", 0, 1, {"bool"}, "bool"},
        {"setInformationGridDimension", 1, 1, {"int"}, "void"},
        {"setSubroutine", 1, 1, {S}, S},
        {"negate", 0, 0, {}, "void"},
        {"setConditional", 1, 1, {S}, "void"},
        {"setConditional", 1, 1, {S}, "void"},
        {"setConditional", 1, 1, {S}, "void"},
        {"addWaypoint", 1, 1, {S}, "void"},
        {"setMinDistance", 1, 1, {"float"}, "void"},
        {"setWeight", 1, 1, {"float"}, "void"},
        {"addBot", 0, 1, {S}, S},
        {"createScriptVariable", 2, 2, {"ScriptVariableType", S}, S},
        {"Var", 2, 2, {"ScriptVariableType", S}, S},
        {"createScriptVariableUpdater", 2, 2, {"ScriptVariableUpdaterType", S}, S},
        {"Upd", 2, 2, {"ScriptVariableUpdaterType", S}, S},
        {"createGlobalScriptVariableUpdater", 2, 2, {"ScriptVariableUpdaterType", S}, S},
        {"GUpd", 2, 2, {"ScriptVariableUpdaterType", S}, S},
        {"setActiveBot", 1, 1, {S}, S},
        {"Avoid", 0, 0, {}, S},
        {"Change", 0, 0, {}, S},
        {"Fire", 0, 0, {}, S},
        {"Idle", 0, 0, {}, S},
        {"MedicSupport", 0, 0, {}, S},
        {"Move", 1, 1, {"SCMoveType"}, S},
        {"Scout", 0, 0, {}, S},
        {"TakeCover", 0, 0, {}, S},
        {"If", 0, 0, {}, S},
        {"Parallel", 0, 0, {}, S},
        {"Serial", 0, 0, {}, S},
        {"When", 0, 0, {}, S},
        {"While", 0, 0, {}, S},
        {"setBotActiveById", 1, 1, {"int"}, S},
        {"botId", 1, 1, {"int"}, S},
        {"bot", 1, 1, {S}, S},
        {"Bool", 1, 1, {"bool"}, "void"},
        {"Float", 1, 1, {"float"}, "void"},
        {"Int", 1, 1, {"int"}, "void"},
        {"Vec3", 1, 1, {"zarn::Vec3"}, "void"},
    };
    std::vector<vosk::zarn::ConsoleObject*> records;
    // The list also holds records of other objects. Filtering by object name keeps the relative
    // order of the aiScript ones.
    for (vosk::zarn::ConsoleObject* b : ai::aiCommandList())
        if (std::string(b->getObjectName()) == "aiScript") records.push_back(b);
    // Must be an ASSERT, because the loop below uses one index for both sequences.
    ASSERT_EQ(records.size(), std::size(expected));
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        vosk::zarn::ConsoleObject* b = records[i];
        // Wrapping one side in a string compares the text instead of two pointers.
        EXPECT_EQ(b->getFunctionName(), std::string(expected[i].name));
        EXPECT_EQ(b->getMinNoArgs(), expected[i].minArgs);
        EXPECT_EQ(b->getMaxNoArgs(), expected[i].maxArgs);
        // Runs to the maximum, so optional arguments are checked as well: hasBreakPoint needs none
        // but still has a bool at 0.
        for (int a = 0; a < b->getMaxNoArgs(); ++a)
            EXPECT_EQ(b->getArgType(a), std::string(expected[i].args[size_t(a)]));
        EXPECT_EQ(b->getReturnType(), std::string(expected[i].result));
        EXPECT_EQ(b->getAccess(), 2u);
        // Index 12 is hasBreakPoint, the one property: with an argument it sets the value, without
        // one it reads it.
        EXPECT_EQ(b->getType(), i == 12 ? vosk::zarn::CTProperty : vosk::zarn::CTMethod);
        // enableScripts and the twenty one-word commands are the module's own.
        EXPECT_EQ(b->isDynamic(), i != 0 && i < 30);
    }
}

}  // namespace
