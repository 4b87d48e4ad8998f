// The bot-script commands typed on standard input of the program serving the sample: the script
// manager made once, a name taken in other capitals, the refused words and kinds, setConditional
// found only under its flow, a command that cannot close without a bot, and the script-only Var.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "support/AICommandTable.h"

// Feeds a fixed table of aiScript commands to the program and compares each answer. The rows share
// one program state, so what a row expects depends on the rows before it. The refused PATROL
// leaves no script active, so the Serial row fails until Guard is created.
TEST(AIScriptCommandsProgram, TheBotScriptEdgeCasesOnStandardInput) {
    constexpr const char* kNotFound = "Unknown object or method!";
    // Order matters here. setConditional go answers with an empty string straight after If, but is
    // not found once Idle has been added. The If and Idle statements are both still open at the
    // end, hence the 2 in the endScript answer.
    const korrin_test::AICommandCase cases[] = {
        {"aiScript.If", kNotFound, nullptr},
        {"aiScript.enableScripts", "1", nullptr},
        {"aiScript.enableScripts", "0", nullptr},
        {"aiScript.If", "ERROR: Could not create updater for variable 1. \nThere is no script set as active.", nullptr},
        {"aiScript.Var Int i", kNotFound, nullptr},
        {"aiScript.createScriptVariable Int i",
         "ERROR: Could not create variable i. \nThere is no script set as active.", nullptr},
        {"aiScript.runScript Patrol", "Failed to find script: Patrol", nullptr},
        {"aiScript.createScript Patrol", "Script Patrol successfully created.", nullptr},
        {"aiScript.createScript PATROL", "ERROR: Script PATROL already exists! \n No new script created.", nullptr},
        {"aiScript.createScriptFlow Serial",
         "ERROR: Could not create updater for variable 3. \nThere is no script set as active.", nullptr},
        {"aiScript.createScript Guard", "Script Guard successfully created.", nullptr},
        {"aiScript.createScriptFlow Sideways", "ERROR: Unknown flow type.", nullptr},
        {"aiScript.createScriptCommand Move", "ERROR: Move command needs to use \"createMoveCommand\".", nullptr},
        {"aiScript.createMoveCommand Unknown", "ERROR: Unknown move command type.", nullptr},
        {"aiScript.Bool 1", "", nullptr},
        {"aiScript.Var Bool go", "Variable go sucessfully created.", nullptr},
        {"aiScript.If", "New 1 created and added to previous statement.", nullptr},
        {"aiScript.setConditional go", "", nullptr},
        {"aiScript.Idle", "New 3 created and added to previous statement.", nullptr},
        {"aiScript.setConditional go", kNotFound, nullptr},
        {"aiScript.close", "ERROR: Flow of type 0 is not yet ready to be closed.", nullptr},
        {"aiScript.bot Nobody", "Bot with name: Nobody could not be found.", nullptr},
        {"aiScript.addBot", "No active bot is available to be added to command.", nullptr},
        {"aiScript.endScript", "ERROR: 2 statements left on the compile stack.", nullptr},
    };
    // Receives the program's output, which the search after the table needs.
    std::string output;
    korrin_test::expectCasesOnStandardInput(std::begin(cases), std::end(cases), &output);
    // The warning is not part of the answer to createScriptFlow Sideways, so the table cannot
    // check it. The leading newline requires it to start its own line.
    EXPECT_NE(output.find("\nSTREAM_WARNING: Error: Sideways is an unknown command type."), std::string::npos)
        << output;
}
