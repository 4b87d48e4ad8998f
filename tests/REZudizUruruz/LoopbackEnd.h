#pragma once
// One end of a game connection over the real transport on loopback: a client connection whose
// packets go through a transport connection and a bad-network simulator in front of a UDP socket.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Engine/IoNetwork/SocketDebug.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/IoNetworkProtocolNew/SWConnection.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "REZudizUruruz/ClientConnection.h"

namespace korrintest {

struct LoopbackEnd {
    vosk::qv::ClientConnection connection;
    vosk::zarn::io::SWConnection transport;
    std::unique_ptr<vosk::network::UDPSocket> socket;
    std::unique_ptr<vosk::network::SocketDebug> lossy;
    vosk::qv::ClientConnection::GameEventHandler onGameEvent, onStringEvent;
    std::function<void(bool delivered)> onDelivery;
    bool sectionsFailed = false;

    // Whether the transport can take another packet: packets wait in its buffer while its window
    // is full, and no more are built then.
    bool canTransmit() const { return transport.sendBufferSize() < 8; }

    // Builds the frame's packet (when there is room) and sends what the transport holds, then a
    // ping that carries this end's acknowledgements when it has no data of its own to send.
    // Returns whether a packet was built.
    bool sendFrame() {
        bool built = false;
        if (canTransmit()) {
            EXPECT_TRUE(connection.transmitMsgs());
            if (connection.hasPacketToSend()) {
                vosk::zarn::io::BitStream& out = connection.getOutStream();
                EXPECT_EQ(transport.addPacketToSendBuffer(out.getData(), out.getByteSize(), 0), vosk::zarn::io::PROk);
                built = true;
            }
        }
        transport.send(lossy.get());
        vosk::zarn::io::PingRequestPacket ping;
        ping.sourceId = 1;
        transport.sendPingRequest(ping, lossy.get());
        return built;
    }

    void receiveAll() {
        using namespace vosk::zarn::io;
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
            if (!connection.processSections(in, onGameEvent, onStringEvent)) sectionsFailed = true;
        }
        bool delivered;
        while (transport.getPacketDeliveryStatus(delivered)) {
            if (onDelivery) onDelivery(delivered);
            connection.handlePacketStatusNotification(delivered);
        }
    }
};

// Binds two ends to sockets on 127.0.0.1 that point at each other, each behind the simulator
// made by `makeLossy` (a plain one without it). Both connections get id 1.
inline void linkLoopbackEnds(vosk::network::SocketManager& manager, LoopbackEnd& a, LoopbackEnd& b,
                             const std::function<std::unique_ptr<vosk::network::SocketDebug>()>& makeLossy = {}) {
    using vosk::network::ISocket;
    using vosk::network::UDPSocket;
    for (LoopbackEnd* e : {&a, &b}) {
        e->socket.reset(static_cast<UDPSocket*>(manager.listen("127.0.0.1:0", false)));
        ASSERT_TRUE(e->socket);
        e->lossy = makeLossy ? makeLossy() : std::make_unique<vosk::network::SocketDebug>();
        e->lossy->init(e->socket.get());
        e->connection.setConnectionId(1);
        e->transport.setConnectionId(1);
    }
    a.transport.setPeerAddress(ISocket::Address::ipv4Address(0x7F000001, b.socket->getLocalPort()));
    b.transport.setPeerAddress(ISocket::Address::ipv4Address(0x7F000001, a.socket->getLocalPort()));
}

// Lets the simulators deliver what is due, waits briefly for datagrams and receives them at both
// ends.
inline void pumpLoopback(LoopbackEnd& a, LoopbackEnd& b) {
    a.lossy->pulse(0.01f);
    b.lossy->pulse(0.01f);
    vosk::network::SocketManager waiter;
    std::vector<vosk::network::ISocket*> both{a.socket.get(), b.socket.get()};
    waiter.sleep(both, 0.002f);
    a.receiveAll();
    b.receiveAll();
}

}  // namespace korrintest
