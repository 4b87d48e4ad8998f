// Feeds arbitrary datagrams to a listening transport server. Each record of the input is one
// byte choosing the sender (one of four loopback ports) and whether the connection update runs
// first, a 16-bit little-endian length and the datagram. The server listens on a socket that is
// bound to nothing: its replies are counted and dropped, and no system call is made per input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/IoNetworkProtocolNew/NetServer.h"

using namespace vosk::zarn::io;
using vosk::network::ISocket;

namespace {

// Hands out sockets that were never bound: what they send is counted and goes nowhere, and they
// never receive (the input's datagrams are handed to the server directly).
class UnboundSocketManager : public vosk::network::SocketManager {
public:
    ISocket* listen(const std::string&, bool) override { return new vosk::network::UDPSocket(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A kilobyte holds hundreds of datagrams, enough to fill, drop and refill every connection;
    // longer inputs reach no other code and only slow the run down.
    if (size > 1024) return 0;
    static std::ostringstream sink;
    vosk::zarn::setChannelStream(&sink);
    sink.str("");
    static UnboundSocketManager manager;
    socketManager = &manager;
    NetServer* server = new NetServer();
    server->setMaxNumberOfConnections(3);
    server->setVersion(0);
    server->setConnectionTimeOut(0);
    if (server->init("127.0.0.1", 0, false) != PROk) {
        server->release();
        return 0;
    }
    size_t pos = 0;
    int id = -1;
    while (pos + 3 <= size) {
        uint8_t control = data[pos];
        size_t length = data[pos + 1] | (size_t(data[pos + 2]) << 8);
        pos += 3;
        if (length > size - pos) length = size - pos;
        if (length > kMaxPacketSize) length = kMaxPacketSize;
        std::vector<unsigned char> datagram(data + pos, data + pos + length);  // exact size
        pos += length;
        if (control & 4) server->updateConnections(id);
        ISocket::Address from = ISocket::Address::ipv4Address(0x7F000001, static_cast<uint16_t>(9 + (control & 3)));
        server->processDatagram(datagram.data(), static_cast<uint32_t>(datagram.size()), from, id);
        unsigned char block[kMaxPacketSize];
        uint32_t n = 0;
        PResult r;
        int rid = -1;
        while ((r = server->receive(rid, block, n)) != PRNoPacket) {
            if (r == PROk && (n == 0 || n > kMaxBlockSize)) abort();
            if (r == PROk && (control & 8)) server->bufferPacket(rid, block, n, 0);
        }
        if (control & 16) server->send();
        if (server->getNumberOfConnections() > 3) abort();
    }
    server->shutDown();
    server->release();
    vosk::zarn::setChannelStream(nullptr);
    return 0;
}
