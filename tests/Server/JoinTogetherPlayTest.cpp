// Clients who ask for a slot together on the play harness, their links losing a tenth of the
// datagrams: where more ask at once than ids are free (the ids of players leaving in that very
// moment are still held), some are offered an id another is offered too, and the later proof under
// it is told to ask again. Each such client starts its game connection anew with its new handshake,
// so every one joins and plays as its own player, with the objects and players of the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RERiruVodOrez/ClientReport.h"
#include "tools/playharness/PlayServer.h"

using korrin_test::ClientLine;
using korrin_test::occurrences;
using korrin_test::PlayServer;

namespace {

const std::string kLevelCheck = std::string(" --levelcheck ") + korrin_test::kTinyLevelCheck;

int readyConnections(const PlayServer& server) { return occurrences(server.out(), " connection ready\n"); }

}  // namespace

class JoinTogether : public testing::TestWithParam<unsigned> {};

// Two clients play on a server of four slots; four ask at once, and the two leave before any of the
// four has proved: the four were offered the two ids that were free, two of them each. Two
// seeds of the losses. Every one of the four joins as its own player and sees the level's objects
// and the four players; the server said that it told clients to ask again (the seeds are two where
// it did, and where a client that kept its game connection over its new handshake never joined).
TEST_P(JoinTogether, ClientsToldToAskAgainJoinAsTheirOwnPlayers) {
    const unsigned seed = GetParam();
    {
        korrin_test::PlayOptions options;
        options.maxPlayers = 4;
        options.seed = seed;
        PlayServer server(options);
        ASSERT_TRUE(server.started()) << server.out() << server.err();
        const ClientLine clean = korrin_test::clientLines(server.runClients("--seconds 1" + kLevelCheck))[0];
        ASSERT_EQ(clean.field("ready"), "yes") << clean.text;
        server.send("game.packetDropRatio 0.1\n");
        korrin_test::PlayClients& first = server.join("--clients 2 --drop 0.1 --name First" + kLevelCheck);
        ASSERT_TRUE(server.runUntil([&] { return readyConnections(server) == 3; }, 60)) << server.out();
        // The four ask; the first two leave before any of them has proved.
        korrin_test::PlayClients& next = server.join("--clients 4 --drop 0.1 --seconds 3 --name Next" + kLevelCheck);
        for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(server.step());
        first.stop();
        ASSERT_TRUE(server.runUntil([&] { return next.over(); }, 120));
        const std::vector<ClientLine> lines = korrin_test::clientLines(next.stop());
        ASSERT_EQ(lines.size(), 4u) << lines[0].text;
        for (const ClientLine& c : lines) {
            EXPECT_EQ(c.field("ready"), "yes") << c.text;
            EXPECT_EQ(c.field("disconnect"), "none") << c.text;
            EXPECT_EQ(c.field("accept"), c.field("own")) << c.text;
            EXPECT_EQ(std::stoi(c.field("objects")), std::stoi(clean.field("objects")) + 3) << c.text;
            EXPECT_EQ(occurrences(c.field("players"), ":"), 8) << c.text;
            EXPECT_EQ(c.field("ghostfailures"), "0") << c.text;
        }
        // The handshake's minute ends: its line counts the clients told to ask again.
        server.run(61.0);
        const std::vector<std::string> told = korrin_test::firstMatch(
            server.out(), "Handshake in the last minute: .* ([0-9]+) clients told to ask again");
        ASSERT_EQ(told.size(), 2u) << server.out();
        EXPECT_GE(std::stoi(told[1]), 1) << server.out();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, JoinTogether, testing::Values(2u, 3u));
