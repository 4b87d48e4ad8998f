/*
 * Drives client connections through their packet cycle without a network: a connection asks its
 * stream managers for their sections, builds one packet, and is later told whether that packet
 * arrived. A manager that writes a set number of bits stands beside the built-in ones, so the
 * tests can choose which sections a packet holds and when a manager fails. Bytes copied from one
 * connection's out stream are loaded into a second one to check the reading side. Outcomes must be
 * reported in the order the packets were made, because each report settles the oldest pending
 * record. Further tests cover the byte budget, filling in a field below the write position,
 * round-trip averages and the share lines written when a connection is destroyed.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GhostManager.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/PlayerActionManager.h"
#include "REZudizUruruz/StringManager.h"
#include "TestEvents.h"
#include "TestPlayer.h"
#include "GhostParts.h"

using namespace vosk::qv;
using namespace korrintest;
using vosk::zarn::io::BitStream;

namespace {

// A manager that writes `bitsToWrite` one-bits when asked and records the outcomes it is given.
class RecordingManager final : public StreamManagerBase {
public:
    // With 0 the manager adds no section, so its bit stays out of the packet's mask. The reader
    // below accepts only three one-bits, so packets meant for it use 3.
    uint32_t bitsToWrite = 0;
    // Copied into mError by each transmit call, so setting it back to 0 also clears an earlier
    // failure.
    int failWith = 0;
    std::vector<bool> outcomes;
    // Gets one entry per transmit call, even when the frame ends without a packet, so its size
    // counts how often the connection asked.
    std::vector<uint32_t> budgets;
    int transmit(BitStream& s, PacketStatus&, uint32_t budget) override {
        budgets.push_back(budget);
        mError = failWith;
        // The result is the growth in begun bytes, not in bits. Three bits after a 6-bit mask give
        // 9 bits, so 2 - 1 = 1 byte; three bits after 59 give 62 bits, still 8 bytes, so 0.
        uint32_t before = s.getByteSize();
        for (uint32_t i = 0; i < bitsToWrite; ++i) s.writeBool(true);
        return static_cast<int>(s.getByteSize() - before);
    }
    // Called only for packets that hold this manager's section; the tests rely on that to tell the
    // writers from the other managers.
    void handlePacketStatus(PacketStatus&, bool& delivered) override { outcomes.push_back(delivered); }
    bool processReceivedPacket(BitStream& s) override {
        // Three one-bits read as 7. Any other value, or a stream that ends too soon, counts as a
        // malformed section.
        uint32_t v = s.readUInt(3);
        if (s.hasError() || v != 7) {
            // The stream's own error flag is cleared, and the failure is passed on through mError
            // and the false result instead.
            s.clearError();
            mError = SMErrBadSection;
            return false;
        }
        mBitsRead = 3;
        return true;
    }
};

}  // namespace

// A manager's id is its position in the connection and also its bit in the packet's mask. The
// built-in managers take 0 to 4, which leaves one free place, 5, in the 6-bit mask.
TEST(ClientConnection, RegistersManagersByPositionWithTheirIds) {
    setUpTestEvents();
    Capture capture;
    ClientConnection c;
    // Set before the extra manager is added, which must still get id 9: the connection hands its
    // id to managers it already has and to later ones.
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
    // An interface id the manager does not answer to gives null, not the manager itself.
    EXPECT_EQ(c.getGameEventManager()->queryInterface(120001), nullptr);
    EXPECT_EQ(c.getServerPacketSize(), 1400);
    EXPECT_EQ(c.getServerUpdateRate(), 20);

    auto* extra = new RecordingManager();
    ASSERT_TRUE(c.addStreamManager(extra));
    EXPECT_EQ(extra->getStreamManagerId(), 5);
    EXPECT_EQ(extra->getConnectionId(), 9);
    // The id given at registration stays. If it could change to 2, the manager would no longer
    // match its mask bit.
    extra->setStreamManagerId(2);
    EXPECT_EQ(extra->getStreamManagerId(), 5);
    // The seventh manager is refused with a log line, as the mask has no bit left for it.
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
    // transmitMsgs returned true here, so its result means "no failure" and not "a packet was
    // made"; callers have to ask hasPacketToSend.
    EXPECT_FALSE(c.hasPacketToSend());
    EXPECT_EQ(c.getPacketNumber(), 0);
    EXPECT_EQ(c.getPendingStatusCount(), 0u);
    // The manager was asked once although the frame stayed empty, which is why the later count of
    // budgets is one higher than the count of packets.
    EXPECT_EQ(extra->budgets, std::vector<uint32_t>({0}));

    // A notification with nothing queued fails and touches no manager.
    bool delivered = true;
    EXPECT_FALSE(c.handlePacketStatusNotification(delivered));
    EXPECT_EQ(capture.text(), "\nFORMAT_WARNING: Conn 7: PacketStatusQueue empty");
    EXPECT_TRUE(extra->outcomes.empty());

    // Packet 0: game events only (mask 000010); packet 1: both (100010); packet 2: only the extra.
    c.getGameEventManager()->addEventToSendQueue(makeNumber(41));
    ASSERT_TRUE(c.transmitMsgs());
    // The mask is the low six bits of the first byte, with bit n for manager n: 0x02 is manager 1,
    // 0x22 is managers 1 and 5, 0x20 is manager 5 alone.
    EXPECT_EQ(c.getOutStream().getData()[0] & 0x3F, 0x02);
    // 6 bits of mask, 14 bits of event section header (8 + 5 + 1), and one number event of 7 type
    // bits and 32 value bits.
    EXPECT_EQ(c.getOutStream().getBitSize(), 6u + 14u + 39u);
    // The bytes are copied because the next transmitMsgs builds its packet in the same out stream.
    std::vector<unsigned char> first(c.getOutStream().getData(),
                                     c.getOutStream().getData() + c.getOutStream().getByteSize());
    c.getGameEventManager()->addEventToSendQueue(makeNumber(42));
    extra->bitsToWrite = 3;
    ASSERT_TRUE(c.transmitMsgs());
    EXPECT_EQ(c.getOutStream().getData()[0] & 0x3F, 0x22);
    std::vector<unsigned char> second(c.getOutStream().getData(),
                                      c.getOutStream().getData() + c.getOutStream().getByteSize());
    // Event 42 has gone out in packet 1 and is not repeated while its outcome is open, so this
    // packet has no event section.
    ASSERT_TRUE(c.transmitMsgs());
    EXPECT_EQ(c.getOutStream().getData()[0] & 0x3F, 0x20);
    EXPECT_EQ(c.getPacketNumber(), 3);
    EXPECT_EQ(c.getPendingStatusCount(), 3u);
    EXPECT_EQ(extra->budgets, std::vector<uint32_t>({0, 0, 0, 0}));

    confirmedNumbers().clear();
    // The reports settle packets 0, 1 and 2 in turn. Packet 0 arrived, which confirms 41; packet 1
    // was lost, which the extra manager hears as false; packet 2 arrived, and only the extra
    // manager wrote in it.
    for (bool outcome : {true, false, true}) {
        bool d = outcome;
        c.handlePacketStatusNotification(d);
    }
    EXPECT_EQ(extra->outcomes, std::vector<bool>({false, true}));  // packets 1 and 2
    EXPECT_EQ(confirmedNumbers(), std::vector<uint32_t>({41}));
    // The block with event 42 from the lost packet is kept for sending again.
    EXPECT_EQ(c.getGameEventManager()->getResendBlockCount(), 1u);

    // The peer reads packet 1 section by section; its block waits for packet 0's.
    ClientConnection peer;
    // The handler is given the receiving connection's id, so the events below arrive with 8 and
    // not with the sender's 7.
    peer.setConnectionId(8);
    peer.addStreamManager(new RecordingManager());
    std::vector<std::pair<int, uint32_t>> handled;
    auto handler = [&](int id, GameEvent* e) { handled.emplace_back(id, static_cast<NumberEvent*>(e)->value); };
    BitStream in(1400);
    in.loadReceived(second.data(), static_cast<uint32_t>(second.size()));
    ASSERT_TRUE(peer.processReceivedPacket(in));
    EXPECT_EQ(peer.getReceivedStatus().streamMask, 0x22u);
    ASSERT_TRUE(peer.processSections(in, handler));
    // All 62 bits are consumed although no event was handed out: a block that comes early is read
    // and held, so the sections behind it can still be read.
    EXPECT_EQ(in.getReadPos(), 6u + 14u + 39u + 3u);
    EXPECT_TRUE(handled.empty());
    in.loadReceived(first.data(), static_cast<uint32_t>(first.size()));
    ASSERT_TRUE(peer.processReceivedPacket(in));
    ASSERT_TRUE(peer.processSections(in, handler));
    // Once packet 0's block arrives, both blocks are handed out in sending order, 41 before 42.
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
        // Manager 1 has an event to write and comes before the failing manager 5, yet the whole
        // frame is given up: no status record is queued and no packet number is used.
        extra->failWith = SMErrBadSection;
        EXPECT_FALSE(c.transmitMsgs());
        EXPECT_EQ(c.getPendingStatusCount(), 0u);
        EXPECT_EQ(c.getPacketNumber(), 0);
    }
    // The header and the sections are judged apart, since a packet can have a readable mask and
    // still fail in its sections.
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool headerOk, sectionsOk;
        std::vector<uint32_t> values;
    };
    // Sections: game events (one number event 5, index 0) then the extra's three one-bits.
    BitStream good(64);
    // Bits 1 and 5 announce the event section and the extra's section. The fields must then follow
    // in manager order, because the mask gives no lengths or offsets.
    good.writeUInt(0x22, 6);
    good.writeUInt(1, 8);
    good.writeUInt(0, 5);
    good.writeBool(false);
    good.writeUInt(kNumberType, 7);
    good.writeUInt(5, 32);
    good.writeUInt(7, 3);
    std::vector<unsigned char> goodBytes(good.getData(), good.getData() + good.getByteSize());
    // The packet has 62 bits, so the extra's three are bits 3 to 5 of the last byte. Keeping only
    // the low four bits leaves it reading 1 instead of 7, while the event's bits stay whole.
    std::vector<unsigned char> badExtra = goodBytes;
    badExtra.back() &= 0x0F;  // the extra's bits cleared
    std::vector<unsigned char> ghostBit = goodBytes, downloadBit = goodBytes;
    // Only the six mask bits are replaced: 0x06 is managers 1 and 2, 0x12 is managers 1 and 4. The
    // top two bits of this byte already belong to the event section and must be kept.
    ghostBit[0] = static_cast<unsigned char>((ghostBit[0] & ~0x3F) | 0x06);
    downloadBit[0] = static_cast<unsigned char>((downloadBit[0] & ~0x3F) | 0x12);
    // A false result from processSections does not mean that nothing was handled: with a malformed
    // later section, event 5 has already reached the handler.
    const std::vector<Case> cases = {
        {"empty datagram", {}, false, true, {}},
        {"a ghost section: no section is read, not even the events before it", ghostBit, true, false, {}},
        {"a download section: likewise", downloadBit, true, false, {}},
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
        // Run even when the header failed; for the empty datagram it has no section to read and
        // succeeds without calling the handler.
        EXPECT_EQ(
            peer.processSections(in, [&](int, GameEvent* e) { values.push_back(static_cast<NumberEvent*>(e)->value); }),
            c.sectionsOk)
            << c.name;
        EXPECT_EQ(values, c.values) << c.name;
    }
}

// While the object lives, the limit is the smaller of the stream's own limit and the begun bytes
// plus the budget. With 13 bits used, 2 + 250 = 252; a limit of 100 stays 100. A limit of 0 counts
// as none, giving 1 + 250 = 251, and a budget of 0 leaves the limit alone.
TEST(StreamByteBudget, LowersTheLimitForOneCallOnly) {
    struct Case {
        uint32_t limit, usedBits, budget, expectedDuring;
    };
    for (const Case& c :
         {Case{1400, 13, 250, 252}, Case{100, 0, 250, 100}, Case{0, 8, 250, 251}, Case{1400, 8, 0, 1400}}) {
        BitStream s(1400);
        s.setByteLimit(c.limit);
        s.skipBits(c.usedBits);
        {
            StreamByteBudget budget(s, c.budget);
            EXPECT_EQ(s.getByteLimit(), c.expectedDuring) << c.limit << " " << c.usedBits << " " << c.budget;
            s.skipBits(9);
            // Counts begun bytes as well: from 13 bits to 22 is 3 - 2 = 1 byte, while from 8 bits
            // to 17 it is 3 - 1 = 2.
            EXPECT_EQ(budget.bytesAdded(), static_cast<int>((c.usedBits + 9 + 7) / 8 - (c.usedBits + 7) / 8));
        }
        // The old limit is back once the object leaves its scope, including the 0 that means no
        // limit.
        EXPECT_EQ(s.getByteLimit(), c.limit);
    }
}

// A field filled in below the write position leaves every stream as the redirected write does
// (setWritePosition, writeUInt, resetWritePosition): the bytes, size, positions, error and an open
// redirection; for a place inside the stream, one past its size, a value wider than its field, a
// stream with a redirection already open and one in read mode.
TEST(SectionFill, FillsInAsTheRedirectedWriteWould) {
    struct Case {
        const char* name;
        uint32_t place, value, bits;
        bool redirected, readMode;
    };
    // The places are measured against the 20 bits written below: 3 lies inside, 20 is just at the
    // end and 40 leaves a gap. The value 0x1FF needs nine bits but its field has four.
    const Case cases[] = {{"inside", 3, 0x2B, 6, false, false},        {"at the end", 20, 0x5, 3, false, false},
                          {"past the size", 40, 0x7, 3, false, false}, {"too wide", 8, 0x1FF, 4, false, false},
                          {"redirected", 3, 0x2B, 6, true, false},     {"read mode", 3, 0x2B, 6, false, true}};
    Capture capture;  // the refused calls' lines
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitStream filled(64), written(64);
        for (BitStream* s : {&filled, &written}) {
            // The ground is all ones, so the zero bits of a value such as 0x2B (101011) show that
            // the field is overwritten and not merely combined with what was there.
            s->writeUInt(0xFFFFF, 20);
            vosk::zarn::io::BSPosition inner{1, BitStream::WriteMode};
            if (c.redirected) s->setWritePosition(inner);
            if (c.readMode) s->setMode(BitStream::ReadMode);
        }
        // Each way of writing gets its own copy of the position, so neither can affect the other
        // through it.
        vosk::zarn::io::BSPosition place{c.place, BitStream::WriteMode}, same = place;
        fillIn(filled, place, c.value, c.bits);
        written.setWritePosition(same);
        written.writeUInt(c.value, c.bits);
        written.resetWritePosition();
        // Compares the whole 64-byte buffer, not just the used size, so that a stray write behind
        // the end would show too.
        EXPECT_EQ(std::vector<unsigned char>(filled.getData(), filled.getData() + 64),
                  std::vector<unsigned char>(written.getData(), written.getData() + 64));
        EXPECT_EQ(filled.getBitSize(), written.getBitSize());
        EXPECT_EQ(filled.getWritePos(), written.getWritePos());
        EXPECT_EQ(filled.getMode(), written.getMode());
        EXPECT_EQ(filled.hasError(), written.hasError());
        EXPECT_EQ(filled.isWriteRedirected(), written.isWriteRedirected());
    }
}

TEST(ClientConnection, DefaultsAndTheConnectionTypeRecord) {
    setUpTestEvents();
    Capture capture;
    ClientConnection c;
    // Valid indexes run from 0 to 4; one past the end and a negative one both give null.
    EXPECT_EQ(c.getStreamManagerCount(), 5);
    EXPECT_EQ(c.getStreamManager(5), nullptr);
    EXPECT_EQ(c.getStreamManager(-1), nullptr);
    EXPECT_EQ(c.getConnectionType(), CTConnecting);
    EXPECT_EQ(c.getConnectionTypeInfo().updateRate, 4);
    EXPECT_EQ(c.getConnectionTypeInfo().packetSize, 260);
    // The record is copied; the rate and the size in force are bandwidth control's.
    c.setConnectionType(CTModem56Kbps);
    EXPECT_EQ(c.getConnectionTypeInfo().updateRate, 10);
    EXPECT_EQ(c.getConnectionTypeInfo().packetSize, 350);
    // These keep their defaults of 20 and 1400 although the record just changed to 10 and 350, so
    // choosing a connection type alone does not alter what is sent.
    EXPECT_EQ(c.getServerUpdateRate(), 20);
    EXPECT_EQ(c.getServerPacketSize(), 1400);
    EXPECT_TRUE(c.getGhostingEnabled());
    EXPECT_FALSE(c.getReady());
    EXPECT_FALSE(c.getDatabaseSent());
    EXPECT_EQ(c.getLastDebugNumber(), -1);
    EXPECT_EQ(c.getPing(), 0);
    EXPECT_EQ(c.getAverageRoundTripTime(), 0.0);
    // One row per connection type in enum order: update rate, then packet size.
    const int32_t table[CTNumTypes][2] = {{4, 260}, {4, 260}, {10, 350}, {20, 400}, {20, 512}, {20, 640}};
    for (int t = 0; t < CTNumTypes; ++t) {
        EXPECT_EQ(g_connectionTypes[size_t(t)].updateRate, table[t][0]) << t;
        EXPECT_EQ(g_connectionTypes[size_t(t)].packetSize, table[t][1]) << t;
    }
}

// Game events and ghosts in one packet: the mask 0b000110, then the event section, then the ghost
// section. The default size of 1400 still makes packets of at most the stream's 1024 bytes, and a
// packet the transport refused stays in the stream untouched.
TEST(ClientConnection, PacketLayoutSizeAndARefusedPacket) {
    setUpTestEvents();
    vosk::qv::GhostManager::initMemoryPools();
    Capture capture;
    vosk::zarn::io::NetworkManager net;
    std::vector<std::unique_ptr<korrintest::GhostPart>> parts;
    vosk::zarn::io::NetworkableDescriptor* ghost = korrintest::registerParts(net, 600, parts, 1, nullptr);
    ClientConnection c;
    c.getGhostManager()->setNetworkManager(&net);
    c.getGhostManager()->ghostObject(ghost, 1.0f, false);
    c.getGhostManager()->update(1);
    // Queued after the ghost but written before it: the order in the packet follows the manager
    // ids, 1 then 2, not the order of the calls.
    c.getGameEventManager()->addEventToSendQueue(makeNumber(41));
    ASSERT_TRUE(c.transmitMsgs());
    BitStream& out = c.getOutStream();
    const uint32_t bits = out.getBitSize();
    ASSERT_GT(c.getStreamManagerStats(SMGhosts).lastPacketBytes, 0);
    // The connection's own out stream is turned round and read from its start, so the size in bits
    // was taken beforehand.
    out.setMode(BitStream::ReadMode);
    EXPECT_EQ(out.readUInt(6), 0x06u);
    // The event section (14 + 39 bits) comes first; the ghost section fills the rest.
    EXPECT_EQ(out.readUInt(14), 1u);
    EXPECT_EQ(out.readUInt(7), uint32_t(kNumberType));
    EXPECT_EQ(out.readUInt(32), 41u);
    EXPECT_EQ(out.getReadPos(), 6u + 14u + 39u);
    EXPECT_GT(bits, out.getReadPos());
    EXPECT_EQ(c.getStreamManagerStats(SMGameEvents).lastPacketBytes, 7);  // 6 + 53 bits: bytes 1 to 8

    ClientConnection full;
    // 100 texts of 60 characters are 6000 bytes, far more than one packet holds. The upper bound
    // checks the stream's limit, the lower one that the packet is really filled.
    for (int i = 0; i < 100; ++i) full.getStringManager()->say(std::string(60, char('a' + i % 26)), SayTarget(1));
    ASSERT_TRUE(full.transmitMsgs());
    EXPECT_LE(full.getOutStream().getByteSize(), 1024u);
    EXPECT_GT(full.getOutStream().getByteSize(), 900u);
    EXPECT_EQ(full.getPendingStatusCount(), 1u);

    std::vector<unsigned char> refused(full.getOutStream().getData(),
                                       full.getOutStream().getData() + full.getOutStream().getByteSize());
    // Marks the last packet as still waiting for the transport. The next transmitMsgs then
    // succeeds without building anything: a second record or packet number would put later
    // outcomes out of step with their packets.
    full.setSendBufferFull(true);
    ASSERT_TRUE(full.transmitMsgs());
    EXPECT_EQ(std::vector<unsigned char>(full.getOutStream().getData(), full.getOutStream().getData() + refused.size()),
              refused);
    EXPECT_EQ(full.getOutStream().getByteSize(), refused.size());
    EXPECT_EQ(full.getPendingStatusCount(), 1u);
    EXPECT_EQ(full.getPacketNumber(), 1);
}

// Reports with the transport's ping at their time: a ring of 32 delivered ones moves the average
// halfway to the ring's mean of the samples below 1.5 s and gives a remote player its ping.
TEST(ClientConnection, RoundTripsGiveTheRemotePlayerItsPing) {
    setUpTestEvents();
    struct Report {
        int pingMs;
        bool delivered;
        int times;
    };
    struct Case {
        const char* name;
        double start;
        std::vector<Report> reports;
        double average;
        uint32_t playerPing;
        bool remote = true;
    };
    // The new average is (old + mean) / 2 in seconds, and the ping is that in milliseconds. From 0
    // with 200 ms samples it is 0.1, so 100; from 3.0 with 1400 ms it is 2.2, so 2200, capped at
    // 1023. The lost reports leave 10 + 22 = 32 samples, just enough for a ring.
    const std::vector<Case> cases = {
        {"32 at 200 ms", 0.0, {{200, true, 32}}, 0.1, 100},
        {"31 are not a ring yet", 0.0, {{200, true, 31}}, 0.0, 0},
        {"samples of 1.5 s and more are left out", 0.0, {{100, true, 16}, {1500, true, 16}}, 0.05, 50},
        {"only slow samples keep the average", 0.3, {{2000, true, 32}}, 0.3, 300},
        {"lost reports take no sample", 0.0, {{200, true, 10}, {5000, false, 10}, {200, true, 22}}, 0.1, 100},
        {"the ping is capped", 3.0, {{1400, true, 32}}, 2.2, 1023},
        {"a local player keeps its ping", 0.0, {{200, true, 32}}, 0.1, 0, false},
    };
    for (const Case& c : cases) {
        Capture capture;
        ClientConnection connection;
        auto* extra = new RecordingManager();
        // Without these bits the frames would be empty and leave no status record for the reports
        // to settle.
        extra->bitsToWrite = 3;
        connection.addStreamManager(extra);
        korrintest::TestPlayer player(1);
        player.setIsRemote(c.remote);
        connection.setPlayer(&player);
        connection.setAverageRoundTripTime(c.start);
        size_t reports = 0;
        for (const Report& r : c.reports)
            for (int i = 0; i < r.times; ++i, ++reports) {
                ASSERT_TRUE(connection.transmitMsgs());
                // Set before the report, because the sample is the ping in force when the outcome
                // is handled.
                connection.setPing(r.pingMs);
                bool delivered = r.delivered;
                EXPECT_TRUE(connection.handlePacketStatusNotification(delivered)) << c.name;
            }
        // Lost packets count here too: they give no round-trip sample, but their outcome still
        // reaches the manager.
        EXPECT_EQ(extra->outcomes.size(), reports) << c.name;
        EXPECT_NEAR(connection.getAverageRoundTripTime(), c.average, 1e-6) << c.name;
        EXPECT_EQ(player.getPing(), c.playerPing) << c.name;
        EXPECT_EQ(connection.getPendingStatusCount(), 0u) << c.name;
        // The player is declared after the connection and so is destroyed first; unbinding it
        // keeps the connection from holding a pointer to a dead object.
        connection.setPlayer(nullptr);
    }

    // An average that is no number fails the report and keeps its record.
    Capture capture;
    ClientConnection broken;
    auto* extra = new RecordingManager();
    extra->bitsToWrite = 3;
    broken.addStreamManager(extra);
    // Halving the sum of infinity and any finite mean gives infinity again, so the average cannot
    // recover by itself.
    broken.setAverageRoundTripTime(std::numeric_limits<double>::infinity());
    bool ok = true;
    for (int i = 0; i < 32; ++i) {
        ASSERT_TRUE(broken.transmitMsgs());
        bool delivered = true;
        // Only the last result is kept, since the average is first worked out when the 32nd report
        // completes the ring.
        ok = broken.handlePacketStatusNotification(delivered);
    }
    EXPECT_FALSE(ok);
    // Of the 32 records, 31 were settled; the one whose report failed stays queued.
    EXPECT_EQ(broken.getPendingStatusCount(), 1u);
    EXPECT_NE(capture.text().find("\nSTREAM_WARNING: infinite averageRoundtripTime"), std::string::npos);
    bool delivered = true;
    EXPECT_FALSE(broken.handlePacketStatusNotification(delivered));  // the ring measures again
}

// At the end of a connection each manager's share of the bytes it wrote; 0% for all when nothing
// was written.
TEST(ClientConnection, StatisticsLinesGiveEachManagersShare) {
    setUpTestEvents();
    Capture capture;
    {
        ClientConnection c;
        auto* extra = new RecordingManager();
        extra->bitsToWrite = 8;
        c.addStreamManager(extra);
        // The mask takes 6 bits, so 8 more make 14 bits and the byte size grows from 1 to 2.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(c.transmitMsgs());  // header and 8 bits: 1 byte each
        c.getGameEventManager()->addEventToSendQueue(makeNumber(1));
        // Keeps the extra manager out of the last packet. The totals are then 3 bytes for manager
        // 5 and 7 for manager 1, which are 30% and 70% of 10.
        extra->bitsToWrite = 0;
        ASSERT_TRUE(c.transmitMsgs());  // 6 + 53 bits: 7 bytes
        // Cleared just before the scope ends, so the captured text begins with what the
        // connection's destructor writes.
        capture.clear();
    }
    // The comparison stops at the first STREAM_DEBUG line, leaving any text from there on out of
    // the test.
    EXPECT_EQ(capture.text().substr(0, capture.text().find("\nSTREAM_DEBUG")),
              "\nSTREAM_WARNING: StreamManager 0 wrote 0%\nSTREAM_WARNING: StreamManager 1 wrote 70%"
              "\nSTREAM_WARNING: StreamManager 2 wrote 0%\nSTREAM_WARNING: StreamManager 3 wrote 0%"
              "\nSTREAM_WARNING: StreamManager 4 wrote 0%\nSTREAM_WARNING: StreamManager 5 wrote 30%");
    capture.clear();
    { ClientConnection idle; }
    // A total of 0 bytes must still give 0% lines, and there are five of them because no extra
    // manager was added.
    EXPECT_EQ(capture.text().substr(0, capture.text().find("\nSTREAM_DEBUG")),
              "\nSTREAM_WARNING: StreamManager 0 wrote 0%\nSTREAM_WARNING: StreamManager 1 wrote 0%"
              "\nSTREAM_WARNING: StreamManager 2 wrote 0%\nSTREAM_WARNING: StreamManager 3 wrote 0%"
              "\nSTREAM_WARNING: StreamManager 4 wrote 0%");
}
