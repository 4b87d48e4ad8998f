// Real game clients (korrin_testclient) on the play harness send chat lines and requests about
// players: the server relays each line to exactly the right clients, and a request acts on the
// sender's own player whatever player it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TextPattern.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin_test::ClientLine;
using korrin_test::kTinyLevelCheck;
using korrin_test::PlayServer;

namespace {

// The id of the client's own player, or -1.
int ownPlayerId(const ClientLine& c) {
    const std::vector<std::string> own = korrin_test::firstMatch(c.field("players"), "[^ ]+:([0-9]+):own");
    return own.empty() ? -1 : std::stoi(own[1]);
}

// The player id that the client's request of the kind named (as its "sent" field shows), or -1.
int namedPlayerId(const ClientLine& c, const std::string& kind) {
    const std::vector<std::string> named = korrin_test::firstMatch(c.field("sent"), "(^| )" + kind + ":([0-9]+):");
    return named.empty() ? -1 : std::stoi(named[2]);
}

// The text lines a client received, sorted (lines from different senders may come in any order).
std::vector<std::string> textLines(const ClientLine& c) {
    std::vector<std::string> lines;
    for (const auto& line : korrin_test::allMatches(c.field("texts"), "-?[0-9]+:(all|team):[01]:[01]:\"[^\"]*\""))
        lines.push_back(line[0]);
    std::sort(lines.begin(), lines.end());
    return lines;
}

int simulationEvents(const ClientLine& c) {
    const std::vector<double> types = c.numbers("events");
    return static_cast<int>(std::count(types.begin(), types.end(), 4.0));
}

std::string joinOptions(const std::string& name) {
    return std::string("--levelcheck ") + kTinyLevelCheck + " --name " + name + " ";
}

}  // namespace

// One server for all checks. First four clients, of teams 1, 1 and 2 and one without a player:
// client 0 says a line to all with the server's flags set and a line to its team; client 1 renames
// "another" player; the player-less client asks twice for the clock again. Then three clients of
// team 1: client 0 moves "another" player to team 2, chooses spawn group 1 with kit 1 and then
// group 0 with kit 2, radios in another player's name and counts its debug numbers up by one
// (back to 2 at the end); client 1 jumps from 4 to 6, and once it and client 2 live, radios in its
// own name and then in client 2's.
TEST(ClientRequests, LinesReachTheRightClientsAndRequestsActOnTheSendersOwnPlayer) {
    // The round is played at once and a player spawns a second after it asks, not in waves; a
    // player of team 1 spawns as a jeep (the sample has no soldier template), so that it lives and
    // may use the radio.
    PlayServer server([](const fs::path& dir) {
        korrin::test::quickRounds(dir);
        const fs::path rules = dir / "korrin/levels/Tiny/conquest.con";
        std::string text = korrin::test::readFile(rules);
        const std::string skin = "Game.setTeamSkin 1 NorthUniform";
        ASSERT_NE(text.find(skin), std::string::npos) << text;
        text.replace(text.find(skin), skin.size(), "Game.setTeamSkin 1 Jeep");
        text += "game.spawnWaves 0\n";
        std::ofstream(rules, std::ios::trunc) << text;
    });
    ASSERT_TRUE(server.started()) << server.out() << server.err();

    const std::vector<ClientLine> talk = korrin_test::clientLines(
        server.runClients(joinOptions("Talker") +
                          "--clients 4 --teams 1,1,2,- --seconds 3 --send '0:forged-chat:hello all | at once' "
                          "--send '0:team-chat:team only' --send 1:rename:other:Renamed "
                          "--send 3:special:0 --send 3:special:1"));
    ASSERT_EQ(talk.size(), 4u) << talk[0].text;
    const ClientLine& watcher = talk[3];
    const int speaker = ownPlayerId(talk[0]), renamer = ownPlayerId(talk[1]);
    ASSERT_GE(speaker, 0) << talk[0].text;
    ASSERT_GE(renamer, 0) << talk[1].text;
    const int named = namedPlayerId(talk[1], "rename");
    EXPECT_TRUE(named >= 0 && named != renamer) << talk[1].text;

    // Chat: never back to the sender, flags false, the team line only to team 1, nothing to a
    // connection without a player. The server's own line about the rename reaches everybody.
    const std::string all = std::to_string(speaker) + ":all:0:0:\"hello all / at once\"";
    const std::string team = std::to_string(speaker) + ":team:0:0:\"team only\"";
    const std::string renamed = "-1:all:1:0:\"Talker1 = Renamed\"";
    const std::vector<std::vector<std::string>> heard = {{renamed}, {all, renamed, team}, {all, renamed}, {renamed}};
    for (size_t i = 0; i < talk.size(); ++i) {
        std::vector<std::string> expected = heard[i];
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(textLines(talk[i]), expected) << talk[i].text;
    }

    // The rename named another player and renamed client 1's: every client that has the database
    // hears of it, the player-less one too.
    for (const ClientLine& c : talk) EXPECT_EQ(c.field("names"), std::to_string(renamer) + ":Renamed") << c.text;

    // The resynchronisation kinds bring the simulation event again, without a player too.
    EXPECT_EQ(watcher.field("ready"), "yes") << watcher.text;
    EXPECT_EQ(watcher.field("players").find(":own"), std::string::npos) << watcher.text;
    EXPECT_EQ(simulationEvents(watcher), 3) << watcher.text;
    EXPECT_EQ(simulationEvents(talk[0]), 1) << talk[0].text;

    // The askers wait out the second of their joins first: the lines about one address share one
    // budget, which the joins' lines may have spent.
    std::string counting;
    for (int n : {0, 1, 2, 3, 4, 5, 2}) counting += " --send 0:debug:" + std::to_string(n);
    const std::vector<ClientLine> ask = korrin_test::clientLines(
        server.runClients(joinOptions("Asker") +
                          "--clients 3 --teams 1,1,1 --seconds 3 --send 0:wait:2 --send 1:wait:2 --send 0:team:other:2 "
                          "--send 0:spawn:1:1 "
                          "--send 0:spawn:0:2 --send 0:radio:other:7:broadcast" +
                          counting +
                          " --send 1:debug:0 --send 1:debug:1 --send 1:debug:2 --send 1:debug:3 --send 1:debug:4 "
                          "--send 1:debug:6 --send 1:spawn:1:0 --send 1:wait-alive:own --send 1:radio:own:8:broadcast "
                          "--send 2:spawn:1:0 --send 1:wait-alive:@Asker2 --send 1:radio:@Asker2:9:broadcast"));
    ASSERT_EQ(ask.size(), 3u) << ask[0].text;
    const int mover = ownPlayerId(ask[0]), jumper = ownPlayerId(ask[1]);
    ASSERT_GE(mover, 0) << ask[0].text;
    ASSERT_GE(jumper, 0) << ask[1].text;
    const int other = namedPlayerId(ask[0], "team");
    EXPECT_TRUE(other >= 0 && other != mover) << ask[0].text;

    // The team change moved the sender. (A joining player's team reaches those already there.)
    for (const ClientLine& c : ask) {
        const std::string teams = " " + c.field("teams") + " ";
        EXPECT_TRUE(contains(teams, " " + std::to_string(mover) + ":2 ")) << c.text;
        EXPECT_FALSE(contains(teams, " " + std::to_string(other) + ":2 ")) << c.text;
    }

    // Group 0 keeps the kit that group 1 came with: the player's replicated state ends at kit 1.
    EXPECT_TRUE(korrin_test::containsMatch(ask[0].field("player"), "sg0/k1$")) << ask[0].text;
    EXPECT_TRUE(server.waitForOutput("player Asker0 must select a spawngroup")) << server.out();

    // Radio: client 1, alive, reaches its teammate (not itself, not client 0 now of team 2) in its
    // own name; the messages in another player's name, a living one's or a dead one's, go nowhere.
    EXPECT_TRUE(server.waitForOutput("GameServer: RadioMessage: 9")) << server.out();
    EXPECT_TRUE(contains(server.out(), "GameServer: RadioMessage: 7")) << server.out();
    EXPECT_EQ(ask[2].field("radio"), std::to_string(jumper) + ":8:b") << ask[2].text;
    EXPECT_EQ(ask[1].field("radio"), "") << ask[1].text;
    EXPECT_EQ(ask[0].field("radio"), "") << ask[0].text;

    // Debug numbers: only the jump from 4 to 6 is out of range.
    const std::string line = " out of range!!!!!";
    EXPECT_TRUE(server.waitForOutput("Debug Number for client " + std::to_string(jumper) + line)) << server.out();
    const std::string out = server.out() + server.err();
    EXPECT_EQ(korrin_test::occurrences(out, "Debug Number for client " + std::to_string(mover) + line), 0) << out;
    EXPECT_FALSE(server.exited());
}

// Radio messages of the clients' own players, all three alive as jeeps: the second side's base is
// moved some 120 units from the first's. A team message reaches the sender's teammate only; ids
// that name no radio message (60, 0) reach nobody and the server refuses each once; a local
// message reaches the players within 70 units, here the teammate and not the far opponent.
TEST(ClientRequests, OnlyRadioMessagesAreRelayedToTheTeamOrToThePlayersNearby) {
    PlayServer server([](const fs::path& dir) {
        korrin::test::quickRounds(dir);
        const fs::path rules = dir / "korrin/levels/Tiny/conquest.con";
        std::string text = korrin::test::readFile(rules);
        for (const char* skin : {"Game.setTeamSkin 1 NorthUniform", "Game.setTeamSkin 2 SouthUniform"}) {
            ASSERT_NE(text.find(skin), std::string::npos) << text;
            text.replace(text.find(skin), std::string(skin).size(), std::string(skin, 18) + " Jeep");
        }
        text += "game.spawnWaves 0\n";
        std::ofstream(rules, std::ios::trunc) << text;
        const fs::path placed = dir / "korrin/levels/Tiny/StaticObjects.con";
        std::string objects = korrin::test::readFile(placed);
        const std::string base2 = "Object.create SpawnPointBase2\nObject.absolutePosition 224/6.99140625/264";
        ASSERT_NE(objects.find(base2), std::string::npos) << objects;
        objects.replace(objects.find(base2), base2.size(),
                        "Object.create SpawnPointBase2\nObject.absolutePosition 160/7.5/160");
        std::ofstream(placed, std::ios::trunc) << objects;
    });
    ASSERT_TRUE(server.started()) << server.out() << server.err();

    const std::vector<ClientLine> radio = korrin_test::clientLines(server.runClients(
        joinOptions("Radio") +
        "--clients 3 --teams 1,1,2 --seconds 3 --send 1:spawn:1:0 --send 2:spawn:2:0 --send 0:spawn:1:0 "
        "--send 0:wait-alive:@Radio1 --send 0:wait-alive:@Radio2 --send 0:wait-alive:own "
        "--send 0:radio:own:16:broadcast --send 0:radio:own:60:broadcast --send 0:radio:own:0:broadcast "
        "--send 0:radio:own:40"));
    ASSERT_EQ(radio.size(), 3u) << radio[0].text;
    const int sender = ownPlayerId(radio[0]);
    ASSERT_GE(sender, 0) << radio[0].text;
    const std::string id = std::to_string(sender);
    EXPECT_EQ(radio[1].field("radio"), id + ":16:b " + id + ":40:n") << radio[1].text;
    EXPECT_EQ(radio[2].field("radio"), "") << radio[2].text;
    EXPECT_EQ(radio[0].field("radio"), "") << radio[0].text;
    for (const char* refused : {"60", "0"}) {
        const std::string line = std::string("GameServer: RadioMessage ") + refused + " from client ";
        EXPECT_TRUE(server.waitForOutput(line)) << server.out();
        EXPECT_EQ(korrin_test::occurrences(server.out(), line), 1) << server.out();
    }
    EXPECT_FALSE(server.exited());
}
