#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/PeerLineBudget.h"
#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/GameEventManager.h"
#include "TestEvents.h"
#include "support/TextCount.h"

using namespace vosk::qv;
using namespace korrintest;
using vosk::zarn::io::BitStream;
using vosk::zarn::io::BSPosition;

namespace {

ManagerPtr<GameEventManager> makeEventManager(int connectionId = 3) {
    setUpTestEvents();
    ManagerPtr<GameEventManager> m(new GameEventManager());
    m->setConnectionId(connectionId);
    return m;
}

// One packet as the manager wrote it.
struct Block {
    int bytes = 0;
    std::vector<unsigned char> data;
    uint32_t bits = 0;
    uint32_t count = 0, index = 0;
    bool resend = false;
    PacketStatus status;
};

Block transmitOne(GameEventManager& m, uint32_t budget = 250, uint32_t packetSize = 1400) {
    BitStream s(1400);
    s.setByteLimit(packetSize);
    Block b;
    b.bytes = m.transmit(s, b.status, budget);
    b.bits = s.getBitSize();
    b.data.assign(s.getData(), s.getData() + s.getByteSize());
    if (b.bits >= 14) {
        s.setMode(BitStream::ReadMode);
        b.count = s.readUInt(8);
        b.index = s.readUInt(5);
        b.resend = s.readBool();
    }
    return b;
}

void queueNumbers(GameEventManager& m, uint32_t from, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) ASSERT_TRUE(m.addEventToSendQueue(makeNumber(from + i)));
}

bool receive(GameEventManager& r, const Block& b) {
    BitStream s(1400);
    s.loadReceived(b.data.data(), static_cast<uint32_t>(b.data.size()));
    return r.processReceivedPacket(s);
}

std::vector<uint32_t> drain(GameEventManager& r) {
    std::vector<uint32_t> values;
    while (GameEvent* e = r.getNextRcvdEvent()) {
        values.push_back(static_cast<NumberEvent*>(e)->value);
        delete e;
    }
    return values;
}

void notify(GameEventManager& m, Block& b, bool delivered) { m.handlePacketStatus(b.status, delivered); }

}  // namespace

TEST(GameEventManager, BlocksAreBoundByCountAndBudgetAndAnIdleManagerLeavesTheStreamAlone) {
    Capture capture;
    auto m = makeEventManager();
    EXPECT_EQ(m->getNumUnconfirmed(), 1);

    // Nothing queued: the stream, with data of an earlier section and a limit, is untouched.
    BitStream s(64);
    s.setByteLimit(40);
    s.writeUInt(0x2D, 6);
    std::vector<unsigned char> before(s.getData(), s.getData() + 64);
    PacketStatus st;
    EXPECT_EQ(m->transmit(s, st, 250), 0);
    EXPECT_EQ(s.getBitSize(), 6u);
    EXPECT_EQ(s.getWritePos(), 6u);
    EXPECT_EQ(s.getByteLimit(), 40u);
    EXPECT_EQ(std::vector<unsigned char>(s.getData(), s.getData() + 64), before);
    // No room even for the header: the same.
    queueNumbers(*m, 0, 1);
    s.setByteLimit(2);
    EXPECT_EQ(m->transmit(s, st, 250), 0);
    EXPECT_EQ(s.getBitSize(), 6u);
    EXPECT_EQ(std::vector<unsigned char>(s.getData(), s.getData() + 64), before);
    EXPECT_FALSE(s.hasError());
    m->reset();

    // 39-bit events: a 250-byte budget holds 50 of them behind the header, so a small budget
    // decides the first blocks; with room, 300 events go out as 255 and 45.
    queueNumbers(*m, 0, 300);
    Block a = transmitOne(*m, 250);
    EXPECT_EQ(a.count, 50u);
    EXPECT_EQ(a.bytes, 246);
    EXPECT_EQ(a.bits, 14u + 50u * 39u);
    EXPECT_EQ(a.status.eventCount, 50u);
    EXPECT_EQ(a.status.eventBlockIndex, 0u);
    m.reset();
    m = makeEventManager();
    queueNumbers(*m, 0, 300);
    Block big = transmitOne(*m, 0);
    Block rest = transmitOne(*m, 0);
    EXPECT_EQ(big.count, 255u);
    EXPECT_EQ(rest.count, 45u);
    EXPECT_EQ(big.index, 0u);
    EXPECT_EQ(rest.index, 1u);
    EXPECT_FALSE(rest.resend);
    EXPECT_EQ(m->getEventsWritten(), 300);
    EXPECT_EQ(m->getNumUnconfirmed(), 3);
}

TEST(GameEventManager, WindowOfFourteenAndLostBlocksResentFirstUnderTheirIndex) {
    Capture capture;
    auto m = makeEventManager();
    confirmedNumbers().clear();
    queueNumbers(*m, 0, 20);
    std::vector<Block> sent;
    for (int i = 0; i < 14; ++i) {
        // One event per block: a budget that holds exactly one event.
        sent.push_back(transmitOne(*m, 0, 8));
        ASSERT_EQ(sent.back().count, 1u) << i;
        EXPECT_EQ(sent.back().index, static_cast<uint32_t>(i));
    }
    EXPECT_EQ(m->getNumUnconfirmed(), 15);
    EXPECT_EQ(transmitOne(*m, 0, 8).bytes, 0);  // the window is full
    EXPECT_EQ(m->getSendQueueSize(), 6);

    // Block 0 delivered opens the window by one.
    notify(*m, sent[0], true);
    EXPECT_EQ(confirmedNumbers(), std::vector<uint32_t>({0}));
    EXPECT_EQ(m->getNumUnconfirmed(), 14);
    // Block 1 lost, blocks 2 to 13 delivered: they wait, and 1 comes back first with the resend bit.
    notify(*m, sent[1], false);
    for (int i = 2; i < 14; ++i) notify(*m, sent[i], true);
    EXPECT_EQ(confirmedNumbers().size(), 1u);
    EXPECT_EQ(m->getLastConfirmedBlock(), 0);
    Block again = transmitOne(*m, 0, 8);
    EXPECT_TRUE(again.resend);
    EXPECT_EQ(again.index, 1u);
    EXPECT_EQ(again.count, 1u);
    EXPECT_EQ(again.data, [&] {  // the same event bits behind a header that differs only in the resend bit
        auto d = sent[1].data;
        d[1] |= 0x20;
        return d;
    }());
    // Its delivery confirms it and every block held behind it in the same step, in order.
    notify(*m, again, true);
    EXPECT_EQ(confirmedNumbers(), std::vector<uint32_t>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(m->getLastConfirmedBlock(), 13);
    Block next = transmitOne(*m, 0, 8);
    EXPECT_FALSE(next.resend);
    EXPECT_EQ(next.index, 14u);
}

TEST(GameEventManager, ReceiverPutsBlocksInOrderAndIndexesWrap) {
    Capture capture;
    auto sender = makeEventManager(1);
    auto receiver = makeEventManager(2);
    queueNumbers(*sender, 0, 40);
    std::vector<Block> blocks;
    for (int i = 0; i < 8; ++i) {
        blocks.push_back(transmitOne(*sender, 0, 8));
        notify(*sender, blocks.back(), true);
    }
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(receive(*receiver, blocks[i]));
    EXPECT_EQ(drain(*receiver), std::vector<uint32_t>({0, 1, 2, 3, 4}));
    ASSERT_TRUE(receive(*receiver, blocks[5]));
    EXPECT_EQ(drain(*receiver), std::vector<uint32_t>({5}));
    ASSERT_TRUE(receive(*receiver, blocks[7]));
    EXPECT_TRUE(drain(*receiver).empty());
    EXPECT_EQ(receiver->getPendingBlockCount(), 1u);
    ASSERT_TRUE(receive(*receiver, blocks[6]));
    EXPECT_EQ(drain(*receiver), std::vector<uint32_t>({6, 7}));
    EXPECT_EQ(receiver->getBitsRead(), 14 + 39);

    // Blocks 8 to 39: indexes run 8..31 and then 0..7 on both sides.
    for (int i = 8; i < 40; ++i) {
        Block b = transmitOne(*sender, 0, 8);
        EXPECT_EQ(b.index, static_cast<uint32_t>(i % 32));
        notify(*sender, b, true);
        ASSERT_TRUE(receive(*receiver, b));
        EXPECT_EQ(drain(*receiver), std::vector<uint32_t>({static_cast<uint32_t>(i)}));
    }
    EXPECT_EQ(sender->getNumUnconfirmed(), 1);
    EXPECT_EQ(receiver->getExpectedBlock(), 40);
    EXPECT_EQ(capture.text().find("THIS MUST BE"), std::string::npos);
}

TEST(GameEventManager, MalformedBlocksFailWithErrorTwo) {
    setUpTestEvents();
    // Builds a block by hand: header, then events as (type, value) pairs.
    auto handMade = [](uint32_t count, uint32_t index, std::vector<std::pair<uint32_t, uint32_t>> events) {
        BitStream s(256);
        s.writeUInt(count, 8);
        s.writeUInt(index, 5);
        s.writeBool(false);
        for (auto [type, value] : events) {
            s.writeUInt(type, 7);
            s.writeUInt(value, 32);
        }
        Block b;
        b.data.assign(s.getData(), s.getData() + s.getByteSize());
        return b;
    };
    struct Case {
        const char* name;
        std::vector<Block> blocks;  // all but the last are read successfully
        std::string message;
    };
    const std::vector<Case> cases = {
        {"short header",
         {[] {
             Block b;
             b.data = {0x01};
             return b;
         }()},
         "\nSTREAM_WARNING: Failed to read GameEventManagerHeader"},
        {"unknown type",
         {handMade(2, 0, {{kNumberType, 1}, {kUnregisteredType, 2}})},
         "\nSTREAM_WARNING: Failed to create event of type 28\nFORMAT_WARNING: Failed to receive eventBlock"},
        {"event cut short",
         {[&] {
             Block b = handMade(1, 0, {{kNumberType, 1}});
             b.data.resize(4);
             return b;
         }()},
         "\nSTREAM_WARNING: Failed to deSerialize event14\nFORMAT_WARNING: Failed to receive eventBlock"},
        {"pending index twice",
         {handMade(1, 3, {{kNumberType, 1}}), handMade(1, 3, {{kNumberType, 2}})},
         "\nFORMAT_WARNING: overwriting old block index"},
    };
    for (const Case& c : cases) {
        Capture capture;
        auto r = makeEventManager();
        for (size_t i = 0; i + 1 < c.blocks.size(); ++i) ASSERT_TRUE(receive(*r, c.blocks[i])) << c.name;
        capture.clear();
        EXPECT_FALSE(receive(*r, c.blocks.back())) << c.name;
        EXPECT_EQ(r->getError(), SMErrBadSection) << c.name;
        EXPECT_NE(capture.text().find(c.message), std::string::npos) << c.name << ": " << capture.text();
        EXPECT_EQ(r->getNextRcvdEvent(), nullptr) << c.name;  // nothing of a failed block is delivered
    }

    // An index more than 15 ahead is reported and still stored; a block of count 0 is read.
    Capture capture;
    auto r = makeEventManager();
    ASSERT_TRUE(receive(*r, handMade(1, 20, {{kNumberType, 9}})));
    EXPECT_EQ(capture.text(), "\nSTREAM_WARNING: THIS MUST BE A RESENT INDEX 20 \xEDndex 20");
    EXPECT_EQ(r->getPendingBlockCount(), 1u);
    ASSERT_TRUE(receive(*r, handMade(0, 0, {})));
    EXPECT_EQ(r->getBitsRead(), 14);
    EXPECT_EQ(r->getError(), 0);
}

TEST(GameEventManager, UnwritableEventsAreDroppedAndUnregisteredOnesRefused) {
    Capture capture;
    auto m = makeEventManager();
    RangedEvent outOfRange;
    outOfRange.value = 11;
    EXPECT_FALSE(m->addEvent(GameEventManagerEvent()));
    EXPECT_NE(capture.text().find("\nSTREAM_ERROR: Trying to send unregistred GameEvent GENone"), std::string::npos);
    EXPECT_EQ(m->getSendQueueSize(), 0);
    EXPECT_FALSE(m->addEventToSendQueue(nullptr));

    ASSERT_TRUE(m->addEvent(outOfRange));  // a copy; the value cannot be written
    queueNumbers(*m, 5, 1);
    capture.clear();
    Block b = transmitOne(*m);
    EXPECT_EQ(b.count, 1u);
    EXPECT_NE(capture.text().find("cannot be written and is dropped"), std::string::npos);
    EXPECT_NE(capture.text().find("(type 27)"), std::string::npos);
    EXPECT_EQ(m->getSendQueueSize(), 0);
    auto r = makeEventManager();
    ASSERT_TRUE(receive(*r, b));
    EXPECT_EQ(drain(*r), std::vector<uint32_t>({5}));
    EXPECT_EQ(m->getEventsWritten(), 1);
}

TEST(GameEventManager, ResendThatNoLongerFitsIsErrorOne) {
    Capture capture;
    auto m = makeEventManager();
    queueNumbers(*m, 0, 10);
    Block b = transmitOne(*m, 250);
    EXPECT_EQ(b.count, 10u);
    notify(*m, b, false);
    BitStream s(64);
    s.setByteLimit(20);  // room for fewer than ten events
    PacketStatus st;
    EXPECT_EQ(m->transmit(s, st, 250), 0);
    EXPECT_EQ(m->getError(), SMErrResendDoesNotFit);
    EXPECT_EQ(s.getBitSize(), 0u);
    EXPECT_NE(capture.text().find("\nSTREAM_WARNING: conn 3 Gameeventmanager overflow when resending packet"),
              std::string::npos);
}

TEST(GameEventManager, LogsSentEventsAndLimitsReceivedOnesAndCountsOnDestruction) {
    Capture capture;
    {
        auto sender = makeEventManager(4);
        auto receiver = makeEventManager(5);
        queueNumbers(*sender, 0, 30);
        Block b = transmitOne(*sender, 0);
        EXPECT_NE(capture.text().find("\nSTREAM_LOG: conn:4 S_GE:0 GENone\nSTREAM_LOG: conn:4 S_GE:1 GENone"),
                  std::string::npos);
        capture.clear();
        // The receiver's lines of this second are half spent already.
        for (int i = 0; i < StreamLogLimit::kLinesPerSecond - 20; ++i) ASSERT_TRUE(receiver->getLogLimit().allow(5));
        ASSERT_TRUE(receive(*receiver, b));
        std::string text = capture.text();
        size_t lines = 0;
        for (size_t p = text.find("R_GE:"); p != std::string::npos; p = text.find("R_GE:", p + 1)) ++lines;
        EXPECT_EQ(lines, 20u);  // what is left of the second; the other 10 are counted
        EXPECT_EQ(receiver->getLogLimit().suppressed(), 10);
        EXPECT_EQ(drain(*receiver).size(), 30u);
        capture.clear();
        queueNumbers(*sender, 30, 2);
    }
    EXPECT_NE(capture.text().find("\nSTREAM_LOG: conn:5 10 more lines about this connection not logged"),
              std::string::npos);
    EXPECT_NE(capture.text().find("\nSTREAM_DEBUG: conn: 4 Num events sent 32"
                                  "\nSTREAM_DEBUG: conn: 4 Num events rcvd 0"
                                  "\nSTREAM_DEBUG: conn: 4 Num events written 30"
                                  "\nSTREAM_DEBUG: conn: 4 Num events read 0"
                                  "\nSTREAM_DEBUG: conn: 4remaining enqueued events 2"),
              std::string::npos)
        << capture.text();
    EXPECT_NE(capture.text().find("\nSTREAM_DEBUG: conn: 5 Num events rcvd 30"), std::string::npos);
}

TEST(StreamLogLimit, FortyASecondOfWhichTwentyForSentEventsThenOneSummary) {
    Capture capture;
    StreamLogLimit limit;
    vosk::zarn::ManualClock clock(3600LL * 1000000000);
    limit.setClock(clock);
    int sent = 0, allowed = 0;
    for (int i = 0; i < 30; ++i, clock.advanceMilliseconds(1)) sent += limit.allow(7, true);
    for (int i = 0; i < 50; ++i, clock.advanceMilliseconds(10)) allowed += limit.allow(7);
    EXPECT_EQ(sent, 20);
    EXPECT_EQ(allowed, 20);
    clock.advanceMilliseconds(999 - 530);
    EXPECT_FALSE(limit.allow(7, true));
    EXPECT_EQ(capture.text(), "");
    clock.advanceMilliseconds(1);
    EXPECT_TRUE(limit.allow(7));
    EXPECT_EQ(capture.text(), "\nSTREAM_LOG: conn:7 41 more lines about this connection not logged");
    EXPECT_EQ(limit.suppressed(), 0);
}

// The limits of 31 addresses, each allowing its own forty lines a second, share one budget of the
// lines about all peers, as the game server gives them: fifty lines asked of each in a second are
// forty written in all, not 31 times forty. When the next second begins the budget first tells in
// one line what it left out; the addresses' summaries of their own are lines within it too, and
// the count of a summary it leaves out passes to it.
TEST(StreamLogLimit, ThirtyOneAddressesShareOneBudget) {
    Capture capture;
    vosk::zarn::ManualClock clock(3600LL * 1000000000);
    vosk::zarn::PeerLineBudget budget;
    std::vector<StreamLogLimit> limits(31);
    for (StreamLogLimit& limit : limits) {
        limit.setClock(clock);
        limit.share(&budget);
    }
    int written = 0;
    for (int line = 0; line < 50; ++line, clock.advanceMilliseconds(10))
        for (size_t a = 0; a < limits.size(); ++a) written += limits[a].allow(static_cast<int>(a));
    EXPECT_EQ(written, vosk::zarn::PeerLineBudget::kLinesPerSecond);
    EXPECT_EQ(capture.text(), "");
    // The next second: a line about each address, after its summary.
    clock.advanceMilliseconds(500);
    written = 0;
    for (size_t a = 0; a < limits.size(); ++a) written += limits[a].allow(static_cast<int>(a));
    const std::string text = capture.text();
    EXPECT_EQ(text.rfind("\nSTREAM_LOG: 1200 more lines about peers not logged (all addresses together)", 0), 0u)
        << text.substr(0, 200);
    const int summaries = korrin_test::occurrences(text, " 10 more lines about this connection not logged");
    EXPECT_EQ(summaries + written, vosk::zarn::PeerLineBudget::kLinesPerSecond);
    // Every line asked for is written or counted once: the summaries' and the budget's counts.
    EXPECT_EQ(written + vosk::zarn::PeerLineBudget::kLinesPerSecond + 10 * summaries + 1200 + budget.heldBack(),
              31 * 51);
}
