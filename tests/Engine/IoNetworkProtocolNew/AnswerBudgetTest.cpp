// The transport's server answers floods of connect and server-info requests within budgets, on a
// manual clock: what a flood costs its sender is its own datagrams, not the server's sends, nor the
// answers of others (a browser elsewhere, one that asked before the flood, or a client asking again
// among requests forged from ever new sources).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RawTransportPeer.h"

using namespace vosk::zarn::io;
using namespace transport_test;
using vosk::zarn::ReplyBudget;

namespace {

// The datagrams of the kind waiting at the peer.
int arrived(RawPeer& peer, uint8_t kind) {
    unsigned char buffer[2048];
    int n = 0;
    for (int got; (got = peer.socket.receive(buffer, sizeof(buffer))) > 0;) n += got >= 7 && packetKind(buffer) == kind;
    return n;
}

// A server-info request as a browser sends it.
struct InfoRequest {
    unsigned char bytes[kHeaderSize + 1] = {};
    InfoRequest() {
        PacketHeader h;
        h.kind = KindServerInfoRequest;
        h.write(bytes);
    }
    void from(RawPeer& peer) { peer.send(bytes, sizeof bytes); }
};

}  // namespace

// Requests sent together and read in one pass: a request that passes is answered within its port's
// accepts a second (it leaves nothing to hold a budget in), a refused one within an address's 64
// denials a second; another address is still told, and a second later the budget is whole again.
TEST(NetServer, AFloodOfRequestsIsAnsweredWithinItsBudgets) {
    struct Case {
        const char* what;
        uint32_t gameVersion;  // the server's is 7: another is denied
        uint8_t answer;
        int told;
    };
    const Case cases[] = {
        {"the same client asks again", 7, KindConnectAccept, static_cast<int>(NetServer::kAcceptsPerPort)},
        {"a client of another version", 8, KindConnectDenied, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture fixture;
        vosk::zarn::ManualClock clock;
        ServerRef server;
        server->setClock(clock);
        server->setVersion(7);
        ASSERT_EQ(server->init("127.0.0.1", 0, false), PROk);
        RawPeer flooder(server->getLocalPort(), &clock, "127.0.0.2"), other(server->getLocalPort(), &clock);
        unsigned char request[kConnectRequestSize];
        buildConnectRequest(request, c.gameVersion, "", "");
        for (int second = 0; second < 2; ++second) {
            for (int i = 0; i < 200; ++i) flooder.send(request, kConnectRequestSize);
            other.send(request, kConnectRequestSize);
            tickServer(server.server, &clock);
            EXPECT_EQ(arrived(flooder, c.answer), c.told) << "second " << second;
            EXPECT_EQ(arrived(other, c.answer), 1) << "second " << second;
            clock.advanceMilliseconds(1000);
        }
    }
}

// Server-info requests from 200 ever new addresses of one network, read in the same second as a
// browser's from another: the network is given half of the second's replies, and the browser its
// answer.
TEST(NetServer, InfoRequestsOfOneNetworkLeaveABrowserElsewhereItsAnswer) {
    ClockedServer server;
    ASSERT_TRUE(server.listening);
    const vosk::zarn::ManualClock& clock = server.clock;
    unsigned char request[kHeaderSize + 1] = {};
    PacketHeader h;
    h.kind = KindServerInfoRequest;
    h.write(request);
    std::vector<std::unique_ptr<RawPeer>> flood;
    for (int i = 0; i < 200; ++i) {
        flood.push_back(std::make_unique<RawPeer>(
            server->getLocalPort(), &clock, "127.1." + std::to_string(i / 100) + "." + std::to_string(1 + i % 100)));
        flood.back()->send(request, sizeof request);
    }
    RawPeer browser(server->getLocalPort(), &clock);
    browser.send(request, sizeof request);
    tickServer(server.server, &clock);
    int answered = 0;
    for (auto& p : flood) answered += arrived(*p, KindServerInfo);
    EXPECT_EQ(answered, static_cast<int>(ReplyBudget::kServerInfo.strangerRepliesPerNetwork));
    EXPECT_EQ(arrived(browser, KindServerInfo), 1);
}

// A browser answered in a calm second keeps its answers while requests forged from ever new
// addresses, spread over other networks, take the strangers' first-come share and their chance at
// the rest, each second of the flood. The forged addresses answered then are not known in turn:
// when they ask again they are strangers as before.
TEST(NetServer, ABrowserAnsweredBeforeASpreadInfoFloodKeepsItsAnswers) {
    ClockedServer server;
    ASSERT_TRUE(server.listening);
    const vosk::zarn::ManualClock& clock = server.clock;
    InfoRequest request;
    RawPeer browser(server->getLocalPort(), &clock);
    request.from(browser);
    tickServer(server.server, &clock);
    ASSERT_EQ(arrived(browser, KindServerInfo), 1);
    clock.advanceMilliseconds(1000);
    // Two addresses in each of 150 networks (127.1 to 127.150), more than the total takes.
    std::vector<std::unique_ptr<RawPeer>> flood;
    flood.reserve(300);
    for (int i = 0; i < 300; ++i)
        flood.push_back(
            std::make_unique<RawPeer>(server->getLocalPort(), &clock,
                                      "127." + std::to_string(1 + i % 150) + ".0." + std::to_string(1 + i / 150)));
    for (int second = 0; second < 2; ++second) {
        SCOPED_TRACE(testing::Message() << "second " << second << " of the flood");
        for (auto& p : flood) request.from(*p);
        request.from(browser);
        tickServer(server.server, &clock);
        int answered = 0;
        for (auto& p : flood) answered += arrived(*p, KindServerInfo);
        // The first come, and about a third of the rest (never two thirds: 9 standard deviations).
        EXPECT_GE(answered, static_cast<int>(ReplyBudget::kServerInfo.calmReplies));
        EXPECT_LE(answered, static_cast<int>(ReplyBudget::kServerInfo.calmReplies) + (300 - 128) * 2 / 3);
        EXPECT_EQ(arrived(browser, KindServerInfo), 1);
        clock.advanceMilliseconds(1000);
    }
}

// Connect requests forged from ever new sources, 200,000 a second, beyond what the strangers'
// accepts take (each beyond the first-come share has about a one-in-three chance): a client among
// them that is left unanswered is answered when it asks again the next second, as clients do;
// twice over.
TEST(NetServer, AClientLeftUnansweredInAFloodOfEverNewSourcesIsAnsweredWhenItAsksAgain) {
    ClockedServer server;
    ASSERT_TRUE(server.listening);
    vosk::zarn::ManualClock& clock = server.clock;
    unsigned char request[kConnectRequestSize];
    buildConnectRequest(request, 0, "", "");
    RawPeer client(server->getLocalPort(), &clock);
    uint32_t forged = 0;
    const auto floodedSecond = [&] {
        int id = -1;
        for (int i = 0; i < 200000; ++i, ++forged) {
            // Below the ephemeral ports: no accept to a forged source reaches the client's socket.
            const auto from = vosk::network::ISocket::Address::ipv4Address(
                0x7F140000u | (forged & 0x3FFFF), static_cast<uint16_t>(1024 + forged % 20000));
            server->processDatagram(request, kConnectRequestSize, from, id);
        }
        client.send(request, kConnectRequestSize);
        tickServer(server.server, &clock);
        const int answered = arrived(client, KindConnectAccept);
        clock.advanceMilliseconds(1000);
        return answered;
    };
    for (int round = 0; round < 2; ++round) {
        // Until one of its requests is left unanswered (the chance makes that two in three).
        int unanswered = -1;
        for (int second = 0; second < 12 && unanswered < 0; ++second)
            if (floodedSecond() == 0) unanswered = second;
        ASSERT_GE(unanswered, 0);
        EXPECT_EQ(floodedSecond(), 1) << "round " << round << ", asked again in the second after " << unanswered;
    }
}
