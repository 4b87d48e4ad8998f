// Hand firearms and firearm bundles in the real server on a copy of the sample game: their script
// forms from standard input, and the rifle of a spawned client's kit, made on the client with the
// kit and with its pool of projectiles on the server.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ClientReport.h"
#include "ServerProcess.h"
#include "support/TextCount.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::ServerProcess;
using korrin_test::ClientLine;
using korrin_test::kTinyLevelCheck;
using korrin_test::ServedGame;
using korrin_test::templateIdOf;

namespace {

TEST(HandFireArmsProgram, TheirTemplatesSaveTheirLinesAfterTheirBasesLines) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    const struct {
        const char* lines;  // each line sent, then the template's script printed
        const char* name;
        const char* tail;  // what the script ends with
    } cases[] = {
        {"ObjectTemplate.create HandFireArms fresh\n", "fresh",
         "ObjectTemplate.velocity 200\nObjectTemplate.timeToNotAllowChange -1\n"
         "ObjectTemplate.setTurnDev 0 0 0 0\nObjectTemplate.setSpeedDev 0 0 0 0\nObjectTemplate.setMiscDev 0 0 0\n"
         "ObjectTemplate.setDevMod 1 1 1\n"},
        {"ObjectTemplate.create HandFireArms typed\nObjectTemplate.itemType 3\nObjectTemplate.itemIndex 2\n", "typed",
         "ObjectTemplate.timeToNotAllowChange -1\nObjectTemplate.itemType 3\nObjectTemplate.itemIndex 2\n"
         "ObjectTemplate.setTurnDev 0 0 0 0\nObjectTemplate.setSpeedDev 0 0 0 0\nObjectTemplate.setMiscDev 0 0 0\n"
         "ObjectTemplate.setDevMod 1 1 1\n"},
        {"ObjectTemplate.create FireArmsBundle plain\n", "plain", "ObjectTemplate.create FireArmsBundle plain\n"},
        {"ObjectTemplate.create FireArmsBundle five\nObjectTemplate.numOfMag 5\n", "five",
         "ObjectTemplate.create FireArmsBundle five\nObjectTemplate.numOfMag 5\n"},
        {"ObjectTemplate.create FireArmsBundle alt\nObjectTemplate.inputFire c_PIAltFire\n", "alt",
         "ObjectTemplate.create FireArmsBundle alt\nObjectTemplate.inputFire c_PIAltFire\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string open = std::string("[") + c.name, close = std::string(c.name) + "]";
        server.send(std::string(c.lines) + "echo " + open + "\nObjectTemplate.printScript " + c.name + "\necho " +
                    close + "\n");
        ASSERT_TRUE(server.waitForOutput(close)) << server.out();
        const std::string script = korrin_test::textBetween(server.out(), open, close);
        const std::string tail = c.tail;
        ASSERT_GE(script.size(), tail.size()) << script;
        EXPECT_EQ(script.substr(script.size() - tail.size()), tail) << script;
    }
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
    EXPECT_FALSE(contains(server.out(), "Unknown object or method!")) << server.out();
}

// A client that spawns with its side's assault kit: the kit is made with its rifle, registered
// under the network id after the kit's, so that every client's kit makes the rifle with that id;
// the server makes the rifle's pool of bullets (a bullet of 2 s at 10 rounds a second and a reload
// of 2 s: 10 / 2 x 2 + 1 = 11 and one more) and has the client make them together.
TEST(HandFireArmsProgram, ASpawnedClientsKitBringsItsRifle) {
    ServedGame game([](const fs::path& dir) { korrin::test::quickRounds(dir); });
    BackgroundServer& server = *game.server;
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out();
    korrin::test::quickWaves(server);
    server.send("game.setMinNrOfPlayers 0\necho [minimum]\n");
    ASSERT_TRUE(server.waitForOutput("[minimum]")) << server.out();
    const std::string bulletAdded = "Adding descriptor for object of templateRifleBullet ";
    const int bulletsAtLoad = int(korrin_test::occurrences(server.out(), bulletAdded));
    korrin_test::ClientsUntilStopped client(
        game.port, std::string("--team 1 --spawn-group 1 --kit 1 --levelcheck ") + kTinyLevelCheck + " --name Rifleman",
        game.files.dir() / "client.pid");
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Kit Picked Up: on object ")) << server.out();
    // A second more for the events of the spawn to reach the client.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::vector<ClientLine> lines = client.stop();
    ASSERT_EQ(lines.size(), 1u);
    const ClientLine& c = lines[0];
    const std::string out = server.out();
    EXPECT_EQ(int(korrin_test::occurrences(out, bulletAdded)), bulletsAtLoad + 12) << out;
    // The kit's network id, and the rifle's right after it.
    const std::string picked = "Kit Picked Up: on object ";
    const size_t at = out.find(picked) + picked.size();
    const int kit = std::atoi(out.c_str() + at);
    EXPECT_TRUE(contains(out, "Adding descriptor for object of templateRifle id " + std::to_string(kit + 1) + " "))
        << out;
    // The client was sent the kit alone and the rifle's bullets as one run.
    const std::string created = " " + c.field("created") + " ";
    EXPECT_TRUE(contains(created, " " + std::to_string(kit) + ":" + templateIdOf(out, "NorthAssaultKit") + " "))
        << c.text;
    const std::string bullets = ":" + templateIdOf(out, "RifleBullet") + "x12";
    EXPECT_TRUE(contains(c.field("runs"), bullets)) << c.text;
    for (const char* fault :
         {"addBundleChilds() template not found", "Kit error, index conflic", "Failed to spawn projectile",
          "Failed to create FireArmsNetworkable", "Descriptors can only be assigned", "Unknown object or method!"})
        EXPECT_FALSE(contains(out, fault)) << fault << out;
}

}  // namespace
