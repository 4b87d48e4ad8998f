// Players act on the real program: a test client spawned as a soldier of the sample holds its
// throttle and its soldier moves forward, while a soldier whose client sends nothing stays where
// it is; fire held for two seconds fires the rifle in hand at its rate; use takes the soldier into
// the jeep and out again.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "ClientReport.h"
#include "ServerProcess.h"

namespace {

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin_test::ClientLine;
using korrin_test::ClientsUntilStopped;
using korrin_test::kTinyLevelCheck;
using korrin_test::ServedGame;

struct Place {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    bool found = false;
};

// The absolute position of the named object, from the lines the server answers with.
Place placeOf(BackgroundServer& server, const std::string& object, const std::string& marker) {
    const size_t from = server.out().size();
    server.send("Object.active " + object + "\nObject.absolutePosition\necho " + marker + "\n");
    Place place;
    if (!server.waitForOutput(marker)) return place;
    const std::string out = server.out();
    std::istringstream lines(out.substr(from, out.rfind(marker) - from));
    for (std::string line; std::getline(lines, line);) {
        int used = 0;
        if (std::sscanf(line.c_str(), "%f/%f/%f%n", &place.x, &place.y, &place.z, &used) == 3 &&
            size_t(used) == line.size())
            place.found = true;
    }
    return place;
}

float horizontalDistance(const Place& a, const Place& b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(PlayerInput, AHeldThrottleMovesTheSoldierAndNoInputLeavesItStill) {
    ServedGame game([](const fs::path& dir) {
        std::ofstream(dir / "mods/KORRIN/Settings/ServerSettings.con", std::ios::app)
            << "\ngame.serverGameStartDelay 1\ngame.serverGameRoundStartDelay 1\n";
    });
    BackgroundServer& server = *game.server;
    server.send("game.setMinNrOfPlayers 0\necho [minimum]\n");
    ASSERT_TRUE(server.waitForOutput("[minimum]")) << server.out();
    const std::string common = std::string(" --kit 1 --levelcheck ") + kTinyLevelCheck;
    // The mover waits two seconds once alive, so that its place can be read first, fires for two
    // seconds, then holds its throttle for three.
    ASSERT_TRUE(server.waitForOutput(" named RifleBullet\n")) << server.out();
    const std::string bullet = korrin_test::templateIdOf(server.out(), "RifleBullet");
    ClientsUntilStopped mover(game.port,
                              "--team 1 --spawn-group 1 --name Mover --projectiles " + bullet + common +
                                  " --send 0:wait-alive:own --send 0:wait:2 --send 0:input:c_PIFire=1:2"
                                  " --send 0:input:c_PIThrottle=1:3",
                              game.files.dir() / "mover.pid");
    ClientsUntilStopped stander(game.port, "--team 2 --spawn-group 2 --name Stander" + common,
                                game.files.dir() / "stander.pid");
    ASSERT_TRUE(mover.started() && stander.started());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform")) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle SouthUniform")) << server.out();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Place moverBefore = placeOf(server, "Mover0NorthUniform", "[mover-before]");
    const Place standerBefore = placeOf(server, "Stander0SouthUniform", "[stander-before]");
    ASSERT_TRUE(moverBefore.found && standerBefore.found) << server.out();
    std::this_thread::sleep_for(std::chrono::seconds(7));
    const Place moverAfter = placeOf(server, "Mover0NorthUniform", "[mover-after]");
    const Place standerAfter = placeOf(server, "Stander0SouthUniform", "[stander-after]");
    ASSERT_TRUE(moverAfter.found && standerAfter.found) << server.out();
    EXPECT_GT(horizontalDistance(moverBefore, moverAfter), 1.0f) << server.out();
    EXPECT_LT(horizontalDistance(standerBefore, standerAfter), 0.1f) << server.out();
    // Two seconds of fire: the rifle in hand fires again and again, as the activations of its
    // pooled bullets that the client is sent show.
    const ClientLine line = mover.stop().at(0);
    EXPECT_NE(line.field("sent").find("input:c_PIFire=1:2 input:c_PIThrottle=1:3"), std::string::npos) << line.text;
    const std::map<int, int> shots = line.counts("shots");
    const auto fired = shots.find(std::stoi(bullet));
    ASSERT_NE(fired, shots.end()) << line.text;
    EXPECT_GE(fired->second, 2) << line.text;
    EXPECT_LE(fired->second, 25) << line.text;
}

// On a copy of the sample whose first side spawns a metre from the jeep's entry: the client
// presses use and its soldier gets into the jeep as the driver (position 0, the jeep's seat holding
// it), throttle drives the jeep, and use again puts the soldier at the jeep's exit place with the
// client controlling it again.
TEST(PlayerInput, ASoldierGetsIntoTheJeepDrivesItAndGetsOut) {
    ServedGame game([](const fs::path& dir) {
        std::ofstream(dir / "mods/KORRIN/Settings/ServerSettings.con", std::ios::app)
            << "\ngame.serverGameStartDelay 1\ngame.serverGameRoundStartDelay 1\n";
        const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
        std::string text = korrin::test::readFile(objects);
        for (const char* point : {"244/7.03125/236", "248/7.03125/232"})
            text.replace(text.find(point), std::string(point).size(), "260.4/7.03125/258.2");
        std::ofstream(objects) << text;
    });
    BackgroundServer& server = *game.server;
    server.send("game.setMinNrOfPlayers 0\necho [minimum]\n");
    ASSERT_TRUE(server.waitForOutput("[minimum]")) << server.out();
    ClientsUntilStopped driver(game.port,
                               std::string("--team 1 --spawn-group 1 --kit 1 --name Driver --levelcheck ") + kTinyLevelCheck +
                                   " --send 0:wait-alive:own --send 0:input:c_PIUse=1:0.2 --send 0:wait:1.5"
                                   " --send 0:input:c_PIThrottle=1:3 --send 0:wait:1 --send 0:input:c_PIUse=1:0.2",
                               game.files.dir() / "driver.pid");
    ASSERT_TRUE(driver.started());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform")) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Enter PCO just before lodObj")) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle Jeep")) << server.out();
    const size_t entered = server.out().find("\nSTREAM_DEBUG: entervehicle Jeep");
    // Riding, the soldier goes with the jeep: it is the child of the jeep's seat.
    const Place seated = placeOf(server, "Driver0NorthUniform", "[seated]");
    ASSERT_TRUE(seated.found) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: exitvehicle Jeep", 1, 20)) << server.out();
    const Place soldier = placeOf(server, "Driver0NorthUniform", "[left]");
    ASSERT_TRUE(soldier.found) << server.out();
    // The jeep stood at 260/256 turned to +x, its exit place 2 to the driver's left (+z) and 0.4
    // ahead: the soldier gets out beside the door of a jeep driven forward.
    EXPECT_NEAR(soldier.z, 258.0f, 0.3f) << server.out().substr(entered);
    EXPECT_GT(soldier.x - 260.4f, 1.0f) << server.out().substr(entered);
    // The client was sent the control state of the camera it joined with, its soldier and the jeep.
    const ClientLine line = driver.stop().at(0);
    EXPECT_EQ(line.numbers("control").size(), 3u) << line.text;
}

}  // namespace
