// The control point of the sample's Tiny on the play harness, moved over the first side's base so
// that the players who spawn there stand in it: a team-1 client alone takes it about 5 s after it
// spawned, its points field shows the point's team and switch as the ghost records bring them,
// team 2's tickets then fall by one every 4 s (the copy's level has team 2 lose 15 a minute for 16
// players where the sample's loses 4, the point worth 100), and a later team-1 client may spawn in
// the hill's group 3, which the point handed to its owner.
// With a team-2 client inside as well, nothing is captured.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TextPattern.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin::test::readFile;
using korrin_test::ClientLine;
using korrin_test::kTinyLevelCheck;
using korrin_test::PlayClients;
using korrin_test::PlayServer;

namespace {

// The copy with short start delays and the hill point over the first base's two spawn points (at
// 244/236 and 248/232); `team2Inside` also moves the second base's spawn point into it. Soldiers do
// not stand on the ground yet (their collision is not built): with mobile physics a spawned soldier
// falls through it and out of the point's radius at once, so here they keep still where they spawn.
void prepare(const fs::path& dir, bool team2Inside) {
    korrin::test::quickRounds(dir);
    korrin_test::replaceInFile(dir / "objects/Soldiers/Soldiers.con", "ObjectTemplate.hasMobilePhysics 1\n",
                               "ObjectTemplate.hasMobilePhysics 0\n", 2);
    const fs::path placements = dir / "korrin/levels/Tiny/StaticObjects.con";
    auto move = [&](const std::string& from, const std::string& to) {
        korrin_test::replaceInFile(placements, from, to);
    };
    move("Object.create HillPoint\nObject.name hillPoint\nObject.absolutePosition 288/7.959375/288\n",
         "Object.create HillPoint\nObject.name hillPoint\nObject.absolutePosition 246/7.03125/234\n");
    if (team2Inside)
        move("Object.create SpawnPointBase2\nObject.absolutePosition 224/6.99140625/264\n",
             "Object.create SpawnPointBase2\nObject.absolutePosition 246/7.03125/238\n");
}

std::string clientOptions(int team, int group, const std::string& name, const std::string& point) {
    return "--team " + std::to_string(team) + " --spawn-group " + std::to_string(group) + " --kit 1 --levelcheck " +
           kTinyLevelCheck + " --name " + name + " --point " + point;
}

// The items of a points field: state and arrival second.
struct PointState {
    std::string state;
    double at = 0.0;
};
std::vector<PointState> pointStates(const ClientLine& c) {
    std::vector<PointState> out;
    std::istringstream in(c.field("points"));
    for (std::string item; in >> item;) {
        const size_t at = item.find('@');
        if (at == std::string::npos) continue;
        out.push_back({item.substr(item.find(':') + 1, at - item.find(':') - 1), std::stod(item.substr(at + 1))});
    }
    return out;
}

// The team that holds the spawn group, as the server's console answers it; empty without an answer.
std::string groupTeam(korrin_test::ServerConsole& server, int group, int& asked) {
    const std::string answer = korrin_test::askServer(
        server, "SpawnPointManager.group " + std::to_string(group) + "\nSpawnPointManager.groupTeam", asked);
    const size_t from = answer.find_first_not_of('\n');
    return from == std::string::npos ? std::string() : answer.substr(from, answer.find_last_not_of('\n') + 1 - from);
}

TEST(ControlPointProgram, ATeamAloneTakesThePointItsGroupGoesWithItAndTheOtherTeamBleeds) {
    PlayServer server([](const fs::path& dir) {
        prepare(dir, false);
        korrin_test::replaceInFile(dir / "korrin/levels/Tiny/conquest.con", "Game.setTicketLostPerMin 2 4\n",
                                   "Game.setTicketLostPerMin 2 15\n");
    });
    korrin::test::quickWaves(server);
    server.send("game.setMinNrOfPlayers 0\necho [minimum]\n");
    ASSERT_TRUE(server.waitForOutput("[minimum]")) << server.out();
    const std::string point = korrin_test::pointNetworkId(server.out());
    ASSERT_NE(point, "none") << server.out();

    const double started = server.seconds();
    PlayClients& north = server.join(clientOptions(1, 1, "North", point));
    ASSERT_TRUE(north.started()) << north.error();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: player North0 will spawn on team 1 sg 1")) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform")) << server.out();
    const double spawnedAt = server.seconds() - started;
    // Once the point is taken, and with it the hill's group, a second team-1 player may spawn in that
    // group: his soldier is made.
    int asked = 0;
    EXPECT_EQ(groupTeam(server, 3, asked), "-1") << server.out();
    while (groupTeam(server, 3, asked) != "1" && server.seconds() - started < 60.0) server.run(0.2);
    const double takenAt = server.seconds() - started;
    ASSERT_EQ(groupTeam(server, 3, asked), "1") << server.out();
    PlayClients& hill = server.join(clientOptions(1, 3, "Hill", point));
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: player Hill0 will spawn on team 1 sg 3")) << server.out();
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform", 2, 90)) << server.out();
    hill.stop();
    // Two ticket periods after the capture, and a second and a half for the second drop to arrive.
    server.run(started + takenAt + 2 * 4.0 + 1.5 - server.seconds());
    const ClientLine c = korrin_test::clientLines(north.stop())[0];

    // The point starts neutral and disabled; the capture arrives some 5 s after the spawn (the
    // client counts from its connection, a little after the test started it).
    const std::vector<PointState> states = pointStates(c);
    ASSERT_EQ(states.size(), 2u) << c.text;
    EXPECT_EQ(states[0].state, "t0/e0") << c.text;
    EXPECT_EQ(states[1].state, "t1/e1") << c.text;
    const double capturedAt = states[1].at;
    EXPECT_GT(capturedAt - spawnedAt, 3.5) << c.text;
    EXPECT_LT(capturedAt - spawnedAt, 8.0) << c.text;
    // Team 2's tickets: 80 until the capture, then one fewer every 4 s (team 1's count drops only
    // when the hill player leaves, as a departure costs his side a ticket).
    std::istringstream score(c.field("score")), at(c.field("scoreat"));
    std::vector<std::pair<int, double>> team2;  // each change of team 2's count, with its second
    std::string pair;
    for (double when; score >> pair && at >> when;) {
        int tickets[2] = {0, 0};
        ASSERT_EQ(std::sscanf(pair.c_str(), "%d/%d", &tickets[0], &tickets[1]), 2) << pair;
        if (team2.empty() || team2.back().first != tickets[1]) team2.push_back({tickets[1], when});
    }
    ASSERT_GE(team2.size(), 3u) << c.text;
    EXPECT_EQ(team2[0].first, 80) << c.text;
    EXPECT_EQ(team2[1].first, 79) << c.text;
    EXPECT_EQ(team2[2].first, 78) << c.text;
    EXPECT_LT(team2[0].second, capturedAt) << c.text;
    EXPECT_NEAR(team2[1].second - capturedAt, 4.0, 0.4) << c.text;
    EXPECT_NEAR(team2[2].second - team2[1].second, 4.0, 0.4) << c.text;
    const std::string out = server.out();
    EXPECT_FALSE(contains(out, "player spawning at a controlpoing with wrong team!")) << out;
    EXPECT_FALSE(contains(out, "Failed to create ControlPointNetworkable")) << out;
    EXPECT_FALSE(contains(out, "Trying to use a spawn group that are not controlled by your team")) << out;
}

TEST(ControlPointProgram, APlayerOfEachTeamInsideFreezesTheCapture) {
    PlayServer server([](const fs::path& dir) { prepare(dir, true); });
    korrin::test::quickWaves(server);
    server.send("game.setMinNrOfPlayers 0\necho [minimum]\n");
    ASSERT_TRUE(server.waitForOutput("[minimum]")) << server.out();
    const std::string point = korrin_test::pointNetworkId(server.out());
    ASSERT_NE(point, "none") << server.out();
    PlayClients& north = server.join(clientOptions(1, 1, "North", point));
    PlayClients& south = server.join(clientOptions(2, 2, "South", point));
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform")) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle SouthUniform")) << server.out();
    // Longer than a team alone takes to capture the point, with the time its record may take to
    // arrive (the case above allows 8 s from the spawn).
    server.run(9.0);
    for (const ClientLine& c : {korrin_test::clientLines(north.stop())[0], korrin_test::clientLines(south.stop())[0]}) {
        const std::vector<PointState> states = pointStates(c);
        ASSERT_EQ(states.size(), 1u) << c.text;
        EXPECT_EQ(states[0].state, "t0/e0") << c.text;
        // Nothing bleeds (the first client to leave costs its side a ticket, which the other sees).
        std::istringstream score(c.field("score"));
        for (std::string pair; score >> pair;) EXPECT_TRUE(pair == "100/80" || pair == "99/80") << c.text;
    }
}

// Outpost in conquest as shipped but for the copy's short delays, soldiers that keep still where
// they spawn and the bases' spawn points moved onto the hill's top, 4 m from its control point:
// the hill's point is there, neutral, and its group has no side; a first-side client alone in it
// takes it and the hill's group goes with it; once he has left, a second-side client alone in it
// makes it neutral and then takes it from the first side, group and all.
TEST(ControlPointProgram, OutpostsHillPointInConquestChangesHandsWhenASideTakesIt) {
    PlayServer server([](const fs::path& dir) {
        korrin::test::quickRounds(dir);
        korrin_test::replaceInFile(dir / "mods/KORRIN/Settings/maplist.con", "game.setCurrentLevel Tiny",
                                   "game.setCurrentLevel Outpost");
        korrin_test::replaceInFile(dir / "objects/Soldiers/Soldiers.con", "ObjectTemplate.hasMobilePhysics 1\n",
                                   "ObjectTemplate.hasMobilePhysics 0\n", 2);
        const fs::path placements = dir / "korrin/levels/Outpost/StaticObjects.con";
        for (const char* base : {"120/7.11796875/512", "120/7.11796875/528", "904/7.11796875/512"})
            korrin_test::replaceInFile(placements, base, "512/46.46953125/524");
    });
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Outpost/conquest.con")) << server.out();
    korrin::test::quickWaves(server);
    server.send("game.setMinNrOfPlayers 0\necho [minimum]\n");
    ASSERT_TRUE(server.waitForOutput("[minimum]")) << server.out();
    const std::string point = korrin_test::pointNetworkId(server.out());
    ASSERT_NE(point, "none") << server.out();
    int asked = 0;
    EXPECT_EQ(groupTeam(server, 3, asked), "-1") << server.out();
    const std::string outpost = " --kit 1 --levelcheck 2271560481 --point " + point + " --name ";
    struct Taker {
        int team;
        const char* name;
        std::vector<std::string> told;  // the point's states the client is told, in order
    };
    const Taker takers[] = {{1, "North", {"t0/e0", "t1/e1"}}, {2, "South", {"t1/e1", "t0/e0", "t2/e1"}}};
    for (const Taker& taker : takers) {
        const std::string team = std::to_string(taker.team);
        std::string line = "--team " + team;
        line.append(" --spawn-group ").append(team).append(outpost);
        line += taker.name;
        PlayClients& client = server.join(line);
        ASSERT_TRUE(client.started()) << client.error();
        const double joined = server.seconds();
        while (groupTeam(server, 3, asked) != team && server.seconds() - joined < 60.0) server.run(0.2);
        EXPECT_EQ(groupTeam(server, 3, asked), team) << taker.name << "\n" << server.out();
        server.run(1.5);
        const ClientLine c = korrin_test::clientLines(client.stop())[0];
        std::vector<std::string> told;
        for (const PointState& state : pointStates(c)) told.push_back(state.state);
        EXPECT_EQ(told, taker.told) << c.text;
    }
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

}  // namespace
