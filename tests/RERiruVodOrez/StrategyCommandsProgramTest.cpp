// The strategy book's commands typed on standard input of the program serving the sample: the
// empty selection at start, a duplicate strategy and prerequisite, a new strategy's values, the
// object and tree modifiers, forcing, and a queued area modifier completed once the area exists.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "support/AICommandTable.h"

// Types a fixed table of console commands into one running server and checks the answers, then
// searches the collected output for the warnings that the answers do not show. The rows share the
// server's state and so depend on their order: each row sees the strategies, prerequisites and
// areas that earlier rows left behind.
TEST(StrategyCommandsProgram, TheStrategyBooksEdgeCasesOnStandardInput) {
    // Creating Push does not select it: the name reads NULL and aggression is unknown until
    // setActiveStrategy. Creating Strong does select it, and asking for the missing Weak empties
    // that selection. The Ridge modifier is given before its area exists. Valley, created last, is
    // then the active area, and completeStrategies leaves Ridge active, which is the table's only
    // sign that the queued modifier reached its area.
    const korrin_test::AICommandCase cases[] = {
        {"aiStrategy.getActiveStrategyName", "", nullptr},
        {"aiStrategy.getActivePrerequisiteName", "", nullptr},
        {"aiStrategy.listStrategies", "", nullptr},
        {"aiStrategy.thresholdSpeed", "-1", nullptr},  // before the AI is started
        {"aiStrategy.createStrategy Push", "", nullptr},
        {"aiStrategy.createStrategy Push", "", nullptr},
        {"aiStrategy.getActiveStrategyName", "NULL", nullptr},
        {"aiStrategy.aggression", "Unknown object or method!", nullptr},
        {"aiStrategy.setActiveStrategy Push", "", nullptr},
        {"aiStrategy.aggression", "0.5", nullptr},
        {"aiStrategy.timeLimit", "1e+09", nullptr},
        {"aiStrategy.getPrerequisiteWeight", "1", nullptr},
        {"aiStrategy.getTreeModifier TTNTop", "1", nullptr},
        {"aiStrategy.getStrategicObjectsModifier Flank", "1", nullptr},
        {"aiStrategy.createPrerequisite Strong", "", nullptr},
        {"aiStrategy.createPrerequisite Strong", "", nullptr},
        {"aiStrategy.getActivePrerequisiteName", "Strong", nullptr},
        {"aiStrategy.setActivePrerequisite Weak", "", nullptr},
        {"aiStrategy.getActivePrerequisiteName", "", nullptr},
        {"aiStrategy.setStrategicObjectsModifier Flank 4 Owned", "", nullptr},
        {"aiStrategy.getStrategicObjectsModifier Flank", "2", nullptr},
        {"aiStrategy.getStrategicObjectsModifier Flank Owned", "4", nullptr},
        {"aiStrategy.clearAllStrategicObjectsModifiers", "", nullptr},
        {"aiStrategy.getStrategicObjectsModifier Flank Owned", "1", nullptr},
        {"aiStrategy.setTreeModifierCombatStrength TTNTop All 2", "", nullptr},
        {"aiStrategy.getTreeModifierCombatStrength TTNTop CSTAir", "2", nullptr},
        {"aiStrategy.getTreeModifier TTNTop", "1", nullptr},
        {"aiStrategy.forceStrategy Push 3", "Side must be 1 or 2, current side: 3", nullptr},
        {"aiStrategy.forceStrategy Hold 1", "No active strategy chosen : Hold", nullptr},
        {"aiStrategy.numberOfAttacks -1", "", nullptr},
        {"aiStrategy.numberOfAttacks", "-1", nullptr},
        {"aiStrategy.addSpecificObjectModifier Ridge 2.7", "1", nullptr},  // no such area yet
        {"aiSettings.setMaxNBots 4", "", nullptr},
        {"AI.init 0", nullptr, nullptr},
        {"AIStrategicArea.create Ridge 100/100 110/120 7", "1", nullptr},
        {"AIStrategicArea.create Valley 200/200 210/220 7", "1", nullptr},
        {"AIStrategicArea.getActive", "Valley", nullptr},
        {"aiStrategy.completeStrategies", "", nullptr},
        {"AIStrategicArea.getActive", "Ridge", nullptr},
    };
    std::string output;
    // Hands back the server's output as well, because a duplicate create has the same empty answer
    // as a first one in the table.
    korrin_test::expectCasesOnStandardInput(std::begin(cases), std::end(cases), &output);
    // Each text begins with a newline, so it matches only at the start of an output line. A
    // missing one is reported by name and the others are still looked for.
    for (const char* warning :
         {"\nSTREAM_WARNING: Error: No active AI Main", "\nSTREAM_WARNING: The strategy Push already exists.",
          "\nSTREAM_WARNING: The strategy prerequisite Strong already exists.",
          "\nSTREAM_WARNING: The strategy prerequisite Weak does not exist."})
        EXPECT_NE(output.find(warning), std::string::npos) << warning;
}
