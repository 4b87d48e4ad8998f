#pragma once
// What the transport's test programs share: the channels taken while a case runs, a server held by
// reference, one frame of it, a raw peer that speaks the datagram format directly, and the
// datagrams such a peer sends and reads.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/IoNetworkProtocolNew/NetServer.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"

namespace transport_test {

using SteadyClock = std::chrono::steady_clock;
using vosk::network::ISocket;
using vosk::network::UDPSocket;
using vosk::zarn::io::NetServer;

struct Fixture {
    std::ostringstream channels;
    Fixture() {
        vosk::zarn::setChannelStream(&channels);
        if (vosk::zarn::io::socketManager == nullptr) vosk::zarn::io::setSocketManager();
    }
    ~Fixture() { vosk::zarn::setChannelStream(nullptr); }
};

struct ServerRef {
    NetServer* server = new NetServer();
    ~ServerRef() { server->release(); }
    NetServer* operator->() { return server; }
};

// A server of `slots` slots on a manual clock of its own, listening on a port the system picks.
struct ClockedServer {
    Fixture fixture;
    vosk::zarn::ManualClock clock;
    ServerRef ref;
    NetServer* server = ref.server;
    bool listening = false;
    explicit ClockedServer(uint32_t slots = 64) {
        server->setClock(clock);
        server->setMaxNumberOfConnections(slots);
        listening = server->init("127.0.0.1", 0, false) == vosk::zarn::io::PROk;
    }
    NetServer* operator->() { return server; }
};

// One frame of the server's transport: on a manual clock it reads what is waiting and the clock
// moves on 5 ms instead of the wait.
inline void tickServer(NetServer* server, const vosk::zarn::ManualClock* clock) {
    vosk::zarn::io::_serverSingleThreadedTick(server, clock != nullptr ? 0.0f : 0.005f);
    if (clock != nullptr) clock->advanceMilliseconds(5);
}

// A data datagram as a peer would build it.
inline std::vector<unsigned char> dataDatagram(uint8_t id, uint32_t seq, uint32_t ack, uint32_t mask,
                                               const std::string& block) {
    using namespace vosk::zarn::io;
    std::vector<unsigned char> d(kDataHeaderSize + block.size());
    PacketHeader h;
    h.sourceId = id;
    h.sequence = static_cast<uint8_t>(seq & 63);
    h.ackSequence = static_cast<uint8_t>(ack & 63);
    h.kind = KindData;
    h.ackMask = mask;
    h.write(d.data());
    putU16(d.data() + 7, static_cast<uint32_t>(block.size()));
    std::memcpy(d.data() + 9, block.data(), block.size());
    return d;
}

// A raw peer that speaks the datagram format directly.
struct RawPeer {
    UDPSocket socket;
    const vosk::zarn::ManualClock* clock = nullptr;  // the server's, when it runs on one
    // From `from` (a loopback address of this machine, as "127.0.0.2") when one is given.
    explicit RawPeer(uint16_t serverPort, const vosk::zarn::ManualClock* serverClock = nullptr,
                     const std::string& from = "")
        : clock(serverClock) {
        if (from.empty())
            socket.create(false);
        else
            socket.listen(from + ":0", false);
        socket.setPeerAddress(ISocket::Address::ipv4Address(0x7F000001, serverPort));
    }
    void send(const unsigned char* p, uint32_t n) { socket.send(p, static_cast<int>(n)); }
    // Ticks the server until a datagram of the kind arrives here.
    std::vector<unsigned char> expect(NetServer* server, uint8_t kind, double seconds = 5.0) {
        unsigned char buffer[2048];
        auto end = SteadyClock::now() + std::chrono::duration<double>(seconds);
        while (SteadyClock::now() < end) {
            tickServer(server, clock);
            int n;
            while ((n = socket.receive(buffer, sizeof(buffer))) > 0)
                if (n >= 7 && vosk::zarn::io::packetKind(buffer) == kind)
                    return std::vector<unsigned char>(buffer, buffer + n);
        }
        return {};
    }
};

// A ping request as a connected peer sends it (it acknowledges nothing).
inline std::vector<unsigned char> peerPing(uint8_t id) {
    using namespace vosk::zarn::io;
    std::vector<unsigned char> ping(kPingRequestSize, 0);
    PacketHeader h;
    h.sourceId = id;
    h.kind = KindPingRequest;
    h.write(ping.data());
    return ping;
}

// The ping response a client sends to the server's ping request `ping`: its bytes 8-11 echoed.
inline std::vector<unsigned char> echoOf(uint8_t id, const std::vector<unsigned char>& ping) {
    using namespace vosk::zarn::io;
    std::vector<unsigned char> pong(kPingResponseSize, 0);
    PacketHeader h;
    h.sourceId = id;
    h.kind = KindPingResponse;
    h.write(pong.data());
    if (ping.size() >= 12) std::memcpy(pong.data() + 8, ping.data() + 8, 4);
    return pong;
}

// The kinds of the datagrams waiting at the peer.
inline std::vector<uint8_t> kindsArrived(RawPeer& peer) {
    std::vector<uint8_t> kinds;
    unsigned char buffer[2048];
    for (int n; (n = peer.socket.receive(buffer, sizeof(buffer))) > 0;)
        if (n >= 7) kinds.push_back(vosk::zarn::io::packetKind(buffer));
    return kinds;
}

}  // namespace transport_test
