// The strategic area, landing zone, radio and cheat commands typed on standard input of the
// program serving the sample: a duplicate area, an unknown selection, the flag word's bits, the
// type mapping, categories, sides, the landing zones' corners and directions, the radio's messages
// and a refused name.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "support/AICommandTable.h"

// The rows run as one session: each works on the areas, zones and selection that the rows before
// it left behind, so moving or dropping one changes later answers. The second create of Knoll
// answers 0 and leaves no area selected, hence the unknown getTopLeftCorner after it, until
// setActive Knoll selects one again.
TEST(AreaZoneCommandsProgram, TheEdgeCasesOnStandardInput) {
    // Also the expected answer of commands that are there but not usable yet: the radio's needs
    // setMaxNBots first, and the cheat's needs game.isAiLevel 1.
    constexpr const char* kNotFound = "Unknown object or method!";
    // Some answers follow from numbers in other rows. ControlPoint is number 16 in the type
    // mapping, so its flag is 1 << 16 = 65536. Knoll spans 0/0 to 3/4, whose diagonal is 5, the
    // search radius expected; it stays 5 after the corner moves to 1/1. The mapping row expects
    // nullptr because its long text is checked in pieces below.
    const korrin_test::AICommandCase cases[] = {
        {"AIStrategicArea.createNewCategory Near", "", nullptr},
        {"AIStrategicArea.createNewCategory Far", "", nullptr},
        {"AIStrategicArea.getCategoryName 1", "Far", nullptr},
        {"AIStrategicArea.create Brook 9/9 9/9 1 Far", "1", nullptr},
        {"AIStrategicArea.create Knoll 0/0 3/4 2 Near", "1", nullptr},
        {"AIStrategicArea.category", "0", nullptr},
        {"AIStrategicArea.create Knoll 0/0 3/4 2 Near", "0", nullptr},
        {"AIStrategicArea.getTopLeftCorner", kNotFound, nullptr},
        {"AIStrategicArea.setActive Nowhere", "0", nullptr},
        {"AIStrategicArea.getNeighbours", "", nullptr},
        {"AIStrategicArea.getObjectTypeFlags", "-1", nullptr},
        {"AIStrategicArea.setActive Knoll", "1", nullptr},
        {"AIStrategicArea.setObjectTypeFlags 0", "0", nullptr},
        {"AIStrategicArea.addObjectTypeFlag ControlPoint", "65536", nullptr},
        {"AIStrategicArea.setObjectTypeFlags 0", "0", nullptr},
        {"AIStrategicArea.removeObjectTypeFlag Flank", "2", nullptr},
        {"AIStrategicArea.addObjectTypeFlag Flnak", "-1", nullptr},
        {"AIStrategicArea.drawVeahicleSearchRadi 1", "", nullptr},
        {"AIStrategicArea.drawVeahicleSearchRadi", "1", nullptr},
        {"AIStrategicArea.vehicleSearchRadius", "5", nullptr},
        {"AIStrategicArea.setTopLeftCorner 1/1", "1", nullptr},
        {"AIStrategicArea.vehicleSearchRadius", "5", nullptr},
        {"AIStrategicArea.addNeighbour Brook", "1", nullptr},
        {"AIStrategicArea.addNeighbour Brook", "1", nullptr},
        {"AIStrategicArea.getNeighbours", "Brook\nBrook", nullptr},
        {"AIStrategicArea.setSide 1", "", nullptr},
        {"AIStrategicArea.getStatus 1", "Owned", nullptr},
        {"AIStrategicArea.getStatus 2", "Hostile", nullptr},
        {"AIStrategicArea.setSide 0", "", nullptr},
        {"AIStrategicArea.getSide", "0", nullptr},
        {"AIStrategicArea.getObjectTypeFlagMapping", nullptr, nullptr},
        {"AIStrategicArea.create \"v_hill\" 0/0 1/1 1", "", nullptr},
        {"AIStrategicArea.list", "Brook\nKnoll", nullptr},
        // Landing zones.
        {"AILandingZone.activeZone", "No valid zone is active", nullptr},
        {"AILandingZone.activeZone Reef", "No valid zone is active", nullptr},
        {"AILandingZone.minCorner", kNotFound, nullptr},
        {"AILandingZone.createLandingZone Beach 10/20 0/5 LZZMax", "", nullptr},
        {"AILandingZone.listZones", "Beach 0/5 10/20 3", nullptr},
        {"AILandingZone.minCorner 50/50", "", nullptr},
        {"AILandingZone.minCorner", "50/50", nullptr},
        {"AILandingZone.beachDirection ZMax", "", nullptr},
        {"AILandingZone.beachDirection", "LZZMax", nullptr},
        {"AILandingZone.beachDirection 3", "", nullptr},
        {"AILandingZone.beachDirection", "LZZMax", nullptr},
        {"AILandingZone.beachDirection -1", "", nullptr},
        {"AILandingZone.beachDirection", "LZUndefined", nullptr},
        // The radio and the cheat.
        {"AIRadio.subscribeToMessage RMShipSpotted", kNotFound, nullptr},
        {"aiSettings.setMaxNBots 4", "", nullptr},
        {"AIRadio.subscribeToMessage RMShipSpotted", "", nullptr},
        {"AIRadio.subscribeToMessage RMUnitSpotted", "", nullptr},
        {"aiCheats.code ZOKIT", kNotFound, nullptr},
        {"game.isAiLevel 1", "", nullptr},
        {"aiCheats.code ZOKIT", "Error, could not find local player.", nullptr},
    };
    std::string output;
    const std::vector<std::string> answers =
        korrin_test::expectCasesOnStandardInput(std::begin(cases), std::end(cases), &output);
    // An assertion rather than an expectation, since indexing a shorter vector below would be
    // undefined behaviour.
    ASSERT_EQ(answers.size(), std::size(cases));
    // Counted from zero, row 30 is getObjectTypeFlagMapping; a row added or removed above it
    // shifts this index.
    const std::string& mapping = answers[30];
    // Searching backwards from position 0 can match only at the very start, so the result is 0 or
    // npos.
    EXPECT_EQ(mapping.rfind("1 Flank\n", 0), 0u) << mapping;
    // The newlines on both sides make it a whole line, so that 116 or a longer name would not
    // match.
    EXPECT_NE(mapping.find("\n16 ControlPoint\n"), std::string::npos) << mapping;
    // The answer carries no newline after its last line.
    EXPECT_TRUE(mapping.ends_with("\n20 East")) << mapping;
    // The refusal is looked for in the output because that create's own answer is empty.
    EXPECT_NE(output.find("\"v_hill\" refused"), std::string::npos);
}
