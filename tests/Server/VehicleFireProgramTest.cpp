// The fire behaviours of the sample's vehicles on the play harness: a co-operative copy whose
// jeep stands, named, where its spawner would make it; a player the game makes becomes a bot
// driving it, with an enemy test client in the game and firing weighed in the bots' personality.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin::test::readFile;
using korrin_test::PlayServer;

namespace {

// Co-operative play for four players, starting a second after the level is loaded, and the jeep
// placed in its spawner's stead as "BotJeep"; nobody spawns by the plane.
void cooperativeWithJeepToDrive(const fs::path& dir) {
    korrin::test::quickRounds(dir);
    const fs::path settings = dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con";
    korrin_test::replaceInFile(settings, "game.serverGamePlayMode GPM_CQ", "game.serverGamePlayMode GPM_COOP");
    korrin_test::replaceInFile(settings, "game.serverMaxPlayers 16", "game.serverMaxPlayers 4");
    korrin_test::replaceInFile(dir / "korrin/levels/Tiny/StaticObjects.con", "Object.create JeepSpawner\n",
                               "Object.create Jeep\nObject.name BotJeep\n");
    korrin_test::withoutTheAirfieldSpawn(dir);
}

// As above, with the jeep's driver rating the jeep's own armament as a large-bore gun: the jeep
// has none, which each full rating reports.
void cooperativeWithUnarmedLargeBoreJeep(const fs::path& dir) {
    cooperativeWithJeepToDrive(dir);
    korrin_test::replaceInFile(dir / "korrin" / "Game" / "AIBehaviours.con", "Jeep Fire BBFireDriver BBPFire2dDriver",
                               "Jeep Fire BBFireLargeBore BBPFire2d");
}

struct DrivenJeep {
    explicit DrivenJeep(void (*prepare)(const fs::path&))
        : server(prepare),
          enemy(server.join(std::string("--team 2 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Target")) {
        // Firing weighed in full; taking cover, which the soldiers' interpreter cannot carry out
        // yet, not at all.
        server.send(
            "aiSettings.activeBehaviourModifiers Personality\naiSettings.setBehaviourModifier TakeCover 0\n"
            "aiSettings.setBehaviourModifier Fire 1.0\n");
    }
    // The text between the marks of a question.
    std::string ask(const std::string& lines) { return korrin_test::answerTo(server, lines, asked); }
    // The player "Driver" of side 1 made a bot in the jeep; its id, or -1.
    int addDriver() {
        if (!server.started() || !enemy.started() || !server.waitForOutput("\nSTREAM_DEBUG: Bot 2 alive '")) return -1;
        server.send("game.createAIPlayer Driver 1 KTAssault 262/8/258\n");
        std::istringstream id(ask("AI.addBot Driver 1 default Personality BotJeep\n"));
        int bot = -1;
        return id >> bot ? bot : -1;
    }
    // The urgency of the bot's fire behaviour (behaviour 4), or -1.
    float fireUrgency(int bot) {
        std::istringstream info(ask("AI.getBehaviourInfo 4 " + std::to_string(bot) + "\n"));
        float urgency = -1.0f;
        return info >> urgency ? urgency : -1.0f;
    }
    std::string quit() {
        enemy.stop();
        server.send("quit\n");
        EXPECT_EQ(server.waitForExit(), 0) << server.err();
        EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
        return server.out() + server.err();
    }
    PlayServer server;
    korrin_test::PlayClients& enemy;
    int asked = 0;
};

}  // namespace

// With nobody at the jeep's gun the driver has nothing to fire with: its fire urgency stays 0,
// and the jeep's gun seat is found where the driver looks for it.
TEST(VehicleFireProgram, ABotDrivingTheJeepWithItsGunSeatEmptyWantsNoFire) {
    DrivenJeep jeep(cooperativeWithJeepToDrive);
    const int id = jeep.addDriver();
    ASSERT_GE(id, 0) << jeep.server.out();
    EXPECT_EQ(jeep.ask("AI.getBotVehicle " + std::to_string(id) + "\n"), "Jeep") << jeep.server.out();
    EXPECT_TRUE(contains(jeep.ask("AI.getBotBehaviourList " + std::to_string(id) + "\n"), "4")) << jeep.server.out();
    for (int look = 0; look < 3; ++look) {
        jeep.server.run(2.0);
        EXPECT_EQ(jeep.fireUrgency(id), 0.0f) << look << jeep.server.out();
    }
    const std::string reports = jeep.quit();
    for (const char* report : {"No secondary object", "No info, shouldn't", "Bot equipment missing", "ASSERT"})
        EXPECT_FALSE(contains(reports, report)) << report << reports;
}

// The same bot rating the jeep itself as a large-bore gun: the jeep has no weapons, which the
// full rating reports. So the decisions above did rate fire in full.
TEST(VehicleFireProgram, TheJeepsDriverRatesFireInFullAtItsDecisions) {
    DrivenJeep jeep(cooperativeWithUnarmedLargeBoreJeep);
    const int id = jeep.addDriver();
    ASSERT_GE(id, 0) << jeep.server.out();
    const std::string report = "Bot equipment missing necessary plugins: Jeep UnitType: ";
    for (int second = 0; second < 20 && !contains(jeep.server.out() + jeep.server.err(), report); ++second)
        jeep.server.run(1.0);
    EXPECT_EQ(jeep.fireUrgency(id), 0.0f) << jeep.server.out();
    EXPECT_TRUE(contains(jeep.quit(), report));
}
