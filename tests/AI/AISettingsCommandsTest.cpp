// The AI settings and bot manager commands as typed on the console: each setter read back, each bad
// count, index or name with its warning, and the answer while the target does not exist.
#include <gtest/gtest.h>

#include "AI/Module/AILODManager.h"
#include "support/AICommandTable.h"

namespace {

// The text a line returns when its target does not exist. It comes back as the answer and not as a
// warning, so rows that expect it have an empty third column. Getters and setters give the same
// text.
constexpr const char* kUnknown = "Unknown object or method!";

// Frees the manager that aiSettings.createLODManager made. A null instance does no harm, since
// delete ignores a null pointer. A pointer taken from getInstance() earlier dangles after this
// call, so it belongs behind the last use of the manager.
void deleteLODManager() { delete vosk::qv::ai::AILODManager::getInstance(); }

}  // namespace

// Counts, sides, names and groups: the bounds of what a line may size or index.
TEST(AISettingsCommands, CountsIndexesAndNamesAreCheckedAndReadBack) {
    // The first seven rows of the table read starting values such as 600 and 512, so no line that
    // sets anything may run on this console ahead of the table.
    korrin_test::AICommandConsole ai;
    // A row holds the typed line, its answer and the warning text. Rows share one console and
    // build on each other, so moving one changes what later rows see. The refused setNSides 3 and
    // -1 leave 0 to be read back, and the refused setMaxNBots 257 does not count as the first
    // setting of the bot count. Groups are numbered as created: Land 0, Sea 1, Land 2. Adding type
    // 1 to "Land" finds the first of that name and gives 0, while index 2 still reads back the
    // second "Land".
    const korrin_test::AICommandCase cases[] = {
        {"aiSettings.getViewDistance", "600", ""},
        {"aiSettings.getStatsViewDistance", "512", ""},
        {"aiSettings.getBotSkill", "0.75", ""},
        {"aiSettings.getSAIUpdateFrequency", "35", ""},
        {"aiSettings.getInformationGridDimension", "32", ""},
        {"aiSettings.getNSides", "0", ""},
        {"aiSettings.isRespawnAllowed", "1", ""},
        {"aiSettings.setNSides 3", "", "\nSTREAM_WARNING: Error: Number of sides must be 0 to 2"},
        {"aiSettings.setNSides -1", "", "\nSTREAM_WARNING: Error: Number of sides must be 0 to 2"},
        {"aiSettings.getNSides", "0", ""},
        {"aiSettings.setNSides 2", "", ""},
        {"aiSettings.getNSides", "2", ""},
        {"aiSettings.setNVehiclesTypes 1025", "", "\nSTREAM_WARNING: Error: Number of vehicles must not be above 1024"},
        {"aiSettings.setNVehiclesTypes -1", "", "\nSTREAM_WARNING: Error: Number of vehicles must not be negative"},
        {"aiSettings.setVehicle 0 Soldier", "", "\nSTREAM_WARNING: Error: Number of vehicles must be set first"},
        {"aiSettings.getVehicle 0", "", "\nSTREAM_WARNING: Error: Number of vehicles must be set first"},
        {"aiSettings.setMaxNBots 257", "", "\nSTREAM_WARNING: Error: Number of bots must be 0 to 256"},
        {"aiSettings.setNVehiclesTypes 3", "", ""},
        {"aiSettings.setVehicle 3 Soldier", "", "\nSTREAM_WARNING: Error: Illegal vehicle id"},
        {"aiSettings.setVehicle 2 Tank", "", ""},
        {"aiSettings.setVehicle 1 Jeep", "", ""},
        {"aiSettings.getVehicle 1", "Jeep", ""},
        {"aiSettings.getVehicle 2", "", "\nSTREAM_WARNING: Vehicle hasn't been set"},
        {"aiSettings.getVehicle 3", "", "\nSTREAM_WARNING: Error: Illegal vehicle id"},
        {"aiSettings.setWorldMapSize 1000.7 2000", "",
         "\nSTREAM_WARNING: aiSettings.setWorldMapSize: \"1000.7\" is taken as 1000"},
        {"aiSettings.createVehicleGroup Land", "", ""},
        {"aiSettings.createVehicleGroup Sea", "", ""},
        {"aiSettings.createVehicleGroup Land", "", ""},
        {"aiSettings.getNumberOfVehicleGroups", "3", ""},
        {"aiSettings.getVehicleGroupName 2", "Land", ""},
        {"aiSettings.getVehicleGroupName 3", "", "\nSTREAM_WARNING: Error: Illegal vehicle group index"},
        {"aiSettings.getVehicleGroupName -1", "", "\nSTREAM_WARNING: Error: Illegal vehicle group index"},
        {"aiSettings.addVehicleToVehicleGroup 2 Sea", "", ""},
        {"aiSettings.addVehicleToVehicleGroup 1 Land", "", ""},
        {"aiSettings.getVehicleGroup 2", "1", ""},
        {"aiSettings.getVehicleGroup 1", "0", ""},  // the first Land
        {"aiSettings.addVehicleToVehicleGroup 3 Sea", "", "\nSTREAM_WARNING: Error: Illegal vehicle id"},
        {"aiSettings.addVehicleToVehicleGroup -1 Sea", "", "\nSTREAM_WARNING: Error: Illegal vehicle id"},
        {"aiSettings.getVehicleGroup 3", "-1", "\nSTREAM_WARNING: Error: Illegal vehicle id"},
        {"aiSettings.getVehicleGroup -1", "-1", "\nSTREAM_WARNING: Error: Illegal vehicle id"},
        {"aiSettings.setViewDistance 300.5", "", ""},
        {"aiSettings.getViewDistance", "300.5", ""},
        {"aiSettings.setStatsViewDistance 200", "", ""},
        {"aiSettings.getStatsViewDistance", "200", ""},
        {"aiSettings.setInformationGridDimension 16", "", ""},
        {"aiSettings.getInformationGridDimension", "16", ""},
        {"aiSettings.setBotSkill 0.5", "", ""},
        {"aiSettings.getBotSkill", "0.5", ""},
        {"aiSettings.setSAIUpdateFrequency 4", "", ""},
        {"aiSettings.getSAIUpdateFrequency", "4", ""},
        {"aiSettings.setRespawnAllowed 0", "", ""},
        {"aiSettings.isRespawnAllowed", "0", ""},
        {"aiSettings.setMaxNBots 32", "", ""},
        {"aiSettings.setMaxNBots 4", "", nullptr},  // set once: asserted, the second count taken
        {"aiSettings.setNBehaviours 2", "", ""},
        {"aiSettings.showAISettings",
         "Number of vehicle types: 3\nMaximum number of bots: 4\nNumber of behaviours: 2\nWorld size (x,z): (1000, "
         "2000)\n"
         "Vehicle ''\n{\n  , HasGenerator=FALSE\n  , HasGenerator=FALSE\nVehicle 'Jeep'\n{\n  , HasGenerator=FALSE\n"
         "  , HasGenerator=FALSE\nVehicle ''\n{\n  , HasGenerator=FALSE\n  , HasGenerator=FALSE\n",
         nullptr},  // the world size differs from the engine's: reported
    };
    // The last row sums up what the rows before it left: 3 types, 4 bots, 2 behaviours and a map
    // of 1000 by 2000. Type 2 was named Tank, but naming the lower id 1 afterwards dropped it,
    // which is why just 'Jeep' shows between two empty names. Each type lists two unnamed
    // behaviours, because the count was set and no behaviour was.
    ai.expectCases(cases);
}

// Behaviours, modifier sets, personalities, curves, interpreter entries and the level of detail.
TEST(AISettingsCommands, BehavioursSetsAndTheLevelOfDetail) {
    // The first two rows expect the unknown answer from the level-of-detail lines, so this test
    // must start with no AILODManager alive.
    korrin_test::AICommandConsole ai;
    // The early rows show the order the commands need: bot count before vehicle behaviours,
    // behaviour count before modifier sets and behaviour names. A newly created modifier set
    // becomes the active one, so "Idle 0.5" goes into Calm, and creating Brave switches to Brave.
    // Going back to Calm finds 0.5 still there, and the failed switch to Nope leaves Calm active,
    // as the listing after it shows. In the summary Idle has a generator, from the accepted row
    // with BBPIdle2d, while the rows that name Attack were refused, so it has none.
    const korrin_test::AICommandCase cases[] = {
        {"aiSettings.lodEnable", kUnknown, ""},
        {"aiSettings.setBasicLODDistance 50", kUnknown, ""},
        {"aiSettings.setNVehiclesTypes 1", "", ""},
        {"aiSettings.setVehicle 0 Jeep", "", ""},
        {"aiSettings.setVehicleBehaviour Jeep Attack a b 1 2 C Calm", "",
         "\nSTREAM_WARNING: Error: MaxNBots must be set before adding behaviours"},
        {"aiSettings.createBehaviourModifiers Calm", "",
         "\nSTREAM_WARNING: Error: Number of behaviours must be set first"},
        {"aiSettings.activeBehaviourModifiers", "", "\nSTREAM_WARNING: Error: Number of behaviours must be set first"},
        {"aiSettings.setBehaviour 0 Attack", "", "\nSTREAM_WARNING: Error: Number of behaviours must be set first"},
        {"aiSettings.setMaxNBots 4", "", ""},
        {"aiSettings.setNBehaviours 2", "", ""},
        {"aiSettings.setBehaviour 0 Attack", "", ""},
        {"aiSettings.setBehaviour 1 Idle", "", ""},
        {"aiSettings.setBehaviour 2 Flee", "", "\nSTREAM_WARNING: Illegal behaviour id"},
        {"aiSettings.getBehaviour 1", "Idle", ""},
        {"aiSettings.getBehaviour 2", "", "\nSTREAM_WARNING: Illegal behaviour id"},
        {"aiSettings.activeBehaviourModifiers", "", ""},
        {"aiSettings.listBehaviourModifiers", "", "\nSTREAM_WARNING: Error: No active behaviour modifiers set"},
        {"aiSettings.createBehaviourModifiers Calm", "", ""},
        {"aiSettings.listBehaviourModifiers", "Attack = 0.000000\nIdle = 0.000000\n", ""},
        {"aiSettings.setBehaviourModifier Idle 0.5", "", ""},
        {"aiSettings.getBehaviourModifier Idle", "0.5", ""},
        {"aiSettings.getBehaviourModifier Flee", "0", "\nSTREAM_WARNING: Error: Flee is not the name of a behaviour"},
        {"aiSettings.createBehaviourModifiers Calm", "",
         "\nSTREAM_WARNING: Error: behaviour modifier 'Calm' already exists"},
        {"aiSettings.createBehaviourModifiers Brave", "", ""},
        {"aiSettings.activeBehaviourModifiers", "Brave", ""},
        {"aiSettings.activeBehaviourModifiers Calm", "", ""},
        {"aiSettings.getActiveBehaviourModifiers", "Calm", ""},
        {"aiSettings.activeBehaviourModifiers Nope", "",
         "\nSTREAM_WARNING: Error: behaviour modifier 'Nope' doesn't exists"},
        {"aiSettings.activeBehaviourModifiers a b", "Properties only takes one argument!", ""},
        {"aiSettings.listBehaviourModifiers", "Attack = 0.000000\nIdle = 0.500000\n", ""},
        {"aiSettings.setBasicBotWeights Nope", "", "\nSTREAM_WARNING: Error: Personality 'Nope' doesn't exist"},
        {"aiSettings.setBasicBotWeights Calm", "", ""},
        {"aiSettings.setStandardPersonality Calm 1", "", ""},
        {"aiSettings.setStandardPersonality Calm 3", "", "\nSTREAM_WARNING: Side must be 1 or 2, current side: 3"},
        {"aiSettings.setStandardMoralAdmin Nope 1", "", "\nSTREAM_WARNING: Error: BotMoralAdmin 'Nope' doesn't exist"},
        {"aiSettings.createUCConstant C 1", "", ""},
        {"aiSettings.createUCLinear L 0 1", "", ""},
        {"aiSettings.createUCXInverse X 1 2 3 4", "", ""},
        {"aiSettings.setVehicleBehaviour Tank Attack a b 1 2 C Calm", "",
         "\nSTREAM_WARNING: Vehicle Tank is unknown.\nSTREAM_WARNING: Error: Vehicle 'Tank' doesn't exist"},
        {"aiSettings.setVehicleBehaviour Jeep Attack a b 1 2 C Nope", "",
         "\nSTREAM_WARNING: Error: Inhibitors 'Nope' doesn't exist"},
        {"aiSettings.setVehicleBehaviour Jeep NULL a b 1 2 C Calm", "", ""},
        {"aiSettings.setVehicleDefaultBehaviour Jeep Flee", "",
         "\nSTREAM_WARNING: Error: Setting default behaviour Flee for vehicle Jeep"},
        {"aiSettings.setVehicleDefaultBehaviour Jeep Idle", "", ""},
        {"aiSettings.setVehicleBehaviour Jeep Idle BBIdle BBPIdle2d 0 0 C Calm", "", ""},
        {"aiSettings.showAISettings",
         "Number of vehicle types: 1\nMaximum number of bots: 4\nNumber of behaviours: 2\nWorld size (x,z): (0, 0)\n"
         "Vehicle 'Jeep'\n{\n  Attack, HasGenerator=FALSE\n  Idle, HasGenerator=TRUE\n",
         nullptr},
        {"aiSettings.addInterpreterEntry Jeep Nope", "", "\nSTREAM_WARNING: Error: BAPEntry 'Nope' doesn't exist"},
        {"aiSettings.addInterpreterEntry Tank Sense", "",
         "\nSTREAM_WARNING: Vehicle Tank is unknown.\nSTREAM_WARNING: Error: Vehicle 'Tank' doesn't exist"},
        {"aiSettings.addInterpreterEntry Jeep Trigger", "", ""},  // every level, no line
        {"aiSettings.addInterpreterEntry Jeep Sense BLLFull", "", "\nSTREAM_DEBUG: Successfully added interpreter"},
        {"aiSettings.removeInterpreterEntry Jeep Sense BLLFull", "", ""},
        {"aiSettings.removeInterpreterEntry Jeep Nope BLLFull", "",
         "\nSTREAM_WARNING: Error: BAPEntry 'Nope' doesn't exist"},
        {"aiSettings.activateDefaultInterpreter Jeep Parallel BLLFull", "",
         "\nSTREAM_DEBUG: Successfully activated interpreter"},
        {"aiSettings.activateDefaultInterpreter Tank Parallel BLLFull", "",
         "\nSTREAM_WARNING: Vehicle Tank is unknown.\nSTREAM_WARNING: Error: Vehicle 'Tank' doesn't exist"},
        {"aiSettings.setViewDistance 300", "", ""},
        {"aiSettings.createLODManager 100 0.5", "LODManager created.", ""},
        {"aiSettings.createLODManager 200 0.5", "LODManager already created.", ""},
        {"aiSettings.lodEnable", "1", ""},
        {"aiSettings.lodEnable 0", "0", ""},
        {"aiSettings.lodEnable", "0", ""},
        {"aiSettings.lodEnable 1 2", "Too many arguments, the max no of arguments is 1!", ""},
    };
    // Has to run before the manager is looked up below, since the createLODManager row in the
    // table is what makes it.
    ai.expectCases(cases);
    // The same object is watched through the rest of the test; the pointer is good until
    // deleteLODManager().
    vosk::qv::ai::AILODManager* lod = vosk::qv::ai::AILODManager::getInstance();
    // Stops the test on null, because the lines below dereference the pointer. Leaving here skips
    // the clean-up at the end, but then there is nothing to free.
    ASSERT_NE(lod, nullptr);
    // Still 100 and not 200: the second createLODManager answered "already created" and left the
    // first manager as it was. The view distance of 300 set just before lies above 100 and so does
    // not lower it.
    EXPECT_FLOAT_EQ(lod->getBasicLODDistance(), 100.0f);
    // The view distance bounds the basic distance, which follows it back up to where it was made.
    const std::pair<const char*, float> distances[] = {
        {"aiSettings.setBasicLODDistance 50", 50.0f}, {"aiSettings.setViewDistance 300", 100.0f},
        {"aiSettings.setViewDistance 80", 80.0f},     {"aiSettings.setViewDistance 90", 90.0f},
        {"aiSettings.setViewDistance 600", 100.0f},
    };
    // The steps depend on their order, each starting from the distance the one before left.
    // Setting 50 directly puts the basic distance below its start, so a view distance of 300 can
    // show it rising, but no further than 100. Then 80 pulls it down, 90 lifts it to 90, and 600
    // is again held at 100. For the view distance rows the result is the smaller of the view
    // distance and 100.
    for (const auto& [line, basic] : distances) {
        // A setter answers with an empty text; an unknown target or a wrong argument count would
        // show up here as an answer.
        EXPECT_EQ(ai.run(line), "") << line;
        EXPECT_FLOAT_EQ(lod->getBasicLODDistance(), basic) << line;
    }
    // Done last, after the final read through lod. A manager left alive would make the lodEnable
    // row that expects an unknown object fail if this test were run again in the same process.
    deleteLODManager();
}

// The bot manager's tuning: the three levels in order, absolute thresholds, fractions read back,
// weights added without wrapping, and no target before AI.init or after AI.kill.
TEST(AISettingsCommands, TheBotManagersTuningReadsBackFractionsAndLevelsInOrder) {
    // This test takes the AI through its whole life on one console: settings alone, then a bot
    // manager from AI.init, then neither after AI.kill.
    korrin_test::AICommandConsole ai;
    // The bot count goes in ahead of AI.init. The answer is dropped here, as the first test checks
    // this command.
    ai.run("aiSettings.setMaxNBots 4");
    // The same line opens the table below and answers 3 there, so the two checks together show
    // that AI.init brings the bot manager into being.
    EXPECT_EQ(ai.run("AIBotManager.getLodLevelFullTicks"), kUnknown);
    ai.run("AI.init 0");
    // Thresholds lose their sign: -1 reads back as 1 and -0.2 as 0.2. Quotients are stored as
    // shares of their sum, so 1 1 2 gives 0.25, 0.25 and 0.5. A single zero weight is fine, as 0 0
    // 5 shows; a total of zero warns and keeps the earlier shares. For 2 and 4294967295 the true
    // sum is 4294967297, giving 2 / 4294967297 = 4.65661e-10 and a share that prints as 1;
    // dividing by a wrapped sum of 1 would give 2. The priority 4294967295 must come back
    // unsigned, not as -1.
    const korrin_test::AICommandCase cases[] = {
        {"AIBotManager.getLodLevelFullTicks", "3", ""},
        {"AIBotManager.getLodLevelMediumTicks", "2", ""},
        {"AIBotManager.getLodLevelLightTicks", "1", ""},
        {"AIBotManager.getLodLevelFullPriority", "3", ""},
        {"AIBotManager.getLodLevelMediumPriority", "2", ""},
        {"AIBotManager.getLodLevelLightPriority", "1", ""},
        {"AIBotManager.getPlannedDecisionMakingThresholdFull", "0.5", ""},
        {"AIBotManager.getPlannedDecisionMakingThresholdMedium", "1", ""},
        {"AIBotManager.getPlannedDecisionMakingThresholdLight", "3", ""},
        {"AIBotManager.getUnplannedDecisionMakingThresholdFull", "0.3", ""},
        {"AIBotManager.getUnplannedDecisionMakingThresholdMedium", "0.8", ""},
        {"AIBotManager.getUnplannedDecisionMakingThresholdLight", "2", ""},
        {"AIBotManager.getPlannedDecisionMakingInterleave", "2", ""},
        {"AIBotManager.getUnplannedDecisionMakingInterleave", "2", ""},
        {"AIBotManager.getSensingQuotient", "0.5", ""},
        {"AIBotManager.getMemoryUpdateQuotient", "0.5", ""},
        {"AIBotManager.getSystemDecisionMakingQuotient", "0.2", ""},
        {"AIBotManager.getSystemPathfindingQuotient", "0.4", ""},
        {"AIBotManager.getSystemSensingQuotient", "0.4", ""},
        {"AIBotManager.setLodLevelTicks 7 8 9", "", ""},
        {"AIBotManager.getLodLevelFullTicks", "7", ""},
        {"AIBotManager.getLodLevelMediumTicks", "8", ""},
        {"AIBotManager.getLodLevelLightTicks", "9", ""},
        {"AIBotManager.setLodLevelPriority 4 5 4294967295", "", ""},
        {"AIBotManager.getLodLevelFullPriority", "4", ""},
        {"AIBotManager.getLodLevelMediumPriority", "5", ""},
        {"AIBotManager.getLodLevelLightPriority", "4294967295", ""},
        {"AIBotManager.setPlannedDecisionMakingThreshold -1 0 2.5", "", ""},
        {"AIBotManager.getPlannedDecisionMakingThresholdFull", "1", ""},
        {"AIBotManager.getPlannedDecisionMakingThresholdMedium", "0", ""},
        {"AIBotManager.getPlannedDecisionMakingThresholdLight", "2.5", ""},
        {"AIBotManager.setUnplannedDecisionMakingThreshold 0.1 -0.2 4", "", ""},
        {"AIBotManager.getUnplannedDecisionMakingThresholdFull", "0.1", ""},
        {"AIBotManager.getUnplannedDecisionMakingThresholdMedium", "0.2", ""},
        {"AIBotManager.getUnplannedDecisionMakingThresholdLight", "4", ""},
        {"AIBotManager.setDecisionMakingInterleave 1 6", "", ""},
        {"AIBotManager.getPlannedDecisionMakingInterleave", "1", ""},
        {"AIBotManager.getUnplannedDecisionMakingInterleave", "6", ""},
        {"AIBotManager.setSystemQuotient 1 1 2", "", ""},
        {"AIBotManager.getSystemDecisionMakingQuotient", "0.25", ""},
        {"AIBotManager.getSystemPathfindingQuotient", "0.25", ""},
        {"AIBotManager.getSystemSensingQuotient", "0.5", ""},
        {"AIBotManager.setSystemQuotient 0 0 0", "", "\nSTREAM_WARNING: Total quotient cant be zero"},
        {"AIBotManager.getSystemDecisionMakingQuotient", "0.25", ""},
        {"AIBotManager.getSystemSensingQuotient", "0.5", ""},
        {"AIBotManager.setSystemQuotient 0 0 5", "", ""},
        {"AIBotManager.getSystemDecisionMakingQuotient", "0", ""},
        {"AIBotManager.getSystemPathfindingQuotient", "0", ""},
        {"AIBotManager.getSystemSensingQuotient", "1", ""},
        // Weights whose 32-bit sum wraps to 1: the shares stay fractions of the whole.
        {"AIBotManager.setSystemQuotient 2 4294967295 0", "", ""},
        {"AIBotManager.getSystemDecisionMakingQuotient", "4.65661e-10", ""},
        {"AIBotManager.getSystemPathfindingQuotient", "1", ""},
        {"AIBotManager.setSensingQuotient 3 1", "", ""},
        {"AIBotManager.getSensingQuotient", "0.75", ""},
        {"AIBotManager.getMemoryUpdateQuotient", "0.25", ""},
        {"AIBotManager.setSensingQuotient 0 0", "", "\nSTREAM_WARNING: Total quotient cant be zero"},
        {"AIBotManager.getSensingQuotient", "0.75", ""},
        {"AIBotManager.setSensingQuotient 4294967295 2", "", ""},
        {"AIBotManager.getSensingQuotient", "1", ""},
        {"AIBotManager.getMemoryUpdateQuotient", "4.65661e-10", ""},
        {"AIBotManager.enableBotScriptDebugger 1", "", ""},
        {"AIBotManager.enableBotScriptDebugger 0", "", ""},
        {"AI.kill", "AI shut down.", nullptr},
        {"AIBotManager.getLodLevelFullTicks", kUnknown, ""},
        {"AIBotManager.setSystemQuotient 1 1 2", kUnknown, ""},
        {"aiSettings.getNSides", kUnknown, ""},
        {"aiSettings.setNSides 2", kUnknown, ""},
        {"aiSettings.showAISettings", kUnknown, ""},
        {"aiSettings.getBehaviour 0", kUnknown, ""},
    };
    // The AI.kill row splits the table. The rows after it expect the unknown answer from both
    // AIBotManager and aiSettings, so a row that reads or sets a value has to stand above it.
    ai.expectCases(cases);
}

// Sizes near the bounds are taken: every vehicle type of the largest sample-sized count has a group.
TEST(AISettingsCommands, TheLargestCountsAreTaken) {
    // The counts are meant to be set once, so this test needs settings on which none has been set
    // yet; a used console would bring assertions into the output.
    korrin_test::AICommandConsole ai;
    // With 256 types the ids run from 0 to 255: 255 is taken, and 256 warns and answers -1. Type
    // 255 reads group 0 though no group was created, so a type starts in group 0. For bots, 256 is
    // the highest count accepted, as 257 is refused in the first test. The vehicle count could go
    // on to 1024. Naming type 255 works without naming the lower ids first.
    const korrin_test::AICommandCase cases[] = {
        {"aiSettings.setNVehiclesTypes 256", "", ""},
        {"aiSettings.getVehicleGroup 255", "0", ""},
        {"aiSettings.getVehicleGroup 256", "-1", "\nSTREAM_WARNING: Error: Illegal vehicle id"},
        {"aiSettings.setMaxNBots 256", "", ""},
        {"aiSettings.setNBehaviours 255", "", ""},
        {"aiSettings.setVehicle 255 Last", "", ""},
        {"aiSettings.getVehicle 255", "Last", ""},
    };
    ai.expectCases(cases);
}
