// A soldier bot walking the co-operative level's shipped path maps: sent past the hut it goes round
// it on free ground, as both the server and a joined client see it, and sent into the lake it stays
// on dry land.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "RERiruVodOrez/ShippedPathMaps.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin_test::botPosition;
using korrin_test::PlayServer;

namespace {

using Point = korrin_test::TrackPlace;

// The hut's middle on the soldiers' map (its blocked pixels are 255 to 257 on both axes, its
// inside the one free pixel 256/244), and the lake's, which no soldier's path reaches.
constexpr Point kHut{256.5f, 244.5f};
constexpr Point kLake{448.0f, 448.0f};

// The copy played co-operatively with one bot, on the first side with the client (whose soldiers
// the client is sent), with nothing to draw it from where it is sent: no jeep, no enemy.
void playWithOneBotOnTheFirstSide(const fs::path& dir) {
    korrin_test::playWithBots(dir, "game.serverAxisTeamRatio 3", 1);
}

// Level 0 of the soldiers' map: free within one pixel (the place's own pixel or one of its eight
// neighbours is free).
struct SoldiersMap {
    std::vector<std::string> rows;
    bool blocked(int x, int z) const {
        return z < 0 || x < 0 || size_t(z) >= rows.size() || size_t(x) >= rows[size_t(z)].size() ||
               rows[size_t(z)][size_t(x)] != '0';
    }
    bool freeWithinAPixel(Point p) const {
        const int x = int(std::floor(p.x)), z = int(std::floor(p.z));
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx)
                if (!blocked(x + dx, z + dz)) return true;
        return false;
    }
};

// Whether a straight leg of the track (between two places a second apart) runs over one of the
// hut's blocked pixels, looked at every 5 cm.
bool crossesTheHut(const SoldiersMap& map, const std::vector<Point>& track) {
    for (size_t i = 0; i + 1 < track.size(); ++i) {
        const Point a = track[i], b = track[i + 1];
        const int steps = 1 + int(std::hypot(b.x - a.x, b.z - a.z) / 0.05f);
        for (int k = 0; k <= steps; ++k) {
            const float x = a.x + (b.x - a.x) * float(k) / float(steps),
                        z = a.z + (b.z - a.z) * float(k) / float(steps);
            if (std::fabs(x - kHut.x) < 2.0f && std::fabs(z - kHut.z) < 2.0f &&
                map.blocked(int(std::floor(x)), int(std::floor(z))))
                return true;
        }
    }
    return false;
}

// The least distance from the point to one of the track's places.
float distanceToTrack(Point p, const std::vector<Point>& track) {
    float least = 1e9f;
    for (Point at : track) least = std::min(least, std::hypot(at.x - p.x, at.z - p.z));
    return least;
}

}  // namespace

// Sent from its base to a point whose straight line from it runs through the hut, the bot walks
// round the hut, every place it is at on free ground of the soldiers' map, and arrives; sent then
// to the middle of the lake it never gets there and stays on dry land. The client that joined sees
// the bot's soldier take the same way. A control-info plug-in made on the console then reads its
// drive mask.
TEST(MapWalkProgram, ASoldierBotWalksRoundTheHutAndStaysOutOfTheLake) {
    int status = -1;
    std::string printed;
    PlayServer server(playWithOneBotOnTheFirstSide);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    const SoldiersMap map{korrin_test::localMapLevelZero(
        korrin_test::tinysPathMapFolder(server.dir()) / "InfantryLevel0Map.raw", status, printed)};
    ASSERT_EQ(status, 0) << printed;
    ASSERT_EQ(map.rows.size(), 512u);
    ASSERT_TRUE(map.blocked(256, 243) && map.blocked(255, 244) && map.blocked(int(kLake.x), int(kLake.z)));
    server.send("game.setMinNrOfPlayers 0\n");
    ASSERT_TRUE(server.waitForOutput(" named SouthUniform\n")) << server.out();
    const std::string out = server.out();
    korrin_test::PlayClients& client =
        server.join(std::string("--team 1 --spawn-group 1 --kit 1 --name Scout --seconds 600 --levelcheck ") +
                    korrin_test::kTinyLevelCheck + " --content '" + server.dir().string() +
                    "' --soldier NorthUniform --soldiers " + korrin_test::templateIdOf(out, "NorthUniform") +
                    ":NorthUniform," + korrin_test::templateIdOf(out, "SouthUniform") + ":SouthUniform");
    ASSERT_TRUE(client.started()) << client.error();
    // Nothing but the order moves it: no cover from the client's soldier, no roaming.
    server.send(
        "aiSettings.activeBehaviourModifiers Personality\naiSettings.setBehaviourModifier TakeCover 0\n"
        "aiSettings.setBehaviourModifier Avoid 0\naiSettings.setBehaviourModifier Fire 0\n"
        "aiSettings.setBehaviourModifier Roam 0\n");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 0 alive '")) << server.out();
    int asked = 0;
    ASSERT_EQ(korrin_test::botAnswer(server, asked, "getBotSide", 0), 1) << server.out();
    server.run(3.0);
    Point start{0.0f, 0.0f};
    ASSERT_TRUE(botPosition(server, asked, start.x, start.z, 0)) << server.out();
    ASSERT_TRUE(map.freeWithinAPixel(start)) << start.x << "/" << start.z;

    // Through the hut's middle and 12 m on.
    const float away = std::hypot(kHut.x - start.x, kHut.z - start.z);
    ASSERT_GT(away, 5.0f) << start.x << "/" << start.z;
    const Point goal{kHut.x + (kHut.x - start.x) / away * 12.0f, kHut.z + (kHut.z - start.z) / away * 12.0f};
    ASSERT_TRUE(map.freeWithinAPixel(goal));
    std::vector<Point> track{start};
    const auto walk = [&](Point to, double seconds, float near) {
        std::ostringstream order;
        order << "AI.botMoveTo 3 " << to.x << "/0/" << to.z << " 0\n";
        server.send(order.str());
        float closest = 1e9f;
        for (const double end = server.seconds() + seconds; server.seconds() < end && closest > near;) {
            server.run(1.0);
            Point at{0.0f, 0.0f};
            if (!botPosition(server, asked, at.x, at.z, 0)) return closest;
            EXPECT_TRUE(map.freeWithinAPixel(at)) << at.x << "/" << at.z << " after " << track.size() << " s";
            track.push_back(at);
            closest = std::min(closest, std::hypot(to.x - at.x, to.z - at.z));
        }
        return closest;
    };
    EXPECT_LT(walk(goal, 60.0, 7.0f), 7.0f) << "to " << goal.x << "/" << goal.z << "\n" << server.out();
    // Round the hut: the track's legs keep off its blocked pixels (the straight way, which a bot
    // takes without the maps, cuts its corner).
    EXPECT_FALSE(crossesTheHut(map, track));
    const size_t walked = track.size();
    // The lake's middle: never reached, every place on dry land.
    EXPECT_GT(walk(kLake, 90.0, 0.0f), 7.0f);

    for (size_t i = walked; i < track.size(); ++i) EXPECT_TRUE(map.freeWithinAPixel(track[i])) << i;

    // The client saw a soldier of its side take the same way: each of its places free, and its
    // track round the hut as well.
    const std::vector<korrin_test::ClientLine> lines = korrin_test::clientLines(client.stop());
    ASSERT_EQ(lines.size(), 1u);
    bool seen = false;
    for (const std::vector<Point>& seenTrack : korrin_test::soldierTracks(lines[0].field("soldiertrack"))) {
        if (seenTrack.size() < 5 || distanceToTrack(goal, seenTrack) > 7.0f) continue;
        seen = true;
        for (Point at : seenTrack) EXPECT_TRUE(map.freeWithinAPixel(at)) << at.x << "/" << at.z;
        EXPECT_FALSE(crossesTheHut(map, seenTrack));
    }
    EXPECT_TRUE(seen) << lines[0].text;
    // A new control-info plug-in's drive inputs are both none (52): bit 20 alone.
    const std::string made = korrin_test::askServer(server, "AITemplatePlugIn.create ControlInfo c1", asked);
    EXPECT_TRUE(contains(made, "successfully created")) << made;
    EXPECT_EQ(korrin_test::askServer(server, "AITemplatePlugIn.driveControls", asked), "1048576");
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}
