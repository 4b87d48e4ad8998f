// The AI module in the program: its settings commands on standard input, "AI.kill" and
// "AI.reset", and dummy objects placed through the object commands.
#include <gtest/gtest.h>

#include <string>

#include "ServerProcess.h"

using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::ServerProcess;

namespace {

TEST(AIProgram, SettingsCommandsKillResetAndDummyObjects) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    const std::string getters =
        "echo <\naiSettings.getViewDistance\necho |\naiSettings.getStatsViewDistance\necho |\n"
        "aiSettings.getBotSkill\necho |\naiSettings.getSAIUpdateFrequency\necho |\n"
        "aiSettings.getInformationGridDimension\necho |\naiSettings.getNSides\necho >\n";
    const std::string fresh = "<600|512|0.75|35|32|0>";
    server.send(getters);
    EXPECT_TRUE(server.waitForOutput(fresh)) << server.out();
    server.send("aiSettings.setVehicle 0 Soldier\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Error: Number of vehicles must be set first")) << server.out();
    server.send("aiSettings.setNVehiclesTypes 4\naiSettings.setVehicle 3 Soldier\naiSettings.setVehicle 1 Jeep\n");
    server.send("aiSettings.getVehicle 2\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Vehicle hasn't been set")) << server.out();
    server.send("aiSettings.setMaxNBots 300\naiSettings.setMaxNBots -1\naiSettings.setNBehaviours 256\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Error: Number of bots must be 0 to 256", 2)) << server.out();
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Error: Number of behaviours must be 0 to 255")) << server.out();
    server.send("aiSettings.setViewDistance 250\naiSettings.setNSides 2\necho [\nAI.kill\necho ]\n");
    EXPECT_TRUE(server.waitForOutput("[AI shut down.]")) << server.out();
    server.send("echo [\nAI.reset\necho ]\n");
    EXPECT_TRUE(server.waitForOutput("[AI reseted.]")) << server.out();
    server.send(getters);
    EXPECT_TRUE(server.waitForOutput(fresh, 2)) << server.out();

    server.send("ObjectTemplate.create DummyObject d1\nObject.create d1\nObject.absolutePosition 10/20/30\n");
    server.send("echo {\nObject.absolutePosition\necho }\n");
    EXPECT_TRUE(server.waitForOutput("{10/20/30}")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

}  // namespace
