// The AI settings and bot manager commands typed on standard input of the program serving the
// sample: the first values, names and their list, a new modifier set, the two refusals of two
// arguments, the level-of-detail manager made once, groups, the bounds of counts and sides, and
// after AI.init the bot manager's tuning.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "support/AICommandTable.h"

// Runs one table of console commands in order through a single call and compares the typed
// answers, then searches the collected output for the warnings those answers do not show. The rows
// share one program state, so a row often sets up what a later one reads, and moving or removing
// one can change the answers after it. aiSettings answers from the first row, AIBotManager only
// between AI.init and AI.kill, and after AI.kill neither name is known. A refused value is
// followed by a read that shows what was left in force.
TEST(AIProgram, TheSettingsAndBotManagerCommandsAnswerOnStandardInput) {
    // An empty expected answer differs from a null one, which AI.init and AI.kill carry. Bounds
    // are tried on both sides: 3 sides leaves 0 and 2 is taken; with 256 vehicle types, index 255
    // answers 0 and 256 answers -1. Quotients are stored as shares of their sum: 1 1 2 gives 0.25,
    // 0.25 and 0.5, while 0 0 0 has no sum to divide by and keeps the old shares. The pair
    // 4294967295 2 needs a sum wider than 32 bits: 2 / 4294967297 is 4.65661e-10, whereas a
    // wrapped sum would be 1 and give 2.
    const korrin_test::AICommandCase cases[] = {
        {"aiSettings.getViewDistance", "600", nullptr},
        {"aiSettings.getStatsViewDistance", "512", nullptr},
        {"aiSettings.getBotSkill", "0.75", nullptr},
        {"aiSettings.getSAIUpdateFrequency", "35", nullptr},
        {"aiSettings.getInformationGridDimension", "32", nullptr},
        {"aiSettings.getNSides", "0", nullptr},
        {"aiSettings.isRespawnAllowed", "1", nullptr},
        {"aiSettings.setNSides 3", "", nullptr},
        {"aiSettings.getNSides", "0", nullptr},
        {"aiSettings.setNSides 2", "", nullptr},
        {"aiSettings.getNSides", "2", nullptr},
        {"aiSettings.setNVehiclesTypes 1025", "", nullptr},
        {"aiSettings.getVehicleGroup 0", "-1", nullptr},
        {"aiSettings.setNVehiclesTypes 256", "", nullptr},
        {"aiSettings.getVehicleGroup 255", "0", nullptr},
        {"aiSettings.getVehicleGroup 256", "-1", nullptr},
        {"aiSettings.setVehicle 2 Tank", "", nullptr},
        {"aiSettings.setVehicle 1 Jeep", "", nullptr},
        {"aiSettings.getVehicle 1", "Jeep", nullptr},
        {"aiSettings.getVehicle 2", "", nullptr},
        {"aiSettings.setMaxNBots 4", "", nullptr},
        {"aiSettings.setNBehaviours 2", "", nullptr},
        {"aiSettings.setBehaviour 0 Attack", "", nullptr},
        {"aiSettings.setBehaviour 1 Idle", "", nullptr},
        {"aiSettings.activeBehaviourModifiers", "", nullptr},
        {"aiSettings.createBehaviourModifiers Calm", "", nullptr},
        // The program's answer ends at its last line feed.
        {"aiSettings.listBehaviourModifiers", "Attack = 0.000000\nIdle = 0.000000", nullptr},
        {"aiSettings.getActiveBehaviourModifiers", "Calm", nullptr},
        {"aiSettings.activeBehaviourModifiers Calm Brave", "Properties only takes one argument!", nullptr},
        {"aiSettings.lodEnable", "Unknown object or method!", nullptr},
        {"aiSettings.createLODManager 100 0.5", "LODManager created.", nullptr},
        {"aiSettings.createLODManager 100 0.5", "LODManager already created.", nullptr},
        {"aiSettings.lodEnable 1 2", "Too many arguments, the max no of arguments is 1!", nullptr},
        {"aiSettings.lodEnable", "1", nullptr},
        {"aiSettings.lodEnable 0", "0", nullptr},
        {"aiSettings.createVehicleGroup Land", "", nullptr},
        {"aiSettings.createVehicleGroup Land", "", nullptr},
        {"aiSettings.getNumberOfVehicleGroups", "2", nullptr},
        {"aiSettings.addVehicleToVehicleGroup 1 Land", "", nullptr},
        {"aiSettings.getVehicleGroup 1", "0", nullptr},
        {"aiSettings.getVehicleGroupName 2", "", nullptr},
        {"AIBotManager.getLodLevelFullTicks", "Unknown object or method!", nullptr},
        {"AI.init 0", nullptr, nullptr},
        {"AIBotManager.getLodLevelFullTicks", "3", nullptr},
        {"AIBotManager.getLodLevelMediumTicks", "2", nullptr},
        {"AIBotManager.getLodLevelLightTicks", "1", nullptr},
        {"AIBotManager.getLodLevelFullPriority", "3", nullptr},
        {"AIBotManager.getLodLevelMediumPriority", "2", nullptr},
        {"AIBotManager.getLodLevelLightPriority", "1", nullptr},
        {"AIBotManager.getPlannedDecisionMakingThresholdFull", "0.5", nullptr},
        {"AIBotManager.getPlannedDecisionMakingThresholdMedium", "1", nullptr},
        {"AIBotManager.getPlannedDecisionMakingThresholdLight", "3", nullptr},
        {"AIBotManager.getUnplannedDecisionMakingThresholdFull", "0.3", nullptr},
        {"AIBotManager.getUnplannedDecisionMakingThresholdMedium", "0.8", nullptr},
        {"AIBotManager.getUnplannedDecisionMakingThresholdLight", "2", nullptr},
        {"AIBotManager.getPlannedDecisionMakingInterleave", "2", nullptr},
        {"AIBotManager.getUnplannedDecisionMakingInterleave", "2", nullptr},
        {"AIBotManager.getSensingQuotient", "0.5", nullptr},
        {"AIBotManager.getMemoryUpdateQuotient", "0.5", nullptr},
        {"AIBotManager.getSystemDecisionMakingQuotient", "0.2", nullptr},
        {"AIBotManager.getSystemPathfindingQuotient", "0.4", nullptr},
        {"AIBotManager.getSystemSensingQuotient", "0.4", nullptr},
        {"AIBotManager.setPlannedDecisionMakingThreshold -1 0 2.5", "", nullptr},
        {"AIBotManager.getPlannedDecisionMakingThresholdFull", "1", nullptr},
        {"AIBotManager.getPlannedDecisionMakingThresholdMedium", "0", nullptr},
        {"AIBotManager.getPlannedDecisionMakingThresholdLight", "2.5", nullptr},
        {"AIBotManager.setSystemQuotient 1 1 2", "", nullptr},
        {"AIBotManager.getSystemDecisionMakingQuotient", "0.25", nullptr},
        {"AIBotManager.getSystemPathfindingQuotient", "0.25", nullptr},
        {"AIBotManager.getSystemSensingQuotient", "0.5", nullptr},
        {"AIBotManager.setSystemQuotient 0 0 0", "", nullptr},
        {"AIBotManager.getSystemSensingQuotient", "0.5", nullptr},
        {"AIBotManager.setSystemQuotient 0 0 5", "", nullptr},
        {"AIBotManager.getSystemDecisionMakingQuotient", "0", nullptr},
        {"AIBotManager.getSystemSensingQuotient", "1", nullptr},
        {"AIBotManager.setSensingQuotient 3 1", "", nullptr},
        {"AIBotManager.getSensingQuotient", "0.75", nullptr},
        {"AIBotManager.getMemoryUpdateQuotient", "0.25", nullptr},
        {"AIBotManager.setSensingQuotient 4294967295 2", "", nullptr},
        {"AIBotManager.getMemoryUpdateQuotient", "4.65661e-10", nullptr},
        {"AI.kill", nullptr, nullptr},
        {"AIBotManager.getSensingQuotient", "Unknown object or method!", nullptr},
        {"aiSettings.getNSides", "Unknown object or method!", nullptr},
    };
    // Receives the program's output through the pointer passed below, because the warnings are
    // checked after the table has run and belong to no single row.
    std::string output;
    // The range is taken from the array itself, so rows can be added or dropped without a count to
    // update. The table must go through in one call: a second call could not be relied on to see
    // the sides, vehicles and quotients set by the first.
    korrin_test::expectCasesOnStandardInput(std::begin(cases), std::end(cases), &output);
    // The refusing rows expect only an empty answer or a plain value, so a silent refusal would
    // pass the table; this search proves the reason was printed. The leading line feed demands
    // that each warning starts a line. The search shows that a text occurs at least once, not how
    // often or after which command. EXPECT_NE lets the loop go on, so one run reports each missing
    // warning by its text.
    for (const char* warning :
         {"\nSTREAM_WARNING: Error: Number of sides must be 0 to 2",
          "\nSTREAM_WARNING: Error: Number of vehicles must not be above 1024",
          "\nSTREAM_WARNING: Error: Illegal vehicle id", "\nSTREAM_WARNING: Vehicle hasn't been set",
          "\nSTREAM_WARNING: Error: Illegal vehicle group index", "\nSTREAM_WARNING: Total quotient cant be zero"})
        EXPECT_NE(output.find(warning), std::string::npos) << warning;
}
