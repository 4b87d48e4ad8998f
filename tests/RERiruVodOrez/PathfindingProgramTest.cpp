// The path-finding set-up of a co-operative game of the sample on standard input: the A* pool,
// search maps, search types and vehicles declared and refused, and the service's switches.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ServerProcess.h"
#include "ClientReport.h"
#include "support/TextCount.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::ServerProcess;

namespace {

TEST(PathfindingProgram, ALevelScriptDeclaresSearchMapsTypesAndVehicles) {
    ServerProcess game;
    korrin_test::replaceInFile(game.dir() / "mods/KORRIN/Settings/ServerSettings.con", "game.serverGamePlayMode GPM_CQ",
                               "game.serverGamePlayMode GPM_COOP");
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/coop.con"))
        << server.out() << server.err();
    // The level's own maps forgotten: the declarations start afresh.
    server.send("AI.clearMaps\n");
    // Each answer between "<" and ">", separated by "|".
    auto ask = [&](const std::string& lines, const std::string& expected) {
        std::string script = "echo <\n";
        size_t from = 0;
        for (size_t bar = lines.find('|');; bar = lines.find('|', from)) {
            script += lines.substr(from, bar == std::string::npos ? std::string::npos : bar - from) + "\n";
            if (bar == std::string::npos) break;
            script += "echo |\n";
            from = bar + 1;
        }
        server.send(script + "echo >\n");
        EXPECT_TRUE(server.waitForOutput("<" + expected + ">")) << lines << "\n" << server.out();
    };
    // Once the level's eight bots are in, they hold half as many A* resources; no search map is
    // declared yet.
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 7 recieved new order")) << server.out();
    ask("AI.numAStarResources|AI.getNSearchMaps|AI.mapLandscapeRendering|AI.mapObjectLocalRendering", "4|0|1|0");
    server.send("AI.addSearchMap land 0 1 45 2 0 0 0\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Added searchmap: 0")) << server.out();
    ask("AI.getSearchMapMaxSlope 0", "0.785398");
    server.send("echo {\nAI.addSearchType scout\necho }\n");
    EXPECT_TRUE(server.waitForOutput("{0}")) << server.out();
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_DEBUG: Dummy vehicle <scout> created")) << server.out();
    ask("AI.getVehicleName 0|AI.addSearchType tank 0 0|AI.addSearchType jeep 0 0|AI.getNSearchTypes|AI.getNVehicles|"
        "AI.getVehicleStrategicMapName 2|AI.getSmoothing 1|AI.getVehicleLocalMapName 0",
        "scout (Not used)|1|0|1|3|tank|5|Vehicle is not used");
    server.send("AI.addSearchType tank 0\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Invalid maplevel given4294967295. Max is:2 for land"))
        << server.out();
    server.send("AI.addSearchType boat 5\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Invalid searchmap id: 5. Must be [0,0]")) << server.out();
    // Levels 0 to 5 have cells of 2^11 steps: wider than the 512 steps of Tiny.
    server.send("AI.addSearchMap deep 0 1 45 2 0 0 0 0 5\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Invalid search map deep")) << server.out();
    ask("AI.getNSearchMaps", "1");
    server.send("AI.numAStarResources 100000\n");
    EXPECT_TRUE(server.waitForOutput("100000 A* resources refused")) << server.out();
    server.send(
        "AI.numAStarResources 3\nAI.setSmoothingLevel 1 4\nAI.setLocalLevelCost 1 3/2/1/0\n"
        "AI.setMapSpawnPoints 0 100/250,300/40\nAI.pathfindingDebugLevel 2\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: SmoothingLevel out of bounds, [0,2]")) << server.out();
    ask("AI.numAStarResources|AI.pathfindingDebugLevel|AI.getSmoothingLevel 1", "3|2|0");
    server.send("AI.clearMaps\n");
    ask("AI.getNSearchMaps|AI.getNVehicles", "0|0");
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "Unknown object or method!")) << server.out();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

}  // namespace
