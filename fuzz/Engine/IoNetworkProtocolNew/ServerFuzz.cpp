// Feeds a transport server that listens on the loopback (a port the system picks), on a manual
// clock the input moves, datagrams from eight sources: sockets of the harness bound on 127.0.0.1
// to 127.0.0.4, two ports each, so that a source reads what the server sent it and can answer as a
// client does. Handshakes of several steps are reached that way: a request, the acknowledgement of
// its accept, the echoes of probes in three windows of the server's time, then data and pings of
// the connection.
//
// The input's first byte sets the server up: bit 0 a join password ("pw"), bit 1 one reconnect slot
// (its password "rc"), bit 2 a ban of 127.0.0.4, bits 3-4 the slots (1 to 4). Records follow:
//   byte 0     bits 0-2 the source; bit 3 the datagram answers what the source was sent: its byte 0
//              becomes the id of the newest accept the source read and, in a ping response (an
//              echo), bytes 8-11 those of the newest ping request (a probe), each where the source
//              read one; bit 4 the source sends it through the sockets and the server's tick reads
//              it, instead of handing it to processDatagram; bit 5 the connection update runs first;
//              bit 6 the blocks received are buffered back; bit 7 the send pass runs after;
//   byte 1     the manual clock moves on before the datagram: 0-199 that many milliseconds, 200-255
//              (byte - 199) * 500 ms (a probe window is 100 ms, the join time 15 s);
//   bytes 2-3  the datagram's length, little-endian (cut to what is left and to the largest datagram);
//   then the datagram.
// Where the set-up fails (a socket of the harness or the server's own cannot be bound), the target
// stops with a message: a server that listens on nothing would pass every input unseen.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/IoNetworkProtocolNew/NetServer.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"

using namespace vosk::zarn::io;
using vosk::network::ISocket;
using vosk::network::UDPSocket;

namespace {

constexpr int kSources = 8;
constexpr uint32_t kConnectionTimeOutMs = 5000;

[[noreturn]] void stop(const std::string& why) {
    std::fprintf(stderr, "network_server_fuzz: %s\n", why.c_str());
    std::abort();
}

// A sender of the input's datagrams and what it read of the server's answers.
struct Source {
    UDPSocket socket;
    ISocket::Address address;
    int acceptedId = -1;
    bool probed = false;
    unsigned char probe[4] = {};

    // Reads what the server sent: the newest accept's id and probe stay.
    void read() {
        unsigned char buffer[kMaxPacketSize + 1];
        for (int n; (n = socket.receive(buffer, sizeof buffer)) > 0;) {
            if (n < static_cast<int>(kHeaderSize)) continue;
            const uint8_t kind = packetKind(buffer);
            if (kind == KindConnectAccept && n == static_cast<int>(kConnectAcceptSize)) acceptedId = buffer[8];
            if (kind == KindPingRequest && n == static_cast<int>(kPingRequestSize)) {
                std::memcpy(probe, buffer + 8, sizeof probe);
                probed = true;
            }
        }
    }
    void forget() {
        read();
        acceptedId = -1;
        probed = false;
    }
};

Source* openSources() {
    static Source sources[kSources];
    for (int i = 0; i < kSources; ++i) {
        const std::string at = "127.0.0." + std::to_string(1 + i / 2) + ":0";
        if (!sources[i].socket.listen(at, false)) stop("the source socket " + at + " cannot be bound");
        if (!sources[i].socket.getLocalAddress(&sources[i].address))
            stop("the source socket " + at + " has no address");
    }
    return sources;
}

uint32_t clockMoveMs(uint8_t code) { return code < 200 ? code : (code - 199u) * 500u; }

NetServer* startServer(uint8_t setup, const vosk::zarn::ManualClock& clock) {
    if (vosk::zarn::io::socketManager == nullptr) vosk::zarn::io::setSocketManager();
    auto* server = new NetServer();
    server->setClock(clock);
    server->setMaxNumberOfConnections(1 + ((setup >> 3) & 3u));
    server->setVersion(0);
    server->setConnectionTimeOut(kConnectionTimeOutMs);
    if ((setup & 1) != 0 && !server->setPassword("pw")) stop("the join password is refused");
    if ((setup & 2) != 0 && !server->setReconnectPassword("rc", 1)) stop("the reconnect password is refused");
    if ((setup & 4) != 0 && !server->addAddressToBanList("127.0.0.4")) stop("the ban of 127.0.0.4 is refused");
    if (server->init("127.0.0.1", 0, false) != PROk || server->getLocalPort() == 0)
        stop("the server does not listen on 127.0.0.1 (a port the system picks)");
    return server;
}

// What the game does with the server's events and blocks, after each datagram.
void takeEvents(NetServer& server, bool bufferBack, uint32_t slots) {
    unsigned char block[kMaxPacketSize];
    uint32_t n = 0;
    PResult r;
    int id = -1;
    while ((r = server.receive(id, block, n)) != PRNoPacket) {
        if (r == PROk && (n == 0 || n > kMaxBlockSize))
            stop("a block of " + std::to_string(n) + " bytes was handed out");
        if (r == PROk && bufferBack) server.bufferPacket(id, block, n, 0);
    }
    if (server.getNumberOfConnections() > slots) stop("more connections than slots");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A kilobyte holds dozens of datagrams, enough to join every slot, drop and join again; longer
    // inputs reach no other code and only slow the run down.
    if (size < 1 || size > 1024) return 0;
    static std::ostringstream sink;
    vosk::zarn::setChannelStream(&sink);
    sink.str("");
    static Source* sources = openSources();
    for (int i = 0; i < kSources; ++i) sources[i].forget();
    const vosk::zarn::ManualClock clock;
    const uint8_t setup = data[0];
    NetServer* server = startServer(setup, clock);
    const uint32_t slots = server->getMaxNumberOfConnections();
    const ISocket::Address serverAddress = ISocket::Address::ipv4Address(0x7F000001, server->getLocalPort());
    size_t pos = 1;
    int id = -1;
    while (pos + 4 <= size) {
        const uint8_t control = data[pos];
        clock.advanceMilliseconds(clockMoveMs(data[pos + 1]));
        size_t length = data[pos + 2] | (size_t(data[pos + 3]) << 8);
        pos += 4;
        if (length > size - pos) length = size - pos;
        if (length > kMaxPacketSize) length = kMaxPacketSize;
        std::vector<unsigned char> datagram(data + pos, data + pos + length);  // exact size
        pos += length;
        Source& source = sources[control & 7];
        if ((control & 8) != 0) {
            source.read();
            if (source.acceptedId >= 0 && !datagram.empty())
                datagram[0] = static_cast<unsigned char>(source.acceptedId);
            if (source.probed && datagram.size() >= 12 && packetKind(datagram.data()) == KindPingResponse)
                std::memcpy(datagram.data() + 8, source.probe, 4);
        }
        if ((control & 32) != 0) server->updateConnections(id);
        if ((control & 16) != 0) {
            source.socket.setPeerAddress(serverAddress);
            source.socket.send(datagram.data(), static_cast<int>(datagram.size()));
            vosk::zarn::io::_serverSingleThreadedTick(server, 0.0f);
        } else {
            server->processDatagram(datagram.data(), static_cast<uint32_t>(datagram.size()), source.address, id);
        }
        takeEvents(*server, (control & 64) != 0, slots);
        if ((control & 128) != 0) server->send();
    }
    server->shutDown();
    server->release();
    vosk::zarn::setChannelStream(nullptr);
    return 0;
}
