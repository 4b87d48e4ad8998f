#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "REZudizUruruz/PlayerActionManager.h"
#include "REZudizUruruz/StringManager.h"
#include "LoopbackEnd.h"
#include "TestEvents.h"
#include "TestPlayer.h"

using namespace vosk::qv;
using namespace korrintest;
using vosk::network::SocketDebug;
using vosk::network::SocketManager;

namespace {

// Drops every third datagram it is given to send.
class DropEveryThird : public SocketDebug {
public:
    bool send(const unsigned char* data, int length) override {
        if (++mCount % 3 == 0) {
            ++dropped;
            return true;
        }
        return SocketDebug::send(data, length);
    }
    int dropped = 0;

private:
    int mCount = 0;
};

PlayerAction actionForTick(int32_t tick) {
    PlayerAction a = PlayerAction::neutral();
    a.tick = tick;
    a.axes[0] = static_cast<uint16_t>(tick % 4096);
    a.axes[3] = static_cast<uint16_t>(4095 - tick % 4096);
    a.buttons = static_cast<uint32_t>(tick) * 2654435761u;
    return a;
}

std::string textOf(GameEvent* e) { return static_cast<StringManagerEvent*>(e)->getText(); }

}  // namespace

// A client sends one action per packet and now and then a chat line; the server sends a line in
// every packet. Every third datagram of each side is dropped: each action still reaches the
// server's action buffer exactly once and in order, and the lines of lost packets stay lost.
TEST(UnreliableStreams, ActionsArriveOnceInOrderAndLostTextsAreNotResent) {
    setUpTestEvents();
    Capture capture;
    SocketManager manager;
    LoopbackEnd client, server;
    linkLoopbackEnds(manager, client, server, [] { return std::make_unique<DropEveryThird>(); });
    if (HasFatalFailure()) return;
    TestPlayer clientPlayer, serverPlayer;
    client.connection.setPlayer(&clientPlayer);
    server.connection.setPlayer(&serverPlayer);
    ASSERT_EQ(server.connection.getPlayerActionManager()->getPlayer(), &serverPlayer);

    std::vector<std::string> atClient, atServer, saidByClient, delivered, lost;
    std::deque<std::string> inFlight;  // the line of each server packet awaiting its verdict
    client.onStringEvent = [&](int, GameEvent* e) { atClient.push_back(textOf(e)); };
    server.onStringEvent = [&](int, GameEvent* e) { atServer.push_back(textOf(e)); };
    server.onDelivery = [&](bool ok) {
        ASSERT_FALSE(inFlight.empty());
        (ok ? delivered : lost).push_back(inFlight.front());
        inFlight.pop_front();
    };

    const int kActions = 300, kLines = 150;
    int nextTick = 0, nextLine = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(serverPlayer.buffer.size() == kActions && nextLine == kLines && inFlight.empty()) &&
           std::chrono::steady_clock::now() < deadline) {
        if (client.canTransmit() && nextTick < kActions) {
            client.connection.getPlayerActionManager()->add(actionForTick(nextTick++));
            if (nextTick % 5 == 0) {
                saidByClient.push_back("client " + std::to_string(nextTick));
                client.connection.getStringManager()->say(saidByClient.back(), SayAll);
            }
        }
        client.sendFrame();
        if (server.canTransmit() && nextLine < kLines) {
            inFlight.push_back("server " + std::to_string(nextLine++));
            server.connection.getStringManager()->addStringMsg(inFlight.back(), SayTeam, 3, false, false);
        }
        server.sendFrame();
        pumpLoopback(client, server);
        if (HasFatalFailure()) return;
    }

    std::vector<PlayerAction> expected, got;
    for (int t = 0; t < kActions; ++t) expected.push_back(actionForTick(t));
    for (const ActionBufferEntry& e : serverPlayer.buffer.getActions()) got.push_back(e.action);
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(clientPlayer.buffer.getActions().empty()) << "the server sends no actions";

    EXPECT_EQ(nextLine, kLines);
    EXPECT_TRUE(inFlight.empty());
    EXPECT_EQ(atClient, delivered) << "exactly the lines of delivered packets, each once";
    EXPECT_GE(lost.size(), size_t(kLines / 4));
    // The client's lines arrive in order, each at most once, and some were lost.
    size_t next = 0;
    for (const std::string& line : atServer) {
        while (next < saidByClient.size() && saidByClient[next] != line) ++next;
        ASSERT_LT(next, saidByClient.size()) << line << " out of order or repeated";
        ++next;
    }
    EXPECT_LT(atServer.size(), saidByClient.size());
    EXPECT_GT(atServer.size(), saidByClient.size() / 3);

    for (LoopbackEnd* e : {&client, &server}) {
        EXPECT_FALSE(e->sectionsFailed);
        EXPECT_GT(static_cast<DropEveryThird*>(e->lossy.get())->dropped, 50);
        for (int id : {SMPlayerActions, SMGameEvents, SMStrings}) EXPECT_EQ(e->connection.getStreamManager(id)->getError(), 0);
    }
}
