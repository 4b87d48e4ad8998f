// Vehicle templates from scripts in the real server on a copy of the sample game: a fresh
// player-control object template's values, the flag bits that only add up, the exact argument
// counts, the seat commands beside the player-control ones, the sample jeep's positions and seats,
// and player-control and seat templates that print the same script after reading it back on a fresh
// server.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ServerProcess.h"

using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::RunResult;
using korrin::test::ServerProcess;

namespace {

TEST(VehicleScriptsProgram, PlayerControlAndSeatCommandsOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    // The sample's jeep and its positions loaded with no unknown command.
    EXPECT_FALSE(contains(server.out(), "Unknown object or method!")) << server.out();
    // A fresh template's values, one at a time: standard input takes a limited amount at once.
    const std::pair<const char*, const char*> fresh[] = {
        {"pcoId", "-1"},
        {"pcoFlags", "0"},
        {"GUIIndex", "0"},
        {"vehicleIcon", ""},
        {"vehicleIconPos", "0/0"},
        {"numberOfWeaponIcons", "0"},
        {"crossHairIcon", "hk.tga"},
        {"hasTurretIcon", "0"},
        {"artPos", "0"},
        {"subPos", "0"},
        {"sonarPos", "0"},
        {"dirBarXScale", "100"},
        {"dirBarYScaleAbove", "100"},
        {"dirBarYScaleBelow", "100"},
        {"dirBarRotate", "0"},
        {"dirBarYScaleMin", "0"},
        {"dirBarYScaleMax", "0"},
        {"nameTagOffset", "0/0/0"},
        {"hasRestrictedExit", "0"},
        {"altSoldierExitPosition", "0/0/0"},
        {"submarineHudDepthModifier", "0"},
        {"submarineHudDirModifier", "0"},
        {"exitSpeedMod", "1"},
        {"disableSpawnPointsOnEnter", "0"},
        {"dontClearTeamOnExit", "0"},
        {"damageForBeingOutSideWorld", "999999"},
    };
    server.send("ObjectTemplate.create PlayerControlObject freshPco\n");
    for (const auto& [query, answer] : fresh) {
        server.send(std::string("echo <") + query + "\nObjectTemplate." + query + "\necho " + query + ">\n");
        EXPECT_TRUE(server.waitForOutput(std::string("<") + query + answer + query + ">")) << query << server.out();
    }
    // Flag bits only add up; the exact argument counts; the seat's commands are not a player-control
    // template's, nor the other way round.
    server.send(
        "ObjectTemplate.pcoFlags 4\nObjectTemplate.pcoFlags 1\nObjectTemplate.pcoFlags 0\necho <flags\n"
        "ObjectTemplate.pcoFlags\necho flags>\n");
    EXPECT_TRUE(server.waitForOutput("<flags5flags>")) << server.out();
    server.send("ObjectTemplate.submarineData 1 2 3 4 5 6\nObjectTemplate.seatFlags\necho [six]\n");
    EXPECT_TRUE(server.waitForOutput("Too few arguments, the min no of arguments is 7!")) << server.out();
    ASSERT_TRUE(server.waitForOutput("[six]")) << server.out();
    server.send(
        "ObjectTemplate.create SeatObject freshSeat\necho <seat\nObjectTemplate.pcoFlags\necho |\n"
        "ObjectTemplate.seatFlags 2\nObjectTemplate.seatFlags 8\nObjectTemplate.seatFlags\necho seat>\n");
    EXPECT_TRUE(server.waitForOutput("<seatUnknown object or method!|10seat>")) << server.out();
    // The jeep's positions have their ids and its seats their flags.
    server.send(
        "ObjectTemplate.active JeepGunner\necho <jeep\nObjectTemplate.pcoId\necho |\n"
        "ObjectTemplate.active JeepDriverSeat\nObjectTemplate.seatFlags\necho "
        "|\nObjectTemplate.seatAnimationLowerBody\n"
        "echo |\nObjectTemplate.active JeepGunnerSeat\nObjectTemplate.seatFlags\necho jeep>\n");
    EXPECT_TRUE(server.waitForOutput("<jeep1|1|Lb_Crouch|24jeep>")) << server.out();
    server.send("quit\n");
}

// The text between the first "<<" and the next ">>" of the output.
std::string between(const std::string& out) {
    const size_t first = out.find("<<");
    const size_t last = first == std::string::npos ? first : out.find(">>", first + 2);
    return last == std::string::npos ? std::string() : out.substr(first + 2, last - first - 2);
}

// A fresh player-control template, one set by every command of its kind, a seat with the flags 1, 8
// and 64 and both names, and the sample's jeep: printed, read back on a fresh server and printed
// again, the same text with no refused or unknown line.
TEST(VehicleScriptsProgram, PlayerControlAndSeatScriptsReadBackOnAFreshServer) {
    const struct {
        const char* name;
        const char* lines;
    } templates[] = {
        {"FreshPco", "ObjectTemplate.create PlayerControlObject FreshPco\n"},
        {"FullPco",
         "ObjectTemplate.create PlayerControlObject FullPco\nObjectTemplate.pcoId 3\nObjectTemplate.pcoFlags 6\n"
         "ObjectTemplate.setSoldierExitLocation 1.5/0/-2 90/0/0\nObjectTemplate.GUIIndex 2\n"
         "ObjectTemplate.vehicleIcon Hud/plane.tga\nObjectTemplate.vehicleIconPos 10/20\n"
         "ObjectTemplate.numberOfWeaponIcons 2\nObjectTemplate.primaryAmmoIcon Hud/bomb.tga\n"
         "ObjectTemplate.secondaryAmmoIcon Hud/gun.tga\nObjectTemplate.hasTurretIcon 1\n"
         "ObjectTemplate.crossHairIcon Hud/ring.tga\nObjectTemplate.setPrimaryAmmoBar ABIconOnly\n"
         "ObjectTemplate.setSecondaryAmmoBar ABHeatBarOnly\nObjectTemplate.setCrossHairType CHTCrossHair\n"
         "ObjectTemplate.setVehicleCategory VCAir\nObjectTemplate.setVehicleType VTFighter\n"
         "ObjectTemplate.setToolTipType TTFighter\nObjectTemplate.setMinimapIcon Minimap/plane.tga\n"
         "ObjectTemplate.setMinimapIconSize 32\nObjectTemplate.artPos 1\nObjectTemplate.dirBarXScale 50\n"
         "ObjectTemplate.dirBarYScaleAbove 60\nObjectTemplate.dirBarYScaleBelow 70\nObjectTemplate.dirBarRotate 90\n"
         "ObjectTemplate.dirBarYScaleMin 1\nObjectTemplate.dirBarYScaleMax 2\nObjectTemplate.nameTagOffset 0/2.5/0\n"
         "ObjectTemplate.hasRestrictedExit 1\nObjectTemplate.altSoldierExitPosition 2/0/0\n"
         "ObjectTemplate.addPcoPosId 0\nObjectTemplate.addPcoPosId 0\nObjectTemplate.addPcoPosId 4\n"
         "ObjectTemplate.subPos 1\nObjectTemplate.sonarPos 1\nObjectTemplate.submarineData 0.1 0.2 5 2 4 30 10\n"
         "ObjectTemplate.submarineHudDepthModifier 0.5\nObjectTemplate.submarineHudDirModifier 0.25\n"
         "ObjectTemplate.exitSpeedMod 2\nObjectTemplate.disableSpawnPointsOnEnter 1\n"
         "ObjectTemplate.dontClearTeamOnExit 1\nObjectTemplate.damageForBeingOutSideWorld 20\n"
         "ObjectTemplate.addTemplate JeepDriverSeat\nObjectTemplate.setPosition 0/1/0\n"},
        {"Saddle",
         "ObjectTemplate.create SeatObject Saddle\nObjectTemplate.seatFlags c_SeatShowHalfBodySoldier\n"
         "ObjectTemplate.seatFlags c_SeatIsOutside\nObjectTemplate.seatFlags 64\n"
         "ObjectTemplate.seatAnimationUpperBody Ub_Idle\nObjectTemplate.seatAnimationLowerBody Lb_Crouch\n"},
        {"Jeep", ""},
        {"JeepGunnerSeat", ""},
    };
    ServerProcess server;
    for (const auto& t : templates) {
        SCOPED_TRACE(t.name);
        {
            // Through a script: standard input takes a limited amount at once.
            std::ofstream file(server.dir() / "setup.con");
            file << t.lines;
        }
        RunResult first = server.run("", std::string("Console.run setup.con\necho <<\nObjectTemplate.printScript ") +
                                             t.name + "\necho >>\nquit\n");
        const std::string script = between(first.out);
        ASSERT_TRUE(contains(script, std::string(" ") + t.name + "\n")) << first.out;
        for (const char* refused : {"Unknown object or method!", "refused", "Too few arguments"})
            EXPECT_FALSE(contains(first.out, refused)) << refused << first.out;
        // Read back under another name, so that the sample's own templates stay as they are.
        const std::string copy = std::string(t.name) + "Copy";
        std::string renamed = script;
        const std::string created = std::string(" ") + t.name + "\n";
        renamed.replace(renamed.find(created), created.size(), " " + copy + "\n");
        {
            std::ofstream file(server.dir() / "readback.con");
            file << renamed;
        }
        RunResult again = server.run(
            "", "Console.run readback.con\necho <<\nObjectTemplate.printScript " + copy + "\necho >>\nquit\n");
        EXPECT_FALSE(contains(again.out, "Unknown object or method!")) << again.out;
        EXPECT_FALSE(contains(again.out, "refused")) << again.out;
        EXPECT_FALSE(contains(again.out, "Too few arguments")) << again.out;
        EXPECT_EQ(between(again.out), renamed) << again.out;
    }
}

}  // namespace
