#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Engine/IoNetwork/SocketDebug.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/IoNetworkProtocolNew/SWConnection.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameEventManager.h"
#include "TestEvents.h"

using namespace vosk::qv;
using namespace vosk::zarn::io;
using namespace korrintest;
using vosk::network::ISocket;
using vosk::network::SocketDebug;
using vosk::network::SocketManager;
using vosk::network::UDPSocket;

namespace {

// One end: a client connection with its game-event stream over a transport connection whose
// datagrams pass the bad-network simulator.
struct End {
    ClientConnection connection;
    SWConnection transport;
    std::unique_ptr<UDPSocket> socket;
    std::unique_ptr<SocketDebug> lossy;
    std::vector<uint32_t> received;
    int maxUnconfirmed = 0;
    bool sectionsFailed = false;

    void sendFrame() {
        GameEventManager* events = connection.getGameEventManager();
        // Packets wait in the transport's buffer while its window is full; build no more then.
        if (transport.sendBufferSize() < 8) {
            ASSERT_TRUE(connection.transmitMsgs());
            if (connection.hasPacketToSend()) {
                BitStream& out = connection.getOutStream();
                ASSERT_EQ(transport.addPacketToSendBuffer(out.getData(), out.getByteSize(), 0), PROk);
            }
        }
        if (events->getNumUnconfirmed() > maxUnconfirmed) maxUnconfirmed = events->getNumUnconfirmed();
        transport.send(lossy.get());
        // A ping carries this end's acknowledgements when it has no data of its own to send.
        PingRequestPacket ping;
        ping.sourceId = 1;
        transport.sendPingRequest(ping, lossy.get());
    }

    void receiveAll() {
        unsigned char buffer[kMaxPacketSize];
        int n;
        while ((n = socket->receiveFrom(buffer, sizeof(buffer))) > 0) {
            if (n < static_cast<int>(kHeaderSize)) continue;
            PacketHeader h = PacketHeader::read(buffer);
            if (h.kind == KindData) {
                transport.receiveData(buffer, static_cast<uint32_t>(n), 0, nullptr);
            } else if (h.kind == KindPingRequest && n == static_cast<int>(kPingRequestSize)) {
                if (buffer[12] == 1) transport.catchUpSequence(h.sequence);
                transport.confirmPacket(h.ackSequence, h.ackMask);
            }
        }
        unsigned char block[kMaxPacketSize];
        uint32_t length = 0;
        while (transport.getPacketFromRecvQueue(block, &length) == PROk) {
            BitStream in(kMaxPacketSize);
            in.loadReceived(block, length);
            if (!connection.processReceivedPacket(in)) continue;
            if (!connection.processSections(in, [this](int, GameEvent* e) {
                    received.push_back(static_cast<NumberEvent*>(e)->value);
                }))
                sectionsFailed = true;
        }
        bool delivered;
        while (transport.getPacketDeliveryStatus(delivered)) connection.handlePacketStatusNotification(delivered);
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
    End a, b;
    a.socket.reset(static_cast<UDPSocket*>(manager.listen("127.0.0.1:0", false)));
    b.socket.reset(static_cast<UDPSocket*>(manager.listen("127.0.0.1:0", false)));
    ASSERT_TRUE(a.socket && b.socket);
    a.lossy = std::make_unique<SocketDebug>(a.socket.get());
    b.lossy = std::make_unique<SocketDebug>(b.socket.get());
    a.lossy->setDropRatio(0.3f);
    b.lossy->setDropRatio(0.3f);
    for (End* e : {&a, &b}) {
        e->connection.setConnectionId(1);
        e->transport.setConnectionId(1);
    }
    a.transport.setPeerAddress(ISocket::Address::ipv4Address(0x7F000001, b.socket->getLocalPort()));
    b.transport.setPeerAddress(ISocket::Address::ipv4Address(0x7F000001, a.socket->getLocalPort()));

    const uint32_t kEvents = 10000, kFromB = 1000000;
    for (uint32_t i = 0; i < kEvents; ++i) {
        ASSERT_TRUE(a.connection.getGameEventManager()->addEventToSendQueue(makeNumber(i)));
        ASSERT_TRUE(b.connection.getGameEventManager()->addEventToSendQueue(makeNumber(kFromB + i)));
    }
    confirmedNumbers().clear();

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!(a.settled() && b.settled() && a.received.size() == kEvents && b.received.size() == kEvents) &&
           std::chrono::steady_clock::now() < deadline) {
        a.sendFrame();
        b.sendFrame();
        if (HasFatalFailure()) return;
        a.lossy->pulse(0.01f);
        b.lossy->pulse(0.01f);
        SocketManager waiter;
        std::vector<ISocket*> both{a.socket.get(), b.socket.get()};
        waiter.sleep(both, 0.002f);
        a.receiveAll();
        b.receiveAll();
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
    for (End* e : {&a, &b}) {
        EXPECT_FALSE(e->sectionsFailed);
        EXPECT_EQ(e->connection.getGameEventManager()->getError(), 0);
        EXPECT_LE(e->maxUnconfirmed, 15);
        EXPECT_GT(e->transport.mNumNotifiedLost, 20u);  // the simulator did drop, and blocks were resent
    }
}
