// A bot script on the co-operative sample: the level's HillRun.con (a MoveTo with a Vec3 waypoint
// and a bot, in one-word forms where a command has one), typed on the console once the bots play,
// answers line by line, runs in one pass of the script executer and gives bot 0 the hill's control
// point as its goal, while a joined client watches bot 0's soldier close on it. In the same run the
// commanders took their strategy and every bot spawned at its side's base.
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
#include "TextCount.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin_test::botPosition;
using korrin_test::occurrences;
using korrin_test::PlayServer;

namespace {

// The hill's control point (korrin/levels/Tiny/StaticObjects.con) on the ground plane.
constexpr float kHillRunX = 258.0f, kHillRunZ = 250.0f;

// The co-operative copy whose round starts once the client has joined, with quick spawn waves, and
// no jeep by the hill for bot 0 to take on its way nor boat for a bot of the second side to spawn
// into. The walk is the case's: bullets hurt soldiers at
// a hundredth, so bot 0 lives through the fights of the bases, whatever the game's draws.
void playHillRunCopy(const fs::path& dir) {
    korrin_test::replaceInFile(korrin::test::settingsFile(dir), "game.serverGamePlayMode GPM_CQ",
                               "game.serverGamePlayMode GPM_COOP");
    korrin::test::quickRoundsOnCue(dir);
    korrin_test::removeJeepSpawner(dir);
    korrin_test::removeBoatCrew(dir);
    const std::string bullets = "MaterialManager.attGroup 4\nMaterialManager.setCell 0 0.1\nMaterialManager.setCell 2 0.25\n";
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
    korrin_test::PlayClients& client = server.join(
        std::string("--team 1 --name Scout --seconds 600 --levelcheck ") + korrin_test::kTinyLevelCheck + " --content '" +
        server.dir().string() + "' --soldier NorthUniform --soldiers " + korrin_test::templateIdOf(start, "NorthUniform") +
        ":NorthUniform," + korrin_test::templateIdOf(start, "SouthUniform") + ":SouthUniform");
    ASSERT_TRUE(client.started()) << client.error();
    ASSERT_TRUE(korrin::test::startOnceJoined(server)) << server.out();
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
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 0 recieved new order for behaviour 255.\n"
                                     "STREAM_DEBUG: Executing scripts:\nHillRun: "))
        << server.out();
    EXPECT_EQ(korrin_test::askServer(server, "AI.getBotGoalPosition 0", asked), "258/7.03125/250");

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
    const std::vector<korrin_test::ClientLine> report = korrin_test::clientLines(client.stop());
    ASSERT_EQ(report.size(), 1u);
    const auto seen = hillWatchSoldiers(report[0].field("soldiers"));
    const auto near = [](const HillPlace& a, const HillPlace& b) { return std::hypot(a.x - b.x, a.z - b.z) <= 3.0f; };
    bool closing = false;
    for (const auto& soldier : seen) {
        const HillPlace &first = soldier.first, &last = soldier.second;
        closing = closing || (near(first, from) && last.toHill() < first.toHill() - 20.0f &&
                              std::any_of(way.begin(), way.end(), [&](const HillPlace& p) { return near(last, p); }));
    }
    EXPECT_TRUE(closing) << at.x << "/" << at.z << "\n" << report[0].field("soldiers");

    // The strategic end state in the same run: both commanders took their strategy and recorded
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
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.err();
    const std::string out = server.out();
    for (int side = 1; side <= 2; ++side) {
        SCOPED_TRACE(side);
        EXPECT_EQ(occurrences(out, "\nSTREAM_DEBUG: Added strategy TakeTheHill to side " + std::to_string(side) + "\n"), 1);
        EXPECT_EQ(occurrences(out, "\nSTREAM_DEBUG: " + std::to_string(side) + " Bot added, id = "), 4) << out;
    }
    // The script ran in that one pass only.
    EXPECT_EQ(occurrences(out, "\nSTREAM_DEBUG: Executing scripts:"), 1) << out;
    EXPECT_FALSE(contains(out, "STREAM_ERROR")) << out;
}
