// The transport server's handshake on a manual clock: a slot goes only to a peer that has echoed the
// probes of three windows of the server's time (a cookie bound to its address, port and id), so
// forged requests, acknowledgements and echoes, from any source (the player's own address included)
// and at any delay, hold nothing a player needs; a peer that has not proved it reads is answered with
// at most one datagram a datagram; a datagram that does not check out changes nothing and closes
// nothing; guesses of an echo are few for each prover; echoes count for the whole join time; and two
// players accepted under one id get slots of their own.
#include <gtest/gtest.h>

#include <set>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RawTransportPeer.h"

using namespace vosk::zarn::io;
using namespace transport_test;

namespace {

// A peer that has sent its request and acknowledged its accept: the id and the probe it was sent.
struct Acknowledged {
    std::unique_ptr<RawPeer> peer;
    uint8_t id = 0;
    std::vector<unsigned char> probe;
};

Acknowledged acknowledged(ClockedServer& server, const std::string& from = "") {
    Acknowledged a;
    a.peer = std::make_unique<RawPeer>(server->getLocalPort(), &server.clock, from);
    sendRequest(*a.peer);
    const std::vector<unsigned char> accept = a.peer->expect(server.server, KindConnectAccept, 1.0);
    if (accept.size() != kConnectAcceptSize) return a;
    a.id = accept[8];
    sendAck(*a.peer, a.id);
    a.probe = a.peer->expect(server.server, KindPingRequest, 1.0);
    return a;
}

void sendAll(RawPeer& peer, const std::vector<std::vector<unsigned char>>& datagrams) {
    for (const auto& d : datagrams) peer.send(d.data(), static_cast<uint32_t>(d.size()));
}

void tickFor(ClockedServer& server, int ms) {
    for (int t = 0; t < ms; t += 5) tickServer(server.server, &server.clock);
}

// Datagrams that reached the peer (read and dropped).
int arrived(RawPeer& peer) { return static_cast<int>(kindsArrived(peer).size()); }

// A server of four slots and a peer that joined it through the whole handshake (-1 where it did
// not), the server's events of the join taken.
struct OneJoinedPeer {
    ClockedServer server{4};
    RawPeer player{server->getLocalPort(), &server.clock};
    int id = server.listening ? joinRaw(server.server, server.clock, player) : -1;
    OneJoinedPeer() { drainEvents(server.server); }
};

}  // namespace

// What a peer sends after its acknowledgement, window after window, and whether it takes a slot: its
// own probes echoed in three windows do (and only then is the game told of it); one window echoed
// three times, the probes of another peer (cookies bound to address and port), a made-up value, or
// pings and acknowledgements alone do not, and leave no connection behind.
TEST(Handshake, OnlyAPeerThatEchoesItsProbesOfThreeWindowsTakesASlot) {
    using Reply = std::function<std::vector<unsigned char>(const Acknowledged& self, const Acknowledged& other,
                                                           const std::vector<unsigned char>& probe)>;
    struct Case {
        const char* what;
        Reply reply;
        bool windowsPass;  // the clock moves a window between replies
        bool joins;
    };
    const std::vector<Case> cases = {
        {"its own probes echoed", [](auto& s, auto&, auto& probe) { return echoOf(s.id, probe); }, true, true},
        {"one window echoed three times", [](auto& s, auto&, auto&) { return echoOf(s.id, s.probe); }, true, false},
        {"another peer's probes echoed", [](auto& s, auto& o, auto&) { return echoOf(s.id, o.probe); }, true, false},
        {"a made-up value",
         [](auto& s, auto&, auto& probe) {
             std::vector<unsigned char> guess = echoOf(s.id, probe);
             putU32(guess.data() + 8, getU32(guess.data() + 8) ^ 0x100u);
             return guess;
         },
         true, false},
        {"its acknowledgement again",
         [](auto& s, auto&, auto&) {
             std::vector<unsigned char> ack(kConnectAcceptAckSize);
             buildConnectAcceptAck(ack.data(), s.id);
             return ack;
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClockedServer server(4);
        ASSERT_TRUE(server.listening);
        const Acknowledged other = acknowledged(server, "127.0.0.2"), self = acknowledged(server);
        ASSERT_EQ(self.probe.size(), kPingRequestSize);
        EXPECT_EQ(server->getNumberOfConnections(), 0u);  // an acknowledgement holds nothing
        std::vector<unsigned char> probe = self.probe;
        for (int window = 0; window < 4; ++window) {
            sendAll(*self.peer, {c.reply(self, other, probe), peerPing(self.id)});
            if (c.windowsPass) server.clock.advanceMilliseconds(NetServer::kProbeWindowMs);
            std::vector<unsigned char> next = self.peer->expect(server.server, KindPingRequest, 0.05);
            if (!next.empty()) probe = next;
        }
        tickFor(server, 20);
        EXPECT_EQ(server->getNumberOfConnections(), c.joins ? 1u : 0u);
        const auto events = drainEvents(server.server);
        EXPECT_EQ(events.count(self.id) == 1 && events.at(self.id).front() == PRNewConnection, c.joins);
    }
}

// Forged handshakes from a hundred sources (requests, acknowledgements of every id at once and a
// round trip late, and guessed echoes), and requests forged from the player's own address on other
// ports, fill a server of two slots with nothing: players join it, on their own address too, and
// each forged datagram is answered with at most one.
TEST(Handshake, ForgersHoldNothingAPlayerNeeds) {
    ClockedServer server(2);
    ASSERT_TRUE(server.listening);
    std::vector<std::unique_ptr<RawPeer>> forgers;
    forgers.reserve(100);
    for (int i = 0; i < 100; ++i)
        forgers.push_back(std::make_unique<RawPeer>(server->getLocalPort(), &server.clock,
                                                    i % 2 == 0 ? "127.0.3." + std::to_string(i + 1) : ""));
    int forged = 0;
    auto forge = [&](bool acknowledge) {
        for (auto& f : forgers) {
            sendRequest(*f);
            ++forged;
            if (!acknowledge) continue;
            for (uint8_t id = 0; id < 2; ++id) {
                sendAck(*f, id);
                const std::vector<unsigned char> guess = echoOf(id, std::vector<unsigned char>(kPingRequestSize, 7));
                f->send(guess.data(), kPingResponseSize);
                forged += 2;
            }
        }
        tickFor(server, 10);
    };
    forge(true);
    RawPeer player(server->getLocalPort(), &server.clock);
    forge(false);
    server.clock.advanceMilliseconds(150);
    forge(true);  // the late acknowledgements
    EXPECT_EQ(server->getNumberOfConnections(), 0u);
    EXPECT_EQ(server->getNumberOfProvers(), 0u);
    const int first = joinRaw(server.server, server.clock, player);
    EXPECT_GE(first, 0);
    server->markJoined(first);  // its client answered the game: the address plays
    forge(true);
    RawPeer second(server->getLocalPort(), &server.clock);  // the same address as the forgers of odd rows
    EXPECT_GE(joinRaw(server.server, server.clock, second), 0);
    EXPECT_EQ(server->getNumberOfConnections(), 2u);
    int back = 0;
    for (auto& f : forgers) back += arrived(*f);
    EXPECT_LE(back, forged);
}

// A player's connection while a blind sender forges datagrams from its address and port: echoes of
// no probe, pings and data acknowledging datagrams never sent, for every id. Nothing of them is
// taken (no event, no round trip, the sequence unmoved); they are counted, the refusal's lines are
// written once, and the player's own datagrams are taken as before.
TEST(Handshake, DatagramsThatDoNotCheckOutChangeNothing) {
    OneJoinedPeer joined;
    ASSERT_GE(joined.id, 0);
    ClockedServer& server = joined.server;
    RawPeer& player = joined.player;
    const int id = joined.id;
    kindsArrived(player);
    std::vector<std::vector<unsigned char>> forged;
    for (uint32_t wire = 0; wire < 4; ++wire)
        for (uint32_t ack : {1u, 20u, 31u}) {
            std::vector<unsigned char> pong = echoOf(static_cast<uint8_t>(wire), std::vector<unsigned char>(13, 0));
            PacketHeader h = PacketHeader::read(pong.data());
            h.ackSequence = static_cast<uint8_t>(ack);
            h.ackMask = 0xFFFFFFFFu;
            pong[16] = 1;
            h.sequence = 30;
            h.write(pong.data());
            forged.push_back(pong);
            std::vector<unsigned char> ping = peerPing(static_cast<uint8_t>(wire));
            h.kind = KindPingRequest;
            h.write(ping.data());
            ping[12] = 1;
            forged.push_back(ping);
            forged.push_back(dataDatagram(static_cast<uint8_t>(wire), 5, ack, 0xFFFFFFFFu, "forged"));
        }
    const uint32_t refusedBefore = server->getDatagramsRefused();
    sendAll(player, forged);
    tickFor(server, 20);
    EXPECT_TRUE(drainEvents(server.server).empty());
    EXPECT_EQ(server->getDatagramsRefused() - refusedBefore, forged.size());
    int ms = -1;
    ASSERT_TRUE(server->getPing(id, ms));
    EXPECT_EQ(ms, 0);
    EXPECT_EQ(server->getConnection(id)->mLastReceivedSequence, 0u);
    const std::string lines = server.fixture.channels.str();
    size_t said = 0;
    for (size_t at = lines.find("numconfirmed > numSent"); at != std::string::npos;
         at = lines.find("numconfirmed > numSent", at + 1))
        ++said;
    EXPECT_EQ(said, 2u);  // the warning and the error, once
    // The player's own data and the echo of its probe are taken.
    const std::vector<unsigned char> data = dataDatagram(static_cast<uint8_t>(id), 1, 0, 0, "mine");
    player.send(data.data(), static_cast<uint32_t>(data.size()));
    server.clock.advanceMilliseconds(NetServer::kPingInterval + 1);
    const std::vector<unsigned char> probe = player.expect(server.server, KindPingRequest, 1.0);
    ASSERT_EQ(probe.size(), kPingRequestSize);
    server.clock.advanceMilliseconds(30);
    const std::vector<unsigned char> echo = echoOf(static_cast<uint8_t>(id), probe);
    player.send(echo.data(), kPingResponseSize);
    tickFor(server, 10);
    const auto events = drainEvents(server.server);
    ASSERT_EQ(events.count(id), 1u);
    EXPECT_EQ(events.at(id), std::vector<PResult>{PROk});
    ASSERT_TRUE(server->getPing(id, ms));
    EXPECT_GE(ms, 30);
}

// A prover (one window echoed) that then echoes wrongly more often than it may is forgotten, without
// a word, and starts again: its next round of echoes still takes it in.
TEST(Handshake, AProversWrongEchoesUndoNothing) {
    ClockedServer server(4);
    ASSERT_TRUE(server.listening);
    Acknowledged a = acknowledged(server);
    ASSERT_EQ(a.probe.size(), kPingRequestSize);
    sendAll(*a.peer, {echoOf(a.id, a.probe)});
    tickFor(server, 10);
    EXPECT_EQ(server->getNumberOfProvers(), 1u);
    // Guesses forged from its address and port, far more than the few checked against the cookies.
    std::vector<unsigned char> wrong = echoOf(a.id, a.probe);
    for (uint32_t i = 1; i <= 4 * NetServer::kWrongEchoesAllowed; ++i) {
        putU32(wrong.data() + 8, getU32(a.probe.data() + 8) ^ (i << 8));
        a.peer->send(wrong.data(), kPingResponseSize);
    }
    tickFor(server, 10);
    EXPECT_EQ(server->getNumberOfProvers(), 1u);
    EXPECT_EQ(server->getNumberOfConnections(), 0u);
    // It goes on echoing its own probes, and proves.
    std::vector<unsigned char> probe;
    for (int round = 0; round < 8 && server->getNumberOfConnections() == 0; ++round) {
        const std::vector<unsigned char> ping = peerPing(a.id);
        a.peer->send(ping.data(), kPingRequestSize);
        server.clock.advanceMilliseconds(NetServer::kProbeWindowMs);
        probe = a.peer->expect(server.server, KindPingRequest, 0.5);
        if (!probe.empty()) sendAll(*a.peer, {echoOf(a.id, probe)});
        tickFor(server, 5);
    }
    EXPECT_EQ(server->getNumberOfConnections(), 1u);
}

// A peer that echoes only what it is sent proves through the probes its echoes earn, one in the
// next window for each; one that echoes once and falls silent is sent one probe for that echo and
// nothing more for the rest of its join time: no stranger gets more datagrams than it sent.
TEST(Handshake, EachEchoEarnsOneProbe) {
    ClockedServer server(4);
    ASSERT_TRUE(server.listening);
    Acknowledged silent = acknowledged(server);
    ASSERT_EQ(silent.probe.size(), kPingRequestSize);
    sendAll(*silent.peer, {echoOf(silent.id, silent.probe)});
    int sent = 3, back = 2;  // request, acknowledgement, echo; the accept and the probe
    for (uint32_t t = 0; t < NetServer::kJoinTimeMs; t += NetServer::kProbeWindowMs) {
        server.clock.advanceMilliseconds(NetServer::kProbeWindowMs);
        tickFor(server, 10);
        back += arrived(*silent.peer);
    }
    EXPECT_EQ(back, 3);
    EXPECT_LE(back, sent);

    Acknowledged echoing = acknowledged(server, "127.0.0.7");
    std::vector<unsigned char> probe = echoing.probe;
    for (int window = 0; window < 3 && probe.size() == kPingRequestSize; ++window) {
        sendAll(*echoing.peer, {echoOf(echoing.id, probe)});
        server.clock.advanceMilliseconds(NetServer::kProbeWindowMs);
        probe = echoing.peer->expect(server.server, KindPingRequest, 1.0);
    }
    EXPECT_EQ(server->getNumberOfConnections(), 1u);
}

// Echoes that come seconds after their probes (a long line) still prove, for the whole join time;
// past it they prove nothing.
TEST(Handshake, EchoesProveForTheWholeJoinTime) {
    for (const uint32_t lateMs : {3000u, NetServer::kJoinTimeMs + 1000u}) {
        SCOPED_TRACE(lateMs);
        ClockedServer server(4);
        ASSERT_TRUE(server.listening);
        Acknowledged a = acknowledged(server);
        std::vector<std::vector<unsigned char>> probes{a.probe};
        for (int i = 0; i < 2; ++i) {
            server.clock.advanceMilliseconds(NetServer::kProbeWindowMs);
            const std::vector<unsigned char> ping = peerPing(a.id);
            a.peer->send(ping.data(), kPingRequestSize);
            probes.push_back(a.peer->expect(server.server, KindPingRequest, 1.0));
        }
        server.clock.advanceMilliseconds(lateMs);
        for (const auto& probe : probes) sendAll(*a.peer, {echoOf(a.id, probe)});
        tickFor(server, 10);
        EXPECT_EQ(server->getNumberOfConnections(), lateMs < NetServer::kJoinTimeMs ? 1u : 0u);
    }
}

// Players whose requests come before any of them proved are offered ids of their own, and each
// takes the slot of its accept's id, so that its player is its own: the datagrams of each reach its
// own connection. A peer that proves under an id an earlier proof took is told to ask again (the
// disconnect of reason kReasonIdTaken) and, asking again, is offered an id of its own.
TEST(Handshake, PlayersThatAskTogetherTakeTheIdsOfTheirAccepts) {
    ClockedServer server(4);
    ASSERT_TRUE(server.listening);
    std::vector<Acknowledged> players;
    for (const char* from : {"", "127.0.0.2", "127.0.0.3"}) players.push_back(acknowledged(server, from));
    std::set<uint8_t> ids;
    for (const Acknowledged& p : players) ids.insert(p.id);
    ASSERT_EQ(ids.size(), players.size());
    for (int window = 0; window < 6 && server->getNumberOfConnections() < players.size(); ++window) {
        for (Acknowledged& p : players)
            if (!p.probe.empty()) sendAll(*p.peer, {echoOf(p.id, p.probe), peerPing(p.id)});
        server.clock.advanceMilliseconds(NetServer::kProbeWindowMs);
        for (Acknowledged& p : players) p.probe = p.peer->expect(server.server, KindPingRequest, 0.2);
    }
    tickFor(server, 10);
    ASSERT_EQ(server->getNumberOfConnections(), players.size());
    for (const Acknowledged& p : players) {
        ASSERT_NE(server->getConnection(p.id), nullptr) << int(p.id);
        EXPECT_EQ(server->getConnection(p.id)->getConnectionId(), p.id);
    }
    drainEvents(server.server);
    for (const Acknowledged& p : players)
        sendAll(*p.peer, {dataDatagram(p.id, 1, 0, 0, "from " + std::to_string(p.id))});
    tickFor(server, 10);
    int id = -1;
    unsigned char block[kMaxPacketSize];
    uint32_t length = 0;
    int blocks = 0;
    while (server->receive(id, block, length) == PROk) {
        EXPECT_EQ(std::string(reinterpret_cast<char*>(block), length), "from " + std::to_string(id));
        ++blocks;
    }
    EXPECT_EQ(blocks, 3);

    // A late peer that goes on under an id already taken (as one offered it before the other proved).
    RawPeer late(server->getLocalPort(), &server.clock, "127.0.0.4");
    sendAck(late, players[0].id);
    std::vector<unsigned char> probe = late.expect(server.server, KindPingRequest, 0.5);
    bool told = false;
    for (int window = 0; window < 6 && !told && !probe.empty(); ++window) {
        sendAll(late, {echoOf(players[0].id, probe), peerPing(players[0].id)});
        server.clock.advanceMilliseconds(NetServer::kProbeWindowMs);
        unsigned char buffer[2048];
        probe.clear();
        for (int step = 0; step < 10 && probe.empty() && !told; ++step) {
            tickServer(server.server, &server.clock);
            for (int n; (n = late.socket.receive(buffer, sizeof buffer)) > 0;) {
                if (n == int(kDisconnectSize) && packetKind(buffer) == KindDisconnect)
                    told = getU32(buffer + 8) == uint32_t(kReasonIdTaken);
                if (n == int(kPingRequestSize) && packetKind(buffer) == KindPingRequest)
                    probe.assign(buffer, buffer + n);
            }
        }
    }
    EXPECT_TRUE(told);
    EXPECT_EQ(server->getNumberOfConnections(), 3u);
    const int again = joinRaw(server.server, server.clock, late);
    EXPECT_GE(again, 0);
    EXPECT_EQ(ids.count(static_cast<uint8_t>(again)), 0u);
}

// With a join password a peer is probed only once a request of its own passed: one that only
// acknowledges, or whose request had the wrong password, is sent nothing and holds nothing.
TEST(Handshake, APasswordServerProbesOnlyPeersWhoseRequestPassed) {
    ClockedServer server(4);
    ASSERT_TRUE(server->setPassword("secret"));
    ASSERT_TRUE(server.listening);
    RawPeer skipping(server->getLocalPort(), &server.clock), wrong(server->getLocalPort(), &server.clock);
    sendAck(skipping, 0);
    sendRequest(wrong, "guess");
    tickFor(server, 20);
    sendAck(wrong, 0);
    const std::vector<unsigned char> ping = peerPing(0);
    skipping.send(ping.data(), kPingRequestSize);
    tickFor(server, 20);
    EXPECT_EQ(arrived(skipping), 0);
    EXPECT_EQ(kindsArrived(wrong), std::vector<uint8_t>{KindConnectDenied});
    RawPeer player(server->getLocalPort(), &server.clock);
    EXPECT_GE(joinRaw(server.server, server.clock, player, "secret"), 0);
}

// A ping that anyone can write under a playing peer's address and port, asking to catch up to a
// sequence ahead, moves nothing the server acknowledges: the echo of a probe of the connection's,
// which only the peer can give, carries the catch-up it asks for.
TEST(Handshake, AForgedCatchUpFromAPlayersAddressMovesNothing) {
    OneJoinedPeer joined;
    ASSERT_GE(joined.id, 0);
    ClockedServer& server = joined.server;
    RawPeer& player = joined.player;
    const int id = joined.id;
    const SWConnection* c = server->getConnection(id);
    ASSERT_NE(c, nullptr);
    kindsArrived(player);
    server.clock.advanceMilliseconds(NetServer::kProbeWindowMs);
    for (uint32_t sequence = 1; sequence < 32; ++sequence) {
        std::vector<unsigned char> ping = peerPing(static_cast<uint8_t>(id));
        stampSequence(ping.data(), sequence);
        ping[12] = 1;
        player.send(ping.data(), kPingRequestSize);
    }
    tickFor(server, 10);
    EXPECT_EQ(c->mLastReceivedSequence, 0u);
    // The peer's own echo of the connection's next probe, from a peer that did send up to 5,
    // catches up.
    kindsArrived(player);
    server.clock.advanceMilliseconds(NetServer::kPingInterval);
    tickFor(server, 10);
    unsigned char buffer[2048];
    std::vector<unsigned char> probe;
    for (int n; (n = player.socket.receive(buffer, sizeof buffer)) > 0;)
        if (n == int(kPingRequestSize) && packetKind(buffer) == KindPingRequest) probe.assign(buffer, buffer + n);
    ASSERT_EQ(probe.size(), kPingRequestSize);
    std::vector<unsigned char> echo = echoOf(static_cast<uint8_t>(id), probe);
    stampSequence(echo.data(), 5);
    echo[16] = 1;
    player.send(echo.data(), kPingResponseSize);
    tickFor(server, 10);
    EXPECT_EQ(c->mLastReceivedSequence, 5u);
}
