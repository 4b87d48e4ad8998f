#pragma once
// What the transport's test programs share: the channels taken while a case runs, a server held by
// reference, one frame of it, a raw peer that speaks the datagram format directly, and the
// datagrams such a peer sends and reads.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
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

inline void sendRequest(RawPeer& peer, const std::string& password = "", const std::string& reconnect = "") {
    unsigned char request[vosk::zarn::io::kConnectRequestSize];
    vosk::zarn::io::buildConnectRequest(request, 0, password, reconnect);
    peer.send(request, vosk::zarn::io::kConnectRequestSize);
}

inline void sendAck(RawPeer& peer, uint8_t id) {
    unsigned char ack[vosk::zarn::io::kConnectAcceptAckSize];
    vosk::zarn::io::buildConnectAcceptAck(ack, id);
    peer.send(ack, vosk::zarn::io::kConnectAcceptAckSize);
}

// The handshake as a client goes through it: its request, the acknowledgement of the accept, then
// the echo of each probe it is sent and, a window of the server's time later (`pass` moves the
// server's clock on so many milliseconds), a ping of its own that asks for the next, until the
// server takes it in. The id of its accept, -1 when it was not taken in.
inline int joinRaw(NetServer* server, const std::function<void(int)>& pass, RawPeer& peer,
                   const std::string& password = "", const std::string& reconnect = "") {
    using namespace vosk::zarn::io;
    sendRequest(peer, password, reconnect);
    const std::vector<unsigned char> accept = peer.expect(server, KindConnectAccept, 1.0);
    if (accept.size() != kConnectAcceptSize) return -1;
    const uint8_t id = accept[8];
    sendAck(peer, id);
    const uint32_t before = server->getNumberOfConnections();
    for (int i = 0; i < 8 && server->getNumberOfConnections() == before; ++i) {
        // As a client pings on while it hears nothing, a probe left out by the server's bounds is
        // asked for again.
        std::vector<unsigned char> probe;
        for (int ask = 0; ask < 5 && probe.empty() && server->getNumberOfConnections() == before; ++ask) {
            probe = peer.expect(server, KindPingRequest, 0.2);
            if (probe.empty()) {
                const std::vector<unsigned char> again = peerPing(id);
                peer.send(again.data(), kPingRequestSize);
            }
        }
        if (server->getNumberOfConnections() != before) break;
        if (probe.size() != kPingRequestSize) return -1;
        if (server->getNumberOfConnections() != before) break;
        const std::vector<unsigned char> echo = echoOf(id, probe);
        peer.send(echo.data(), kPingResponseSize);
        pass(static_cast<int>(NetServer::kProbeWindowMs));
        const std::vector<unsigned char> ping = peerPing(id);
        peer.send(ping.data(), kPingRequestSize);
    }
    return server->getNumberOfConnections() != before ? id : -1;
}

inline int joinRaw(NetServer* server, vosk::zarn::ManualClock& clock, RawPeer& peer, const std::string& password = "",
                   const std::string& reconnect = "") {
    return joinRaw(
        server, [&clock](int ms) { clock.advanceMilliseconds(ms); }, peer, password, reconnect);
}

// Everything the server reports until it has nothing more, by connection.
inline std::map<int, std::vector<vosk::zarn::io::PResult>> drainEvents(NetServer* server) {
    using namespace vosk::zarn::io;
    std::map<int, std::vector<PResult>> events;
    int id = -1;
    unsigned char block[kMaxPacketSize];
    uint32_t length = 0;
    PResult r;
    while ((r = server->receive(id, block, length)) != PRNoPacket) events[id].push_back(r);
    return events;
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
