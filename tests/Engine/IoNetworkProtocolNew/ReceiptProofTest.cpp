// Who holds a slot of the transport's server on a manual clock: a connection counts as proved only
// once its client echoed the server's ping as it came (replays of what a client sends, or of another
// connection's ping, prove nothing); once every slot is taken, a newcomer takes the place of the
// oldest unproven connection, half-open ones first, unless its own address holds one, so a second
// player behind a playing address gets in, and so does a distant player among forged handshakes
// that acknowledge at once; and a half-open connection is sent its accept only.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RawTransportPeer.h"

using namespace vosk::zarn::io;
using namespace transport_test;

namespace {

void requestConnection(RawPeer& peer) {
    unsigned char request[kConnectRequestSize];
    buildConnectRequest(request, 0, "", "");
    peer.send(request, kConnectRequestSize);
}

void acknowledgeAccept(RawPeer& peer, uint8_t id) {
    unsigned char ack[kConnectAcceptAckSize];
    buildConnectAcceptAck(ack, id);
    peer.send(ack, kConnectAcceptAckSize);
}

// A connected peer: its accept's id, and the ping the server sent it once it acknowledged.
struct Connected {
    std::unique_ptr<RawPeer> peer;
    uint8_t id = 0;
    uint32_t acceptTime = 0;  // the server's time its accept carried
    std::vector<unsigned char> probe;
};

Connected connectPeer(ClockedServer& server, const std::string& from = "") {
    Connected c;
    c.peer = std::make_unique<RawPeer>(server->getLocalPort(), &server.clock, from);
    requestConnection(*c.peer);
    const std::vector<unsigned char> accept = c.peer->expect(server.server, KindConnectAccept, 1.0);
    if (accept.size() != kConnectAcceptSize) return c;
    c.id = accept[8];
    c.acceptTime = getU32(accept.data() + 9);
    acknowledgeAccept(*c.peer, c.id);
    c.probe = c.peer->expect(server.server, KindPingRequest, 1.0);
    return c;
}

// Sends the datagrams and lets the server take them.
void sendAndTick(ClockedServer& server, RawPeer& peer, const std::vector<std::vector<unsigned char>>& datagrams) {
    for (const auto& d : datagrams) peer.send(d.data(), static_cast<uint32_t>(d.size()));
    for (int i = 0; i < 2; ++i) tickServer(server.server, &server.clock);
}

}  // namespace

// What a connected client sends back and whether it proves the connection: only the server's own
// ping echoed as it came does, and it gives the round trip; a data datagram or a ping request as
// every client sends them, the echo of another connection's ping (the sender's own real join), a
// responses carrying every time the server's clock read since its accept, in the clear, and a
// made-up value do not.
TEST(ReceiptProof, OnlyTheEchoOfTheConnectionsOwnPingProves) {
    using Datagrams = std::vector<std::vector<unsigned char>>;
    struct Case {
        const char* what;
        std::function<Datagrams(const Connected& self, const Connected& other)> reply;
        bool proves;
    };
    const std::vector<Case> cases = {
        {"its own ping echoed",
         [](const Connected& self, const Connected&) { return Datagrams{echoOf(self.id, self.probe)}; }, true},
        {"a recorded first data datagram",
         [](const Connected& self, const Connected&) { return Datagrams{dataDatagram(self.id, 1, 1, 1, "answer")}; },
         false},
        {"a ping request", [](const Connected& self, const Connected&) { return Datagrams{peerPing(self.id)}; }, false},
        {"another connection's ping echoed",
         [](const Connected& self, const Connected& other) { return Datagrams{echoOf(self.id, other.probe)}; }, false},
        {"the server's times in the clear",
         [](const Connected& self, const Connected&) {
             Datagrams guesses;
             for (uint32_t t = 0; t <= 40; ++t) {
                 guesses.push_back(echoOf(self.id, self.probe));
                 putU32(guesses.back().data() + 8, self.acceptTime + t);
             }
             return guesses;
         },
         false},
        {"a made-up value",
         [](const Connected& self, const Connected&) {
             std::vector<unsigned char> guess = echoOf(self.id, self.probe);
             putU32(guess.data() + 8, getU32(guess.data() + 8) ^ 1u);
             return Datagrams{guess};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClockedServer server(4);
        ASSERT_TRUE(server.listening);
        const Connected other = connectPeer(server), self = connectPeer(server);
        ASSERT_EQ(self.probe.size(), kPingRequestSize);
        ASSERT_EQ(other.probe.size(), kPingRequestSize);
        server.clock.advanceMilliseconds(40);
        sendAndTick(server, *self.peer, c.reply(self, other));
        EXPECT_EQ(server->provedReceipt(self.id), c.proves);
        EXPECT_FALSE(server->provedReceipt(other.id));
        int ms = -1;
        ASSERT_TRUE(server->getPing(self.id, ms));
        if (c.proves) {
            EXPECT_GE(ms, 40);
        } else {
            EXPECT_EQ(ms, 0);
        }
    }
}

// A client on a slow line keeps sending (its own pings every 50 ms) while the echo of the server's
// first ping is under way, so the server pings it again meanwhile: the echo, 600 ms late, still
// proves the connection and gives that round trip.
TEST(ReceiptProof, AnEchoAfterLaterPingsStillProves) {
    ClockedServer server(4);
    ASSERT_TRUE(server.listening);
    const Connected slow = connectPeer(server);
    ASSERT_EQ(slow.probe.size(), kPingRequestSize);
    const int64_t probedAt = server.clock.milliseconds();
    int pingsMeanwhile = 0;
    while (server.clock.milliseconds() - probedAt < 600) {
        sendAndTick(server, *slow.peer, {peerPing(slow.id)});
        for (uint8_t kind : kindsArrived(*slow.peer)) pingsMeanwhile += kind == KindPingRequest;
        server.clock.advanceMilliseconds(40);
    }
    EXPECT_GE(pingsMeanwhile, 2);
    EXPECT_FALSE(server->provedReceipt(slow.id));
    sendAndTick(server, *slow.peer, {echoOf(slow.id, slow.probe)});
    EXPECT_TRUE(server->provedReceipt(slow.id));
    int ms = -1;
    ASSERT_TRUE(server->getPing(slow.id, ms));
    EXPECT_GE(ms, 600);
}

// A 4-slot server full: a proved and joined player, an acknowledged connection that never echoed
// (the oldest), and two half-open ones. Newcomers from addresses of their own take the places of
// the half-open ones first, oldest first, and only once none is left that of the oldest
// acknowledged one that never echoed (whose peer is told with one disconnect), never the player's;
// a request from an address that holds an unproven connection is told the server is full.
TEST(ReceiptProof, ANewcomerTakesTheOldestUnprovenPlaceHalfOpenFirst) {
    ClockedServer server(4);
    ASSERT_TRUE(server.listening);
    Connected silent = connectPeer(server, "127.0.1.1");
    ASSERT_EQ(silent.probe.size(), kPingRequestSize);
    Connected player = connectPeer(server, "127.0.1.2");
    sendAndTick(server, *player.peer, {echoOf(player.id, player.probe)});
    server->markJoined(player.id);
    ASSERT_TRUE(server->provedReceipt(player.id));
    std::vector<std::unique_ptr<RawPeer>> halfOpen;
    for (const char* from : {"127.0.2.1", "127.0.2.2"}) {
        halfOpen.push_back(std::make_unique<RawPeer>(server->getLocalPort(), &server.clock, from));
        requestConnection(*halfOpen.back());
        ASSERT_EQ(halfOpen.back()->expect(server.server, KindConnectAccept, 1.0).size(), kConnectAcceptSize);
        server.clock.advanceMilliseconds(10);
    }
    ASSERT_EQ(server->getNumberOfConnections(), 4u);

    // The address of a half-open one asks again from another port: full.
    RawPeer sameAddress(server->getLocalPort(), &server.clock, "127.0.2.1");
    requestConnection(sameAddress);
    std::vector<unsigned char> denied = sameAddress.expect(server.server, KindConnectDenied, 1.0);
    ASSERT_EQ(denied.size(), kConnectDeniedSize);
    EXPECT_EQ(getU32(denied.data() + 8), static_cast<uint32_t>(PRServerIsFull));

    // Which id each newcomer takes: the half-open ones' ids, oldest first; then, the first two
    // acknowledging, the silent one's (its peer told); then the only half-open one's.
    std::vector<uint8_t> taken;
    std::vector<std::unique_ptr<RawPeer>> newcomers;
    for (int i = 0; i < 4; ++i) {
        newcomers.push_back(
            std::make_unique<RawPeer>(server->getLocalPort(), &server.clock, "127.0.3." + std::to_string(i + 1)));
        requestConnection(*newcomers.back());
        const std::vector<unsigned char> accept = newcomers.back()->expect(server.server, KindConnectAccept, 1.0);
        ASSERT_EQ(accept.size(), kConnectAcceptSize) << i;
        taken.push_back(accept[8]);
        if (i < 2) acknowledgeAccept(*newcomers.back(), accept[8]);
        server.clock.advanceMilliseconds(10);
    }
    EXPECT_EQ(taken, (std::vector<uint8_t>{2, 3, silent.id, silent.id}));
    EXPECT_EQ(kindsArrived(*silent.peer), std::vector<uint8_t>{KindDisconnect});
    for (auto& p : halfOpen) EXPECT_TRUE(kindsArrived(*p).empty());
    EXPECT_TRUE(server->provedReceipt(player.id));
    EXPECT_EQ(server->getNumberOfLiveConnections(), 3u);
}

// A full 2-slot server holding a player from 127.0.0.1 and a forged half-open connection: a second
// player from 127.0.0.1 (another port: behind the same address, or the first one back while its
// old connection lingers) takes the forged one's place and, echoing its ping, is proved.
TEST(ReceiptProof, ASecondPlayerBehindAPlayingAddressGetsIntoAFullServer) {
    ClockedServer server(2);
    ASSERT_TRUE(server.listening);
    Connected first = connectPeer(server);
    sendAndTick(server, *first.peer, {echoOf(first.id, first.probe)});
    server->markJoined(first.id);
    RawPeer forged(server->getLocalPort(), &server.clock, "127.9.0.1");
    requestConnection(forged);
    ASSERT_EQ(forged.expect(server.server, KindConnectAccept, 1.0).size(), kConnectAcceptSize);
    ASSERT_EQ(server->getNumberOfConnections(), 2u);
    Connected second = connectPeer(server);
    ASSERT_EQ(second.probe.size(), kPingRequestSize);
    sendAndTick(server, *second.peer, {echoOf(second.id, second.probe)});
    EXPECT_TRUE(server->provedReceipt(second.id));
    EXPECT_TRUE(server->provedReceipt(first.id));
    EXPECT_EQ(server->getNumberOfLiveConnections(), 2u);
}

// A full 8-slot server among forged handshakes, 20 a second from ever new addresses, each
// acknowledging its accept at once and echoing nothing: a player whose datagrams take `roundTrip`
// ms there and back is still half-open when the next forger comes, so its place goes first; its
// acknowledgement, naming the id its accept gave, takes the place back from the unproven forger
// that holds it now (told with one disconnect), and the player, echoing its ping, is proved and
// stays while the forgers go on.
TEST(ReceiptProof, ADistantPlayerGetsInAmongForgedHandshakes) {
    for (const int roundTrip : {0, 100, 300}) {
        SCOPED_TRACE(roundTrip);
        ClockedServer server(8);
        ASSERT_TRUE(server.listening);
        std::vector<std::unique_ptr<RawPeer>> forgers;
        int disconnected = 0;
        // One frame: every 50 ms a forger asks; each forger acknowledges its accept as it comes.
        auto frame = [&](int64_t t) {
            if (t % 50 == 0) {
                forgers.push_back(std::make_unique<RawPeer>(
                    server->getLocalPort(), &server.clock,
                    "127.7." + std::to_string(forgers.size() / 250) + "." + std::to_string(1 + forgers.size() % 250)));
                requestConnection(*forgers.back());
            }
            tickServer(server.server, &server.clock);
            unsigned char buffer[2048];
            for (auto& f : forgers)
                for (int n; (n = f->socket.receive(buffer, sizeof buffer)) >= 9;) {
                    if (packetKind(buffer) == KindConnectAccept) acknowledgeAccept(*f, buffer[8]);
                    disconnected += packetKind(buffer) == KindDisconnect;
                }
        };
        for (int64_t t = 0; t < 1025; t += 5) frame(t);
        ASSERT_EQ(server->getNumberOfConnections(), 8u);

        // The player, between two forgers: what reaches it is answered, and the answer taken in at
        // the server, `roundTrip` ms later.
        RawPeer player(server->getLocalPort(), &server.clock);
        requestConnection(player);
        std::deque<std::pair<int64_t, std::vector<unsigned char>>> answers;
        int id = -1;
        std::vector<uint8_t> playerGot;
        for (int64_t t = 1025; t < 3000; t += 5) {
            frame(t);
            unsigned char buffer[2048];
            for (int n; (n = player.socket.receive(buffer, sizeof buffer)) >= 9;) {
                const uint8_t kind = packetKind(buffer);
                playerGot.push_back(kind);
                if (kind == KindConnectAccept && id < 0) {
                    id = buffer[8];
                    answers.emplace_back(t + roundTrip, std::vector<unsigned char>(kConnectAcceptAckSize));
                    buildConnectAcceptAck(answers.back().second.data(), buffer[8]);
                } else if (kind == KindPingRequest && id >= 0) {
                    answers.emplace_back(t + roundTrip,
                                         echoOf(static_cast<uint8_t>(id),
                                                std::vector<unsigned char>(buffer, buffer + kPingRequestSize)));
                }
            }
            for (; !answers.empty() && answers.front().first <= t; answers.pop_front())
                player.send(answers.front().second.data(), static_cast<uint32_t>(answers.front().second.size()));
        }
        ASSERT_GE(id, 0);
        EXPECT_TRUE(server->provedReceipt(id));
        EXPECT_EQ(std::count(playerGot.begin(), playerGot.end(), KindDisconnect), 0);
        EXPECT_EQ(server->getNumberOfConnections(), 8u);
        // The forgers gave way to each other all along, each told once.
        EXPECT_GE(disconnected, 40);
    }
}

// Half-open connections, each of a request sent once (or three times a second apart, as a client
// asks), on a server with free slots and on a full one where they take each other's places: each
// peer is sent one accept a request and nothing else, however long the server runs.
TEST(ReceiptProof, AHalfOpenConnectionIsSentItsAcceptsOnly) {
    for (const int requests : {1, 3}) {
        SCOPED_TRACE(requests);
        ClockedServer server(4);
        ASSERT_TRUE(server.listening);
        std::vector<std::unique_ptr<RawPeer>> peers;
        std::vector<std::vector<uint8_t>> got(8);
        for (int request = 0; request < requests; ++request) {
            for (int i = 0; i < 8; ++i) {
                if (request == 0)
                    peers.push_back(std::make_unique<RawPeer>(server->getLocalPort(), &server.clock,
                                                              "127.0.4." + std::to_string(i + 1)));
                requestConnection(*peers[i]);
                tickServer(server.server, &server.clock);
            }
            for (int t = 0; t < 200; ++t) tickServer(server.server, &server.clock);  // a second
        }
        for (int t = 0; t < 2 * static_cast<int>(NetServer::kPendingTimeOut) / 5; ++t) {
            tickServer(server.server, &server.clock);
            for (int i = 0; i < 8; ++i)
                for (uint8_t kind : kindsArrived(*peers[i])) got[i].push_back(kind);
        }
        for (int i = 0; i < 8; ++i) {
            for (uint8_t kind : kindsArrived(*peers[i])) got[i].push_back(kind);
            EXPECT_LE(got[i].size(), static_cast<size_t>(requests)) << i;
            for (uint8_t kind : got[i]) EXPECT_EQ(kind, KindConnectAccept) << i;
        }
        EXPECT_EQ(server->getNumberOfConnections(), 0u);
    }
}
