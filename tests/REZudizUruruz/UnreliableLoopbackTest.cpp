#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/PlayerActionManager.h"
#include "REZudizUruruz/StringManager.h"
#include "LossyLink.h"
#include "TestEvents.h"
#include "TestPlayer.h"

using namespace vosk::qv;
using namespace korrintest;
using vosk::network::SocketDebug;
using vosk::zarn::io::BitStream;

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

// One end: a client connection over one end of the link.
struct StreamEnd {
    ClientConnection connection;
    ClientConnection::GameEventHandler onText;
    std::function<void(bool delivered)> onOutcome;
    bool sectionsFailed = false;
    bool built = false;  // a packet was built since the flag was last cleared

    void attach(LossyEnd& end) {
        connection.setConnectionId(1);
        end.build = [this]() -> BitStream* {
            EXPECT_TRUE(connection.transmitMsgs());
            built = connection.hasPacketToSend();
            return built ? &connection.getOutStream() : nullptr;
        };
        end.read = [this](BitStream& in) {
            if (!connection.processReceivedPacket(in)) return;
            if (!connection.processSections(in, {}, onText)) sectionsFailed = true;
        };
        end.outcome = [this](bool delivered) {
            if (onOutcome) onOutcome(delivered);
            connection.handlePacketStatusNotification(delivered);
        };
    }
};

// The link's simulator in front of each socket, replaced by one that drops every third datagram.
void dropEveryThird(LossyEnd& end) {
    end.lossy = std::make_unique<DropEveryThird>();
    end.lossy->init(end.socket.get());
}

int droppedBy(LossyEnd& end) { return static_cast<DropEveryThird*>(end.lossy.get())->dropped; }

}  // namespace

// A client sends one action per packet and now and then a chat line; the server sends a line in
// every packet. Every third datagram of each side is dropped: each action still reaches the
// server's action buffer exactly once and in order, and the lines of lost packets stay lost.
TEST(UnreliableStreams, ActionsArriveOnceInOrderAndLostTextsAreNotResent) {
    setUpTestEvents();
    Capture capture;
    LossyLink link(0.0f);
    ASSERT_TRUE(link.ready());
    dropEveryThird(link.a);
    dropEveryThird(link.b);
    StreamEnd client, server;
    client.attach(link.a);
    server.attach(link.b);
    TestPlayer clientPlayer, serverPlayer;
    client.connection.setPlayer(&clientPlayer);
    server.connection.setPlayer(&serverPlayer);
    ASSERT_EQ(server.connection.getPlayerActionManager()->getPlayer(), &serverPlayer);

    std::vector<std::string> atClient, atServer, saidByClient, delivered, lost;
    std::deque<std::string> inFlight;  // the line of each server packet awaiting its verdict
    client.onText = [&](int, GameEvent* e) { atClient.push_back(textOf(e)); };
    server.onText = [&](int, GameEvent* e) { atServer.push_back(textOf(e)); };
    server.onOutcome = [&](bool ok) {
        ASSERT_FALSE(inFlight.empty());
        (ok ? delivered : lost).push_back(inFlight.front());
        inFlight.pop_front();
    };

    // Each frame the client holds one new action and the server one new line; whatever a frame
    // could not send (the transport's window full) waits in the managers for the next packet.
    const int kActions = 300, kLines = 150;
    int nextTick = 0, nextLine = 0;
    std::string pendingLine;
    auto prepare = [&] {
        const bool clientSent = client.built;
        client.built = false;
        if (nextTick < kActions && (nextTick == 0 || clientSent)) {
            client.connection.getPlayerActionManager()->add(actionForTick(nextTick++));
            if (nextTick % 5 == 0) {
                saidByClient.push_back("client " + std::to_string(nextTick));
                client.connection.getStringManager()->say(saidByClient.back(), SayAll);
            }
        }
        if (server.built) inFlight.push_back(pendingLine);
        server.built = false;
        if (server.connection.getStringManager()->getOutgoingCount() == 0 && nextLine < kLines) {
            pendingLine = "server " + std::to_string(nextLine++);
            server.connection.getStringManager()->addStringMsg(pendingLine, SayTeam, 3, false, false);
        }
        return serverPlayer.buffer.size() == kActions && nextLine == kLines &&
               server.connection.getStringManager()->getOutgoingCount() == 0 && inFlight.empty();
    };
    EXPECT_TRUE(link.run(prepare, std::chrono::seconds(60)));
    if (HasFatalFailure()) return;

    std::vector<PlayerAction> expected, got;
    for (int t = 0; t < kActions; ++t) expected.push_back(actionForTick(t));
    for (const ActionBufferEntry& e : serverPlayer.buffer.getActions()) got.push_back(e.action);
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(clientPlayer.buffer.getActions().empty()) << "the server sends no actions";

    EXPECT_EQ(atClient, delivered) << "exactly the lines of delivered packets, each once";
    EXPECT_EQ(delivered.size() + lost.size(), size_t(kLines));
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

    EXPECT_GT(droppedBy(link.a), 50);
    EXPECT_GT(droppedBy(link.b), 50);
    for (StreamEnd* e : {&client, &server}) {
        EXPECT_FALSE(e->sectionsFailed);
        for (int id : {SMPlayerActions, SMGameEvents, SMStrings})
            EXPECT_EQ(e->connection.getStreamManager(id)->getError(), 0);
    }
}
