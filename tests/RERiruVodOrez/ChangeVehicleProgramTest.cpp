// Bots choosing where to sit on the real program: a co-operative game of the sample whose first
// side spawns beside the empty jeep's door.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ClientReport.h"
#include "ServerProcess.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;

namespace {

// The copy plays co-operatively, the first side's two spawn points stand a metre from the jeep's
// entry, and its jeep is armed well enough to be worth more than walking.
void cooperativeBesideTheJeep(const fs::path& dir) {
    const fs::path settings = dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con";
    std::string text = readFile(settings);
    const std::string mode = "game.serverGamePlayMode GPM_CQ";
    ASSERT_NE(text.find(mode), std::string::npos) << text;
    text.replace(text.find(mode), mode.size(), "game.serverGamePlayMode GPM_COOP");
    std::ofstream(settings, std::ios::trunc) << text;
    const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
    std::string placed = readFile(objects);
    for (const char* point : {"244/7.03125/236", "248/7.03125/232"}) {
        ASSERT_NE(placed.find(point), std::string::npos) << placed;
        placed.replace(placed.find(point), std::string(point).size(), "260.4/7.03125/258.2");
    }
    std::ofstream(objects, std::ios::trunc) << placed;
    // The copy's jeep is worth more than a rifleman on foot: it weighs as eight rifles.
    const fs::path jeep = dir / "objects/Vehicles/ai/Jeep.con";
    std::string values = readFile(jeep);
    const std::string strength = "AITemplatePlugIn.setBattleStrength 0 2\n";
    ASSERT_NE(values.find(strength), std::string::npos) << values;
    values.replace(values.find(strength), strength.size(), "AITemplatePlugIn.setBattleStrength 0 8\n");
    std::ofstream(jeep, std::ios::trunc) << values;
}

// A soldier bot beside the empty jeep wants it (the change behaviour, id 5, is the one it acts on),
// presses use at the door and sits in it.
TEST(ChangeVehicleProgram, ASoldierBotBesideTheEmptyJeepGetsIn) {
    korrin_test::ServedGame game(cooperativeBesideTheJeep);
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    korrin_test::ClientsUntilStopped clients(
        game.port, std::string("--team 2 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Watcher",
        game.files.dir() / "client.pid");
    ASSERT_TRUE(clients.started());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 0 alive '")) << server.out();
    korrin::test::Typist type(server);
    // Bots act on the change (one of the first side at the jeep's door may be in already when it
    // is first asked), and a bot ends in the jeep; nothing but the change's plan presses use.
    bool changing[8] = {};
    bool anyChanging = false;
    int seated = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until && (seated < 0 || !anyChanging)) {
        for (int bot = 0; bot < 8; ++bot) {
            const std::string id = std::to_string(bot);
            changing[bot] = changing[bot] || type("AI.getActiveBehaviour " + id) == "5";
            anyChanging = anyChanging || changing[bot];
            if (seated < 0 && type("AI.getBotVehicle " + id) == "Jeep") seated = bot;
        }
    }
    std::string bots;  // for the report
    for (int bot = 0; bot < 8; ++bot)
        bots += std::to_string(bot) + (changing[bot] ? " changing " : " ") +
                type("AI.getBotVehicle " + std::to_string(bot)) + "; ";
    clients.stop();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.err();
    const std::string out = server.out();
    EXPECT_TRUE(anyChanging) << bots << out;
    ASSERT_GE(seated, 0) << bots << out;
    EXPECT_TRUE(contains(out, "\nSTREAM_DEBUG: entervehicle Jeep")) << out;
    EXPECT_FALSE(contains(out + server.err(), "VehicleUrgencyCalculator")) << out;
    EXPECT_FALSE(contains(out + server.err(), "AIBotBehaviourPattern/BBPChange")) << out;
}

}  // namespace
