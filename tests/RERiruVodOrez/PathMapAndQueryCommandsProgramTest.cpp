// The "AI" object's path-finding map commands on a new service and its bot and commander queries
// without bots, typed on standard input of the program serving the sample.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "support/AICommandTable.h"

// Builds one ordered list of console lines with their expected answers, the start-up lines first,
// and runs it in a single call. It then searches the collected output for the reports that the
// answers alone do not show. The cases share one service, so each depends on those before it.
TEST(AIProgram, ThePathMapAndQueryCommandsOnStandardInput) {
    // Order matters: scout, tank and jeep become vehicles 0, 1 and 2. Jeep's add answers 0 yet
    // still counts as a vehicle and shares tank's strategic map, so there is one search type for
    // three vehicles. The refused tank and boat lines leave the count at 3, and the refused
    // smoothing level 3 leaves the level at 0.
    const korrin_test::AICommandCase afterInit[] = {
        {"AI.numAStarResources", "0", nullptr},
        {"AI.getNSearchMaps", "0", nullptr},
        {"AI.getNSearchTypes", "0", nullptr},
        {"AI.getNVehicles", "0", nullptr},
        {"AI.mapLandscapeRendering", "1", nullptr},
        {"AI.mapObjectLocalRendering", "0", nullptr},
        {"AI.addSearchMap land 0 1 45 2 0 0 0", "", nullptr},
        {"AI.getSearchMapMaxSlope 0", "0.785398", nullptr},
        {"AI.setSearchMapMaxSlope 0 45", "", nullptr},
        {"AI.getSearchMapMaxSlope 0", "45", nullptr},
        {"AI.addSearchType scout", "0", nullptr},
        {"AI.getVehicleName 0", "scout (Not used)", nullptr},
        {"AI.addSearchType tank 0 0", "1", nullptr},
        {"AI.addSearchType jeep 0 0", "0", nullptr},
        {"AI.getNSearchTypes", "1", nullptr},
        {"AI.getNVehicles", "3", nullptr},
        {"AI.getVehicleStrategicMapName 2", "tank", nullptr},
        {"AI.addSearchType tank 0", "0", nullptr},
        {"AI.addSearchType boat 5 0", "0", nullptr},
        {"AI.getNVehicles", "3", nullptr},
        {"AI.setSmoothingLevel 1 3", "", nullptr},
        {"AI.getSmoothingLevel 1", "0", nullptr},
        {"AI.setSmoothingLevel 1 2", "", nullptr},
        {"AI.getSmoothingLevel 1", "2", nullptr},
        {"AI.getSmoothing 2", "5", nullptr},
        {"AI.getAllBots", "", nullptr},
        {"AI.getBotPosition 0", "0/0/0", nullptr},
        {"AI.getBotVehicle 0", "NoBot", nullptr},
        {"AI.getBotVitals 0", "0", nullptr},
        {"AI.listSAIStrategies 1", "0", nullptr},
        {"AI.spawnBot 2", "0", nullptr},
    };
    std::vector<korrin_test::AICommandCase> cases;
    // The start lines are expected to answer with nothing and must precede the table, whose first
    // counts are those of a just-started service.
    for (const char* line : korrin_test::kStartAILines) cases.push_back({line, "", nullptr});
    cases.insert(cases.end(), std::begin(afterInit), std::end(afterInit));
    std::string out;
    korrin_test::expectCasesOnStandardInput(cases.data(), cases.data() + cases.size(), &out);
    // The leading newline ties each text to the start of an output line. 4294967295 is -1 as an
    // unsigned 32-bit number, reported for "tank 0", which gives no level; [0,0] is the id range
    // while one map exists.
    for (const char* printed : {"\nSTREAM_DEBUG: Added searchmap: 0", "\nSTREAM_DEBUG: Dummy vehicle <scout> created",
                                "\nSTREAM_WARNING: Invalid maplevel given4294967295. Max is:2 for land",
                                "\nSTREAM_WARNING: Invalid searchmap id: 5. Must be [0,0]",
                                "\nSTREAM_WARNING: SmoothingLevel out of bounds, [0,2]",
                                "\nSTREAM_DEBUG: Getting bot vitals\nSTREAM_DEBUG: apa",
                                "\nSTREAM_WARNING: Error: No SAI available for side 1"})
        EXPECT_NE(out.find(printed), std::string::npos) << printed;
}
