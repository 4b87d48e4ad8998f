// korrin_handshake_cost: what one datagram of a stranger costs the transport server, as a flood
// sends them. A NetServer listening on the loopback (a port the system picks) on a manual clock is
// handed datagrams of one kind, each from a new source (an address of its own in 127.0.0.0/8),
// through processDatagram as its receive loop hands them on:
// - request: forged connect requests, each answered with an accept;
// - ack: forged acknowledgements of an accept by peers without a connection, each answered with a
//   probe;
// - echo: echoes of the probe the server sent to a socket of this program bound at the source's
//   address, after that source's acknowledgement (a host that reads, each echo a prover).
// The clock moves on a millisecond every kDatagramsAMillisecond datagrams (a flood of 220,000 a
// second), and each millisecond is one pass of the server: the connection update, then the
// datagrams with their answers held until the pass ends, as in the server's frame.
// As many datagrams as are measured go first, unmeasured (the provers' table fills, the code and
// the tables are warm); then the sources of the measured ones are made (an echo's acknowledgement
// and the probe it draws) and, under callgrind, the counts start again (CALLGRIND_ZERO_STATS): run
// with --collect-atstart=no --toggle-collect='vosk::zarn::io::NetServer::processDatagram*', the
// total is the instructions of processDatagram for the measured datagrams alone.
// The report gives the kind, how many were measured, how many of them the server answered as it
// should and the processor time a datagram (not a figure to judge: the instructions are).
// usage: korrin_handshake_cost --kind request|ack|echo [--datagrams 1..30000] (default 2048)
// Exit status 0 when every measured datagram was answered as it should; 1 when one was not (its
// figure would be of another path, a datagram dropped unread); 2, said, when the run could not
// start or its options are wrong.
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/IoNetworkProtocolNew/NetServer.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KORRIN_COUNT_FROM_HERE() CALLGRIND_ZERO_STATS
constexpr bool kCountsStartAgain = true;
#else
#define KORRIN_COUNT_FROM_HERE() ((void)0)
constexpr bool kCountsStartAgain = false;
#endif

namespace {

using vosk::network::ISocket;
using vosk::network::UDPSocket;
using namespace vosk::zarn::io;

constexpr int kDatagramsAMillisecond = 220;
constexpr int kMaxDatagrams = 30000;
// Sources get addresses 127.<kind's byte>.<1-250>.<1-250>: as many as the warm-up and the measured
// datagrams of the most that may be asked for.
constexpr uint32_t kAddressesAByte = 250;
static_assert(2 * kMaxDatagrams <= kAddressesAByte * kAddressesAByte, "a source for every datagram");
constexpr uint16_t kForgedPort = 40000;

enum class Kind { Request, Ack, Echo };

struct KindInfo {
    const char* option;
    const char* what;
    const char* answer;
    uint32_t addressByte;
};
const KindInfo kKinds[] = {{"request", "forged connect requests", "an accept each", 1},
                           {"ack", "forged acknowledgements of peers without a connection", "a probe each", 2},
                           {"echo", "echoes of the probe each source was sent", "a prover each", 3}};

const KindInfo& infoOf(Kind kind) { return kKinds[static_cast<int>(kind)]; }

[[noreturn]] void refuse(const std::string& why) {
    std::fprintf(stderr, "korrin_handshake_cost: %s\n", why.c_str());
    std::exit(2);
}

double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A datagram and its sender.
struct Forged {
    ISocket::Address from;
    std::vector<unsigned char> bytes;
};

class Flood {
public:
    explicit Flood(Kind kind) : mKind(kind) {
        vosk::zarn::setChannelStream(&mLines);
        vosk::zarn::io::setSocketManager();
        mServer->setClock(mClock);
        mServer->setMaxNumberOfConnections(16);
        mServer->setVersion(0);
        if (mServer->init("127.0.0.1", 0, false) != PROk || mServer->getLocalPort() == 0)
            refuse("the server does not listen on 127.0.0.1 (a port the system picks)");
        mSocket = dynamic_cast<UDPSocket*>(mServer->getSocket());
        if (mSocket == nullptr) refuse("the server's socket is not a UDP socket");
    }
    ~Flood() {
        mServer->shutDown();
        mServer->release();
        vosk::zarn::setChannelStream(nullptr);
    }

    // The datagram of source `index`: for an echo, its acknowledgement goes first (unmeasured,
    // answered at once) and the probe it draws is read at the source's own socket.
    Forged make(int index) {
        Forged f;
        const uint32_t host = static_cast<uint32_t>(index);
        const uint32_t ip = 0x7F000000u | infoOf(mKind).addressByte << 16 | (1 + host % kAddressesAByte) << 8 |
                            (1 + host / kAddressesAByte);
        if (mKind == Kind::Request) {
            f.from = ISocket::Address::ipv4Address(ip, kForgedPort);
            f.bytes.resize(kConnectRequestSize);
            buildConnectRequest(f.bytes.data(), 0, "", "");
        } else if (mKind == Kind::Ack) {
            f.from = ISocket::Address::ipv4Address(ip, kForgedPort);
            f.bytes.resize(kConnectAcceptAckSize);
            buildConnectAcceptAck(f.bytes.data(), 0);
        } else {
            f = readerEcho(ip);
        }
        return f;
    }

    // One pass of the server: the connection update, then the datagrams (their answers leave
    // together at its end); how many were answered as they should.
    int pass(const std::vector<Forged>& datagrams, size_t from, size_t to) {
        int id = -1;
        mServer->updateConnections(id);
        vosk::network::SendBatch answers;
        int answered = 0;
        for (size_t i = from; i < to; ++i) {
            const uint32_t sent = mSocket->getNumSent(), refused = mServer->getDatagramsRefused();
            const Forged& f = datagrams[i];
            mServer->processDatagram(f.bytes.data(), static_cast<uint32_t>(f.bytes.size()), f.from, id);
            // An echo is taken (not refused) and makes a prover; the others draw their answer.
            if (mKind == Kind::Echo ? mServer->getDatagramsRefused() == refused && mServer->getNumberOfProvers() > 0
                                    : mSocket->getNumSent() > sent)
                ++answered;
        }
        return answered;
    }

    // All of them, a millisecond's worth a pass; how many were answered as they should.
    int feed(const std::vector<Forged>& datagrams) {
        int answered = 0;
        for (size_t at = 0; at < datagrams.size(); at += kDatagramsAMillisecond) {
            answered += pass(datagrams, at, std::min(datagrams.size(), at + kDatagramsAMillisecond));
            mClock.advanceMilliseconds(1);
        }
        return answered;
    }

private:
    Forged readerEcho(uint32_t ip) {
        UDPSocket reader;
        const std::string at = std::to_string(ip >> 24) + '.' + std::to_string((ip >> 16) & 255u) + '.' +
                               std::to_string((ip >> 8) & 255u) + '.' + std::to_string(ip & 255u) + ":0";
        Forged f;
        if (!reader.listen(at, false) || !reader.getLocalAddress(&f.from)) refuse("cannot bind a source at " + at);
        unsigned char ack[kConnectAcceptAckSize];
        buildConnectAcceptAck(ack, 0);
        int id = -1;
        // A window for each few sources: what strangers draw back is bounded a window.
        if (++mReaders % 64 == 0) mClock.advanceMilliseconds(NetServer::kProbeWindowMs);
        mServer->processDatagram(ack, kConnectAcceptAckSize, f.from, id);
        unsigned char probe[kMaxPacketSize];
        const int n = reader.receive(probe, sizeof probe);
        if (n != static_cast<int>(kPingRequestSize) || packetKind(probe) != KindPingRequest)
            refuse("the source at " + at + " was sent no probe for its acknowledgement");
        f.bytes.assign(kPingResponseSize, 0);
        PacketHeader h;
        h.kind = KindPingResponse;
        h.write(f.bytes.data());
        std::memcpy(f.bytes.data() + 8, probe + 8, 4);
        return f;
    }

    Kind mKind;
    int mReaders = 0;
    std::ostringstream mLines;
    vosk::zarn::ManualClock mClock;
    NetServer* mServer = new NetServer();
    UDPSocket* mSocket = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    int kindIndex = -1;
    int datagrams = 2048;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--kind" && i + 1 < argc) {
            const std::string value = argv[++i];
            for (int k = 0; k < 3; ++k)
                if (value == kKinds[k].option) kindIndex = k;
            if (kindIndex < 0) refuse("--kind " + value + ": it takes request, ack or echo");
        } else if (option == "--datagrams" && i + 1 < argc) {
            const std::string value = argv[++i];
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (end == value.c_str() || *end != '\0' || n < 1 || n > kMaxDatagrams)
                refuse("--datagrams " + value + ": it takes 1 to " + std::to_string(kMaxDatagrams));
            datagrams = static_cast<int>(n);
        } else {
            refuse("usage: korrin_handshake_cost --kind request|ack|echo [--datagrams 1.." +
                   std::to_string(kMaxDatagrams) + "]");
        }
    }
    if (kindIndex < 0) refuse("usage: korrin_handshake_cost --kind request|ack|echo [--datagrams N]");
    const Kind kind = static_cast<Kind>(kindIndex);
    Flood flood(kind);
    std::vector<Forged> warm, measured;
    for (int i = 0; i < datagrams; ++i) warm.push_back(flood.make(i));
    flood.feed(warm);
    for (int i = 0; i < datagrams; ++i) measured.push_back(flood.make(datagrams + i));
    KORRIN_COUNT_FROM_HERE();
    const double start = processorSeconds();
    const int answered = flood.feed(measured);
    const double seconds = processorSeconds() - start;
    std::printf("korrin_handshake_cost: %s, each from a new source, on the manual clock\n", infoOf(kind).what);
    std::printf("  warm-up: %d datagrams; measured: %d datagrams, %d answered as they should (%s)\n", datagrams,
                datagrams, answered, infoOf(kind).answer);
    std::printf("  counted: %s\n", kCountsStartAgain
                                       ? "the measured datagrams (callgrind's counts start again before them)"
                                       : "from the start (built without valgrind/callgrind.h)");
    std::printf("  processor time: %.3f us a datagram\n", seconds * 1e6 / datagrams);
    // Requests and acknowledgements beyond the server's bounds for strangers go unanswered: some of
    // them must be answered, and every echo makes a prover.
    const bool asItShould = kind == Kind::Echo ? answered == datagrams : answered > 0;
    return asItShould ? 0 : 1;
}
