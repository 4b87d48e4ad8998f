#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/SocketDebug.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/IoNetworkProtocolNew/PacketBuffers.h"
#include "Engine/IoNetworkProtocolNew/PResult.h"
#include "Engine/IoNetworkProtocolNew/SWConnection.h"
#include "Engine/IoNetworkProtocolNew/ThreadShims.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "RawTransportPeer.h"

using namespace vosk::zarn::io;
using transport_test::dataDatagram;
using vosk::network::ISocket;
using vosk::network::SocketDebug;
using vosk::network::SocketManager;
using vosk::network::UDPSocket;

namespace {

struct QuietChannels {
    std::ostringstream out;
    QuietChannels() { vosk::zarn::setChannelStream(&out); }
    ~QuietChannels() { vosk::zarn::setChannelStream(nullptr); }
};

// A socket that records what is sent and can refuse.
class RecordingSocket : public UDPSocket {
public:
    std::vector<std::vector<unsigned char>> sent;
    bool fail = false;
    bool send(const unsigned char* data, int length) override {
        if (fail) return false;
        sent.emplace_back(data, data + length);
        return true;
    }
};

std::vector<bool> drainStatuses(SWConnection& c) {
    std::vector<bool> r;
    bool delivered;
    while (c.getPacketDeliveryStatus(delivered)) r.push_back(delivered);
    return r;
}

}  // namespace

TEST(TransportResults, NamesAndThreadShims) {
    struct Case {
        int value;
        const char* name;
    };
    for (const Case& c : std::vector<Case>{{0, "PROk"},
                                           {14, "PRRecvBufferOverflow"},
                                           {18, "PRConnecting"},
                                           {3, "Unknown"},
                                           {22, "Unknown"},
                                           {-1, "Unknown"}}) {
        std::ostringstream out;
        out << static_cast<PResult>(c.value);
        EXPECT_EQ(out.str(), c.name) << c.value;
    }

    EXPECT_EQ(WaitForSingleObject(nullptr, 0), 0u);
    void* mutex = CreateMutex(nullptr, false, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), 10u);
    int shared = 0;
    struct Arg {
        void* mutex;
        int* shared;
    } arg{mutex, &shared};
    unsigned long threadId = 0;
    void* thread = CreateThread(
        nullptr, 0,
        [](void* p) -> unsigned long {
            auto* a = static_cast<Arg*>(p);
            WaitForSingleObject(a->mutex, 0);  // blocks until the main thread releases
            *a->shared += 1;
            ReleaseMutex(a->mutex);
            return 0;
        },
        &arg, 0, &threadId);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(threadId, 0ul);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(shared, 0);  // still held by this thread
    ReleaseMutex(mutex);
    JoinThread(thread);
    EXPECT_EQ(shared, 1);
    DestroyMutex(mutex);
}

TEST(PacketContainers, CapacityOrderAndSizeChecks) {
    QuietChannels quiet;
    unsigned char bytes[kMaxPacketSize + 1] = {};
    Packet p;
    p.data = bytes;

    PacketBuffer buffer(4);
    for (uint32_t i = 0; i < 4; ++i) {
        bytes[0] = static_cast<unsigned char>(i);
        p.length = 10;
        p.sequence = i;
        EXPECT_TRUE(buffer.pushBack(p));
    }
    EXPECT_FALSE(buffer.pushBack(p));
    p.length = kMaxPacketSize + 1;
    PacketBuffer other(2);
    EXPECT_FALSE(other.pushBack(p));
    EXPECT_NE(quiet.out.str().find("\nFORMAT_DEBUG: Packet to big!!! 1473"), std::string::npos);
    for (uint32_t i = 0; i < 4; ++i) {
        ASSERT_NE(buffer.getFront(), nullptr);
        EXPECT_EQ(buffer.getFront()->data[0], i);
        buffer.popFront();
    }
    EXPECT_EQ(buffer.getFront(), nullptr);

    PacketQueue queue(2);
    Packet event;
    event.event = PRTimeOut;
    EXPECT_TRUE(queue.insert(event));
    p.length = 9;
    EXPECT_TRUE(queue.insert(p));
    EXPECT_FALSE(queue.insert(p));
    EXPECT_EQ(queue.getFront()->event, PRTimeOut);

    PacketQueue bad(3);  // not a power of two: stays empty
    EXPECT_EQ(bad.capacity(), 0u);
    EXPECT_FALSE(bad.insert(p));

    PacketSaveBuffer save(3);
    p.length = 12;
    for (uint32_t seq : {5u, 6u, 7u}) {
        p.sequence = seq;
        EXPECT_TRUE(save.insert(p));
    }
    EXPECT_FALSE(save.insert(p));
    // First insert takes slot 0, then the highest free slots.
    EXPECT_EQ(save.get(0)->sequence, 5u);
    EXPECT_EQ(save.get(2)->sequence, 6u);
    EXPECT_EQ(save.get(1)->sequence, 7u);
    EXPECT_TRUE(save.remove(6));
    EXPECT_FALSE(save.remove(6));
    EXPECT_EQ(save.get(2), nullptr);
}

// A ring emptied after every datagram or two keeps filling its first slots (the pages of the rest
// of its block stay untouched), and one filled while it drains keeps its order.
TEST(PacketContainers, EmptiedRingsStartAgainAtTheirFirstSlot) {
    unsigned char bytes[16] = {};
    Packet p;
    p.data = bytes;
    p.length = sizeof bytes;
    PacketQueue queue(8);
    PacketBuffer buffer(8);
    ASSERT_TRUE(queue.insert(p));
    ASSERT_TRUE(buffer.pushBack(p));
    const unsigned char* firstQueueSlot = queue.getFront()->data;
    const unsigned char* firstBufferSlot = buffer.getFront()->data;
    queue.popFront();
    buffer.popFront();
    for (int round = 0; round < 20; ++round) {
        const int waiting = 1 + round % 2;
        for (int k = 0; k < waiting; ++k) {
            bytes[0] = static_cast<unsigned char>(round * 2 + k);
            ASSERT_TRUE(queue.insert(p));
            ASSERT_TRUE(buffer.pushBack(p));
        }
        EXPECT_EQ(queue.getFront()->data, firstQueueSlot);
        EXPECT_EQ(buffer.getFront()->data, firstBufferSlot);
        for (int k = 0; k < waiting; ++k) {
            EXPECT_EQ(queue.getFront()->data[0], round * 2 + k);
            EXPECT_EQ(buffer.getFront()->data[0], round * 2 + k);
            queue.popFront();
            buffer.popFront();
        }
        EXPECT_TRUE(queue.empty());
    }
    // Around the end of the ring, never emptied: first in, first out.
    for (int k = 0; k < 6; ++k) {
        bytes[0] = static_cast<unsigned char>(k);
        ASSERT_TRUE(queue.insert(p));
    }
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(queue.getFront()->data[0], k);
        queue.popFront();
        bytes[0] = static_cast<unsigned char>(k + 6);
        ASSERT_TRUE(queue.insert(p));
    }
}

// The shared blocks of destroyed containers serve the next ones: every live container still
// has a block of its own, and a reused block carries the new datagrams.
TEST(PacketContainers, DestroyedContainersBlocksServeTheNextOnesWithoutSharing) {
    unsigned char bytes[kMaxPacketSize] = {};
    Packet p;
    p.data = bytes;
    p.length = kMaxPacketSize;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<PacketQueue>> queues;
        std::vector<std::unique_ptr<PacketSaveBuffer>> saves;
        for (int i = 0; i < 6; ++i) {
            std::memset(bytes, 10 * round + i, sizeof bytes);
            queues.push_back(std::make_unique<PacketQueue>(4));
            saves.push_back(std::make_unique<PacketSaveBuffer>(4));
            for (int k = 0; k < 4; ++k) {
                ASSERT_TRUE(queues.back()->insert(p));
                ASSERT_TRUE(saves.back()->insert(p));
            }
        }
        for (int i = 0; i < 6; ++i) {
            const unsigned char expected = static_cast<unsigned char>(10 * round + i);
            for (int k = 0; k < 4; ++k) {
                const Packet* front = queues[i]->getFront();
                ASSERT_NE(front, nullptr);
                EXPECT_EQ(front->data[0], expected);
                EXPECT_EQ(front->data[kMaxPacketSize - 1], expected);
                queues[i]->popFront();
                ASSERT_NE(saves[i]->get(k), nullptr);
                EXPECT_EQ(saves[i]->get(k)->data[kMaxPacketSize - 1], expected);
            }
        }
    }
}

TEST(SWConnection, BuildsDataDatagramsAndKeepsTheWindow) {
    QuietChannels quiet;
    SWConnection c;
    unsigned char block[kMaxPacketSize] = {};
    EXPECT_EQ(c.addPacketToSendBuffer(block, 4, 0), PRFailed);  // no id yet
    c.setConnectionId(3);
    EXPECT_EQ(c.addPacketToSendBuffer(block, 1464, 0), PRPacketTooBig);
    EXPECT_EQ(c.addPacketToSendBuffer(block, 1463, 0), PROk);
    for (int i = 1; i < 32; ++i) EXPECT_EQ(c.addPacketToSendBuffer(block, 2, 0), PROk);
    EXPECT_EQ(c.addPacketToSendBuffer(block, 2, 0), PRSendBufferOverflow);
    EXPECT_EQ(c.mNextSequence, 33u);  // the refused one used no number

    RecordingSocket socket;
    c.setPeerAddress(ISocket::Address::ipv4Address(0x7F000001, 9999));
    c.mLastReceivedSequence = 17;
    c.mAckMask = 0xA5A5A5A5;
    EXPECT_EQ(c.send(&socket), PRSendBufferOverflow);
    ASSERT_EQ(socket.sent.size(), 30u);  // sequences 1..30 in flight
    EXPECT_EQ(c.mSendWindowFull, 1u);
    EXPECT_EQ(socket.getPeerAddress().port(), 9999);

    // Byte layout of the first datagram.
    const std::vector<unsigned char>& first = socket.sent[0];
    ASSERT_EQ(first.size(), 1472u);
    EXPECT_EQ(first[0], 3);
    uint32_t word = getU16(&first[1]);
    EXPECT_EQ(word & 63, 1u);
    EXPECT_EQ((word >> 6) & 63, 17u);
    EXPECT_EQ(word >> 12, 15u);
    EXPECT_EQ(getU32(&first[3]), 0xA5A5A5A5u);
    EXPECT_EQ(getU16(&first[7]), 1463u);

    // Acknowledging 1..5 (2 and 4 lost) opens the window for the rest.
    EXPECT_TRUE(c.confirmPacket(5, 0b10101));
    EXPECT_EQ(drainStatuses(c), (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(c.mNumNotifiedLost, 2u);
    EXPECT_EQ(c.send(&socket), PROk);
    EXPECT_EQ(socket.sent.size(), 32u);

    // A claim of 32 or more new datagrams is ignored; one beyond what was sent is refused.
    EXPECT_TRUE(c.confirmPacket(5 + 40, 0xFFFFFFFF));
    EXPECT_TRUE(drainStatuses(c).empty());
    EXPECT_TRUE(c.confirmPacket(32, 0xFFFFFFFF));
    EXPECT_EQ(drainStatuses(c).size(), 27u);
    EXPECT_FALSE(c.confirmPacket(33, 0xFFFFFFFF));
    EXPECT_NE(quiet.out.str().find("\nSTREAM_WARNING: numconfirmed > numSent nc: 33 ns: 32"), std::string::npos);
    EXPECT_NE(quiet.out.str().find("\nSTREAM_ERROR: numconfirmed > numSent nc: 33 ns: 32"), std::string::npos);
    // The refusal takes nothing in and sticks: a false claim repeated, even one that would fit,
    // adds no status and no second report.
    EXPECT_TRUE(drainStatuses(c).empty());
    for (uint32_t ack : {33u, 40u, 32u}) EXPECT_FALSE(c.confirmPacket(ack, 0xFFFFFFFF)) << ack;
    EXPECT_TRUE(drainStatuses(c).empty());
    EXPECT_EQ(c.mNumConfirmed, 32u);
    const std::string reports = quiet.out.str();
    size_t lines = 0;
    for (size_t at = reports.find("numconfirmed"); at != std::string::npos; at = reports.find("numconfirmed", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u);  // the warning and the error of the first refusal
    c.reset();
    EXPECT_FALSE(c.ackRefused());

    // A failed send keeps the datagram queued.
    SWConnection d;
    d.setConnectionId(1);
    d.addPacketToSendBuffer(block, 3, 0);
    socket.fail = true;
    EXPECT_EQ(d.send(&socket), PRSocketFailed);
    EXPECT_EQ(d.sendBufferSize(), 1u);
    EXPECT_EQ(d.send(nullptr), PRInvalidParam);
}

// An owner that never collects delivery statuses keeps only the newest ones.
TEST(SWConnection, DeliveryStatusesAreBounded) {
    QuietChannels quiet;
    SWConnection c;
    c.setConnectionId(0);
    RecordingSocket socket;
    unsigned char block[1] = {7};
    const uint32_t total = SWConnection::kMaxDeliveryStatuses + 100;
    for (uint32_t n = 1; n <= total; ++n) {
        ASSERT_EQ(c.addPacketToSendBuffer(block, 1, 0), PROk);
        ASSERT_EQ(c.send(&socket), PROk);
        // Every odd datagram delivered, every even one lost.
        ASSERT_TRUE(c.confirmPacket(n & 63u, n & 1u)) << n;
        socket.sent.clear();
    }
    EXPECT_EQ(c.pendingStatuses(), SWConnection::kMaxDeliveryStatuses);
    bool delivered = false;
    ASSERT_TRUE(c.getPacketDeliveryStatus(delivered));
    EXPECT_EQ(delivered, ((total - SWConnection::kMaxDeliveryStatuses + 1) & 1u) != 0);  // the oldest kept
}

TEST(SWConnection, SequencesWrapAndDuplicatesAreDropped) {
    QuietChannels quiet;
    SWConnection r;
    r.setConnectionId(0);
    // 64 datagrams: sequence 1..63 then 0, all new.
    for (uint32_t n = 1; n <= 64; ++n) {
        auto d = dataDatagram(0, n, 0, 0, "x");
        EXPECT_EQ(r.receiveData(d.data(), d.size(), 0, nullptr), PROk) << n;
        unsigned char out[kMaxPacketSize];
        uint32_t length = 0;
        EXPECT_EQ(r.getPacketFromRecvQueue(out, &length), PROk);
        EXPECT_EQ(length, 1u);
    }
    EXPECT_EQ(r.mLastReceivedSequence, 0u);
    EXPECT_EQ(r.mAckMask, 0xFFFFFFFFu);
    // Equal or 32..63 behind: dropped, no state change.
    for (uint32_t seq : {0u, 32u, 33u, 63u}) {
        auto d = dataDatagram(0, seq, 0, 0, "y");
        uint32_t mask = r.mAckMask;
        EXPECT_EQ(r.receiveData(d.data(), d.size(), 0, nullptr), PRIgnored) << seq;
        EXPECT_EQ(r.mAckMask, mask);
    }
    EXPECT_EQ(r.mNumAccepted, 64u);
    EXPECT_EQ(r.mNumReceived, 68u);

    // A gap of 3 counts two lost and shifts them into the mask as zeros.
    auto d = dataDatagram(0, 3, 0, 0, "z");
    EXPECT_EQ(r.receiveData(d.data(), d.size(), 0, nullptr), PROk);
    EXPECT_EQ(r.mNumLost, 2u);
    EXPECT_EQ(r.mAckMask & 7u, 0b001u);
    {
        unsigned char out[kMaxPacketSize];
        uint32_t length = 0;
        EXPECT_EQ(r.getPacketFromRecvQueue(out, &length), PROk);
        EXPECT_EQ(out[0], 'z');
    }

    // Unusable blocks: length 0, length past the datagram, datagram too short for a length.
    auto empty = dataDatagram(0, 4, 0, 0, "");
    auto longer = dataDatagram(0, 5, 0, 0, "abc");
    putU16(longer.data() + 7, 4);
    auto shortOne = dataDatagram(0, 6, 0, 0, "");
    shortOne.resize(7);
    for (auto* bad : {&empty, &longer, &shortOne}) {
        EXPECT_EQ(r.receiveData(bad->data(), bad->size(), 0, nullptr), PROk);
        unsigned char out[kMaxPacketSize];
        uint32_t length = 0;
        EXPECT_EQ(r.getPacketFromRecvQueue(out, &length), PRFailed);
    }
    unsigned char out[kMaxPacketSize];
    uint32_t length = 0;
    EXPECT_EQ(r.getPacketFromRecvQueue(out, &length), PRNoPacket);

    // A ping announcing sequence 9 counts 7, 8 and 9 lost (the last one shifted in as zero).
    EXPECT_EQ(r.catchUpSequence(9), PROk);
    EXPECT_EQ(r.mLastReceivedSequence, 9u);
    EXPECT_EQ(r.mAckMask & 7u, 0u);
    EXPECT_EQ(r.mAckMask & 8u, 8u);
    EXPECT_EQ(r.catchUpSequence(9), PRIgnored);
}

TEST(SWConnection, PingsCarrySequenceStateAndReceiveQueueOverflowCountsLost) {
    QuietChannels quiet;
    SWConnection c;
    c.setConnectionId(7);
    RecordingSocket socket;
    PingRequestPacket ping;
    ping.sourceId = 7;
    ping.time = 0x01020304;
    EXPECT_EQ(c.sendPingRequest(ping, &socket), PROk);
    ASSERT_EQ(socket.sent.back().size(), 13u);
    EXPECT_EQ(socket.sent.back()[12], 0);  // nothing sent yet
    EXPECT_EQ(getU32(&socket.sent.back()[8]), 0x01020304u);
    unsigned char block[4] = {1, 2, 3, 4};
    c.addPacketToSendBuffer(block, 4, 0);
    c.send(&socket);
    PingResponsePacket pong;
    pong.echoedTime = 5;
    pong.responderTime = 6;
    EXPECT_EQ(c.sendPingResponse(pong, &socket), PROk);
    const auto& r = socket.sent.back();
    ASSERT_EQ(r.size(), 17u);
    PacketHeader h = PacketHeader::read(r.data());
    EXPECT_EQ(h.kind, KindPingResponse);
    EXPECT_EQ(h.sequence, 1);
    EXPECT_EQ(r[16], 1);
    EXPECT_EQ(getU32(&r[12]), 6u);
    socket.fail = true;
    EXPECT_EQ(c.sendPingRequest(ping, &socket), PRSocketFailed);

    SWConnection full;
    for (uint32_t i = 0; i < SWConnection::kRecvQueueSize; ++i) full.storeEvent(PRTimeOut);
    auto d = dataDatagram(0, 1, 0, 0, "q");
    EXPECT_EQ(full.receiveData(d.data(), d.size(), 0, nullptr), PRRecvBufferOverflow);
    EXPECT_EQ(full.mNumLost, 1u);
    EXPECT_EQ(full.mAckMask, 0u);
    EXPECT_EQ(full.mLastReceivedSequence, 1u);
}

// Two connections over real loopback sockets; the simulator drops a fixed share of both
// directions. Every block sent must be reported delivered or lost, and the delivered ones must
// be exactly the ones the other side received.
TEST(SWConnection, LossyLoopbackExchangeAgreesOnEveryBlock) {
    QuietChannels quiet;
    SocketManager manager;
    std::unique_ptr<UDPSocket> sockA(static_cast<UDPSocket*>(manager.listen("127.0.0.1:0", false)));
    std::unique_ptr<UDPSocket> sockB(static_cast<UDPSocket*>(manager.listen("127.0.0.1:0", false)));
    ASSERT_TRUE(sockA && sockB);
    SocketDebug lossyA(sockA.get()), lossyB(sockB.get());
    lossyA.setDropRatio(0.2f);
    lossyB.setDropRatio(0.2f);
    std::srand(777);

    SWConnection a, b;
    a.setConnectionId(1);
    b.setConnectionId(1);
    a.setPeerAddress(ISocket::Address::ipv4Address(0x7F000001, sockB->getLocalPort()));
    b.setPeerAddress(ISocket::Address::ipv4Address(0x7F000001, sockA->getLocalPort()));

    const uint32_t kBlocks = 300;
    std::vector<uint32_t> sentOrder;  // block numbers in the order a put them on the wire
    std::set<uint32_t> receivedByB;
    std::vector<bool> statuses;
    uint32_t next = 0;

    auto pump = [&](UDPSocket* socket, SWConnection& conn, std::set<uint32_t>* received) {
        unsigned char buffer[kMaxPacketSize];
        int n;
        while ((n = socket->receiveFrom(buffer, sizeof(buffer))) > 0) {
            if (n < static_cast<int>(kHeaderSize)) continue;
            PacketHeader h = PacketHeader::read(buffer);
            if (h.kind == KindData) {
                bool refused = false;
                conn.receiveData(buffer, static_cast<uint32_t>(n), 0, &refused);
                EXPECT_FALSE(refused);
            } else if (h.kind == KindPingRequest && n == static_cast<int>(kPingRequestSize)) {
                if (buffer[12] == 1) conn.catchUpSequence(h.sequence);
                EXPECT_TRUE(conn.confirmPacket(h.ackSequence, h.ackMask));
            }
        }
        unsigned char out[kMaxPacketSize];
        uint32_t length = 0;
        PResult r;
        while ((r = conn.getPacketFromRecvQueue(out, &length)) != PRNoPacket) {
            ASSERT_EQ(r, PROk);
            uint32_t number;
            std::memcpy(&number, out, 4);
            if (received) received->insert(number);
        }
    };

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int round = 0; statuses.size() < kBlocks && std::chrono::steady_clock::now() < deadline; ++round) {
        // a: up to three blocks per round while its buffer has room.
        for (int k = 0; k < 3 && next < kBlocks; ++k) {
            unsigned char block[8];
            std::memcpy(block, &next, 4);
            std::memcpy(block + 4, "blk", 4);
            if (a.addPacketToSendBuffer(block, 8, 0) != PROk) break;
            sentOrder.push_back(next++);
        }
        a.send(&lossyA);
        // b answers with a small block of its own (it carries the acknowledgement), and when a
        // has nothing new to send it pings so the tail's losses are reported too.
        unsigned char reply[1] = {0};
        b.addPacketToSendBuffer(reply, 1, 0);
        b.send(&lossyB);
        if (next == kBlocks) {
            PingRequestPacket ping;
            ping.sourceId = 1;
            a.sendPingRequest(ping, &lossyA);
        }
        lossyA.pulse(0.01f);
        lossyB.pulse(0.01f);
        SocketManager waiter;
        std::vector<ISocket*> both{sockA.get(), sockB.get()};
        waiter.sleep(both, 0.002f);
        pump(sockB.get(), b, &receivedByB);
        pump(sockA.get(), a, nullptr);
        bool delivered;
        while (a.getPacketDeliveryStatus(delivered)) statuses.push_back(delivered);
        bool ignored;
        while (b.getPacketDeliveryStatus(ignored)) {
        }
    }
    ASSERT_EQ(statuses.size(), kBlocks);
    std::set<uint32_t> delivered;
    size_t lost = 0;
    for (size_t i = 0; i < statuses.size(); ++i) {
        if (statuses[i])
            delivered.insert(sentOrder[i]);
        else
            ++lost;
    }
    EXPECT_EQ(delivered, receivedByB);
    EXPECT_GT(lost, kBlocks / 10);  // the simulator did drop a real share
    EXPECT_LT(lost, kBlocks / 2);
    EXPECT_EQ(a.mNumNotifiedLost, lost);
}
