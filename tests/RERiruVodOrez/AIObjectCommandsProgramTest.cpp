// The "AI" object's life cycle, frame shares and debug switches typed on standard input of the
// program serving the sample.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "support/AICommandTable.h"

// Types one ordered session in which each row depends on the state left by the rows before it: the
// AI's commands are unknown until the settings and "AI.init 0" have run, and unknown again after
// "AI.kill", which itself still answers a second time. Moving or inserting a row can therefore
// change the answers expected further down.
TEST(AIProgram, TheAIObjectsCommandsOnStandardInput) {
    // A setter's effect is proved by a later read, since its own answer is empty whether the value
    // was taken or refused: 1.5 and -0.1 leave the quotient at 0.2, while 1 replaces it. The
    // component quotients read back as shares of their sum, so 3 and 1 give 3/4 = 0.75 and 1/4 =
    // 0.25. A speed of -2 reads back as 2.
    const korrin_test::AICommandCase cases[] = {
        {"AI.saiEnable", "Unknown object or method!", nullptr},
        {"aiSettings.setNVehiclesTypes 2", "", nullptr},
        {"aiSettings.setMaxNBots 4", "", nullptr},
        {"aiSettings.setNBehaviours 4", "", nullptr},
        {"aiSettings.setNSides 2", "", nullptr},
        {"aiSettings.setWorldMapSize 4096 4096", "", nullptr},
        {"AI.init 0", "", nullptr},
        {"AI.init 99", "", nullptr},
        {"AI.aiSystemQuotient", "0.2", nullptr},
        {"AI.getBotManagerQuotient", "0.875", nullptr},
        {"AI.getSAIQuotient", "0.125", nullptr},
        {"AI.botStatisticUpdateSpeed", "3", nullptr},
        {"AI.saiEnable", "0", nullptr},
        {"AI.saiMapXDimension", "32", nullptr},
        {"AI.aiSystemQuotient 1.5", "", nullptr},
        {"AI.aiSystemQuotient -0.1", "", nullptr},
        {"AI.aiSystemQuotient", "0.2", nullptr},
        {"AI.aiSystemQuotient 1", "", nullptr},
        {"AI.aiSystemQuotient", "1", nullptr},
        {"AI.setAISystemComponentsQuotient 3 1", "", nullptr},
        {"AI.getBotManagerQuotient", "0.75", nullptr},
        {"AI.getSAIQuotient", "0.25", nullptr},
        {"AI.botStatisticUpdateSpeed -2", "", nullptr},
        {"AI.botStatisticUpdateSpeed", "2", nullptr},
        {"AI.renderSide", "1", nullptr},
        {"AI.snoopBot", "0", nullptr},
        {"AI.showStrategies", "1", nullptr},
        {"AI.showBotStats", "1", nullptr},
        {"AI.showStrategicAreas", "1", nullptr},
        {"AI.showBotUrgencies", "0", nullptr},
        {"AI.showSAIStats", "0", nullptr},
        {"AI.showBotSense", "0", nullptr},
        {"AI.validateDataStructuresEnabled", "0", nullptr},
        {"AI.showAll 1", "", nullptr},
        {"AI.showBotSpawnCoord", "0", nullptr},
        {"AI.showStrategic 0", "", nullptr},
        {"AI.showBotUrgencies", "1", nullptr},
        {"AI.showBotStats", "1", nullptr},
        {"AI.attachCamera 1", "", nullptr},
        {"AI.attachCamera", "0", nullptr},
        {"AI.kill", "AI shut down.", nullptr},
        {"AI.init 0", "Unknown object or method!", nullptr},
        {"AI.aiSystemQuotient", "Unknown object or method!", nullptr},
        {"AI.showBotSense", "Unknown object or method!", nullptr},
        {"AI.getRendCameraPosition", "Unknown object or method!", nullptr},
        {"AI.addBot Aldo 1 default none NoEquipment", "Unknown object or method!", nullptr},
        {"AI.kill", "AI shut down.", nullptr},
    };
    // Holds the program's output, because a refused line answers with empty text and only its
    // warning tells it from an accepted one.
    std::string out;
    korrin_test::expectCasesOnStandardInput(std::begin(cases), std::end(cases), &out);
    // The leading newline makes each warning match only at the start of an output line. They
    // belong to the second "AI.init", the quotients outside 0 to 1, and "AI.attachCamera 1" with
    // no bot added.
    for (const char* warning :
         {"\nSTREAM_WARNING: Error: AI already initialized", "\nSTREAM_WARNING: System quotient must be in [0,1]",
          "\nSTREAM_WARNING: Can't attach camera without any bots."})
        EXPECT_NE(out.find(warning), std::string::npos) << warning;
}
