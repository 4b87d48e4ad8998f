/*
 * Sends numbered game events both ways between two client connections joined by a lossy link, then
 * checks their arrival and confirmation. attach() hooks each connection to its LossyEnd: build
 * packs queued events into a packet, read turns an incoming packet back into events for received,
 * and outcome reports each delivery or loss so that lost blocks can go again. It has to run before
 * link.run(), whose frames call these hooks without checking them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "LossyLink.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameEventManager.h"
#include "TestEvents.h"

using namespace vosk::qv;
using namespace vosk::zarn::io;
using namespace korrintest;

namespace {

// One end: a client connection with its game-event stream.
struct EventEnd {
    ClientConnection connection;
    std::vector<uint32_t> received;
    int maxUnconfirmed = 0;
    bool sectionsFailed = false;

    // The hooks keep this object's address, so the EventEnd must stay in place for as long as the
    // link runs.
    void attach(LossyEnd& end) {
        connection.setConnectionId(1);
        end.build = [this]() -> BitStream* {
            GameEventManager* events = connection.getGameEventManager();
            EXPECT_TRUE(connection.transmitMsgs());
            if (events->getNumUnconfirmed() > maxUnconfirmed) maxUnconfirmed = events->getNumUnconfirmed();
            return connection.hasPacketToSend() ? &connection.getOutStream() : nullptr;
        };
        // The cast to NumberEvent is unchecked; it relies on both ends queueing nothing but
        // makeNumber events.
        end.read = [this](BitStream& in) {
            if (!connection.processReceivedPacket(in)) return;
            if (!connection.processSections(
                    in, [this](int, GameEvent* e) { received.push_back(static_cast<NumberEvent*>(e)->value); }))
                sectionsFailed = true;
        };
        end.outcome = [this](bool delivered) { connection.handlePacketStatusNotification(delivered); };
    }

    // A stream at rest still counts one unconfirmed, so the last comparison is with 1, not 0.
    bool settled() const {
        GameEventManager* events = connection.getGameEventManager();
        return events->getSendQueueSize() == 0 && events->getSentBlockCount() == 0 &&
               events->getResendBlockCount() == 0 && events->getNumUnconfirmed() == 1;
    }
};

}  // namespace

// 10,000 events each way through a simulator that drops 30% of the datagrams in both directions:
// every event arrives exactly once and in order, and every one is confirmed to its sender.
TEST(GameEventStream, TenThousandEventsEachWayOverALossyLoopback) {
    setUpTestEvents();
    Capture capture;
    LossyLink link(0.3f);
    ASSERT_TRUE(link.ready());
    EventEnd a, b;
    a.attach(link.a);
    b.attach(link.b);

    // The values 0 to 9,999 and 1,000,000 to 1,009,999 do not overlap, so the confirmations of
    // both senders, gathered in one list, can be told apart below.
    const uint32_t kEvents = 10000, kFromB = 1000000;
    for (uint32_t i = 0; i < kEvents; ++i) {
        ASSERT_TRUE(a.connection.getGameEventManager()->addEventToSendQueue(makeNumber(i)));
        ASSERT_TRUE(b.connection.getGameEventManager()->addEventToSendQueue(makeNumber(kFromB + i)));
    }
    confirmedNumbers().clear();

    // Arrival alone is not enough: the last events can be in before their delivery notices reach
    // the sender, so both ends must settle too.
    link.run([&] { return a.settled() && b.settled() && a.received.size() == kEvents && b.received.size() == kEvents; },
             std::chrono::seconds(120));
    std::vector<uint32_t> expectA, expectB;
    for (uint32_t i = 0; i < kEvents; ++i) {
        expectA.push_back(i);
        expectB.push_back(kFromB + i);
    }
    EXPECT_EQ(b.received, expectA);
    EXPECT_EQ(a.received, expectB);
    std::vector<uint32_t> confirmedA, confirmedB;
    for (uint32_t v : confirmedNumbers()) (v < kFromB ? confirmedA : confirmedB).push_back(v);
    EXPECT_EQ(confirmedA, expectA);
    EXPECT_EQ(confirmedB, expectB);
    for (EventEnd* e : {&a, &b}) {
        EXPECT_FALSE(e->sectionsFailed);
        EXPECT_EQ(e->connection.getGameEventManager()->getError(), 0);
        EXPECT_LE(e->maxUnconfirmed, 15);
    }
    for (LossyEnd* e : {&link.a, &link.b})
        EXPECT_GT(e->transport.mNumNotifiedLost, 20u);  // the simulator did drop, and blocks were resent
}
