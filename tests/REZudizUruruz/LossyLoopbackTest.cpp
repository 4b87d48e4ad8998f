#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "REZudizUruruz/GameEventManager.h"
#include "LoopbackEnd.h"
#include "TestEvents.h"

using namespace vosk::qv;
using namespace vosk::zarn::io;
using namespace korrintest;
using vosk::network::SocketManager;

namespace {

// Each end notes the values of the events it receives and the largest number of unconfirmed
// blocks it had.
struct EventEnd : LoopbackEnd {
    std::vector<uint32_t> received;
    int maxUnconfirmed = 0;

    EventEnd() {
        onGameEvent = [this](int, GameEvent* e) { received.push_back(static_cast<NumberEvent*>(e)->value); };
    }
    void frame() {
        sendFrame();
        GameEventManager* events = connection.getGameEventManager();
        if (events->getNumUnconfirmed() > maxUnconfirmed) maxUnconfirmed = events->getNumUnconfirmed();
    }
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
    SocketManager manager;
    EventEnd a, b;
    linkLoopbackEnds(manager, a, b);
    if (HasFatalFailure()) return;
    a.lossy->setDropRatio(0.3f);
    b.lossy->setDropRatio(0.3f);

    const uint32_t kEvents = 10000, kFromB = 1000000;
    for (uint32_t i = 0; i < kEvents; ++i) {
        ASSERT_TRUE(a.connection.getGameEventManager()->addEventToSendQueue(makeNumber(i)));
        ASSERT_TRUE(b.connection.getGameEventManager()->addEventToSendQueue(makeNumber(kFromB + i)));
    }
    confirmedNumbers().clear();

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!(a.settled() && b.settled() && a.received.size() == kEvents && b.received.size() == kEvents) &&
           std::chrono::steady_clock::now() < deadline) {
        a.frame();
        b.frame();
        pumpLoopback(a, b);
    }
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
        EXPECT_GT(e->transport.mNumNotifiedLost, 20u);  // the simulator did drop, and blocks were resent
    }
}
