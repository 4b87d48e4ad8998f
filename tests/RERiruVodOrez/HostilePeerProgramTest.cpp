// What one remote peer can do to the real program and to everyone else on it: the game clients of
// korrin_testclient (and raw datagrams in the transport's format) act as an attacker and as a
// careless player would, and the server keeps its output readable and its other clients served.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ClientReport.h"
#include "Engine/IoNetworkProtocolNew/NetServer.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "REZudizUruruz/GameServer.h"
#include "ServerProcess.h"
#include "support/TextPattern.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin_test::ClientLine;
using korrin_test::kTinyLevelCheck;
using korrin_test::occurrences;
using korrin_test::runClients;
using korrin_test::ServedGame;

namespace {

std::string peerJoinOptions(const std::string& name) {
    return std::string("--levelcheck ") + kTinyLevelCheck + " --name " + name + " ";
}

// A bare UDP socket on the loopback address that writes the transport's connect request and
// notes the server's answers: the id of an accept, the reason of a denial or a disconnect.
class RawPeer {
public:
    // From a loopback address of this machine (127.x.y.z) other than 127.0.0.1 when one is given.
    explicit RawPeer(int serverPort, uint32_t from = INADDR_LOOPBACK) : mServer(serverPort) {
        int port = 0;
        mFd = korrin::test::bindLoopback(SOCK_DGRAM, port);
        if (from == INADDR_LOOPBACK || mFd < 0) return;
        close(mFd);
        mFd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(from);
        if (mFd >= 0 && bind(mFd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            close(mFd);
            mFd = -1;
        }
    }
    ~RawPeer() {
        if (mFd >= 0) close(mFd);
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;
    void requestConnection() {
        unsigned char p[vosk::zarn::io::kConnectRequestSize];
        vosk::zarn::io::buildConnectRequest(p, vosk::qv::GameServer::kProtocolVersion, "", "");
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<uint16_t>(mServer));
        sendto(mFd, p, sizeof p, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    // Takes in what arrived within the time.
    void drain(std::chrono::milliseconds wait) {
        const auto end = std::chrono::steady_clock::now() + wait;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd in{mFd, POLLIN, 0};
            if (left.count() <= 0 || poll(&in, 1, static_cast<int>(left.count())) <= 0) return;
            unsigned char p[1500];
            const ssize_t n = recv(mFd, p, sizeof p, 0);
            if (n < 7) continue;
            const uint32_t kind = (p[1] | (p[2] << 8)) >> 12;
            if (kind == vosk::zarn::io::KindConnectAccept && n == vosk::zarn::io::kConnectAcceptSize) accepted = true;
            if (kind == vosk::zarn::io::KindConnectDenied && n == vosk::zarn::io::kConnectDeniedSize)
                denied = static_cast<int>(vosk::zarn::io::getU32(p + 8));
            if (kind == vosk::zarn::io::KindDisconnect && n == vosk::zarn::io::kDisconnectSize)
                disconnect = static_cast<int>(vosk::zarn::io::getU32(p + 8));
        }
    }
    bool accepted = false;
    int denied = -1, disconnect = -1;

private:
    int mServer;
    int mFd = -1;
};

// Every line of the output that starts with the text.
int linesStartingWith(const std::string& out, const std::string& start) {
    return occurrences("\n" + out, "\n" + start);
}

}  // namespace

// A peer's text reaches the output with its control characters escaped, so it cannot write lines
// that look like the server's; a remote command is one command line, and the password it sets is
// masked in every line.
TEST(HostilePeer, PeerTextIsEscapedAndRemoteCommandsRunOneMaskedLine) {
    ServedGame game;
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    ASSERT_TRUE(server.waitForOutput("Server is up and running")) << server.out();
    server.send("admin.enableRemoteAdmin secret\n");

    // The client stays until the server has run its last request (they are taken in order).
    korrin_test::ClientsUntilStopped client(
        game.port,
        peerJoinOptions("Admin") +
            "--clients 1"
            " --send '0:remote:secret:admin.nrOfTKToKick_4\\nadmin.enableRemoteAdmin_leaked'"
            " --send '0:remote:nopass:x\\nFAKE REMOTE LINE'"
            " --send '0:checksum:a\\rb\\nFAKE CHECKSUM LINE:name\\n\x1b[2J'"
            " --send 0:remote:secret:admin.enableRemoteAdmin_n3wpass"
            " --send 0:remote:n3wpass:game.listMaps --send 0:remote:n3wpass:game.serverPassword_hunter2"
            " --send 0:remote:n3wpass:game.serverPassword"
            " --send 0:remote:n3wpass:admin.nrOfTKToKick_5",
        game.files.dir() / "admin.pid");
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(server.waitForOutput("Executing remote command: admin.nrOfTKToKick 5")) << server.out();
    const std::vector<ClientLine> c = client.stop();
    ASSERT_EQ(c.size(), 1u) << c[0].text;
    const std::string out = server.out() + server.err();

    // Made-up lines never start a line of their own; the escape byte never reaches the output.
    EXPECT_EQ(linesStartingWith(out, "FAKE"), 0) << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
    EXPECT_EQ(out.find('\r'), std::string::npos) << out;
    EXPECT_TRUE(korrin::test::contains(out, "filePath:a\\x0db\\x0aFAKE CHECKSUM LINE fileName:name\\x0a\\x1b[2J"))
        << out;
    // The command with a line feed runs nothing at all; the new password shows nowhere, not even
    // in the line of the received event.
    EXPECT_EQ(occurrences(out, "remote command refused: it holds a control character"), 1) << out;
    EXPECT_EQ(occurrences(out, "remote command refused: the password did not match"), 1) << out;
    EXPECT_EQ(occurrences(out, "Executing remote command: admin.nrOfTKToKick 4"), 0) << out;
    EXPECT_EQ(out.find("leaked"), std::string::npos) << out;
    EXPECT_EQ(out.find("n3wpass"), std::string::npos) << out;
    EXPECT_TRUE(korrin::test::contains(out, "Command:admin.enableRemoteAdmin ***")) << out;
    EXPECT_TRUE(korrin::test::contains(out, "Command:admin.nrOfTKToKick 4\\x0aadmin.enableRemoteAdmin ***")) << out;
    // A command's answer cannot reach the client: it is printed on the server's output, a
    // password's getter masked.
    EXPECT_TRUE(korrin::test::contains(out, "Executing remote command: game.listMaps\nMap:0 Tiny\n")) << out;
    EXPECT_TRUE(korrin::test::contains(out, "Executing remote command: game.serverPassword\n***\n")) << out;
    EXPECT_EQ(out.find("hunter2"), std::string::npos) << out;
    EXPECT_FALSE(server.exited());
}

// Connections that never answered the challenge (nor asked for a player) vote a player off a
// server of three and for another map, and say a line to all: nothing of it counts, and the
// server says so once per connection. A player-less connection is kicked like any other, and an
// address ban closes every connection of the address.
//
// Lines about peers are budgeted per address and for all addresses together, a second at a time,
// and a line held back is not lost for good: the server says "ignored" once it could write it, and
// runs a remote command only when it could write its line. So each group of clients comes from an
// address of its own, where its lines are well within a second's budget over its whole stay, and
// says its part again a second and two seconds later: by then the second in which the joins' lines
// may have spent the budget of all addresses is over, however far the server lags behind.
TEST(HostilePeer, OnlyJoinedClientsCountAndKicksAndBansCloseAnyConnection) {
    ServedGame game;
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    ASSERT_TRUE(server.waitForOutput("Server is up and running")) << server.out();

    // The players stay until the server has answered the bare connections, and a second more for
    // anything the server would wrongly send them.
    korrin_test::ClientsUntilStopped players(game.port, peerJoinOptions("Voter") + "--clients 3 --teams 1,1,2",
                                             game.files.dir() / "players.pid");
    ASSERT_TRUE(players.started());
    const int voted = korrin::test::waitForConnection(server, " player is connected", 2);
    ASSERT_GE(korrin::test::waitForConnection(server, " player is connected", 3), 0) << server.out();
    const std::string requests[] = {"vote-kick:" + std::to_string(voted),
                                    "vote-map:1",
                                    "chat:from_nowhere",
                                    "wait:1",
                                    "vote-map:1",
                                    "wait:1",
                                    "vote-map:1"};
    std::string votes;
    for (const char* bare : {"0", "1", "2"})
        for (const std::string& request : requests) votes.append(" --send ").append(bare).append(":").append(request);
    korrin_test::ClientsUntilStopped bare(
        game.port, peerJoinOptions("Bare") + "--source 127.0.0.2 --clients 3 --teams x,x,x" + votes,
        game.files.dir() / "bare.pid");
    ASSERT_TRUE(bare.started());
    EXPECT_TRUE(server.waitForOutput("ignored: the client has not joined", 3)) << server.out();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::vector<ClientLine> b = bare.stop();
    ASSERT_EQ(b.size(), 3u) << b[0].text;
    const std::vector<ClientLine> c = players.stop();
    ASSERT_EQ(c.size(), 3u) << c[0].text;
    for (const ClientLine& player : c) {
        EXPECT_EQ(player.field("disconnect"), "none") << player.text;
        EXPECT_EQ(player.field("texts"), "") << player.text;
    }
    std::string out = server.out();
    EXPECT_EQ(occurrences(out, "Poll issued"), 0) << out;
    EXPECT_EQ(occurrences(out, "was kicked"), 0) << out;
    EXPECT_EQ(occurrences(out, "ignored: the client has not joined"), 3) << out;

    // A player-less connection is kicked by a remote command (reason 21); then the sender's
    // address is banned, which closes the sender too.
    server.send("admin.enableRemoteAdmin secret\n");
    korrin_test::ClientsUntilStopped playerless(game.port, peerJoinOptions("Kicked") + "--source 127.0.0.3 --teams -",
                                                game.files.dir() / "kicked.pid");
    ASSERT_TRUE(playerless.started());
    const int kicked = korrin::test::waitForConnection(server, " connection ready", 4);
    ASSERT_GE(kicked, 0) << server.out();
    // The kick goes three times a second apart, and so does the ban, until it has closed the sender
    // (a kick of a connection that has gone does nothing).
    const std::string kick = " --send 0:remote:secret:admin.kickPlayer_" + std::to_string(kicked);
    const std::string ban = " --send 0:remote:secret:admin.addAddressToBanList_127.0.0.3", wait = " --send 0:wait:1";
    const std::vector<ClientLine> k =
        runClients(game.port, peerJoinOptions("Kicker") + "--source 127.0.0.3 --seconds 3" + kick + wait + kick + wait +
                                  kick + wait + ban + wait + ban + wait + ban);
    ASSERT_EQ(k.size(), 1u) << k[0].text;
    EXPECT_EQ(k[0].field("disconnect"), "21") << k[0].text;
    const std::vector<ClientLine> p = playerless.stop();
    ASSERT_EQ(p.size(), 1u) << p[0].text;
    EXPECT_EQ(p[0].field("disconnect"), "21") << p[0].text;
    EXPECT_FALSE(server.exited());
}

// A chat line with a line feed and a carriage return reaches the other player as one line: its
// control characters are replaced as they are in names.
TEST(HostilePeer, AChatLineWithLineFeedsReachesTheOthersAsOneLine) {
    ServedGame game;
    ASSERT_GT(game.port, 0);
    const std::vector<ClientLine> c = runClients(
        game.port, peerJoinOptions("Teller") +
                       "--clients 2 --teams 1,2 --seconds 2 --send '0:chat:line1\\nline2 [Server]: fake\\r'");
    ASSERT_EQ(c.size(), 2u) << c[0].text;
    EXPECT_TRUE(korrin::test::contains(c[1].field("texts"), ":all:0:0:\"line1_line2 [Server]: fake_\"")) << c[1].text;
}

// A connect request written with a connected player's address and port is answered as a repeat:
// the player stays and is heard. A normal leave (three disconnect datagrams) writes each close
// line once, its "Disconnect!" among them.
TEST(HostilePeer, AForgedConnectRequestKeepsThePlayerAndALeaveIsWrittenOnce) {
    ServedGame game;
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    const std::vector<ClientLine> c =
        runClients(game.port, peerJoinOptions("Forged") +
                                  "--clients 2 --teams 1,2 --seconds 2 --send 0:connect-again --send 0:wait:1 "
                                  "--send '0:chat:still here'");
    ASSERT_EQ(c.size(), 2u) << c[0].text;
    EXPECT_EQ(c[0].field("disconnect"), "none") << c[0].text;
    EXPECT_TRUE(korrin::test::contains(c[1].field("texts"), "\"still here\"")) << c[1].text;
    ASSERT_TRUE(server.waitForOutput("disconnected at frame", 2)) << server.out();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // any later datagram of the leave
    const std::string out = server.out();
    for (const char* line :
         {"disconnected at frame", "Erasing connection", " Disconnected.", "Destroying Player", " Disconnect!"})
        EXPECT_EQ(occurrences(out, line), 2) << line << out;
    EXPECT_EQ(occurrences(out, "replaced by a new client"), 0) << out;
    EXPECT_FALSE(server.exited());
}

// Silent bursts of 32 connect requests (never acknowledged) on a 32-slot server, each from another
// loopback address: every request gets its one accept and holds nothing, so a real player who tries
// to join after each burst gets in, and 32 players behind one address all join after them.
TEST(HostilePeer, SilentBurstsFromRotatingAddressesLeaveARealPlayerASlot) {
    korrin_test::ServedGame game([](const fs::path& dir) {
        std::ofstream(dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con", std::ios::app)
            << "\ngame.serverMaxPlayers 32\n";
    });
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    ASSERT_TRUE(server.waitForOutput("Server is up and running")) << server.out();
    std::vector<std::unique_ptr<RawPeer>> held;
    int joined = 0;
    for (uint32_t burst = 0; burst < 4; ++burst) {
        std::vector<std::unique_ptr<RawPeer>> peers;
        for (int i = 0; i < 32; ++i)
            peers.push_back(std::make_unique<RawPeer>(game.port, (127u << 24) | ((10u + burst) << 8) | 1u));
        for (auto& p : peers) p->requestConnection();
        int accepted = 0;
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
             std::chrono::steady_clock::now() < until;)
            for (auto& p : peers) p->drain(std::chrono::milliseconds(2));
        for (auto& p : peers) accepted += p->accepted;
        EXPECT_EQ(accepted, 32) << burst;
        for (auto& p : peers) held.push_back(std::move(p));
        const std::vector<ClientLine> player =
            runClients(game.port, peerJoinOptions("Real") + "--seconds 0 --connect-seconds 4");
        ASSERT_EQ(player.size(), 1u);
        joined += player[0].field("ready") == "yes";
    }
    EXPECT_EQ(joined, 4);

    const std::vector<ClientLine> c =
        runClients(game.port, peerJoinOptions("Shared") + "--clients 32 --seconds 0 --connect-seconds 40");
    ASSERT_EQ(c.size(), 32u) << c[0].text;
    for (const ClientLine& line : c) EXPECT_EQ(line.field("ready"), "yes") << line.text;
    EXPECT_FALSE(server.exited());
}

// Connect requests that nobody acknowledges, each from a port of its own of an ever new address
// (127.1.x.y, 4,096 in turn), 1,000 a second, as anyone can forge them: once they hold every slot,
// a request from an address without a connection takes the place of the oldest, so a player joins
// in each of three tries while they come (before, they held every slot for five seconds each).
TEST(HostilePeer, ForgedRequestsFromEverNewAddressesLeaveAPlayerItsSlot) {
    ServedGame game;
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    ASSERT_TRUE(server.waitForOutput("Server is up and running")) << server.out();
    FILE* forged = popen(("'" + korrin_test::binaryPath(KORRIN_FLOOD_FILE) + "' --port " + std::to_string(game.port) +
                          " --kind connect --addresses 4096 --from 127.1.0.1 --rate 1000 --seconds 10 2>&1")
                             .c_str(),
                         "r");
    ASSERT_NE(forged, nullptr);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // every slot is taken by then
    int joined = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::vector<ClientLine> c = runClients(
            game.port, peerJoinOptions("Through" + std::to_string(attempt)) + "--seconds 0 --connect-seconds 4");
        ASSERT_EQ(c.size(), 1u) << c[0].text;
        joined += c[0].field("ready") == "yes";
    }
    const std::string sent = korrin_test::readAndClose(forged);
    EXPECT_EQ(joined, 3) << sent;
    EXPECT_NE(sent.find("flood connect | sent "), std::string::npos) << sent;
    EXPECT_FALSE(server.exited());
}

// One client floods the server with requests for the clock, team changes and chat lines while
// another says twenty lines: the server answers and relays the flood only at its budgets, so the
// others are not buried under it and every line of the other speaker arrives.
TEST(HostilePeer, FloodsAreAnsweredAndRelayedWithinBudgetsAndStarveNobody) {
    ServedGame game;
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    const std::vector<ClientLine> c = runClients(
        game.port,
        peerJoinOptions("Flood") +
            "--clients 3 --teams 1,2,2 --seconds 3 --send '0*3000:special:0' --send '0*400:team:own:1' "
            "--send '0*400:team:own:2' --send '0*1500:chat:flood' --send 2:wait:1 --send '2*20:chat:honest'");
    ASSERT_EQ(c.size(), 3u) << c[0].text;
    for (const ClientLine& line : c) EXPECT_EQ(line.field("disconnect"), "none") << line.text;
    // The clock: the first answer and then about one a second (the burst of two included).
    const std::vector<double> types = c[0].numbers("events");
    const long clocks = std::count(types.begin(), types.end(), 4.0);
    EXPECT_GE(clocks, 2) << c[0].text;
    EXPECT_LE(clocks, 12) << c[0].text;
    // Team changes: a handful, not 800.
    const std::string teams = c[1].field("teams");
    EXPECT_LE(occurrences(teams, ":"), 12) << c[1].text;
    // Every honest line reached client 1; of the flood, the burst and two a second.
    const std::string texts = c[1].field("texts");
    EXPECT_EQ(occurrences(texts, "\"honest\""), 20) << c[1].text;
    EXPECT_LE(occurrences(texts, "\"flood\""), 40) << c[1].text;
    EXPECT_GE(occurrences(texts, "\"flood\""), 20) << c[1].text;
    EXPECT_FALSE(server.exited());
}

// One client renames its player back and forth three thousand times: the others are told of a
// handful of the names, so their event queues stay short and nobody is disconnected.
TEST(HostilePeer, ARenameFloodIsRelayedWithinItsBudget) {
    ServedGame game;
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    std::string flood;
    for (int i = 0; i < 1500; ++i) flood += " --send 0:rename:own:FloodA --send 0:rename:own:FloodB";
    const std::vector<ClientLine> c =
        runClients(game.port, peerJoinOptions("Renamer") + "--clients 3 --teams 1,2,2 --seconds 1" + flood);
    ASSERT_EQ(c.size(), 3u) << c[0].text;
    for (const ClientLine& line : c) EXPECT_EQ(line.field("disconnect"), "none") << line.text;
    for (int bystander : {1, 2}) {
        const std::string names = c[bystander].field("names");
        EXPECT_GE(occurrences(names, "Flood"), 2) << c[bystander].text;
        EXPECT_LE(occurrences(names, "Flood"), 20) << c[bystander].text;
    }
    ASSERT_TRUE(server.waitForOutput("remaining enqueued events", 3)) << server.out();
    const std::string out = server.out();
    for (size_t at = out.find("remaining enqueued events "); at != std::string::npos;
         at = out.find("remaining enqueued events ", at + 1))
        EXPECT_LE(std::stoi(out.substr(at + 26)), 64) << out.substr(at, 40);
    EXPECT_GE(occurrences(out, "name change of client"), 1) << out;
    EXPECT_FALSE(server.exited());
}
