// What one source can take from the others on the play harness: bots made by hand stop where the
// clients' player ids begin, and those beyond the bots the AI's behaviours serve fill no log; the
// chat lines of a few talkers do not crowd out another's; an address that reconnects again and
// again stays within its log budget, and so do peers of many addresses that never join; a slot is
// held only by a client that answers the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "RERiruVodOrez/ClientReport.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

using korrin_test::ClientLine;
using korrin_test::occurrences;
using korrin_test::PlayServer;

namespace {

namespace fs = std::filesystem;

// The sample's co-operative game (the AI runs) without the bots it makes itself.
void cooperativeWithoutBots(const fs::path& dir) {
    korrin_test::replaceInFile(korrin::test::settingsFile(dir), "game.serverGamePlayMode GPM_CQ",
                               "game.serverGamePlayMode GPM_COOP");
    korrin_test::replaceInFile(dir / "korrin/levels/Tiny/coop.con", "game.autoSpawnBots 1", "game.autoSpawnBots 0");
}

// 300 bots asked for by hand on the sample's 16 slots: the ids 255 down to 16 are made, each
// further one is refused with a warning, and nothing of the refused ones stays behind. Standard
// error takes no line a frame, and a client joins under id 0 and is told of every bot.
TEST(BoundedShares, HandMadeBotsStopAboveTheClientsIds) {
    PlayServer server(cooperativeWithoutBots);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    const size_t from = server.out().size();
    // Ten lines a frame: standard input takes 511 characters at a time.
    for (int i = 0; i < 300; i += 10) {
        std::string lines;
        for (int bot = i; bot < i + 10; ++bot)
            lines += "game.createAIPlayer Bot" + std::to_string(bot) + " 1 KTAssault\n";
        server.send(lines);
        ASSERT_TRUE(server.step());
    }
    server.send("echo <made>\n");
    ASSERT_TRUE(server.waitForOutput("<made>")) << server.out().substr(from);
    const std::string made = server.out().substr(from);
    EXPECT_EQ(occurrences(made, "\nSTREAM_WARNING: CreatePlayer (AI): #"), 240) << made.substr(made.size() - 2000);
    EXPECT_EQ(occurrences(made, "\nSTREAM_WARNING: CreatePlayer (AI): #16\n"), 1);
    EXPECT_EQ(occurrences(made, "\nSTREAM_WARNING: CreatePlayer: no player id is left for Bot"), 60);
    server.run(1.0);
    const size_t errors = server.err().size();
    const std::vector<ClientLine> client = korrin_test::clientLines(
        server.runClients(std::string("--seconds 2 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Late"));
    ASSERT_EQ(client.size(), 1u);
    EXPECT_EQ(client[0].field("ready"), "yes") << client[0].text;
    EXPECT_EQ(client[0].field("disconnect"), "none") << client[0].text;
    EXPECT_NE(client[0].field("players").find("Late0:0:own"), std::string::npos) << client[0].text;
    EXPECT_EQ(occurrences(client[0].field("players"), ":remote"), 240) << client[0].text;
    EXPECT_EQ(server.err().size(), errors) << server.err().substr(errors);
    EXPECT_LT(errors, 4096u) << server.err();
}

// 300 AI players made by hand and given to the AI as the README says (automatic bots off, a larger
// bot count first) on the 64-slot co-operative sample: the behaviours were made for the 8 bots of
// AIDefault.con, so every bot beyond them has no behaviour to choose. Each such bot says so once,
// not at every decision, and the 8 never: afterwards what the server writes stays under 8 kB a
// second (printed), and a client joins.
TEST(BoundedShares, HandMadeBotsBeyondTheBehavioursSayOnceThatTheyHaveNoChoice) {
    constexpr int kBehaviourBots = 8;  // aiSettings.setMaxNBots of the sample's AIDefault.con
    korrin_test::PlayOptions options;
    options.prepare = [](const fs::path& dir) {
        cooperativeWithoutBots(dir);
        korrin::test::quickRounds(dir);  // the round, and with it the bots' decisions, starts at once
    };
    options.maxPlayers = 64;
    PlayServer server(options);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    server.send("game.autoSpawnBots 0\naiSettings.setMaxNBots 256\n");
    ASSERT_TRUE(server.step());
    // Five players and their bots a frame: standard input takes 511 characters at a time.
    for (int i = 0; i < 300; i += 5) {
        std::string lines;
        for (int bot = i; bot < i + 5; ++bot) {
            const std::string name = "Hand" + std::to_string(bot), team = std::to_string(1 + bot % 2);
            lines.append("game.createAIPlayer ").append(name).append(" ").append(team);
            lines.append(" KTAssault 244/8/236\nAI.addBot ").append(name).append(" ").append(team);
            lines.append(" default Personality NoEquipment\n");
        }
        server.send(lines);
        ASSERT_TRUE(server.step());
    }
    server.send("echo <made>\nAI.getBotCount\necho </made>\n");
    ASSERT_TRUE(server.waitForOutput("</made>")) << server.out().substr(server.out().size() - 4000);
    const int bots = std::stoi(korrin_test::between(server.out(), "<made>", "</made>"));
    EXPECT_GT(bots, 100) << server.out().substr(server.out().size() - 4000);
    server.run(3.0);
    const size_t before = server.out().size() + server.err().size();
    const double from = server.seconds();
    server.run(10.0);
    const double bytesPerSecond =
        double(server.out().size() + server.err().size() - before) / (server.seconds() - from);
    const int noChoice = occurrences(server.err(), "No valid generator, all NULL.");
    std::cout << bots << " bots, " << noChoice << " reports of no choice; written afterwards: " << bytesPerSecond
              << " bytes a second\n";
    // Once for each bot numbered from 8 on, none for the 8 the tables hold.
    EXPECT_EQ(noChoice, bots - kBehaviourBots) << server.err().substr(server.err().size() - 4000);
    EXPECT_LT(bytesPerSecond, 8192.0) << server.err().substr(server.err().size() - 4000);
    const std::vector<ClientLine> client = korrin_test::clientLines(
        server.runClients(std::string("--seconds 2 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Late"));
    ASSERT_EQ(client.size(), 1u);
    EXPECT_EQ(client[0].field("ready"), "yes") << client[0].text;
    EXPECT_EQ(client[0].field("disconnect"), "none") << client[0].text;
    EXPECT_NE(client[0].field("players").find("Late0:0:own"), std::string::npos) << client[0].text;
}

// Six clients on the slowest connection type say the longest lines as fast as their chat budgets
// relay them (more than the connections carry) while a seventh says 26 lines, one every four
// seconds: each listener's full queue of lines to send gives up the talkers' lines, not the honest
// one's, so every one of its lines reaches every other client (a line waits behind a full queue).
TEST(BoundedShares, ChatAtTheBudgetsLeavesRoomForEveryHonestLine) {
    PlayServer server;
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    // Lines as long as a line may be, on the slowest connections: they queue up.
    const std::string kLongLine(63, 'x');
    std::string options = std::string("--clients 8 --type 0 --seconds 30 --connect-seconds 200 --levelcheck ") +
                          korrin_test::kTinyLevelCheck;
    // A talker's budget: 20 lines at once, then two a second.
    for (int talker = 0; talker < 6; ++talker) {
        const std::string k = " --send " + std::to_string(talker);
        options += k + "*20:chat:" + kLongLine;
        for (int line = 0; line < 210; ++line) options += k + ":wait:0.5" + k + ":chat:" + kLongLine;
    }
    for (int line = 0; line < 26; ++line) options += " --send 6:wait:4 --send 6:chat:honest" + std::to_string(line);
    const std::vector<ClientLine> clients = korrin_test::clientLines(server.runClients(options, 200));
    ASSERT_EQ(clients.size(), 8u) << clients[0].text;
    for (size_t i = 0; i < clients.size(); ++i) {
        const ClientLine& client = clients[i];
        EXPECT_EQ(client.field("disconnect"), "none") << client.text;
        if (i == 6) continue;
        EXPECT_EQ(occurrences(client.field("texts"), "\"honest"), 26) << client.field("texts");
    }
}

// One client joins and leaves again and again from one address for two simulated minutes (about a
// hundred lives a minute): in the second minute what the server writes, the address's logged lives
// (64 at once, then 16 a minute, each whole), its summary lines and nothing of its other lives,
// stays under 4,096 bytes a second.
TEST(BoundedShares, ReconnectCyclesFromOneAddressStayWithinTheLogBudget) {
    PlayServer server;
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    const double start = server.seconds();
    size_t atMinute = 0;
    double minute = 0.0;
    int cycles = 0;
    while (server.seconds() - start < 120.0) {
        const std::vector<ClientLine> client = korrin_test::clientLines(server.runClients(
            std::string("--seconds 0 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Cycle", 10));
        ASSERT_EQ(client.size(), 1u);
        ASSERT_EQ(client[0].field("ready"), "yes") << client[0].text;
        ++cycles;
        if (minute == 0.0 && server.seconds() - start >= 60.0) {
            minute = server.seconds();
            atMinute = server.out().size() + server.err().size();
        }
    }
    const double bytesPerSecond =
        double(server.out().size() + server.err().size() - atMinute) / (server.seconds() - minute);
    EXPECT_GT(cycles, 120);
    EXPECT_LT(bytesPerSecond, 4096.0) << cycles << " cycles\n" << server.out().substr(server.out().size() - 20000);
}

// 64 test clients behind one address join the 64-slot server at once, each asking again while it
// is not answered: the first are let in up to the reserve and, since they complete their
// handshakes, the others on their next requests; every one is ready within 10 s as its own player.
// Each keeps its place among the clients on their way until it proves: the handshake's minute
// counts none forgotten for a newcomer of their address.
TEST(BoundedShares, SixtyFourClientsOfOneAddressAllJoinTheSixtyFourSlotServerWithinTenSeconds) {
    korrin_test::PlayOptions options;
    options.maxPlayers = 64;
    PlayServer server(options);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    const double start = server.seconds();
    const std::vector<ClientLine> clients = korrin_test::clientLines(
        server.runClients(std::string("--clients 64 --seconds 0 --connect-seconds 10 --levelcheck ") +
                              korrin_test::kTinyLevelCheck + " --name Many",
                          60));
    ASSERT_EQ(clients.size(), 64u);
    for (const ClientLine& client : clients) {
        EXPECT_EQ(client.field("ready"), "yes") << client.text;
        EXPECT_EQ(client.field("accept"), client.field("own")) << client.text;
    }
    EXPECT_LE(server.seconds() - start, 10.0);
    server.run(61.0);
    const std::vector<std::string> forgotten =
        korrin_test::firstMatch(server.out(), "Handshake in the last minute: .* ([0-9]+) provers and");
    if (!forgotten.empty()) {
        EXPECT_EQ(forgotten[1], "0") << forgotten[0];
    }
}

// 31 clients behind one address each send a stream of requests the server logs (every event it
// receives is a line within the budget): in ten seconds of the flood what the server writes stays
// under 4,096 bytes a second, one address's budget however many connections it has, and the lines
// held back are summed up once a second.
TEST(BoundedShares, ThirtyOneConnectionsBehindOneAddressShareOneLogBudget) {
    korrin_test::PlayOptions options;
    options.maxPlayers = 32;
    PlayServer server(options);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    std::string clients =
        std::string("--clients 31 --seconds 40 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Talker";
    for (int k = 0; k < 31; ++k)
        for (int burst = 0; burst < 30; ++burst)
            clients += " --send " + std::to_string(k) + ":wait:0.5 --send '" + std::to_string(k) + "*20:special:0'";
    korrin_test::PlayClients& talkers = server.join(clients);
    ASSERT_TRUE(talkers.started()) << talkers.error();
    // Their players' own lines may be held back by the budget they share: the server counts them.
    ASSERT_TRUE(server.runUntil([&] { return server.gameServer()->getNrOfAllPlayers() == 31; }, 60)) << server.out();
    server.run(3.0);
    const size_t outBefore = server.out().size(), errBefore = server.err().size();
    const double start = server.seconds();
    server.run(10.0);
    const std::string window = server.out().substr(outBefore);
    const double bytesPerSecond = double(window.size() + server.err().size() - errBefore) / (server.seconds() - start);
    EXPECT_GE(occurrences(window, "more lines about this connection not logged"), 8) << window.substr(0, 4000);
    EXPECT_LT(bytesPerSecond, 4096.0) << window.substr(0, 4000);
    std::cout << "[ info ] " << bytesPerSecond << " B/s written while 31 connections of one address flood\n";
    talkers.stop();
}

// Three clients finish the transport's handshake and answer its pings but never answer the game's
// challenge (its first message), beside one that does: at the join time after their connections
// came the three are closed with reason 10 and their slots freed, one line telling it for their
// address; the client that answered stays.
TEST(BoundedShares, ClientsThatNeverAnswerTheChallengeAreClosedAtTheJoinTime) {
    PlayServer server;
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin_test::PlayClients& clients =
        server.join(std::string("--clients 4 --teams 1,x,x,x --seconds 30 --levelcheck ") +
                    korrin_test::kTinyLevelCheck + " --name Silent");
    ASSERT_TRUE(clients.started()) << clients.error();
    const auto connections = [&] {
        int n = 0;
        for (int id = 0; id < 16; ++id) n += server.gameServer()->getClient(id) != nullptr;
        return n;
    };
    ASSERT_TRUE(server.waitForOutput("has connected", 4, 10)) << server.out();
    const double connected = server.seconds();
    const std::string closed = "3 connections from 127.0.0.1 closed: no answer to the challenge within 15 seconds";
    server.run(vosk::qv::ClientBudgets::kJoinSeconds - 0.1);
    EXPECT_EQ(occurrences(server.out(), "closed: no answer to the challenge"), 0) << server.out();
    EXPECT_EQ(connections(), 4);
    ASSERT_TRUE(server.waitForOutput(closed, 1, 1)) << server.out();
    EXPECT_LE(server.seconds() - connected, vosk::qv::ClientBudgets::kJoinSeconds + 0.1);
    server.run(0.5);
    EXPECT_EQ(connections(), 1);
    const std::vector<ClientLine> report = korrin_test::clientLines(clients.stop());
    ASSERT_EQ(report.size(), 4u);
    EXPECT_EQ(report[0].field("ready"), "yes") << report[0].text;
    EXPECT_EQ(report[0].field("disconnect"), "none") << report[0].text;
    for (int i = 1; i < 4; ++i) EXPECT_EQ(report[i].field("disconnect"), "10") << report[i].text;
}

// 31 peers, each from an address of its own, finish the transport's handshake (they read what they
// are sent), send requests the server does not take from a client that has not joined, and never
// answer the game's challenge, connecting again as soon as they are closed at the join time: for
// 80 s the lines about them (their connections, closes and statistics besides their requests) share
// the budget of lines about strangers, so what the server writes stays within 4,096 bytes a second
// over the whole time and over every 5 s of it (their closes come together), the lines left out
// are counted, and some lives are still told.
TEST(BoundedShares, PeersOfThirtyOneAddressesThatNeverJoinShareTheStrangersLineBudget) {
    constexpr int kPeers = 31;
    constexpr double kSeconds = 80.0, kSpan = 5.0, kBound = 4096.0;
    korrin_test::PlayOptions options;
    options.maxPlayers = 32;
    PlayServer server(options);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    const auto peer = [&](int k) {
        std::string words = std::string("--teams x --seconds 60 --connect-seconds 100 --levelcheck ") +
                            korrin_test::kTinyLevelCheck + " --name Never --source 127.3.0." + std::to_string(k + 1);
        for (int burst = 0; burst < 64; ++burst) words += " --send 0:wait:0.25 --send '0*20:special:0'";
        korrin_test::PlayClients* clients = &server.join(words);
        EXPECT_TRUE(clients->started()) << clients->error();
        return clients;
    };
    std::vector<korrin_test::PlayClients*> peers;
    for (int k = 0; k < kPeers; ++k) peers.push_back(peer(k));
    const auto written = [&] { return double(server.out().size() + server.err().size()); };
    // What was written by each frame's end: (seconds, bytes).
    std::vector<std::pair<double, double>> frames{{server.seconds(), written()}};
    int lives = kPeers;
    while (server.seconds() - frames.front().first < kSeconds) {
        ASSERT_TRUE(server.step());
        frames.emplace_back(server.seconds(), written());
        for (auto& clients : peers)
            if (clients->over()) {
                clients->stop();
                clients = peer(int(&clients - peers.data()));
                ++lives;
            }
    }
    const double bytesPerSecond =
        (frames.back().second - frames.front().second) / (frames.back().first - frames.front().first);
    double mostInSpan = 0.0;
    for (size_t from = 0, to = 0; to < frames.size(); ++to) {
        while (frames[to].first - frames[from].first > kSpan) ++from;
        mostInSpan = std::max(mostInSpan, frames[to].second - frames[from].second);
    }
    const std::string out = server.out();
    std::cout << "[ info ] " << lives << " lives; " << bytesPerSecond << " B/s written, at most " << mostInSpan / kSpan
              << " B/s over 5 s, while 31 peers of 31 addresses never join\n";
    EXPECT_GE(lives, 3 * kPeers);
    EXPECT_GT(occurrences(out, "has connected"), 0) << out.substr(out.size() - 4000);
    EXPECT_GT(occurrences(out, "more lines about peers not logged (all addresses together)"), 0);
    EXPECT_LE(bytesPerSecond, kBound) << out.substr(out.size() - 8000);
    EXPECT_LE(mostInSpan, kSpan * kBound) << out.substr(out.size() - 8000);
}

}  // namespace
