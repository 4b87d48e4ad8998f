#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/IoNetworkProtocolNew/NetClient.h"
#include "Engine/IoNetworkProtocolNew/NetServer.h"
#include "Engine/IoNetworkProtocolNew/ProtocolModule.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "RawTransportPeer.h"
#include "support/TestPaths.h"

extern char** environ;

using namespace vosk::zarn::io;
using vosk::network::ISocket;
using vosk::network::UDPSocket;
using namespace transport_test;

namespace {}  // namespace

namespace {

// The client's receive step (without its thread) and the server's frame until the server has taken
// the client in: it answers the server's probes and pings it as a game does every frame.
void proveClient(NetClient* client, NetServer* server, bool receiveThread) {
    const uint32_t before = server->getNumberOfConnections();
    auto end = SteadyClock::now() + std::chrono::seconds(5);
    while (server->getNumberOfConnections() == before && SteadyClock::now() < end) {
        if (!receiveThread)
            while (client->update() != PRNoPacket) {
            }
        _serverSingleThreadedTick(server, 0.005f);
    }
}

}  // namespace

TEST(NetServer, WireProbeFromTheFormatAlone) {
    Fixture fixture;
    ServerRef server;
    server->setVersion(7);
    ASSERT_TRUE(server->setPassword("secret"));
    EXPECT_FALSE(server->setPassword(std::string(33, 'x')));
    server->setMaxNumberOfConnections(2);
    server->setName("Probe Server");
    ASSERT_EQ(server->init("127.0.0.1", 0, false), PROk);
    std::string port = std::to_string(server->getLocalPort());

    std::string script = korrin_test::sourceDir() + "/tools/testtools/transport_probe.py";
    std::vector<std::string> args = {"/usr/bin/python3", script,   "--port", port,          "--version", "7",
                                     "--password",       "secret", "--name", "Probe Server"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    auto end = SteadyClock::now() + std::chrono::seconds(120);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (SteadyClock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "probe did not finish";
        }
        _serverSingleThreadedTick(server.server, 0.01f);
        // The probe speaks the transport alone: the game would tell the transport that each of its
        // clients joined once it answered the game's first message, so that the probe's second
        // client of the same address is let in.
        for (int id = 0; id < 2; ++id) server->markJoined(id);
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the probe's report is on standard output";

    // The two admitted clients were announced as new connections, then disconnected.
    std::map<int, std::vector<PResult>> events = drainEvents(server.server);
    ASSERT_EQ(events.size(), 2u);
    for (auto& [cid, list] : events) {
        ASSERT_GE(list.size(), 3u) << cid;
        EXPECT_EQ(list[0], PRNewConnection);
        EXPECT_EQ(list[1], PRDisconnect);  // the reason the probe sent (13)
        EXPECT_EQ(list[2], PRDisconnect);
    }
}

// A request that is accepted holds nothing until its peer has proved it reads: a server of one slot
// accepts another peer meanwhile and takes it in, after which it is full; the silent peer is sent
// nothing but its accept.
TEST(NetServer, ARequestAloneHoldsNoSlot) {
    Fixture fixture;
    vosk::zarn::ManualClock clock;
    ServerRef server;
    server->setClock(clock);
    server->setMaxNumberOfConnections(1);
    ASSERT_EQ(server->init("127.0.0.1", 0, false), PROk);

    RawPeer silent(server->getLocalPort(), &clock);
    sendRequest(silent);
    auto accept = silent.expect(server.server, KindConnectAccept);
    ASSERT_EQ(accept.size(), kConnectAcceptSize);
    EXPECT_EQ(accept[8], 0);
    EXPECT_EQ(server->getNumberOfConnections(), 0u);

    RawPeer other(server->getLocalPort(), &clock);
    EXPECT_EQ(joinRaw(server.server, clock, other), 0);
    EXPECT_EQ(server->getNumberOfConnections(), 1u);
    for (int i = 0; i < 100; ++i) tickServer(server.server, &clock);
    EXPECT_TRUE(kindsArrived(silent).empty());
    sendRequest(silent);
    auto denied = silent.expect(server.server, KindConnectDenied);
    ASSERT_EQ(denied.size(), kConnectDeniedSize);
    EXPECT_EQ(getU32(&denied[8]), static_cast<uint32_t>(PRServerIsFull));
}

TEST(NetServer, BanListAndConfiguration) {
    Fixture fixture;
    ServerRef server;
    ASSERT_EQ(server->init("127.0.0.1", 0, false), PROk);
    EXPECT_EQ(server->getServerAddress(), "127.0.0.1");
    EXPECT_TRUE(server->addAddressToBanList("127.0.0.1:0"));
    std::list<std::string> bans;
    EXPECT_TRUE(server->getBanList(bans));
    EXPECT_EQ(bans, std::list<std::string>{"127.0.0.1:0"});

    RawPeer banned(server->getLocalPort());
    unsigned char request[kConnectRequestSize];
    buildConnectRequest(request, 0, "", "");
    banned.send(request, kConnectRequestSize);
    auto denied = banned.expect(server.server, KindConnectDenied);
    ASSERT_EQ(denied.size(), kConnectDeniedSize);
    EXPECT_EQ(getU32(&denied[8]), 22u);

    EXPECT_TRUE(server->removeAddressFromBanList("127.0.0.1:5"));  // port ignored
    EXPECT_FALSE(server->removeAddressFromBanList("127.0.0.1:5"));
    EXPECT_FALSE(server->setReconnectPassword("12345", 1));
    EXPECT_TRUE(server->setReconnectPassword("1234", 1));
    EXPECT_EQ(server->closeConnection(3, PRDisconnect), PRFailed);
    EXPECT_EQ(server->send(3), PRFailed);
    int id = -1;
    EXPECT_EQ(server->bufferPacket(id, request, 4, 0), PRInvalidParam);
}

TEST(ProtocolModule, RegistersServerAndClientFactories) {
    Fixture fixture;
    auto* module = new ProtocolModule();
    std::vector<vosk::zarn::ClassRegInfo> classes;
    module->getClassList(classes);
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].classId, CID_NetClient);
    EXPECT_EQ(classes[0].className, "vosk.zarn.io.NetClient.Standard");
    EXPECT_EQ(classes[1].classId, CID_NetServer);
    EXPECT_EQ(classes[1].className, "vosk.zarn.io.NetServer.Standard");
    EXPECT_NE(module->queryInterface(vosk::zarn::IID_IModule), nullptr);

    vosk::zarn::IBase* server = classes[1].create(IID_INetServer, nullptr);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(static_cast<NetServer*>(static_cast<INetServer*>(server))->refCount(), 1);
    EXPECT_EQ(server->release(), 0);
    EXPECT_EQ(classes[1].create(IID_INetClient, nullptr), nullptr);
    EXPECT_EQ(classes[0].create(IID_INetClient, server), nullptr);  // an outer object is refused
    vosk::zarn::IBase* client = classes[0].create(IID_INetClient, nullptr);
    ASSERT_NE(client, nullptr);
    client->release();
    module->release();
}

TEST(NetClient, DenialsAndTimeOutOfConnect) {
    Fixture fixture;
    ServerRef server;
    server->setVersion(5);
    server->setPassword("pw");
    ASSERT_EQ(server->init("127.0.0.1", 0, false), PROk);
    uint32_t port = server->getLocalPort();

    struct Case {
        uint32_t version;
        const char* password;
        int expected;
        const char* warning;
    };
    for (const Case& c : std::vector<Case>{{5, "nope", 17, "Connection Denied, invalid Password"},
                                           {4, "pw", 23, "Connection Denied, Old Version"},
                                           {6, "pw", 24, "Connection Denied, New Version"}}) {
        NetClient* client = new NetClient();
        client->setVersion(c.version);
        ASSERT_EQ(client->init(false), PROk);
        PResult r = PRConnecting;
        auto end = SteadyClock::now() + std::chrono::seconds(10);
        while (r == PRConnecting && SteadyClock::now() < end) {
            r = client->connect("127.0.0.1", port, false, c.password, 3000, "");
            _serverSingleThreadedTick(server.server, 0.005f);
        }
        EXPECT_EQ(r, c.expected) << c.warning;
        EXPECT_NE(fixture.channels.str().find(c.warning), std::string::npos) << c.warning;
        client->release();
    }

    NetClient* client = new NetClient();
    ASSERT_EQ(client->init(false), PROk);
    EXPECT_EQ(client->connect("127.0.0.1", port, false, std::string(32, 'p'), 3000, ""), PRInvalidPassword);
    client->release();

    // Nobody answers: three requests timeOut/3 apart, then failure.
    UDPSocket quiet;
    ASSERT_TRUE(quiet.listen("127.0.0.1:0", false));
    client = new NetClient();
    ASSERT_EQ(client->init(false), PROk);
    fixture.channels.str("");
    EXPECT_EQ(client->connect("127.0.0.1", quiet.getLocalPort(), true, "", 300, ""), PRConnectFailed);
    std::string text = fixture.channels.str();
    size_t requests = 0;
    for (size_t pos = 0; (pos = text.find("Sending connect request", pos)) != std::string::npos; ++pos) ++requests;
    EXPECT_EQ(requests, 3u);
    EXPECT_NE(text.find("Connection Denied, Timed oout"), std::string::npos);
    unsigned char buffer[128];
    int received = 0;
    while (quiet.receive(buffer, sizeof(buffer)) == static_cast<int>(kConnectRequestSize)) ++received;
    EXPECT_EQ(received, 3);
    client->release();
}

// The project's client and server exchange 1000 blocks over loopback while the client's socket
// drops 10%: every block is reported delivered or lost, and the server got exactly the
// delivered ones. Run with and without the client's receive thread.
class ClientServerExchange : public ::testing::TestWithParam<bool> {};

TEST_P(ClientServerExchange, ThousandBlocksWithTenPercentLoss) {
    const bool receiveThread = GetParam();
    Fixture fixture;
    ServerRef server;
    ASSERT_EQ(server->init("127.0.0.1", 0, false), PROk);
    NetClient* client = new NetClient();
    ASSERT_EQ(client->init(receiveThread), PROk);
    PResult r = PRConnecting;
    auto end = SteadyClock::now() + std::chrono::seconds(10);
    while (r == PRConnecting && SteadyClock::now() < end) {
        r = client->connect("127.0.0.1", server->getLocalPort(), false, "", 3000, "");
        _serverSingleThreadedTick(server.server, 0.005f);
    }
    ASSERT_EQ(r, PROk);
    EXPECT_TRUE(client->getIsConnected());
    proveClient(client, server.server, receiveThread);
    if (!receiveThread) {
        // A stranger who learns the client's port cannot end its connection.
        UDPSocket stranger;
        ASSERT_TRUE(stranger.create(false));
        SWConnection* onServer = server->getConnection(0);
        ASSERT_NE(onServer, nullptr);
        ISocket::Address clientAddress = onServer->getPeerAddress();
        unsigned char fake[kDisconnectSize];
        buildDisconnect(fake, 0, 13);
        stranger.setPeerAddress(clientAddress);
        stranger.send(fake, kDisconnectSize);
        std::vector<ISocket*> none;
        vosk::zarn::io::socketManager->sleep(none, 0.05f);
        while (client->update() != PRNoPacket) {
        }
        unsigned char scratch[kMaxPacketSize];
        uint32_t n = 0;
        PResult got;
        while ((got = client->receive(scratch, n)) != PRNoPacket) EXPECT_NE(got, PRDisconnect);
        EXPECT_TRUE(client->getIsConnected());
    }
    client->setPacketDropRatio(0.1f);
    std::srand(2024);

    const uint32_t kBlocks = 1000;
    uint32_t next = 0;
    std::vector<uint32_t> sentOrder;
    std::vector<bool> statuses;
    std::set<uint32_t> receivedByServer;
    int serverId = -1;
    end = SteadyClock::now() + std::chrono::seconds(120);
    while (statuses.size() < kBlocks && SteadyClock::now() < end) {
        for (int k = 0; k < 4 && next < kBlocks; ++k) {
            BitStream block(16);
            block.writeUInt(next, 32);
            block.writeUInt(0xB10C, 16);
            if (client->bufferPacket(&block, 0) != PROk) break;
            sentOrder.push_back(next++);
        }
        client->send();
        _serverSingleThreadedTick(server.server, 0.002f);
        unsigned char buffer[kMaxPacketSize];
        uint32_t length = 0;
        int id = -1;
        while ((r = server->receive(id, buffer, length)) != PRNoPacket) {
            if (r == PRNewConnection) serverId = id;
            if (r != PROk) continue;
            BitStream in(kMaxPacketSize);
            ASSERT_TRUE(in.loadReceived(buffer, length));
            uint32_t number = in.readUInt(32);
            EXPECT_EQ(in.readUInt(16), 0xB10Cu);
            EXPECT_TRUE(receivedByServer.insert(number).second) << "block " << number << " twice";
        }
        // The server answers every frame, which carries its acknowledgement back.
        if (serverId >= 0) {
            unsigned char ack[2] = {1, 2};
            server->bufferPacket(serverId, ack, 2, 0);
            server->send(serverId);
        }
        if (!receiveThread) {
            while (client->update() != PRNoPacket) {
            }
        }
        unsigned char reply[kMaxPacketSize];
        while (client->receive(reply, length) != PRNoPacket) {
        }
        bool delivered;
        while (client->getPacketDeliveryStatus(delivered)) statuses.push_back(delivered);
    }
    ASSERT_EQ(statuses.size(), kBlocks);
    std::set<uint32_t> delivered;
    uint32_t lost = 0;
    for (size_t i = 0; i < statuses.size(); ++i) {
        if (statuses[i])
            delivered.insert(sentOrder[i]);
        else
            ++lost;
    }
    EXPECT_EQ(delivered.size() + lost, kBlocks);
    EXPECT_EQ(delivered, receivedByServer);
    EXPECT_GT(lost, 40u);  // about 10% of 1000
    EXPECT_LT(lost, 200u);
    client->release();
}

INSTANTIATE_TEST_SUITE_P(Threads, ClientServerExchange, ::testing::Values(false, true));

// One slot held for a returning player: a client without the reconnect password gets in while the
// connections and the held slots stay below the maximum, then is refused; the reconnect password
// uses the held slot. A connected client that asks again is accepted under its id again and stays
// connected: its acknowledgement makes no second new-connection event (a request with a player's
// address and port may be anyone's).
TEST(NetServer, SameClientAgainAndReconnectSlots) {
    ClockedServer server(2);
    ASSERT_TRUE(server.listening);
    ASSERT_TRUE(server->setReconnectPassword("ab", 1));
    RawPeer first(server->getLocalPort(), &server.clock), second(server->getLocalPort(), &server.clock);
    EXPECT_EQ(joinRaw(server.server, server.clock, first), 0);
    server->markJoined(0);  // the game's word that its client answered: the address plays
    sendRequest(second);
    auto denied = second.expect(server.server, KindConnectDenied);
    ASSERT_EQ(denied.size(), kConnectDeniedSize);
    EXPECT_EQ(getU32(&denied[8]), static_cast<uint32_t>(PRServerIsFull));
    EXPECT_EQ(joinRaw(server.server, server.clock, second, "", "ab"), 1);
    EXPECT_EQ(server->getReconnectSlots(), 0u);
    drainEvents(server.server);

    sendRequest(first);
    auto accept = first.expect(server.server, KindConnectAccept);
    ASSERT_EQ(accept.size(), kConnectAcceptSize);
    EXPECT_EQ(accept[8], 0);
    sendAck(first, 0);
    for (int i = 0; i < 20; ++i) tickServer(server.server, &server.clock);
    EXPECT_TRUE(drainEvents(server.server).empty());
    EXPECT_EQ(server->getConnection(0)->mConnectionState, ConnConnected);
}

TEST(NetClient, ClockAlignmentFollowsTheFastestRoundTrips) {
    Fixture fixture;
    NetClient* client = new NetClient();
    client->enableTimeSync(5, 200);
    // 32 samples calibrate; until then nothing moves.
    for (uint32_t i = 0; i < 31; ++i) client->updateTimeSync(20 + i, 100000, 0);
    EXPECT_FALSE(client->isTimeSyncCalibrated());
    EXPECT_EQ(client->getClockOffset(), 0);
    // A slow round trip (above the 11th smallest) changes nothing even once calibrated.
    client->updateTimeSync(900, 100000, 0);
    EXPECT_TRUE(client->isTimeSyncCalibrated());
    EXPECT_EQ(client->getClockOffset(), 0);
    // A fast one moves a lagging clock forward by server time + rtt/2 - client time.
    client->updateTimeSync(20, 1000, 400);
    EXPECT_EQ(client->getClockOffset(), 610);
    // A clock that runs ahead is moved back (the difference wraps to a large number).
    client->updateTimeSync(20, 1000, 1300);
    EXPECT_EQ(client->getClockOffset(), 610 - 290);
    // Within the threshold: no change.
    client->updateTimeSync(20, 1000, 1008);
    EXPECT_EQ(client->getClockOffset(), 320);
    client->release();
}

namespace {

// Threads of this process right now.
size_t threadCount() {
    size_t n = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// Connects the client, ticking the server meanwhile.
PResult connectTo(NetClient* client, NetServer* server, const std::string& password = "") {
    PResult r = PRConnecting;
    auto end = SteadyClock::now() + std::chrono::seconds(10);
    while (r == PRConnecting && SteadyClock::now() < end) {
        r = client->connect("127.0.0.1", server->getLocalPort(), false, password, 3000, "");
        _serverSingleThreadedTick(server, 0.005f);
    }
    return r;
}

// A raw client that has gone through the handshake with the server; its id is `id`.
struct ConnectedPeer : RawPeer {
    int id = -1;
    ConnectedPeer(NetServer* server, const std::string& password = "") : RawPeer(server->getLocalPort()) {
        unsigned char request[kConnectRequestSize];
        buildConnectRequest(request, 0, password, "");
        send(request, kConnectRequestSize);
        auto accept = expect(server, KindConnectAccept);
        if (accept.size() != kConnectAcceptSize) return;
        id = accept[8];
        unsigned char ack[kConnectAcceptAckSize];
        buildConnectAcceptAck(ack, static_cast<uint8_t>(id));
        send(ack, kConnectAcceptAckSize);
    }
};

}  // namespace

// Connecting again after the connection is lost restarts the receive thread: never two of them,
// none after shutDown. The game thread polls the values the thread writes meanwhile.
TEST(NetClient, ReconnectKeepsOneReceiveThread) {
    Fixture fixture;
    ServerRef server;
    ASSERT_EQ(server->init("127.0.0.1", 0, false), PROk);
    NetClient* client = new NetClient();
    ASSERT_EQ(client->init(true), PROk);
    // Counted once the first receive thread runs: a sanitizer may add a helper thread of its own
    // at the first thread start.
    size_t withThread = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(connectTo(client, server.server), PROk);
        if (round == 0) withThread = threadCount();
        EXPECT_EQ(threadCount(), withThread);
        // The server drops the client; the thread reads the disconnect while this thread polls.
        auto end = SteadyClock::now() + std::chrono::seconds(5);
        int serverId = -1;
        while (serverId < 0 && SteadyClock::now() < end) {
            _serverSingleThreadedTick(server.server, 0.005f);
            for (auto& [id, list] : drainEvents(server.server))
                if (!list.empty() && list[0] == PRNewConnection) serverId = id;
        }
        ASSERT_GE(serverId, 0);
        ASSERT_EQ(server->closeConnection(serverId, kReasonKicked), PROk);
        bool disconnected = false;
        end = SteadyClock::now() + std::chrono::seconds(10);
        while (!disconnected && SteadyClock::now() < end) {
            _serverSingleThreadedTick(server.server, 0.005f);
            int ping = 0;
            client->getPing(ping);
            client->getIsConnected();
            ConnectionStatus status;
            client->getConnectionStatus(status);
            unsigned char block[kMaxPacketSize];
            uint32_t length = 0;
            PResult r;
            while ((r = client->receive(block, length)) != PRNoPacket)
                if (r == PRDisconnect) disconnected = true;
        }
        EXPECT_TRUE(disconnected);
    }
    client->shutDown();
    EXPECT_EQ(threadCount(), withThread - 1);
    client->release();
}

// address gets no answer at all, even with the right password, and one warning is written.
TEST(NetServer, PasswordGuessingIsCutOffPerAddress) {
    Fixture fixture;
    ServerRef server;
    ASSERT_TRUE(server->setPassword("right"));
    ASSERT_EQ(server->init("127.0.0.1", 0, false), PROk);
    RawPeer guesser(server->getLocalPort());
    unsigned char wrong[kConnectRequestSize], right[kConnectRequestSize];
    buildConnectRequest(wrong, 0, "guess", "");
    buildConnectRequest(right, 0, "right", "");
    for (uint32_t i = 0; i < NetServer::kWrongPasswordsPerMinute; ++i) {
        guesser.send(wrong, kConnectRequestSize);
        auto denied = guesser.expect(server.server, KindConnectDenied);
        ASSERT_EQ(denied.size(), kConnectDeniedSize) << i;
        EXPECT_EQ(getU32(&denied[8]), static_cast<uint32_t>(PRInvalidPassword));
    }
    // From then on the address is answered alike, right or wrong (anyone may have sent those five
    // under its name): a guess learns nothing from the answer, and a player with the right password
    // still joins. A guesser that reads is told at its proof (it takes no slot), and counted then:
    // after five, the address is not answered at all.
    RawPeer player(server->getLocalPort());
    EXPECT_GE(joinRaw(
                  server.server, [](int) { vosk::zarn::monotonicClock().pass(0.1); }, player, "right"),
              0);
    for (uint32_t i = 0; i < NetServer::kWrongPasswordsPerMinute; ++i) {
        RawPeer reader(server->getLocalPort());
        EXPECT_LT(joinRaw(
                      server.server, [](int) { vosk::zarn::monotonicClock().pass(0.1); }, reader, "guess"),
                  0);
    }
    for (const unsigned char* request : {wrong, right}) {
        guesser.send(request, kConnectRequestSize);
        EXPECT_TRUE(guesser.expect(server.server, KindConnectAccept, 0.3).empty());
    }
    EXPECT_EQ(server->getNumberOfConnections(), 1u);
    const std::string text = fixture.channels.str();
    const std::string warning = "\nSTREAM_WARNING: Too many wrong passwords from 127.0.0.1";
    ASSERT_NE(text.find(warning), std::string::npos) << text;
    EXPECT_EQ(text.find(warning, text.find(warning) + 1), std::string::npos);
    EXPECT_EQ(text.find("guess"), std::string::npos);
}

// A connection's pings and time-outs keep their times whatever arrives between them: the server is
// ticked every millisecond, while its peer, which never echoes a ping, sends one of its own at every
// tick or only now and then. It is pinged when it is taken in and then at the regular interval; a
// peer that only asks is sent its accept alone; a shorter time-out set meanwhile takes effect at
// its own time, not at the next ping.
TEST(NetServer, PingsAndTimeOutsKeepTheirTimesWhateverArrivesBetween) {
    Fixture fixture;
    for (const int every : {1, 250}) {
        SCOPED_TRACE(every);
        vosk::zarn::ManualClock clock;
        ServerRef server;
        server->setClock(clock);
        server->setConnectionTimeOut(10000);
        ASSERT_EQ(server->init("127.0.0.1", 0, false), PROk);
        RawPeer chatty(server->getLocalPort(), &clock), late(server->getLocalPort(), &clock);
        ASSERT_EQ(joinRaw(server.server, clock, chatty), 0);
        drainEvents(server.server);
        kindsArrived(chatty);
        // Pinged when it was taken in, a moment before the loop's time 0.
        const int64_t probedAt = int64_t(server->getConnection(0)->mLastPingSent) - int64_t(server->getTime());
        const std::vector<unsigned char> ping = peerPing(0);
        std::map<uint8_t, std::vector<int64_t>> chattyGot, lateGot;  // arrival times by kind
        std::vector<int64_t> timeOuts;
        int64_t lastSent = -1;
        size_t pingsSent = 0;
        for (int64_t t = 0; t <= 9100; ++t) {
            if (t > 1 && t < 5000 && t % every == 0) {
                chatty.send(ping.data(), kPingRequestSize);
                lastSent = t;
                ++pingsSent;
            }
            if (t == 4500) sendRequest(late);  // and never acknowledges
            if (t == 7000) server->setConnectionTimeOut(2500);
            _serverSingleThreadedTick(server.server, 0.0f);
            for (uint8_t kind : kindsArrived(chatty)) chattyGot[kind].push_back(t);
            for (uint8_t kind : kindsArrived(late)) lateGot[kind].push_back(t);
            for (const auto& [id, events] : drainEvents(server.server))
                for (PResult e : events)
                    if (id == 0 && e == PRTimeOut) timeOuts.push_back(t);
            clock.advanceMilliseconds(1);
        }
        // Then at the interval.
        std::vector<int64_t> expectedPings;
        for (int64_t at = probedAt + NetServer::kPingInterval + 1; at <= 9100; at += NetServer::kPingInterval + 1)
            expectedPings.push_back(at);
        EXPECT_EQ(chattyGot[KindPingRequest], expectedPings);
        EXPECT_EQ(chattyGot[KindPingResponse].size(), pingsSent);
        EXPECT_EQ(lateGot[KindConnectAccept], std::vector<int64_t>{4500});
        EXPECT_EQ(lateGot.size(), 1u);
        // Silent since its last datagram: told at the first update past the time-out, then at every one.
        ASSERT_FALSE(timeOuts.empty());
        EXPECT_EQ(timeOuts.front(), lastSent + 2501);
        EXPECT_EQ(timeOuts.back(), 9100);
        EXPECT_EQ(timeOuts.size(), static_cast<size_t>(9100 - (lastSent + 2501) + 1));
    }
}

// One tick takes every datagram waiting, more than one read holds and past an empty datagram.
TEST(NetServer, OneTickTakesEveryWaitingDatagram) {
    Fixture fixture;
    vosk::zarn::ManualClock clock;
    ServerRef server;
    server->setClock(clock);
    ASSERT_EQ(server->init("127.0.0.1", 0, false), PROk);
    RawPeer peer(server->getLocalPort(), &clock);
    ASSERT_EQ(joinRaw(server.server, clock, peer), 0);
    ASSERT_EQ(server->getNumberOfLiveConnections(), 1u);
    tickServer(server.server, &clock);
    kindsArrived(peer);  // the answers to the handshake's last pings

    const std::vector<unsigned char> ping = peerPing(0);
    const uint32_t before = server->getDatagramsReceived();
    for (int i = 0; i < 50; ++i) {
        peer.send(ping.data(), kPingRequestSize);
        if (i == 20) peer.send(ping.data(), 0);
    }
    _serverSingleThreadedTick(server.server, 0.0f);
    EXPECT_EQ(server->getDatagramsReceived() - before, 50u);
    const std::vector<uint8_t> answers = kindsArrived(peer);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), KindPingResponse), 50);
}

// A pass of the client's receive step (update until PRNoPacket) takes every block waiting, more
// than one read holds; what arrives after the pass is taken by the next one.
TEST(NetClient, OnePassTakesEveryWaitingBlock) {
    Fixture fixture;
    ServerRef server;
    ASSERT_EQ(server->init("127.0.0.1", 0, false), PROk);
    NetClient* client = new NetClient();
    ASSERT_EQ(client->init(false), PROk);
    ASSERT_EQ(connectTo(client, server.server), PROk);
    proveClient(client, server.server, false);
    ASSERT_EQ(drainEvents(server.server)[0], std::vector<PResult>{PRNewConnection});

    auto pass = [&] {
        int blocks = 0;
        for (PResult r; (r = client->update()) != PRNoPacket;) blocks += r == PROk;
        unsigned char block[kMaxPacketSize];
        uint32_t length = 0;
        std::vector<int> numbers;
        while (client->receive(block, length) == PROk) numbers.push_back(length == 1 ? block[0] : -1);
        EXPECT_EQ(static_cast<int>(numbers.size()), blocks);
        return numbers;
    };
    auto sendBlocks = [&](int from, int to) {
        for (unsigned char n = static_cast<unsigned char>(from); n < to; ++n)
            ASSERT_EQ(server->bufferPacket(0, &n, 1, 0), PROk);
        server->send(0);
    };
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    sendBlocks(0, 20);
    EXPECT_EQ(pass(), expected);
    sendBlocks(20, 21);
    EXPECT_EQ(pass(), std::vector<int>{20});
    EXPECT_EQ(pass(), std::vector<int>{});
    client->release();
}
