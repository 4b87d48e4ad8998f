// The rules every AI command shares, typed on standard input of the program serving the sample: a
// property and its prefixed names, a read-only property, a method that answers in both forms, a
// command whose target does not exist yet, two bindings of one name, an empty quoted text, and a
// command registered with a result that it never gives.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "support/AICommandTable.h"

TEST(AIProgram, TheAICommandsShareTheConsolesRulesOnStandardInput) {
    const korrin_test::AICommandCase cases[] = {
        {"AI.aiSystemQuotient", "Unknown object or method!", nullptr},  // no AI main object yet
        {"aiSettings.setMaxNBots 4", "", nullptr},
        {"AI.init 0", nullptr, nullptr},
        {"AI.aiSystemQuotient", nullptr, nullptr},  // 3: found now
        {"aiSettings.createLODManager 100 0.5", nullptr, nullptr},
        {"aiStrategy.createStrategy Probe", "", nullptr},
        {"aiStrategy.aggression 0.25", "", nullptr},
        {"aiStrategy.getAggression", "0.25", nullptr},
        {"aiStrategy.setAggression", "0.25", nullptr},  // the prefix only selects: no argument reads
        {"aiStrategy.aggression 1 2", "Properties only takes one argument!", nullptr},
        {"aiStrategy.setAggression 1 2", "Properties only takes one argument!", nullptr},
        {"aiStrategy.setTreeModifier TTNHostileGround 1.5", "", nullptr},
        {"aiStrategy.getTreeModifier TTNHostileGround", "1.5", nullptr},
        {"aiSettings.lodEnable 1 2", "Too many arguments, the max no of arguments is 1!", nullptr},
        {"aiSettings.getLodEnable", "Unknown object or method!", nullptr},  // a method has no prefixed names
        {"aiSettings.activeBehaviourModifiers", nullptr, nullptr},          // 15
        {"aiSettings.getActiveBehaviourModifiers", nullptr, nullptr},       // 16: as 15
        // The first of the three bindings of the name answers.
        {"AIRadio.subscribeToMessage RMRoger 2", "Too many arguments, the max no of arguments is 1!", nullptr},
        {"AITemplate.create Probe", nullptr, nullptr},
        {"AITemplatePlugIn.create ControlInfo ProbeControl", nullptr, nullptr},
        {"AITemplatePlugIn.driveControls 1", "Property is only readable!", nullptr},
        {"AITemplatePlugIn.driveControls", nullptr, nullptr},     // 21
        {"AITemplatePlugIn.getDriveControls", nullptr, nullptr},  // 22: as 21
        {"AITemplatePlugIn.setDriveControls", "Unknown object or method!", nullptr},
        {"AITemplate.active \"Probe Two\"", "", nullptr},  // the first word
        {"AITemplate.active", "Probe", nullptr},
        {"AITemplate.active \"\"", "", nullptr},  // the empty text, not the call before's
        {"AITemplate.active", "", nullptr},
    };
    const std::vector<std::string> answers =
        korrin_test::expectCasesOnStandardInput(std::begin(cases), std::end(cases));
    EXPECT_NE(answers[3], "Unknown object or method!");
    EXPECT_EQ(answers[16], answers[15]) << "the prefixed name of a property reads as its name";
    EXPECT_EQ(answers[22], answers[21]) << "the prefixed name of a read-only property reads as its name";
    EXPECT_FALSE(answers[21].empty());
}
