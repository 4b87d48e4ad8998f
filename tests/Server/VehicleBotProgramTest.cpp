// A bot driving the sample's jeep on the play harness: a co-operative copy whose jeep stands,
// named, where its spawner would make it; a player the game makes becomes a bot with the jeep as
// its equipment, plays the jeep's plans through the car entries and drives where it is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AI/IBotManager.h"
#include "AIBot/Bot.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
namespace ai = vosk::qv::ai;
using korrin::test::contains;
using korrin::test::readFile;
using korrin_test::answerTo;
using korrin_test::groundPosition;
using korrin_test::PlayServer;

namespace {

// Co-operative play for four players (three bots fill the free slots, the AI's limit of eight
// leaves room for one more), starting a second after the level is loaded, and the jeep placed in its
// spawner's stead with the name "BotJeep".
void cooperativeWithNamedJeep(const fs::path& dir) {
    korrin::test::quickRounds(dir);
    const fs::path settings = dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con";
    korrin_test::replaceInFile(settings, "game.serverGamePlayMode GPM_CQ", "game.serverGamePlayMode GPM_COOP");
    korrin_test::replaceInFile(settings, "game.serverMaxPlayers 16", "game.serverMaxPlayers 4");
    korrin_test::replaceInFile(dir / "korrin/levels/Tiny/StaticObjects.con", "Object.create JeepSpawner\n",
                               "Object.create Jeep\nObject.name BotJeep\n");
    korrin_test::withoutCommandersStrategies(dir);
}

// As above, with the jeep driven through the tank entries (they need only its turn and throttle).
void cooperativeWithJeepDrivenAsATank(const fs::path& dir) {
    cooperativeWithNamedJeep(dir);
    korrin_test::withoutTinysPathMaps(dir);
    const fs::path script = dir / "korrin" / "Game" / "AIBehaviours.con";
    for (const char* kind : {"MoveTo\n", "MoveToObject\n", "ResetControls\n"})
        korrin_test::replaceInFile(script, std::string("aiSettings.addInterpreterEntry Jeep Car") + kind,
                                   std::string("aiSettings.addInterpreterEntry Jeep Tank") + kind);
}

struct JeepBot {
    explicit JeepBot(void (*prepare)(const fs::path&) = cooperativeWithNamedJeep)
        : server(prepare),
          clients(server.join(std::string("--team 1 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Scout")) {
        // The sides' soldiers see each other across the bases and would take cover, fire at each
        // other (the bots carry rifles) or go after each other: all three are weighed 0 here, so the
        // driver only drives.
        server.send(
            "aiSettings.activeBehaviourModifiers Personality\naiSettings.setBehaviourModifier TakeCover 0\n"
            "aiSettings.setBehaviourModifier Fire 0\naiSettings.setBehaviourModifier Roam 0\n");
    }
    // The player "Driver" of side 1 made a bot in the jeep; its id, or -1.
    int add() {
        if (!server.started() || !clients.started() || !server.waitForOutput("\nSTREAM_DEBUG: Bot 2 alive '"))
            return -1;
        server.send("game.createAIPlayer Driver 1 KTAssault 262/8/258\n");
        std::istringstream id(answerTo(server, "AI.addBot Driver 1 default Personality BotJeep\n", asked));
        int bot = -1;
        return id >> bot ? bot : -1;
    }
    bool jeepPosition(float& x, float& z) {
        return groundPosition(answerTo(server, "Object.active BotJeep\nObject.absolutePosition\n", asked), x, z);
    }
    bool botPosition(int id, float& x, float& z) {
        return groundPosition(answerTo(server, "AI.getBotPosition " + std::to_string(id) + "\n", asked), x, z);
    }
    // Sends bot `id` to the point `ahead` along +x from the jeep (the way the jeep stands; negative:
    // behind it) and answers the closest it came within 120 s, or as soon as it came within `near`.
    float sendAlongX(int id, float ahead, float near = 10.0f) {
        float x = 0.0f, z = 0.0f;
        if (!jeepPosition(x, z)) return 1e9f;
        const float goalX = x + ahead, goalZ = z;
        std::ostringstream order;
        order << "AI.botMoveTo 10 " << goalX << "/0/" << goalZ << " " << id << "\n";
        server.send(order.str());
        float closest = 1e9f;
        // Read four times a second: a jeep passing the point at speed is between two readings for
        // less than a few metres.
        for (int reading = 0; reading < 480 && closest > near; ++reading) {
            server.run(0.25);
            if (!botPosition(id, x, z)) break;
            closest = std::min(closest, std::hypot(goalX - x, goalZ - z));
        }
        return closest;
    }
    void quit() {
        clients.stop();
        server.send("quit\n");
        EXPECT_EQ(server.waitForExit(), 0) << server.err();
        EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
        EXPECT_FALSE(contains(server.err(), "cannot interpret")) << server.err();
    }
    PlayServer server;
    korrin_test::PlayClients& clients;
    int asked = 0;
};

// The bot sits in the jeep and runs the jeep's idle plan through its interpreter, which has the
// car entries: nothing is reported that the interpreter cannot run.
TEST(VehicleBotProgram, APlayerMadeABotInTheJeepDrivesItsIdlePlan) {
    JeepBot jeep;
    const int id = jeep.add();
    ASSERT_GE(id, 0) << jeep.server.out();
    EXPECT_TRUE(jeep.server.waitForOutput("\nSTREAM_DEBUG: Successfully added bot")) << jeep.server.out();
    EXPECT_EQ(answerTo(jeep.server, "AI.getBotVehicle " + std::to_string(id) + "\n", jeep.asked), "Jeep")
        << jeep.server.out();
    // Its jeep whole, it stays in it.
    jeep.server.run(3.0);
    EXPECT_EQ(answerTo(jeep.server, "AI.getBotVehicle " + std::to_string(id) + "\n", jeep.asked), "Jeep")
        << jeep.server.out();
    jeep.quit();
}

// The same with the jeep wired to the tank entries.
TEST(VehicleBotProgram, ABotInTheJeepWiredAsATankDrivesItsIdlePlan) {
    JeepBot jeep(cooperativeWithJeepDrivenAsATank);
    const int id = jeep.add();
    ASSERT_GE(id, 0) << jeep.server.out();
    jeep.server.run(3.0);
    jeep.quit();
}

// Sent 80 behind it, the jeep driven as a tank turns round through the common decision's
// manoeuvres and comes within 10 of the point.
TEST(VehicleBotProgram, AJeepDrivenAsATankTurnsRoundToAPointBehindIt) {
    JeepBot jeep(cooperativeWithJeepDrivenAsATank);
    const int id = jeep.add();
    ASSERT_GE(id, 0) << jeep.server.out();
    EXPECT_LT(jeep.sendAlongX(id, -80.0f), 10.0f) << jeep.server.out();
    jeep.quit();
}

// Sent 80 ahead, the bot drives the jeep there and comes within 10 of the point. Let go at its
// speed, the jeep rolls on for some seconds; then it rests near the point and stays there (the
// idle plan and the move-to do not take turns driving it about).
TEST(VehicleBotProgram, ABotDrivesTheJeepToThePointItIsSentTo) {
    JeepBot jeep;
    const int id = jeep.add();
    ASSERT_GE(id, 0) << jeep.server.out();
    float goalX = 0.0f, goalZ = 0.0f;
    ASSERT_TRUE(jeep.jeepPosition(goalX, goalZ));
    goalX += 80.0f;
    // The jeep's path ends on the ring of 10 about the point; the jeep has reached it once it is
    // within its path-point removal distance (from its smallest radius) of that end.
    const ai::Bot* driver = ai::IBotManager::instance->getBotFromId(unsigned(id));
    ASSERT_NE(driver, nullptr);
    EXPECT_LT(jeep.sendAlongX(id, 80.0f, 10.0f), 10.0f + driver->getMaxPathPosRemovalDistance()) << jeep.server.out();
    // Resting: within 30 s, it moved less than 1 in two seconds. Read four times a second, so that
    // the test sees it resting soon after it came to rest.
    struct Place {
        double at;
        float x, z;
    };
    std::vector<Place> places;
    float x = 0.0f, z = 0.0f, lastX = 0.0f, lastZ = 0.0f;
    bool resting = false;
    const double restBy = jeep.server.seconds() + 30.0;
    while (jeep.server.seconds() < restBy && !resting) {
        jeep.server.run(0.25);
        ASSERT_TRUE(jeep.botPosition(id, x, z));
        places.push_back({jeep.server.seconds(), x, z});
        size_t before = places.size() - 1;
        while (before > 0 && places.back().at - places[before].at < 2.0) --before;
        resting = places.back().at - places[before].at >= 2.0 &&
                  std::hypot(x - places[before].x, z - places[before].z) < 1.0f;
    }
    EXPECT_TRUE(resting) << jeep.server.out();
    EXPECT_LT(std::hypot(goalX - x, goalZ - z), 15.0f) << x << "/" << z << "\n" << jeep.server.out();
    jeep.server.run(3.0);
    ASSERT_TRUE(jeep.botPosition(id, lastX, lastZ));
    EXPECT_LT(std::hypot(x - lastX, z - lastZ), 1.0f) << jeep.server.out();
    jeep.quit();
}

}  // namespace
