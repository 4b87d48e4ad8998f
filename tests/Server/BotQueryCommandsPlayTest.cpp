// The "AI" object's bot queries in a co-operative game of the sample with one client: a living bot
// on foot, the behaviour list every bot shares, one behaviour of one bot, and each bot's side as
// the client is told its player's team.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TextCount.h"
#include "tools/playharness/PlayServer.h"

using korrin::test::contains;

TEST(AIProgram, TheBotQueriesAnswerForTheBotsOfACooperativeGame) {
    korrin_test::PlayServer server([](const std::filesystem::path& dir) {
        korrin_test::replaceInFile(korrin::test::settingsFile(dir), "game.serverGamePlayMode GPM_CQ",
                                   "game.serverGamePlayMode GPM_COOP");
        korrin::test::quickRoundsOnCue(dir);
        // No bot takes the jeep: they stay on foot.
        korrin_test::removeJeepSpawner(dir);
    });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin_test::PlayClients& clients =
        server.join(std::string("--team 1 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Scout");
    ASSERT_TRUE(clients.started()) << clients.error();
    ASSERT_TRUE(korrin::test::startOnceJoined(server)) << server.out();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Bot 0 alive '")) << server.out();

    int asked = 0;
    const auto ask = [&](const std::string& line) { return korrin_test::askServer(server, line, asked); };
    // The bots by id, as the listing names them.
    std::map<int, std::string> bots;
    std::istringstream listing(ask("AI.getAllBots"));
    for (std::string line; std::getline(listing, line);) {
        const size_t blank = line.find(' ');
        if (blank != std::string::npos) bots[std::stoi(line.substr(0, blank))] = line.substr(blank + 1);
    }
    ASSERT_EQ(bots.count(0), 1u) << server.out();
    ASSERT_GE(bots.size(), 2u) << server.out();

    // Bot 0 has just come alive, on foot.
    EXPECT_EQ(ask("AI.getBotVitals 0"), "0");
    EXPECT_EQ(ask("AI.getBotVehicle 0"), "NoVehicle");
    // The sample's eleven behaviours, the same lines for every bot.
    const std::string behaviours = ask("AI.getBotBehaviourList 0");
    EXPECT_EQ(behaviours.rfind("0 Idle\n1 MoveTo\n", 0), 0u) << behaviours;
    EXPECT_EQ(korrin_test::occurrences(behaviours, "\n"), 11) << behaviours;
    std::map<int, int> sides;
    for (const auto& [id, name] : bots) {
        EXPECT_EQ(ask("AI.getBotBehaviourList " + std::to_string(id)), behaviours) << id;
        sides[id] = std::stoi(ask("AI.getBotSide " + std::to_string(id)));
    }
    // Behaviour 1 of bot 0: its urgency and modifier. The behaviour comes first: there is no bot
    // numbered like the behaviours and no behaviour numbered 11.
    float urgency = -1.0f, modifier = -1.0f;
    char end = 0;
    const std::string info = ask("AI.getBehaviourInfo 1 0");
    EXPECT_EQ(std::sscanf(info.c_str(), "%f %f%c", &urgency, &modifier, &end), 3) << info;
    EXPECT_EQ(end, '\n') << info;
    EXPECT_GT(modifier, 0.0f) << info;
    EXPECT_EQ(ask("AI.getBehaviourInfo 1 " + std::to_string(bots.rbegin()->first + 1)), "NoBot");
    EXPECT_EQ(ask("AI.getBehaviourInfo 11 0"), "0 0\n");
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_WARNING: Illegal behaviour id")) << server.out();

    // Each bot's side is the team the client was told of for its player.
    const std::vector<korrin_test::ClientLine> lines = korrin_test::clientLines(clients.stop());
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
    ASSERT_EQ(lines.size(), 1u);
    // "<name>:<id>:remote" per player; the names hold blanks.
    const std::string players = " " + lines[0].field("players");
    std::map<std::string, int> playerIds;
    for (const auto& [id, name] : bots) {
        const size_t at = players.find(" " + name + ":");
        if (at != std::string::npos) playerIds[name] = std::atoi(players.c_str() + at + name.size() + 2);
    }
    std::map<int, int> teams;
    std::istringstream playerTeams(lines[0].field("playerteams"));
    for (std::string item; playerTeams >> item;) {
        int id = -1, team = -1;
        if (std::sscanf(item.c_str(), "%d:t%d", &id, &team) == 2) teams[id] = team;
    }
    for (const auto& [id, name] : bots) {
        ASSERT_EQ(playerIds.count(name), 1u) << name << "\n" << lines[0].text;
        ASSERT_EQ(teams.count(playerIds[name]), 1u) << name << "\n" << lines[0].text;
        EXPECT_EQ(sides[id], teams[playerIds[name]]) << name;
    }
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}
