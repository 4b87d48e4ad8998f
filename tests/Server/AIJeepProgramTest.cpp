// Bots in jeeps on the play harness: a co-operative game of the sample without automatic bots, the
// joined client's player made a bot that drives a jeep placed for it, and two bots driven at each
// other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin::test::readFile;
using korrin_test::between;
using korrin_test::botAnswer;
using korrin_test::PlayServer;

namespace {

// The copy's server settings switched to the co-operative mode.
void playCooperatively(const fs::path& dir) {
    korrin_test::replaceInFile(korrin::test::settingsFile(dir), "game.serverGamePlayMode GPM_CQ",
                               "game.serverGamePlayMode GPM_COOP");
}

// How often a case asks the server for a state it waits for, in simulated seconds.
constexpr double kPoll = 0.25;

// Asks for the bot's active behaviour until it is the sample's MoveTo (1), for up to 20 s.
bool takesUpMoveTo(PlayServer& server, int& asked, int bot) {
    for (const double end = server.seconds() + 20.0;; server.run(kPoll)) {
        if (botAnswer(server, asked, "getActiveBehaviour", bot) == 1) return true;
        if (server.seconds() >= end) return false;
    }
}

// A co-operative game without automatic bots whose round starts at once, with one client on side 1
// (its player "Scout0"), once the client's soldier has spawned.
struct GameWithoutBots {
    GameWithoutBots()
        : server([](const fs::path& dir) {
              playCooperatively(dir);
              korrin::test::quickRounds(dir);
              const fs::path coop = dir / "korrin/levels/Tiny/coop.con";
              std::string text = readFile(coop);
              const std::string from = "game.autoSpawnBots 1";
              text.replace(text.find(from), from.size(), "game.autoSpawnBots 0");
              std::ofstream(coop, std::ios::trunc) << text;
          }),
          client(&server.join(std::string("--team 1 --spawn-group 1 --kit 1 --levelcheck ") +
                              korrin_test::kTinyLevelCheck + " --name Scout")) {
        server.send("game.setMinNrOfPlayers 0\n");
    }
    bool started() {
        return server.started() && client->started() &&
               server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform");
    }
    void quit() {
        client->stop();
        server.send("quit\n");
        EXPECT_EQ(server.waitForExit(), 1) << server.err();
        EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
    }
    PlayServer server;
    korrin_test::PlayClients* client;
};

// A co-operative game without automatic bots: the joined client's player becomes a bot that
// drives a jeep placed for it. Sent to a point, it takes up the jeep's move-to behaviour and drives
// towards the point.
TEST(AIProgram, ABotInAJeepIsSentToAPoint) {
    GameWithoutBots scouted;
    PlayServer& server = scouted.server;
    ASSERT_TRUE(scouted.started()) << server.out();
    // The client's spawned player leaves its soldier for the jeep, its bot's vehicle.
    server.send("Object.create Jeep\nObject.absolutePosition 300/8/300\nObject.name BotJeep\n"
                "echo <add>\nAI.addBot Scout0 1 default Personality BotJeep\necho </add>\n");
    ASSERT_TRUE(server.waitForOutput("</add>")) << server.out();
    EXPECT_EQ(between(server.out(), "<add>", "</add>"), "0") << server.out();
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_DEBUG: Successfully added bot")) << server.out();
    server.send("echo <vehicle>\nAI.getBotVehicle 0\necho </vehicle>\n");
    ASSERT_TRUE(server.waitForOutput("</vehicle>")) << server.out();
    EXPECT_TRUE(contains(between(server.out(), "<vehicle>", "</vehicle>"), "Jeep")) << server.out();
    server.send("AI.botMoveTo 10 300/0/340 0\necho <goal>\nAI.getBotGoalPosition 0\necho </goal>\n");
    ASSERT_TRUE(server.waitForOutput("</goal>")) << server.out();
    EXPECT_TRUE(contains(between(server.out(), "<goal>", "</goal>"), "300/0/340")) << server.out();
    int asked = 0;
    EXPECT_TRUE(takesUpMoveTo(server, asked, 0)) << server.out();
    // Its drive through the jeep's car entries takes it nearer to the point ahead of the jeep.
    const auto distance = [&](int question) {
        const std::string open = "<d" + std::to_string(question) + ">", close = "</d" + std::to_string(question) + ">";
        server.send("echo " + open + "\nAI.getBotPosition 0\necho " + close + "\n");
        if (!server.waitForOutput(close)) return -1.0f;
        std::istringstream at(between(server.out(), open, close));
        float x = 0.0f, y = 0.0f, z = 0.0f;
        char slash = 0;
        return at >> x >> slash >> y >> slash >> z ? std::hypot(300.0f - x, 340.0f - z) : -1.0f;
    };
    const float start = distance(0);
    ASSERT_GT(start, 0.0f) << server.out();
    float nearest = start;
    for (auto [end, question] = std::pair(server.seconds() + 20.0, 1); nearest > start - 5.0f && server.seconds() < end;
         ++question) {
        server.run(kPoll);
        const float now = distance(question);
        ASSERT_GE(now, 0.0f) << server.out();
        nearest = std::min(nearest, now);
    }
    EXPECT_LT(nearest, start - 5.0f) << server.out();
    // The client leaves: its bot lets go of the player the game destroys.
    scouted.client->stop();
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 0 deactivated")) << server.out();
    scouted.quit();
}

// Two bots drive jeeps at each other: as they come near, each predicts the other's jeep hitting it
// within its look-ahead and takes up its avoid behaviour.
TEST(AIProgram, TwoJeepsDrivenAtEachOtherAvoidTheCollision) {
    GameWithoutBots scouted;
    PlayServer& server = scouted.server;
    ASSERT_TRUE(scouted.started()) << server.out();
    server.send("Object.create Jeep\nObject.absolutePosition 300/8/300\nObject.name NorthJeep\n"
                "Object.create Jeep\nObject.absolutePosition 300/8/335\nObject.rotation 180/0/0\nObject.name SouthJeep\n"
                "game.createAIPlayer North 1 KTAssault 298/8/300\ngame.createAIPlayer South 1 KTAssault 298/8/335\n"
                "echo <add>\nAI.addBot North 1 default Personality NorthJeep\necho |\n"
                "AI.addBot South 1 default Personality SouthJeep\necho </add>\n");
    ASSERT_TRUE(server.waitForOutput("</add>")) << server.out();
    ASSERT_EQ(between(server.out(), "<add>", "</add>"), "0|1") << server.out();
    server.send("AI.botMoveTo 10 300/0/400 0\nAI.botMoveTo 10 300/0/230 1\n");
    bool avoided = false;
    for (auto [end, step] = std::pair(server.seconds() + 30.0, 0); !avoided && server.seconds() < end; ++step) {
        const std::string open = "<b" + std::to_string(step) + ">", close = "</b" + std::to_string(step) + ">";
        server.send("echo " + open + "\nAI.getActiveBehaviour 0\necho |\nAI.getActiveBehaviour 1\necho " + close + "\n");
        ASSERT_TRUE(server.waitForOutput(close)) << server.out();
        const std::string answer = between(server.out(), open, close);
        avoided = answer.find('7') != std::string::npos;  // the sample's Avoid
        if (!avoided) server.run(kPoll);
    }
    EXPECT_TRUE(avoided) << server.out();
    // Once the evasive drive is over, the bots go where they were sent again.
    bool resumed = false;
    for (auto [end, step] = std::pair(server.seconds() + 30.0, 0); avoided && !resumed && server.seconds() < end;
         ++step) {
        const std::string open = "<m" + std::to_string(step) + ">", close = "</m" + std::to_string(step) + ">";
        server.send("echo " + open + "\nAI.getActiveBehaviour 0\necho |\nAI.getActiveBehaviour 1\necho " + close + "\n");
        ASSERT_TRUE(server.waitForOutput(close)) << server.out();
        std::istringstream answer(between(server.out(), open, close));
        int first = -1, second = -1;
        char bar = 0;
        resumed = answer >> first >> bar >> second && first != 7 && second != 7 && (first == 1 || second == 1);
        if (!resumed) server.run(kPoll);
    }
    EXPECT_TRUE(resumed) << server.out();
    scouted.quit();
}

}  // namespace
