// A bot leaving a damaged jeep on the real program: a co-operative copy of the sample whose jeep
// stands, named, where its spawner would make it, with a tenth of its hit points gone; a player
// the game makes becomes a bot in it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "ClientReport.h"
#include "ServerProcess.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;

namespace {

void replaceInCopy(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = readFile(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << "\n" << text;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::trunc) << text;
}

void cooperativeWithADamagedJeep(const fs::path& dir) {
    const fs::path settings = dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con";
    replaceInCopy(settings, "game.serverGamePlayMode GPM_CQ", "game.serverGamePlayMode GPM_COOP");
    replaceInCopy(settings, "game.serverMaxPlayers 16", "game.serverMaxPlayers 4");
    replaceInCopy(dir / "korrin/levels/Tiny/StaticObjects.con", "Object.create JeepSpawner\n",
                  "Object.create Jeep\nObject.name BotJeep\n");
    // The jeep comes with 270 of its 300 hit points.
    replaceInCopy(dir / "objects/Vehicles/Jeep.con", "ObjectTemplate.maxHitPoints 300\n",
                  "ObjectTemplate.maxHitPoints 300\nObjectTemplate.hitPoints 270\n");
}

// The bail-out's urgency is (1 + S(0.1)) times its weight, more than anything else the driver
// weighs: it presses use and is on foot. Off for now: on the program the bot reads its jeep's
// health as whole (1), so the copy's lower starting hit points do not reach the live jeep's armour
// (the cause is still to be found), and nothing else here damages it.
TEST(BailOutProgram, DISABLED_ABotLeavesTheJeepThatLostATenthOfItsHealth) {
    korrin_test::ServedGame game(cooperativeWithADamagedJeep);
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    korrin_test::ClientsUntilStopped clients(
        game.port, std::string("--team 1 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Scout",
        game.files.dir() / "client.pid");
    ASSERT_TRUE(clients.started());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 2 alive '")) << server.out();
    korrin::test::Typist type(server);
    server.send("game.createAIPlayer Driver 1 KTAssault 262/8/258\n");
    std::istringstream made(type("AI.addBot Driver 1 default Personality BotJeep"));
    int bot = -1;
    ASSERT_TRUE(made >> bot) << server.out();
    const std::string id = std::to_string(bot);
    float urgency = 0.0f, weight = 0.0f;
    std::string vehicle = "Jeep";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until && vehicle != "NoVehicle") {
        std::istringstream info(type("AI.getBehaviourInfo 6 " + id));
        float u = 0.0f, w = 0.0f;
        if (info >> u >> w && u > urgency) {
            urgency = u;
            weight = w;
        }
        vehicle = type("AI.getBotVehicle " + id);
    }
    const std::string seen = type("AI.getActiveBehaviour " + id) + " | " + type("AI.getBehaviourInfo 0 " + id) + " | " +
                             type("AI.getBehaviourInfo 5 " + id) + " | " + type("AI.getBotBehaviourList " + id);
    clients.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.err();
    const std::string out = server.out();
    EXPECT_GT(weight, 0.0f) << seen << out;
    EXPECT_GE(urgency, 1.01713f * weight * 0.9999f) << seen;
    EXPECT_EQ(vehicle, "NoVehicle") << out;
    EXPECT_TRUE(contains(out, "\nSTREAM_DEBUG: exitvehicle Jeep")) << out;
}

}  // namespace
