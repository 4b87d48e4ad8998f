#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GhostManager.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/PlayerActionManager.h"
#include "REZudizUruruz/StringManager.h"
#include "TestEvents.h"

using namespace vosk::qv;
using namespace korrintest;
using vosk::zarn::io::BitStream;

namespace {

// A manager that writes `bitsToWrite` one-bits when asked and records the outcomes it is given.
class RecordingManager final : public StreamManagerBase {
public:
    uint32_t bitsToWrite = 0;
    int failWith = 0;
    std::vector<bool> outcomes;
    std::vector<uint32_t> budgets;
    int transmit(BitStream& s, PacketStatus&, uint32_t budget) override {
        budgets.push_back(budget);
        mError = failWith;
        uint32_t before = s.getByteSize();
        for (uint32_t i = 0; i < bitsToWrite; ++i) s.writeBool(true);
        return static_cast<int>(s.getByteSize() - before);
    }
    void handlePacketStatus(PacketStatus&, bool& delivered) override { outcomes.push_back(delivered); }
    bool processReceivedPacket(BitStream& s) override {
        uint32_t v = s.readUInt(3);
        if (s.hasError() || v != 7) {
            s.clearError();
            mError = SMErrBadSection;
            return false;
        }
        mBitsRead = 3;
        return true;
    }
};

}  // namespace

TEST(ClientConnection, RegistersManagersByPositionWithTheirIds) {
    setUpTestEvents();
    Capture capture;
    ClientConnection c;
    c.setConnectionId(9);
    ASSERT_NE(c.getPlayerActionManager(), nullptr);
    ASSERT_NE(c.getStringManager(), nullptr);
    EXPECT_EQ(c.getPlayerActionManager()->getStreamManagerId(), 0);
    EXPECT_EQ(c.getStringManager()->getStreamManagerId(), 3);
    EXPECT_EQ(c.getStringManager()->getConnectionId(), 9);
    ASSERT_NE(c.getGhostManager(), nullptr);
    EXPECT_EQ(c.getGhostManager()->getStreamManagerId(), 2);
    EXPECT_EQ(c.getGhostManager()->getConnectionId(), 9);
    ASSERT_NE(c.getGameEventManager(), nullptr);
    EXPECT_EQ(c.getGameEventManager()->getStreamManagerId(), 1);
    EXPECT_EQ(c.getGameEventManager()->getConnectionId(), 9);
    EXPECT_EQ(c.getGameEventManager()->queryInterface(IID_IStreamManager),
              static_cast<vosk::zarn::IBase*>(c.getGameEventManager()));
    EXPECT_EQ(c.getGameEventManager()->queryInterface(120001), nullptr);
    EXPECT_EQ(c.getServerPacketSize(), 1400);
    EXPECT_EQ(c.getServerUpdateRate(), 20);

    auto* extra = new RecordingManager();
    ASSERT_TRUE(c.addStreamManager(extra));
    EXPECT_EQ(extra->getStreamManagerId(), 5);
    EXPECT_EQ(extra->getConnectionId(), 9);
    extra->setStreamManagerId(2);
    EXPECT_EQ(extra->getStreamManagerId(), 5);
    EXPECT_FALSE(c.addStreamManager(new RecordingManager()));
    EXPECT_EQ(capture.text(), "\nFORMAT_ERROR: Too many streamManagers");
}

TEST(ClientConnection, EmptyFramesSendNothingAndOutcomesGoToTheWritersOnly) {
    setUpTestEvents();
    Capture capture;
    ClientConnection c;
    c.setConnectionId(7);
    auto* extra = new RecordingManager();
    c.addStreamManager(extra);

    // Nothing to send: no packet, no packet number, no record.
    ASSERT_TRUE(c.transmitMsgs());
    EXPECT_FALSE(c.hasPacketToSend());
    EXPECT_EQ(c.getPacketNumber(), 0);
    EXPECT_EQ(c.getPendingStatusCount(), 0u);
    EXPECT_EQ(extra->budgets, std::vector<uint32_t>({0}));

    // A notification with nothing queued touches no manager.
    bool delivered = true;
    c.handlePacketStatusNotification(delivered);
    EXPECT_EQ(capture.text(), "\nFORMAT_WARNING: Conn 7: PacketStatusQueue empty");
    EXPECT_TRUE(extra->outcomes.empty());

    // Packet 0: game events only (mask 000010); packet 1: both (100010); packet 2: only the extra.
    c.getGameEventManager()->addEventToSendQueue(makeNumber(41));
    ASSERT_TRUE(c.transmitMsgs());
    EXPECT_EQ(c.getOutStream().getData()[0] & 0x3F, 0x02);
    EXPECT_EQ(c.getOutStream().getBitSize(), 6u + 14u + 39u);
    std::vector<unsigned char> first(c.getOutStream().getData(),
                                     c.getOutStream().getData() + c.getOutStream().getByteSize());
    c.getGameEventManager()->addEventToSendQueue(makeNumber(42));
    extra->bitsToWrite = 3;
    ASSERT_TRUE(c.transmitMsgs());
    EXPECT_EQ(c.getOutStream().getData()[0] & 0x3F, 0x22);
    std::vector<unsigned char> second(c.getOutStream().getData(),
                                      c.getOutStream().getData() + c.getOutStream().getByteSize());
    ASSERT_TRUE(c.transmitMsgs());
    EXPECT_EQ(c.getOutStream().getData()[0] & 0x3F, 0x20);
    EXPECT_EQ(c.getPacketNumber(), 3);
    EXPECT_EQ(c.getPendingStatusCount(), 3u);
    EXPECT_EQ(extra->budgets, std::vector<uint32_t>({0, 0, 0, 0}));

    confirmedNumbers().clear();
    for (bool outcome : {true, false, true}) {
        bool d = outcome;
        c.handlePacketStatusNotification(d);
    }
    EXPECT_EQ(extra->outcomes, std::vector<bool>({false, true}));  // packets 1 and 2
    EXPECT_EQ(confirmedNumbers(), std::vector<uint32_t>({41}));
    EXPECT_EQ(c.getGameEventManager()->getResendBlockCount(), 1u);

    // The peer reads packet 1 section by section; its block waits for packet 0's.
    ClientConnection peer;
    peer.setConnectionId(8);
    peer.addStreamManager(new RecordingManager());
    std::vector<std::pair<int, uint32_t>> handled;
    auto handler = [&](int id, GameEvent* e) { handled.emplace_back(id, static_cast<NumberEvent*>(e)->value); };
    BitStream in(1400);
    in.loadReceived(second.data(), static_cast<uint32_t>(second.size()));
    ASSERT_TRUE(peer.processReceivedPacket(in));
    EXPECT_EQ(peer.getReceivedStatus().streamMask, 0x22u);
    ASSERT_TRUE(peer.processSections(in, handler));
    EXPECT_EQ(in.getReadPos(), 6u + 14u + 39u + 3u);
    EXPECT_TRUE(handled.empty());
    in.loadReceived(first.data(), static_cast<uint32_t>(first.size()));
    ASSERT_TRUE(peer.processReceivedPacket(in));
    ASSERT_TRUE(peer.processSections(in, handler));
    EXPECT_EQ(handled, (std::vector<std::pair<int, uint32_t>>{{8, 41}, {8, 42}}));
}

TEST(ClientConnection, FailuresOfManagersAndMalformedPackets) {
    setUpTestEvents();
    Capture capture;
    {
        ClientConnection c;
        auto* extra = new RecordingManager();
        c.addStreamManager(extra);
        c.getGameEventManager()->addEventToSendQueue(makeNumber(1));
        extra->failWith = SMErrBadSection;
        EXPECT_FALSE(c.transmitMsgs());
        EXPECT_EQ(c.getPendingStatusCount(), 0u);
        EXPECT_EQ(c.getPacketNumber(), 0);
    }
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool headerOk, sectionsOk;
        std::vector<uint32_t> values;
    };
    // Sections: game events (one number event 5, index 0) then the extra's three one-bits.
    BitStream good(64);
    good.writeUInt(0x22, 6);
    good.writeUInt(1, 8);
    good.writeUInt(0, 5);
    good.writeBool(false);
    good.writeUInt(kNumberType, 7);
    good.writeUInt(5, 32);
    good.writeUInt(7, 3);
    std::vector<unsigned char> goodBytes(good.getData(), good.getData() + good.getByteSize());
    std::vector<unsigned char> badExtra = goodBytes;
    badExtra.back() &= 0x0F;  // the extra's bits cleared
    const std::vector<Case> cases = {
        {"empty datagram", {}, false, true, {}},
        {"both sections", goodBytes, true, true, {5}},
        {"malformed later section: the earlier one is still delivered", badExtra, true, false, {5}},
        {"section of a stream this connection lacks", {0x01}, true, false, {}},
    };
    for (const Case& c : cases) {
        capture.clear();
        ClientConnection peer;
        peer.addStreamManager(new RecordingManager());
        BitStream in(64);
        in.loadReceived(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        EXPECT_EQ(peer.processReceivedPacket(in), c.headerOk) << c.name;
        if (!c.headerOk) {
            EXPECT_NE(capture.text().find("\nSTREAM_WARNING: Failed to read"), std::string::npos) << c.name;
        }
        std::vector<uint32_t> values;
        EXPECT_EQ(peer.processSections(in, [&](int, GameEvent* e) { values.push_back(static_cast<NumberEvent*>(e)->value); }),
                  c.sectionsOk)
            << c.name;
        EXPECT_EQ(values, c.values) << c.name;
    }
}

TEST(StreamByteBudget, LowersTheLimitForOneCallOnly) {
    struct Case {
        uint32_t limit, usedBits, budget, expectedDuring;
    };
    for (const Case& c : {Case{1400, 13, 250, 252}, Case{100, 0, 250, 100}, Case{0, 8, 250, 251},
                          Case{1400, 8, 0, 1400}}) {
        BitStream s(1400);
        s.setByteLimit(c.limit);
        s.skipBits(c.usedBits);
        {
            StreamByteBudget budget(s, c.budget);
            EXPECT_EQ(s.getByteLimit(), c.expectedDuring) << c.limit << " " << c.usedBits << " " << c.budget;
            s.skipBits(9);
            EXPECT_EQ(budget.bytesAdded(), static_cast<int>((c.usedBits + 9 + 7) / 8 - (c.usedBits + 7) / 8));
        }
        EXPECT_EQ(s.getByteLimit(), c.limit);
    }
}
