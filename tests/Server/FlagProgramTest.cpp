// Capture the flag on the sample's Outpost on the play harness, in a copy whose game mode is
// capture the flag: the southern side's spawn point stands beside the northern base, so a team-2
// client who spawns takes the northern flag (the server says so and the clients are told the
// holder); killed by the console, his flag is dropped by his body. A team-1 client spawning beside
// it returns it at once and is credited a defence; a flag nobody touches goes home its return time
// after the drop, where another team-2 client waiting beside the base takes it once more.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TextCount.h"
#include "support/TextPattern.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin::test::readFile;
using korrin_test::ClientLine;
using korrin_test::PlayClients;
using korrin_test::PlayServer;

namespace {

// The copy: capture the flag on Outpost (its level check taken out), short delays, soldiers that
// keep still where they spawn (they do not stand on the ground yet), the southern spawn point 2 m
// from the northern base at 128/520 and both northern ones about 2 m from where a soldier killed
// there drops the flag. With `hillForTeam2` the hill's group is team 2's and its two spawn points
// stand 2.5 m from the base on its other side, 4.5 m and more from the southern spawn point.
void prepareCtfCopy(const fs::path& dir, bool hillForTeam2) {
    korrin::test::quickRounds(dir, "game.serverGamePlayMode GPM_CTF\n");
    std::ofstream(dir / "mods/KORRIN/Settings/maplist.con", std::ios::app) << "game.setCurrentLevel Outpost\n";
    korrin::test::removeLevelCheck(dir / "korrin/levels/Outpost/Init.con");
    korrin_test::replaceInFile(dir / "objects/Soldiers/Soldiers.con", "ObjectTemplate.hasMobilePhysics 1\n",
                               "ObjectTemplate.hasMobilePhysics 0\n", 2);
    const fs::path placements = dir / "korrin/levels/Outpost/StaticObjects.con";
    korrin_test::replaceInFile(placements,
                               "Object.create SpawnPointBase2\nObject.absolutePosition 904/7.11796875/512\n",
                               "Object.create SpawnPointBase2\nObject.absolutePosition 128/7.11796875/522\n");
    korrin_test::replaceInFile(placements, "Object.absolutePosition 120/7.11796875/512\n",
                               "Object.absolutePosition 129/7.11796875/523\n");
    korrin_test::replaceInFile(placements, "Object.absolutePosition 120/7.11796875/528\n",
                               "Object.absolutePosition 127/7.11796875/523\n");
    if (!hillForTeam2) return;
    korrin_test::replaceInFile(dir / "korrin/levels/Outpost/ctf.con",
                               "SpawnPointManager.group 3\nSpawnPointManager.groupTeam -1\n",
                               "SpawnPointManager.group 3\nSpawnPointManager.groupTeam 2\n");
    korrin_test::replaceInFile(placements, "Object.absolutePosition 504/46.77421875/512\n",
                               "Object.absolutePosition 127.5/7.11796875/517.5\n");
    korrin_test::replaceInFile(placements, "Object.absolutePosition 520/46.77421875/512\n",
                               "Object.absolutePosition 128.5/7.11796875/517.5\n");
}

std::string ctfClientOptions(int team, const std::string& name, int group = 0) {
    return "--team " + std::to_string(team) + " --spawn-group " + std::to_string(group != 0 ? group : team) +
           " --kit 1 --name " + name;
}

// Starts the game and a team-2 client and waits until he has taken the northern flag; his
// player id, or "" when he did not.
std::string southTakesTheFlag(PlayServer& server, PlayClients*& south, int group = 2) {
    korrin::test::quickWaves(server);
    server.send("game.setMinNrOfPlayers 0\necho [minimum]\n");
    if (!server.waitForOutput("[minimum]")) return "";
    south = &server.join(ctfClientOptions(2, "South", group));
    if (!server.waitForOutput("\nSTREAM_DEBUG: flag picked up by South0 id ")) return "";
    const std::vector<std::string> id = korrin_test::firstMatch(server.out(), "flag picked up by South0 id ([0-9]+) ");
    return id.empty() ? std::string() : id[1];
}

TEST(FlagProgram, TheCarrierDropsTheFlagWhenKilledAndADefenderReturnsIt) {
    PlayServer server([](const fs::path& dir) { prepareCtfCopy(dir, false); });
    PlayClients* south = nullptr;
    const std::string id = southTakesTheFlag(server, south);
    ASSERT_NE(id, "") << server.out();
    EXPECT_TRUE(contains(server.out(), "\nFORMAT_DEBUG: Flag is captured")) << server.out();
    EXPECT_TRUE(contains(server.out(), "Flag is captured\nSTREAM_DEBUG: flag picked up by South0 id " + id))
        << server.out();
    server.run(1.0);
    server.send("game.killPlayer " + id + "\n");
    ASSERT_TRUE(server.waitForOutput("\nFORMAT_DEBUG: Flag is dropped")) << server.out();
    // The carrier leaves before he could spawn beside his lying flag again.
    const ClientLine southLine = korrin_test::clientLines(south->stop())[0];
    EXPECT_TRUE(contains(" " + southLine.field("events") + " ", " 30 ")) << southLine.text;

    PlayClients& north = server.join(ctfClientOptions(1, "North"));
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform")) << server.out();
    server.run(1.5);
    const ClientLine c = korrin_test::clientLines(north.stop())[0];
    EXPECT_EQ(c.field("stats"), "c0/a0/d0 c0/a0/d1") << c.text;
    EXPECT_TRUE(contains(" " + c.field("events") + " ", " 42 ")) << c.text;  // the score message
    EXPECT_FALSE(contains(server.out(), "Unable to create FLAG!")) << server.out();
    // Each event's notice writes the event's name: the Allied take, the drop of the Axis flag by
    // its dead carrier and the Axis return, once each.
    for (const char* notice : {"CTFMAlliedStole", "CTFMAxisDropped", "CTFMAxisReturned"})
        EXPECT_EQ(korrin_test::occurrences(server.out(), std::string("\nSTREAM_WARNING: ") + notice), 1)
            << notice << "\n"
            << server.out();
}

TEST(FlagProgram, AFlagNobodyTouchesGoesHomeItsReturnTimeAfterTheDrop) {
    // The carrier takes the flag from the hill's group; a second team-2 client spawning in the
    // base's group stands too far from the lying flag to take it up, but within the base's radius,
    // so he takes the flag once it is home. The copy's flags go home 10 s after a drop (the
    // sample's wait 30 s).
    PlayServer server([](const fs::path& dir) {
        prepareCtfCopy(dir, true);
        korrin_test::replaceInFile(dir / "objects/GameModes/GameModes.con", "ObjectTemplate.timeToReSpawn 30\n",
                                   "ObjectTemplate.timeToReSpawn 10\n", 2);
    });
    PlayClients* south = nullptr;
    const std::string id = southTakesTheFlag(server, south, 3);
    ASSERT_NE(id, "") << server.out();
    server.send("game.killPlayer " + id + "\n");
    ASSERT_TRUE(server.waitForOutput("\nFORMAT_DEBUG: Flag is dropped")) << server.out();
    const double dropped = server.seconds();
    south->stop();
    PlayClients& later = server.join(ctfClientOptions(2, "Later"));
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle SouthUniform", 2, 20)) << server.out();
    const std::string taken = "flag picked up by Later0 id ";
    server.run(5.0 - (server.seconds() - dropped));
    EXPECT_FALSE(contains(server.out(), taken)) << server.out();
    ASSERT_TRUE(server.waitForOutput(taken, 1, 20)) << server.out();
    // Home ten seconds after the drop, the flag is taken within the frames of the step after.
    const double after = server.seconds() - dropped;
    EXPECT_GT(after, 9.9);
    EXPECT_LT(after, 10.5);
    later.stop();
}

}  // namespace
