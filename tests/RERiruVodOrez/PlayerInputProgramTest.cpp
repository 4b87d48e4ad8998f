// Players act on the real program: a test client spawned as a soldier of the sample holds its
// throttle and its soldier moves forward, while a soldier whose client sends nothing stays where
// it is.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "ClientReport.h"
#include "ServerProcess.h"

namespace {

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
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
    // The mover waits a second once alive, so that its place can be read first, then holds its
    // throttle for three seconds.
    ClientsUntilStopped mover(game.port,
                              "--team 1 --spawn-group 1 --name Mover" + common +
                                  " --send 0:wait-alive:own --send 0:wait:2 --send 0:input:c_PIThrottle=1:3",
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
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const Place moverAfter = placeOf(server, "Mover0NorthUniform", "[mover-after]");
    const Place standerAfter = placeOf(server, "Stander0SouthUniform", "[stander-after]");
    ASSERT_TRUE(moverAfter.found && standerAfter.found) << server.out();
    EXPECT_GT(horizontalDistance(moverBefore, moverAfter), 1.0f) << server.out();
    EXPECT_LT(horizontalDistance(standerBefore, standerAfter), 0.1f) << server.out();
    const std::string sent = mover.stop().at(0).field("sent");
    EXPECT_NE(sent.find("input:c_PIThrottle=1:3"), std::string::npos) << sent;
}

}  // namespace
