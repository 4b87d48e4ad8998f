#pragma once
// Two ends of a stream, each behind its own transport connection on a loopback UDP socket whose
// datagrams pass the bad-network simulator. Each end says how it builds a packet, reads one and
// takes the outcome of one it sent.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/SocketDebug.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/IoNetworkProtocolNew/SWConnection.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"

namespace korrintest {

struct LossyEnd {
    vosk::zarn::io::SWConnection transport;
    std::unique_ptr<vosk::network::UDPSocket> socket;
    std::unique_ptr<vosk::network::SocketDebug> lossy;
    // The next packet, or null when there is nothing to send.
    std::function<vosk::zarn::io::BitStream*()> build;
    std::function<void(vosk::zarn::io::BitStream& in)> read;
    // The outcome of the oldest packet sent.
    std::function<void(bool delivered)> outcome;

    void sendFrame() {
        using namespace vosk::zarn::io;
        // Packets wait in the transport's buffer while its window is full; build no more then.
        if (transport.sendBufferSize() < 8) {
            if (BitStream* out = build()) {
                ASSERT_EQ(transport.addPacketToSendBuffer(out->getData(), out->getByteSize(), 0), PROk);
            }
        }
        transport.send(lossy.get());
        // A ping carries this end's acknowledgements when it has no data of its own to send.
        PingRequestPacket ping;
        ping.sourceId = 1;
        transport.sendPingRequest(ping, lossy.get());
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
            read(in);
        }
        bool delivered;
        while (transport.getPacketDeliveryStatus(delivered)) outcome(delivered);
    }
};

struct LossyLink {
    vosk::network::SocketManager manager;
    LossyEnd a, b;

    // Binds both ends to 127.0.0.1 with the simulator dropping `dropRatio` of each one's datagrams.
    explicit LossyLink(float dropRatio) {
        using vosk::network::ISocket;
        using vosk::network::UDPSocket;
        a.socket.reset(static_cast<UDPSocket*>(manager.listen("127.0.0.1:0", false)));
        b.socket.reset(static_cast<UDPSocket*>(manager.listen("127.0.0.1:0", false)));
        if (!a.socket || !b.socket) return;
        for (LossyEnd* e : {&a, &b}) {
            e->lossy = std::make_unique<vosk::network::SocketDebug>(e->socket.get());
            e->lossy->setDropRatio(dropRatio);
            e->transport.setConnectionId(1);
        }
        a.transport.setPeerAddress(ISocket::Address::ipv4Address(0x7F000001, b.socket->getLocalPort()));
        b.transport.setPeerAddress(ISocket::Address::ipv4Address(0x7F000001, a.socket->getLocalPort()));
    }
    bool ready() const { return a.socket && b.socket; }

    // Runs frames until `done` or the time-out; false on a time-out.
    bool run(const std::function<bool()>& done, std::chrono::seconds timeout) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            a.sendFrame();
            b.sendFrame();
            if (::testing::Test::HasFatalFailure()) return false;
            a.lossy->pulse(0.01f);
            b.lossy->pulse(0.01f);
            vosk::network::SocketManager waiter;
            std::vector<vosk::network::ISocket*> both{a.socket.get(), b.socket.get()};
            waiter.sleep(both, 0.002f);
            a.receiveAll();
            b.receiveAll();
        }
        return true;
    }
};

}  // namespace korrintest
