// A bot in the sample's boat on the play harness: a co-operative copy of Tiny whose boat floats at
// the south side of the lake, a player the game makes becomes a bot with the boat as its equipment,
// and a test client's soldier stands either on the shore beside the lake (the bot is served at full
// detail and drives the boat through its engine) or 190 metres away (medium detail: the entry
// carries the hull over the water itself).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin_test::PlayServer;
using korrin_test::answerTo;
using korrin::test::contains;
using korrin::test::readFile;

namespace {

// The boat starts 16 metres south of the lake's middle (448/448), its nose to the north, and is
// sent 32 metres ahead; the lake's water lies at 4, the boat's clearance at medium detail is 0.5.
constexpr float kLakeX = 448.0f, kStartZ = 432.0f, kGoalZ = 464.0f;
constexpr float kWaterLevel = 4.0f, kClearance = 0.5f;
// How often the test asks where the boat carried at medium detail is (the driven boat, which
// manoeuvres about the point as it comes, is asked once a second).
constexpr double kBoatPoll = 0.25;

// Co-operative play for four players whose game the test starts once its client has joined, with a
// spawn wave every second; the boat moved south on the lake and both spawn points of the first
// side's base moved to the place given (on the boat's row, at the ground's height).
void cooperativeByTheLake(const fs::path& dir, const std::string& spawnAt) {
    const fs::path settings = dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con";
    korrin_test::replaceInFile(settings, "game.serverGamePlayMode GPM_CQ", "game.serverGamePlayMode GPM_COOP");
    korrin_test::replaceInFile(settings, "game.serverMaxPlayers 16", "game.serverMaxPlayers 4");
    korrin::test::quickRoundsOnCue(dir);
    korrin_test::withoutCommandersStrategies(dir);
    const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
    korrin_test::replaceInFile(objects, "Object.absolutePosition 464/4/448\nObject.rotation -90/0/0",
                               "Object.absolutePosition 448/4/432\nObject.rotation 20/0/0");
    korrin_test::replaceInFile(objects, "Object.create SpawnPointBase1\nObject.absolutePosition 244/7.03125/236",
                               "Object.create SpawnPointBase1\nObject.absolutePosition " + spawnAt);
    korrin_test::replaceInFile(objects, "Object.create SpawnPointBase1\nObject.absolutePosition 248/7.03125/232",
                               "Object.create SpawnPointBase1\nObject.absolutePosition " + spawnAt);
    korrin_test::withoutTinysPathMaps(dir);
}

bool position(const std::string& text, float& x, float& y, float& z) {
    std::istringstream at(text);
    char slash = 0;
    return bool(at >> x >> slash >> y >> slash >> z);
}

struct BoatBot {
    explicit BoatBot(const std::string& spawnAt)
        : server([&](const fs::path& dir) { cooperativeByTheLake(dir, spawnAt); }),
          clients(server.join(std::string("--team 1 --spawn-group 1 --kit 1 --levelcheck ") +
                              korrin_test::kTinyLevelCheck + " --name Watcher")) {
        // The sides' soldiers would take cover, which the soldiers' interpreter cannot carry out
        // yet: it is weighed 0 here.
        server.send("aiSettings.activeBehaviourModifiers Personality\naiSettings.setBehaviourModifier TakeCover 0\n");
    }
    // The player "Skipper" of side 1 made a bot in the boat once the client's soldier is in play;
    // its id, or -1.
    int add() {
        if (!server.started() || !clients.started() || !korrin::test::startOnceJoined(server) ||
            !server.waitForOutput("\nSTREAM_DEBUG: Bot 2 alive '"))
            return -1;
        server.send("game.createAIPlayer Skipper 1 KTAssault 448/6/428\n");
        std::istringstream id(answerTo(server, "AI.addBot Skipper 1 default Personality boat1\n", asked));
        int bot = -1;
        return id >> bot ? bot : -1;
    }
    bool botPosition(int id, float& x, float& y, float& z) {
        return position(answerTo(server, "AI.getBotPosition " + std::to_string(id) + "\n", asked), x, y, z);
    }
    void send(int id) {
        std::ostringstream order;
        order << "AI.botMoveTo 10 " << kLakeX << "/0/" << kGoalZ << " " << id << "\n";
        server.send(order.str());
    }
    void quit() {
        lines = korrin_test::clientLines(clients.stop());
        server.send("quit\n");
        EXPECT_EQ(server.waitForExit(), 1) << server.err();
        EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
        EXPECT_FALSE(contains(server.err(), "cannot interpret")) << server.err();
        EXPECT_FALSE(contains(server.out(), "cannot interpret")) << server.out();
    }
    PlayServer server;
    korrin_test::PlayClients& clients;
    std::vector<korrin_test::ClientLine> lines;
    int asked = 0;
};

// Near the client the bot drives the boat across the lake on its engine: it floats all the way
// and halts within 15 metres of the point.
TEST(BoatBotProgram, ABotDrivesTheBoatAcrossTheLake) {
    BoatBot boat("408/5.7/432");
    const int id = boat.add();
    ASSERT_GE(id, 0) << boat.server.out();
    EXPECT_EQ(answerTo(boat.server, "AI.getBotVehicle " + std::to_string(id) + "\n", boat.asked), "Boat")
        << boat.server.out();
    boat.send(id);
    float x = 0.0f, y = 0.0f, z = 0.0f, closest = 1e9f, lowest = 1e9f, highest = -1e9f;
    for (int second = 0; second < 60 && closest > 15.0f; ++second) {
        boat.server.run(1.0);
        ASSERT_TRUE(boat.botPosition(id, x, y, z)) << boat.server.out();
        closest = std::min(closest, std::hypot(kLakeX - x, kGoalZ - z));
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_LT(closest, 15.0f) << x << "/" << y << "/" << z << "\n" << boat.server.out();
    // On the water all the way: around the surface, never on the lake bed (below 2.5 here).
    EXPECT_GT(lowest, 3.0f);
    EXPECT_LT(highest, 5.0f);
    // Arrived, it stays near the point.
    boat.server.run(3.0);
    ASSERT_TRUE(boat.botPosition(id, x, y, z));
    EXPECT_LT(std::hypot(kLakeX - x, kGoalZ - z), 15.0f) << x << "/" << y << "/" << z;
    boat.quit();
}

// 190 metres from the client's soldier the bot is served at medium detail: the boat is carried
// towards the point with its hull exactly its clearance above the water.
TEST(BoatBotProgram, FarFromThePlayersTheBoatIsCarriedOnTheWater) {
    BoatBot boat("258/6.43/432");
    const int id = boat.add();
    ASSERT_GE(id, 0) << boat.server.out();
    boat.send(id);
    float x = 0.0f, y = 0.0f, z = 0.0f, closest = 1e9f;
    bool carried = false;
    for (const double end = boat.server.seconds() + 30.0; closest > 15.0f && boat.server.seconds() < end;) {
        boat.server.run(kBoatPoll);
        ASSERT_TRUE(boat.botPosition(id, x, y, z)) << boat.server.out();
        closest = std::min(closest, std::hypot(kLakeX - x, kGoalZ - z));
        if (z > kStartZ + 1.0f) {
            carried = true;
            EXPECT_EQ(y, kWaterLevel + kClearance) << x << "/" << y << "/" << z;
        }
    }
    EXPECT_TRUE(carried) << boat.server.out();
    EXPECT_LT(closest, 15.0f) << x << "/" << y << "/" << z;
    boat.quit();
}

}  // namespace
