// The strategic areas', landing zones' and radio's script commands on the AI module's console:
// what each answers and prints with and without an active area or zone, the flag word's bits, the
// per-side refusals, and the names the saved script could not read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/AICommandTable.h"
#include "AI/Module/AIRadio.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/IoFile/UnixFileSystem.h"

namespace {

// The console's answer when a row cannot be reached in the present state. The tests below expect
// the same text for an area row without an active area, a zone row without an active zone, the
// radio before it exists and Object.aiSide without an active object.
constexpr const char* kAreaRowNotFound = "Unknown object or method!";

// One long session: each row runs on the state left by the rows above it, so a row moved, added or
// dropped changes the answers expected further down. The failed create of Hill near the end, for
// example, leaves nothing active, and the row after it depends on that.
TEST(AreaZoneCommands, AreasAnswerAsTheirTableSaysWithAndWithoutAnActiveArea) {
    korrin_test::AICommandConsole ai;
    ai.startAI();
    // Each row holds a command, its answer and the text expected on the channels. Two values are
    // worth tracing. The search radius is the distance between the corners when the area is made:
    // 30/40 from 0/0 gives 50, and 13/14 from 10/10 gives 5, which stays 5 when corner or position
    // moves. Removing a flag is an XOR: with 65536 set, removing Flank (bit 1, value 2) gives
    // 65538, and removing it again gives 65536.
    const korrin_test::AICommandCase cases[] = {
        // Nothing active: the manager's rows answer, the area's are not found.
        {"AIStrategicArea.getActive", kAreaRowNotFound, nullptr},
        {"AIStrategicArea.getPosition", kAreaRowNotFound, nullptr},
        {"AIStrategicArea.addNeighbour a", kAreaRowNotFound, nullptr},
        {"AIStrategicArea.getTopLeftCorner", kAreaRowNotFound, nullptr},
        {"AIStrategicArea.getNeighbours", "", ""},
        {"AIStrategicArea.getObjectTypeFlags", "-1", ""},
        {"AIStrategicArea.addObjectTypeFlag Flank", "-1", ""},
        {"Object.aiSide", kAreaRowNotFound, nullptr},  // no active object, so no AI component
        {"AIStrategicArea.setObjectTypeFlags 5", "-1", ""},
        {"AIStrategicArea.removeObjectTypeFlag Flank", "-1", ""},
        {"AIStrategicArea.drawVeahicleSearchRadi", "0", ""},
        {"AIStrategicArea.drawVeahicleSearchRadi 1", "", ""},
        {"AIStrategicArea.drawVeahicleSearchRadi", "1", ""},
        // Categories numbered in the order made; an area made before any gets 0.
        {"AIStrategicArea.create Early 0/0 30/40 2", "1", ""},
        {"AIStrategicArea.category", "0", ""},
        {"AIStrategicArea.vehicleSearchRadius", "50", ""},
        {"AIStrategicArea.createNewCategory Front", "", ""},
        {"AIStrategicArea.createNewCategory Rear", "", ""},
        {"AIStrategicArea.getCategoryName 1", "Rear", ""},
        {"AIStrategicArea.getCategoryFromName Front", "0", ""},
        {"AIStrategicArea.create Hill 10/10 13/14 1.5 Rear", "1", ""},
        {"AIStrategicArea.category", "1", ""},
        {"AIStrategicArea.getActive", "Hill", ""},
        {"AIStrategicArea.getPosition", "13/14", ""},
        {"AIStrategicArea.getTopLeftCorner", "10/10", ""},
        {"AIStrategicArea.getBasicTemperature", "1.5", ""},
        {"AIStrategicArea.setBasicTemperature 3.25", "", ""},
        {"AIStrategicArea.getBasicTemperature", "3.25", ""},
        // The corner moves alone; the position is printed and moves for both sides.
        {"AIStrategicArea.setTopLeftCorner 0/0", "1", ""},
        {"AIStrategicArea.getTopLeftCorner", "0/0", ""},
        {"AIStrategicArea.vehicleSearchRadius", "5", ""},
        {"AIStrategicArea.setPosition 100/200", "1", "\nSTREAM_DEBUG: pos:100 200"},
        {"AIStrategicArea.getPosition", "100/200", ""},
        {"AIStrategicArea.vehicleSearchRadius", "5", ""},
        {"AIStrategicArea.vehicleSearchRadius 7.5", "", ""},
        {"AIStrategicArea.vehicleSearchRadius", "7.5", ""},
        // Flags: OR, XOR, the whole word, nought; 27 (an unknown word) changes nothing.
        {"AIStrategicArea.addObjectTypeFlag ControlPoint", "65536", ""},
        {"AIStrategicArea.removeObjectTypeFlag Flank", "65538", ""},
        {"AIStrategicArea.removeObjectTypeFlag Flank", "65536", ""},
        {"AIStrategicArea.addObjectTypeFlag Flankk", "-1", nullptr},
        {"AIStrategicArea.getObjectTypeFlags", "65536", ""},
        {"AIStrategicArea.removeAllObjectTypeFlags", "", ""},
        {"AIStrategicArea.getObjectTypeFlags", "0", ""},
        {"AIStrategicArea.setObjectTypeFlags 6", "6", ""},
        {"AIStrategicArea.getObjectTypeFlags", "6", ""},
        // Neighbours: no duplicate check; an unknown one is refused.
        {"AIStrategicArea.addNeighbour Early", "1", ""},
        {"AIStrategicArea.addNeighbour Early", "1", ""},
        {"AIStrategicArea.addNeighbour Nowhere", "0", nullptr},
        {"AIStrategicArea.getNeighbours", "Early\nEarly\n", ""},
        {"AIStrategicArea.showNeighbours", "0", ""},
        {"AIStrategicArea.showNeighbours 1", "", ""},
        {"AIStrategicArea.showNeighbours", "1", ""},
        // Sides and statuses.
        {"AIStrategicArea.setSide 1", "", ""},
        {"AIStrategicArea.getStatus 1", "Owned", ""},
        {"AIStrategicArea.getStatus 2", "Hostile", ""},
        {"AIStrategicArea.getSide", "1", ""},
        {"AIStrategicArea.setSide 0", "", ""},
        {"AIStrategicArea.getSide", "0", ""},
        {"AIStrategicArea.setStatus 2 Owned", "Owned", ""},
        {"AIStrategicArea.getStatus 2", "Owned", ""},
        {"AIStrategicArea.isTakeable 2", "1", ""},
        {"AIStrategicArea.setTakeable 2 0", "", ""},
        {"AIStrategicArea.isTakeable 2", "0", ""},
        {"AIStrategicArea.isTakeable 1", "1", ""},
        {"AIStrategicArea.getNumberOfPresentUnits 1", "0", ""},
        // A side other than 1 and 2 is refused as the AI's other commands refuse it.
        {"AIStrategicArea.setStatus 3 Owned", "Unknown", "\nSTREAM_WARNING: Error: Side is invalid: 3"},
        {"AIStrategicArea.setTakeable 0 1", "", "\nSTREAM_WARNING: Error: Side is invalid: 0"},
        {"AIStrategicArea.isTakeable 3", "0", "\nSTREAM_WARNING: Error: Side is invalid: 3"},
        {"AIStrategicArea.getTemperature -1", "0", "\nSTREAM_WARNING: Error: Side is invalid: -1"},
        {"AIStrategicArea.getStatus 3", "Unknown", "\nSTREAM_WARNING: Error: Side is invalid: 3"},
        {"AIStrategicArea.getNumberOfAssignedUnits 3", "0", "\nSTREAM_WARNING: Error: Side is invalid: 3"},
        {"AIStrategicArea.enableDebug 1", "1", ""},
        {"AIStrategicArea.enableDebug 0", "0", ""},
        {"AIStrategicArea.enableDebug", "Too few arguments, the min no of arguments is 1!", nullptr},
        {"AIStrategicArea.enableDebug 1 1", "Too many arguments, the max no of arguments is 1!", nullptr},
        // Unknown categories answer after their assertion reports.
        {"AIStrategicArea.getCategoryName 2", "", nullptr},
        {"AIStrategicArea.getCategoryFromName Middle", "-1", nullptr},
        {"AIStrategicArea.list", "Early\nHill\n", ""},
        // A name in use: 0 and nothing active afterwards; an unknown name likewise.
        {"AIStrategicArea.create Hill 0/0 1/1 1", "0", nullptr},
        {"AIStrategicArea.getTopLeftCorner", kAreaRowNotFound, nullptr},
        {"AIStrategicArea.setActive Hill", "1", ""},
        {"AIStrategicArea.getTopLeftCorner", "0/0", ""},
        {"AIStrategicArea.setActive Valley", "0", ""},
        {"AIStrategicArea.getNeighbours", "", ""},
        {"AIStrategicArea.getObjectTypeFlags", "-1", ""},
        {"AIStrategicArea.category", kAreaRowNotFound, nullptr},
    };
    ai.expectCases(cases);
    // The number before each name is the bit's place in the flag word, not its value: 16 for
    // ControlPoint means 1 << 16, the 65536 answered in the table above.
    const std::string mapping = ai.run("AIStrategicArea.getObjectTypeFlagMapping");
    // rfind with position 0 can match only at the very start, so this is a test of the first line:
    // the numbering begins at 1, with no line for bit 0.
    EXPECT_EQ(mapping.rfind("1 Flank\n", 0), 0u) << mapping;
    // The line breaks on both sides make this match a whole line, so a longer number ending in 16
    // or a longer name would not pass.
    EXPECT_NE(mapping.find("\n16 ControlPoint\n"), std::string::npos) << mapping;
    EXPECT_TRUE(mapping.ends_with("\n20 East\n")) << mapping;
    // Every line ends in a line break, the last one too, so the breaks count the lines: 20,
    // agreeing with the last number, 20 for East.
    EXPECT_EQ(std::count(mapping.begin(), mapping.end(), '\n'), 20);
}

// Names the saved script would read as variables or constants, or could not hold, are refused:
// bare, the console itself refuses the unknown variable; quoted, the command does.
TEST(AreaZoneCommands, NamesTheSavedScriptCouldNotReadBackAreRefused) {
    korrin_test::AICommandConsole ai;
    ai.startAI();
    // The capital prefixes C_ and V_ are refused like the small ones, so the check ignores case.
    // The two list rows come after the refusals to show that no area or zone was left behind by a
    // refused command.
    const korrin_test::AICommandCase cases[] = {
        {"AIStrategicArea.create v_hill 0/0 1/1 1", "Unknown variable v_hill!", nullptr},
        {"AIStrategicArea.create \"v_hill\" 0/0 1/1 1", "",
         "\nSTREAM_WARNING: aIStrategicArea.create: \"v_hill\" refused: a text with a quote, a control character or a "
         "beginning of \"v_\" or \"c_\" cannot be kept in a script"},
        {"AIStrategicArea.create \"C_Top\" 0/0 1/1 1", "", nullptr},
        {"AIStrategicArea.createNewCategory \"V_rear\"", "", nullptr},
        {"AILandingZone.createLandingZone \"c_beach\" 0/0 1/1 ZMax", "", nullptr},
        {"AIStrategicArea.list", "", ""},
        {"AILandingZone.listZones", "", ""},
        {"AIStrategicArea.getCategoryFromName \"V_rear\"", nullptr, nullptr},
    };
    ai.expectCases(cases);
    // The table gives no channel text for these three, so they are run once more to see that each
    // reports its refusal. Repeating them is possible because a refused command made nothing whose
    // name could now be in use.
    for (const char* line :
         {"AIStrategicArea.create \"C_Top\" 0/0 1/1 1", "AIStrategicArea.createNewCategory \"V_rear\"",
          "AILandingZone.createLandingZone \"c_beach\" 0/0 1/1 ZMax"}) {
        ai.run(line);
        // Only the word is looked for; the full wording is pinned once, by the quoted v_hill row
        // of the table.
        EXPECT_NE(ai.channelText().find("refused"), std::string::npos) << line << ": " << ai.channelText();
    }
}

// Creation sorts the corners: 10/20 and 0/5 become min 0/5 and max 10/20. The setters do not, so
// Cove keeps min 50/50 beside max 4/4. Choosing an unknown zone, Reef, leaves no zone active, and
// the corner and direction rows then vanish until another is chosen.
TEST(AreaZoneCommands, LandingZonesOrderTheirCornersOnlyWhenCreated) {
    korrin_test::AICommandConsole ai;
    ai.startAI();
    // A direction may be given with or without its LZ prefix, or as a number: ZMax, LZZMax and 3
    // name the same one. A number outside the range, -1 here, becomes LZUndefined, which the zone
    // list prints as 4. Attaching the unknown Reef answers the same empty text as a success, so
    // only the listing after it tells them apart.
    const korrin_test::AICommandCase cases[] = {
        {"AILandingZone.activeZone", "No valid zone is active", ""},
        {"AILandingZone.minCorner", kAreaRowNotFound, nullptr},
        {"AILandingZone.listZones", "", ""},
        {"AILandingZone.createLandingZone Beach 10/20 0/5 LZZMax", "", ""},
        {"AILandingZone.activeZone", "Beach", ""},
        {"AILandingZone.minCorner", "0/5", ""},
        {"AILandingZone.maxCorner", "10/20", ""},
        {"AILandingZone.beachDirection", "LZZMax", ""},
        {"AILandingZone.listZones", "Beach 0/5 10/20 3\n", ""},
        {"AILandingZone.createLandingZone Cove 0/0 4/4 LZXMin", "", ""},
        {"AILandingZone.minCorner 50/50", "", ""},
        {"AILandingZone.minCorner", "50/50", ""},
        {"AILandingZone.maxCorner", "4/4", ""},
        {"AILandingZone.beachDirection ZMax", "", ""},
        {"AILandingZone.beachDirection", "LZZMax", ""},
        {"AILandingZone.beachDirection 3", "", ""},
        {"AILandingZone.beachDirection", "LZZMax", ""},
        {"AILandingZone.beachDirection -1", "", ""},
        {"AILandingZone.beachDirection", "LZUndefined", ""},
        {"AILandingZone.listZones", "Beach 0/5 10/20 3\nCove 50/50 4/4 4\n", ""},
        {"AILandingZone.activeZone Beach", "Beach", ""},
        {"AILandingZone.minCorner", "0/5", ""},
        {"AILandingZone.activeZone Reef", "No valid zone is active", ""},
        {"AILandingZone.activeZone", "No valid zone is active", ""},
        {"AILandingZone.minCorner", kAreaRowNotFound, nullptr},
        {"AILandingZone.beachDirection", kAreaRowNotFound, nullptr},
        // Areas attach zones by name; the operation's text is not answered.
        {"AIStrategicArea.create Shore 0/0 3/4 1", "1", ""},
        {"AIStrategicArea.attachLandingZone Cove", "", ""},
        {"AIStrategicArea.attachLandingZone Beach", "", ""},
        {"AIStrategicArea.attachLandingZone Reef", "", nullptr},
        {"AIStrategicArea.listLandingZones", "Cove\nBeach\n", ""},
        {"AIStrategicArea.removeAllNeighbours", "", ""},
        {"AIStrategicArea.listLandingZones", "", ""},
    };
    ai.expectCases(cases);
}

// startAI is not called here: setting the bot count is enough to bring the radio's rows into
// being, which the same subscribe command shows by failing before it and succeeding after it.
TEST(AreaZoneCommands, TheRadioExistsOnceTheBotCountIsSet) {
    korrin_test::AICommandConsole ai;
    // RMNumberOfRadioMessages is the count, 60, and so the first index out of range; the messages
    // themselves run from 0 to 59.
    const korrin_test::AICommandCase cases[] = {
        {"AIRadio.subscribeToMessage RMShipSpotted", kAreaRowNotFound, nullptr},
        {"aiSettings.setMaxNBots 4", "", nullptr},
        {"AIRadio.subscribeToMessage RMShipSpotted", "", ""},
        {"AIRadio.subscribeToMessage RMUnitSpotted", "", ""},
        // The first form answers every call: the others' counts are refused with its own.
        {"AIRadio.subscribeToMessage RMAirSupport 20", "Too many arguments, the max no of arguments is 1!", nullptr},
        {"AIRadio.subscribeToMessage RMNumberOfRadioMessages", "",
         "\nSTREAM_WARNING: Error: AIRadio.subscribeToMessage: index 60 is out of range"},
    };
    ai.expectCases(cases);
    // Fetched only after the table has run, since the setMaxNBots row in it is what makes the
    // radio exist.
    const vosk::qv::ai::AIRadio& radio = *vosk::qv::ai::AIRadio::m_instance;
    // All messages are checked, not just the two subscribed to, so that a subscription landing on
    // a wrong index, or one left by a refused row, is noticed.
    for (int message = 0; message < vosk::qv::menu::RMNumberOfRadioMessages; ++message)
        EXPECT_EQ(radio.isSubscribed(static_cast<vosk::qv::menu::RadioMessage>(message)),
                  message == 17 || message == 18)
            << message;
}

// A level's description saved into its folder, the AI reset, the file run by the console as a
// level runs it, and saved again: the same bytes.
TEST(AreaZoneCommands, TheSavedLevelFileRunsBackToTheSameBytes) {
    korrin_test::registerFileModule();
    // Both objects are given up through release() at the end of the test, not deleted.
    auto* files = new vosk::zarn::io::FileManager();
    auto* disk = new vosk::zarn::io::UnixFileSystem();
    files->setBaseSystem(disk);
    // The file manager is a global shared with other tests, so the old one is kept and put back at
    // the end. The checks in between are EXPECTs for that reason too: a failing ASSERT would
    // return at once and leave the global pointing at this test's manager.
    vosk::zarn::io::IFileManager* previous = vosk::zarn::io::fileManager;
    vosk::zarn::io::fileManager = files;
    {
        // Declared before the console, so it is destroyed after it: the folder outlives the
        // console that writes there. The inner block ends both while this test's file manager is
        // still in place.
        korrin_test::TempDir level;
        korrin_test::AICommandConsole ai;
        // The path ends in a slash because the save goes to AI/StrategicAreas.con below it.
        ai.server().setGameLevelPath(level.path() + "/");
        // Run twice, before the AI starts and again after its reset, because the vehicle commands
        // refer to these types by index (0, 1) and by name (Jeep, Boat).
        const auto vehicleTypes = [&ai] {
            for (const char* line :
                 {"aiSettings.setNVehiclesTypes 2", "aiSettings.setVehicle 0 Jeep", "aiSettings.setVehicle 1 Boat"})
                ai.run(line);
        };
        vehicleTypes();
        ai.startAI();
        // The order counts: groups, categories and zones come before the lines that name them, and
        // flags, units and sides go to the area made last. Hill is made before Dale because an
        // unknown neighbour is refused. Removing Flank from Dale, which does not have it, switches
        // it on, so the file has that flag to carry as well.
        for (const char* line :
             {"aiSettings.createVehicleGroup Land", "aiSettings.createVehicleGroup Sea",
              "aiSettings.addVehicleToVehicleGroup 0 Land", "aiSettings.addVehicleToVehicleGroup 1 Sea",
              "AIStrategicArea.createNewCategory Front", "AIStrategicArea.createNewCategory Rear",
              "AILandingZone.createLandingZone Beach 10/20 0/5 LZZMax", "AIStrategicArea.create Hill 0/0 30/40 2 Rear",
              "AIStrategicArea.addObjectTypeFlag ControlPoint", "AIStrategicArea.addObjectTypeFlag Bridge",
              "AIStrategicArea.attachLandingZone Beach", "AIStrategicArea.addLandingZoneUnit Boat",
              "AIStrategicArea.addAllowedUnit Jeep", "AIStrategicArea.setSide 1",
              "AIStrategicArea.create Dale 5/5 9/8 0.5 Front", "AIStrategicArea.removeObjectTypeFlag Flank",
              "AIStrategicArea.addNeighbour Hill", "AIStrategicArea.addExpelledUnit Boat",
              "AIStrategicArea.setTakeable 2 0"}) {
            ai.run(line);
            // A setup line that failed would only make the saved file shorter, and the comparison
            // of bytes could still pass; silence is therefore demanded after each line.
            EXPECT_EQ(ai.channelText(), "") << line;
        }
        const std::string path = level / "AI/StrategicAreas.con";
        EXPECT_EQ(ai.run("AIStrategicArea.saveAll"), "1");
        const std::string saved = korrin_test::readText(path);
        // Guards against an empty or partial file, which might also come back to the same bytes.
        // The neighbour is the delicate part: when the file is run, Hill must already exist at the
        // line that links it to Dale.
        EXPECT_NE(saved.find("AIStrategicArea.addNeighbour Hill\n"), std::string::npos) << saved;
        EXPECT_EQ(ai.run("AI.reset"), "AI reseted.");
        // With the list empty, the areas found after the run can only have come from the file.
        EXPECT_EQ(ai.run("AIStrategicArea.list"), "");
        vehicleTypes();
        ai.run("run " + path);
        // Only warnings are ruled out here; other channel text is allowed while the file runs.
        EXPECT_EQ(ai.channelText().find("STREAM_WARNING"), std::string::npos) << ai.channelText();
        EXPECT_EQ(ai.run("AIStrategicArea.list"), "Dale\nHill\n");
        // Without this, a second save that wrote nothing would leave the first file in place and
        // the comparison would pass.
        std::filesystem::remove(path);
        EXPECT_EQ(ai.run("AIStrategicArea.saveAll"), "1");
        EXPECT_EQ(korrin_test::readText(path), saved);
        // A level folder that cannot be made: nothing written, 0.
        korrin_test::writeText(level / "plain", "");
        // The level path now leads through a plain file, so no AI folder can be created below it.
        ai.server().setGameLevelPath(level / "plain/");
        EXPECT_EQ(ai.run("AIStrategicArea.saveAll"), "0");
        EXPECT_NE(ai.channelText().find("the previous file is kept"), std::string::npos) << ai.channelText();
        // For a path that runs through a plain file, exists answers false and does not throw.
        EXPECT_FALSE(std::filesystem::exists(level / "plain/AI"));
    }
    // The global is restored before the releases, so that it never points at a manager already
    // given up.
    vosk::zarn::io::fileManager = previous;
    files->release();
    disk->release();
}

}  // namespace
