// A bot script on the co-operative sample: the level's HillRun.con (a MoveTo with a Vec3 waypoint
// and a bot, in one-word forms where a command has one), typed on the console once the bots play,
// answers line by line, runs in one pass of the script executer and gives bot 0 the hill's control
// point as its goal, while a joined client watches bot 0's soldier close on it. In the same run
// every bot spawned at its side's base, and side 1's commander, the only one with a strategy, sent
// its bots from their base to the hill, took the point within the round's first five minutes, and
// side 2's tickets fell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TextCount.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin_test::botPosition;
using korrin_test::occurrences;
using korrin_test::PlayServer;

namespace {

// The hill's control point (korrin/levels/Tiny/StaticObjects.con) on the ground plane.
constexpr float kHillRunX = 288.0f, kHillRunZ = 288.0f;

// The co-operative copy whose round starts once the client has joined, with quick spawn waves, and
// no jeep for bot 0 to take on its way to the hill, nor a bot seated in the plane, nor boat for a
// bot of the second side to spawn into; side 2's commander gets no strategy, so it never orders
// bot 0 (one of its bots) elsewhere, and side 1's takes the hill unopposed. The walk is the case's:
// no bot stops to fire, and bullets hurt soldiers at a hundredth, so bot 0 walks on and lives
// whatever the game's draws.
void playHillRunCopy(const fs::path& dir) {
    korrin_test::replaceInFile(korrin::test::settingsFile(dir), "game.serverGamePlayMode GPM_CQ",
                               "game.serverGamePlayMode GPM_COOP");
    korrin::test::quickRoundsOnCue(dir);
    korrin_test::removeJeepSpawner(dir);
    korrin_test::withoutTheAirfieldSpawn(dir);
    korrin_test::removeBoatCrew(dir);
    korrin_test::withoutCommanderStrategy(dir, 2);
    // Fire weighed 0 in the bots' personality.
    std::ofstream(dir / "korrin/Game/AIBehaviours.con", std::ios::app)
        << "aiSettings.activeBehaviourModifiers Personality\naiSettings.setBehaviourModifier Fire 0\n";
    const std::string bullets =
        "MaterialManager.attGroup 4\nMaterialManager.setCell 0 0.1\nMaterialManager.setCell 2 0.25\n";
    korrin_test::replaceInFile(dir / "korrin/Game/MaterialManagerSettings.con", bullets + "MaterialManager.setCell 3 1",
                               bullets + "MaterialManager.setCell 3 0.01");
}

// The script's lines, as the console runs them: every line but the remarks.
std::vector<std::string> hillRunLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.rfind("rem ", 0) != 0) lines.push_back(line);
    return lines;
}

struct HillPlace {
    float x = 0.0f, z = 0.0f;
    float toHill() const { return std::hypot(kHillRunX - x, kHillRunZ - z); }
};

// Each soldier of the client's "soldiers" field: its first and its last place.
std::vector<std::pair<HillPlace, HillPlace>> hillWatchSoldiers(const std::string& field) {
    std::vector<std::pair<HillPlace, HillPlace>> seen;
    std::istringstream items(field);
    std::vector<HillPlace> places;
    for (std::string item; items >> item;) {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        if (std::sscanf(item.c_str(), "%f/%f/%f", &x, &y, &z) == 3) places.push_back({x, z});
        if (item.rfind("records", 0) == 0 && places.size() >= 2) seen.emplace_back(places.front(), places.back());
        if (item.rfind("records", 0) == 0) places.clear();
    }
    return seen;
}

}  // namespace

TEST(BotScriptPlay, HillRunSendsBotZeroToTheHillWhileAClientWatches) {
    PlayServer server(playHillRunCopy);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    ASSERT_TRUE(server.waitForOutput(" named SouthUniform\n")) << server.out();
    const std::string start = server.out();
    const std::string point = korrin_test::pointNetworkId(start);
    ASSERT_NE(point, "none") << start;
    korrin_test::PlayClients& client =
        server.join("--point " + point + " --team 1 --name Scout --seconds 600 --levelcheck " +
                    korrin_test::kTinyLevelCheck + " --content '" + server.dir().string() +
                    "' --soldier NorthUniform --soldiers " + korrin_test::templateIdOf(start, "NorthUniform") +
                    ":NorthUniform," + korrin_test::templateIdOf(start, "SouthUniform") + ":SouthUniform");
    ASSERT_TRUE(client.started()) << client.error();
    ASSERT_TRUE(korrin::test::startOnceJoined(server)) << server.out();
    const double roundStart = server.seconds();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 0 alive '")) << server.out();
    int asked = 0;
    HillPlace at;
    ASSERT_TRUE(botPosition(server, asked, at.x, at.z, 0)) << server.out();
    const std::string name = korrin_test::listedBotName(server, asked, 0);
    ASSERT_FALSE(name.empty()) << server.out();

    // The level's script, line by line: the scripts are enabled by the level already.
    korrin::test::Typist typed(server);
    const std::vector<std::string> answers =
        typed.answers(hillRunLines(server.dir() / "korrin/levels/Tiny/AI/HillRun.con"));
    const std::vector<std::string> expected = {
        "0",
        "Script HillRun successfully created.",
        "Bot " + name + "(0) is active.",
        "",
        "Variable hill sucessfully created.",
        "New 1 created and added to previous statement.",
        "",
        "",
        "Bot " + name + " added to command.",
        "Active script is closed.",
        "Active script is closed.",
    };
    EXPECT_EQ(answers, expected) << server.out();
    // One pass runs the command, which gives bot 0 its list and the move order (the sample names
    // no "Move" behaviour: 255), and completes the script.
    ASSERT_TRUE(
        server.waitForOutput("\nSTREAM_DEBUG: Bot 0 recieved new order for behaviour 255.\n"
                             "STREAM_DEBUG: Executing scripts:\nHillRun: "))
        << server.out();
    EXPECT_EQ(korrin_test::askServer(server, "AI.getBotGoalPosition 0", asked), "288/7.95937/288");

    // Bot 0 walks up the hill; the client saw a soldier come from where bot 0 was, along bot 0's
    // way, at least 20 m nearer the point.
    const HillPlace from = at;
    std::vector<HillPlace> way{at};
    for (const double end = server.seconds() + 60.0; server.seconds() < end && at.toHill() > 10.0f;) {
        server.run(0.5);
        ASSERT_TRUE(botPosition(server, asked, at.x, at.z, 0)) << server.out();
        way.push_back(at);
    }
    EXPECT_LE(at.toHill(), 10.0f) << at.x << "/" << at.z << " from " << from.x << "/" << from.z;
    // Bot 0 is sent back to its base, so that side 1's bots hold the point alone; the round's first
    // five minutes go on with the client joined.
    korrin_test::askServer(server, "AI.botMoveTo 2 224/7/264 0", asked);
    server.run(std::max(0.0, roundStart + 300.0 - server.seconds()));
    EXPECT_EQ(korrin_test::askServer(server, "AI.getNumberOfActiveBots", asked), "8") << server.out();
    const std::vector<korrin_test::ClientLine> report = korrin_test::clientLines(client.stop());
    ASSERT_EQ(report.size(), 1u);
    const auto seen = hillWatchSoldiers(report[0].field("soldiers"));
    const auto near = [](const HillPlace& a, const HillPlace& b) { return std::hypot(a.x - b.x, a.z - b.z) <= 3.0f; };
    const std::vector<std::vector<korrin_test::TrackPlace>> tracks =
        korrin_test::soldierTracks(report[0].field("soldiertrack"));
    // The soldier that came from where bot 0 was reached a place of bot 0's way at least 20 m
    // nearer the point (the track keeps a place a second or more apart).
    bool closing = false;
    for (const std::vector<korrin_test::TrackPlace>& track : tracks) {
        if (track.empty() || !near(HillPlace{track.front().x, track.front().z}, from)) continue;
        closing = closing || std::any_of(track.begin(), track.end(), [&](const korrin_test::TrackPlace& p) {
                      const HillPlace place{p.x, p.z};
                      return place.toHill() < from.toHill() - 20.0f &&
                             std::any_of(way.begin(), way.end(), [&](const HillPlace& w) { return near(place, w); });
                  });
    }
    EXPECT_TRUE(closing) << at.x << "/" << at.z << "\n" << report[0].field("soldiertrack");

    // The strategic end state in the same run: side 1's commander took its strategy, both recorded
    // the four bots of their side, and the eight bots' first soldiers (the lowest network ids) came
    // into play at their sides' bases, four at the two spawn points of the first, four at the second's.
    ASSERT_GE(seen.size(), 8u) << report[0].field("soldiers");
    const HillPlace firstBase[] = {{244.0f, 236.0f}, {248.0f, 232.0f}}, secondBase{224.0f, 264.0f};
    int atFirst = 0, atSecond = 0;
    for (size_t i = 0; i < 8; ++i) {
        const HillPlace& first = seen[i].first;
        atFirst += near(first, firstBase[0]) || near(first, firstBase[1]) ? 1 : 0;
        atSecond += near(first, secondBase) ? 1 : 0;
    }
    EXPECT_EQ(atFirst, 4) << report[0].field("soldiers");
    EXPECT_EQ(atSecond, 4) << report[0].field("soldiers");
    // Side 1's bots leave their base for the hill: within a minute of its first record each of the
    // four is 5 m or more nearer the hill's point than where it spawned.
    int leftForTheHill = 0;
    for (const std::vector<korrin_test::TrackPlace>& track : tracks) {
        if (track.empty()) continue;
        const HillPlace spawned{track.front().x, track.front().z};
        if (!near(spawned, firstBase[0]) && !near(spawned, firstBase[1])) continue;
        leftForTheHill += std::any_of(track.begin(), track.end(),
                                      [&](const korrin_test::TrackPlace& p) {
                                          return p.seconds <= track.front().seconds + 60.0f &&
                                                 HillPlace{p.x, p.z}.toHill() <= spawned.toHill() - 5.0f;
                                      })
                              ? 1
                              : 0;
    }
    EXPECT_GE(leftForTheHill, 4) << report[0].field("soldiertrack");
    // Team 1 takes the hill's point within the five minutes, and team 2's tickets fall after that
    // (the point's worth bleeds them while team 1 holds it).
    double taken = -1.0;
    std::istringstream points(report[0].field("points"));
    for (std::string item; taken < 0.0 && points >> item;)
        if (item.find(":t1/") != std::string::npos && item.find('@') != std::string::npos)
            taken = std::stod(item.substr(item.find('@') + 1));
    ASSERT_GE(taken, 0.0) << report[0].field("points");
    std::istringstream scores(report[0].field("score")), times(report[0].field("scoreat"));
    int atTaking = -1, last = -1;
    for (std::string tickets, when; scores >> tickets && times >> when;) {
        int north = 0, south = 0;
        if (std::sscanf(tickets.c_str(), "%d/%d", &north, &south) != 2) continue;
        if (std::stod(when) <= taken) atTaking = south;
        last = south;
    }
    EXPECT_LT(last, atTaking) << report[0].field("score") << "\n"
                              << report[0].field("scoreat") << "\ntaken at " << taken << ": "
                              << report[0].field("points");
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    const std::string out = server.out();
    for (int side = 1; side <= 2; ++side) {
        SCOPED_TRACE(side);
        EXPECT_EQ(occurrences(out, "\nSTREAM_DEBUG: Added strategy TakeTheHill to side " + std::to_string(side) + "\n"),
                  side == 1 ? 1 : 0);
        EXPECT_EQ(occurrences(out, "\nSTREAM_DEBUG: " + std::to_string(side) + " Bot added, id = "), 4) << out;
    }
    // The script ran in that one pass only.
    EXPECT_EQ(occurrences(out, "\nSTREAM_DEBUG: Executing scripts:"), 1) << out;
    EXPECT_FALSE(contains(out, "STREAM_ERROR")) << out;
}
