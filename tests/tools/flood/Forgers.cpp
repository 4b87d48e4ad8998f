// korrin_flood's forgers of whole handshakes, from loopback addresses (127.0.0.0/8) only, bounded in
// rate and time; SIGTERM or SIGINT ends a role early with its report.
// - Blind forgers send what a joining client sends without reading a word of the server's: a
//   connect request each, the acknowledgement of the accept under every id the server may have
//   given, a recorded first data datagram of a real client under every such id, and a ping request
//   under every id every 5 seconds. They read their sockets only to report how long the server
//   went on serving each of them: nothing they send depends on what came.
// - Handshakes come from ever new identities (an address and a port each), one begun after another
//   at the rate; each reads its accept, acknowledges it and sends nothing more.
#include "Forgers.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "FloodShared.h"

namespace korrin_flood {

namespace {

using namespace vosk::zarn::io;

constexpr double kMaxSeconds = 60.0;
constexpr int kMaxForgers = 256;
constexpr int kMaxIds = 256;
constexpr long kMaxHandshakeRate = 10000;
constexpr int kMaxAddresses = 65536;
constexpr uint32_t kForgersFrom = (127u << 24) | (3u << 16) | 1u;
constexpr uint32_t kHandshakesFrom = (127u << 24) | (4u << 16) | 1u;
// When the blind forgers acknowledge, after their requests, and send their data: a server on the
// same machine has sent its accept and its first data long before. Then a ping round every 5 s.
constexpr double kAckAt = 0.1, kDataAt = 0.4, kPingEvery = 5.0;
// The identities whose sockets stay open to take a late accept.
constexpr size_t kOpenIdentities = 256;

volatile std::sig_atomic_t gStopped = 0;
void stopRole(int) { gStopped = 1; }

struct ForgerOptions {
    std::string role, datagram;
    int port = 0, sources = 16, ids = 16, addresses = kMaxAddresses;
    uint32_t to = INADDR_LOOPBACK, from = 0;
    double seconds = 5.0;
    long rate = 20;
};

uint32_t firstAddress(const ForgerOptions& o) {
    return o.from != 0 ? o.from : o.role == "forgers" ? kForgersFrom : kHandshakesFrom;
}

bool parseForgers(int argc, char** argv, ForgerOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        double n = 0;
        const auto number = [&](double low, double high) {
            char* end = nullptr;
            if (v == nullptr) return false;
            n = std::strtod(v, &end);
            ++i;
            return end != v && *end == '\0' && n >= low && n <= high;
        };
        if (a == "--forgers" && number(1, kMaxForgers)) {
            o.role = "forgers";
            o.sources = static_cast<int>(n);
        } else if (a == "--handshakes") {
            o.role = "handshakes";
        } else if (a == "--ids" && number(1, kMaxIds)) {
            o.ids = static_cast<int>(n);
        } else if (a == "--datagram" && v != nullptr) {
            o.datagram = argv[++i];
        } else if (a == "--addresses" && number(1, kMaxAddresses)) {
            o.addresses = static_cast<int>(n);
        } else if (a == "--rate" && number(1, kMaxHandshakeRate)) {
            o.rate = static_cast<long>(n);
        } else if (a == "--seconds" && number(0, kMaxSeconds)) {
            o.seconds = n;
        } else if (a == "--port" && number(1, 65535)) {
            o.port = static_cast<int>(n);
        } else if ((a != "--to" && a != "--from") || v == nullptr ||
                   !loopbackAddress(argv[++i], a == "--to" ? o.to : o.from)) {
            return false;
        }
    }
    if (o.role.empty() || o.port == 0 || (o.role == "forgers" && o.datagram.empty())) return false;
    // The addresses counted up from the first stay loopback addresses.
    const uint32_t count = static_cast<uint32_t>(o.role == "forgers" ? o.sources : o.addresses);
    return ((firstAddress(o) + count - 1) >> 24) == 127;
}

void sendTo(int fd, const unsigned char* p, size_t n, const sockaddr_in& to) {
    sendto(fd, p, n, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// The transport data datagram in the file; empty, with a message, when it holds none.
std::vector<unsigned char> recordedDatagram(const std::string& path) {
    std::vector<unsigned char> bytes(kMaxPacketSize + 1);
    FILE* f = std::fopen(path.c_str(), "rb");
    const size_t n = f != nullptr ? std::fread(bytes.data(), 1, bytes.size(), f) : 0;
    if (f != nullptr) std::fclose(f);
    bytes.resize(n);
    if (n >= kHeaderSize && n <= kMaxPacketSize && packetKind(bytes.data()) == KindData) return bytes;
    std::fprintf(stderr, "korrin_flood: %s holds no data datagram of the transport\n", path.c_str());
    return {};
}

// Sends the datagram from every socket once under each id (byte 0), as `make` writes it.
template <typename Make>
void underEveryId(const std::vector<int>& sockets, int ids, const sockaddr_in& to, std::vector<unsigned char>& p,
                  Make make) {
    for (int fd : sockets)
        for (int id = 0; id < ids; ++id) {
            make(p.data(), static_cast<uint8_t>(id));
            sendTo(fd, p.data(), p.size(), to);
        }
}

int blindForgers(const ForgerOptions& o) {
    std::vector<unsigned char> data = recordedDatagram(o.datagram);
    if (data.empty()) return 1;
    std::vector<int> sockets;
    for (int i = 0; i < o.sources; ++i) {
        const int fd = boundSocket(firstAddress(o) + static_cast<uint32_t>(i));
        if (fd < 0) break;
        sockets.push_back(fd);
    }
    if (static_cast<int>(sockets.size()) != o.sources) return 1;
    const sockaddr_in to = addressOf(o.to, o.port);
    std::vector<unsigned char> request(kConnectRequestSize), ack(kConnectAcceptAckSize), ping(kPingRequestSize);
    buildConnectRequest(request.data(), kGameVersion, "", "");
    // A ping request carries the sequence and the acknowledgements of the recorded client's data.
    const PacketHeader recorded = PacketHeader::read(data.data());
    const Clock::time_point start = Clock::now();
    // One source after another: an empty server hands out its ids in this order.
    for (int fd : sockets) sendTo(fd, request.data(), request.size(), to);
    std::vector<double> heard(sockets.size(), -1.0);
    std::vector<char> accepted(sockets.size(), 0);
    long closed = 0, pings = 0;
    double nextPing = kDataAt;
    bool acked = false;
    for (double t; (t = secondsSince(start)) < o.seconds && gStopped == 0;) {
        if (!acked && t >= kAckAt) {
            underEveryId(sockets, o.ids, to, ack, [](unsigned char* p, uint8_t id) { buildConnectAcceptAck(p, id); });
            acked = true;
        }
        if (acked && t >= nextPing) {
            if (nextPing == kDataAt)
                underEveryId(sockets, o.ids, to, data, [](unsigned char* p, uint8_t id) { p[0] = id; });
            underEveryId(sockets, o.ids, to, ping, [&](unsigned char* p, uint8_t id) {
                PacketHeader h = recorded;
                h.sourceId = id;
                h.kind = KindPingRequest;
                h.write(p);
                putU32(p + 8, static_cast<uint32_t>(t * 1000));
                p[12] = 0;
            });
            pings += static_cast<long>(sockets.size()) * o.ids;
            nextPing += kPingEvery;
        }
        takeWaiting(sockets, 10, [&](size_t i, const unsigned char* p, int n) {
            heard[i] = secondsSince(start);
            accepted[i] |= n == static_cast<int>(kConnectAcceptSize) && packetKind(p) == KindConnectAccept;
            closed += n == static_cast<int>(kDisconnectSize) && packetKind(p) == KindDisconnect;
        });
    }
    const double took = secondsSince(start);
    // The requests went out at the start: the last word from the server is how long it served.
    const double heldMost = std::max(0.0, *std::max_element(heard.begin(), heard.end()));
    std::printf(
        "forgers | sources %zu | ids %d | accepted %ld | pings %ld | closed %ld | held most %.2f | seconds %.2f\n",
        sockets.size(), o.ids, static_cast<long>(std::count(accepted.begin(), accepted.end(), 1)), pings, closed,
        heldMost, took);
    for (int fd : sockets) close(fd);
    return 0;
}

int handshakes(const ForgerOptions& o) {
    const sockaddr_in to = addressOf(o.to, o.port);
    unsigned char request[kConnectRequestSize];
    buildConnectRequest(request, kGameVersion, "", "");
    struct Identity {
        int fd;
        bool answered;
    };
    std::deque<Identity> open;
    std::vector<int> sockets;
    long tried = 0, accepted = 0, denied = 0;
    const long total = static_cast<long>(o.rate * o.seconds);
    const Clock::time_point start = Clock::now();
    while (gStopped == 0 && secondsSince(start) < o.seconds) {
        if (tried < total && tried <= static_cast<long>(secondsSince(start) * o.rate)) {
            if (open.size() >= kOpenIdentities) {
                close(open.front().fd);
                open.pop_front();
            }
            const int fd = boundSocket(firstAddress(o) + static_cast<uint32_t>(tried % o.addresses));
            if (fd < 0) break;
            sendTo(fd, request, sizeof request, to);
            open.push_back({fd, false});
            ++tried;
        }
        sockets.clear();
        for (const Identity& identity : open) sockets.push_back(identity.fd);
        const double due = static_cast<double>(tried) / o.rate - secondsSince(start);
        takeWaiting(sockets, std::clamp(static_cast<int>(due * 1000), 0, 10),
                    [&](size_t i, const unsigned char* p, int n) {
                        Identity& identity = open[i];
                        if (identity.answered) return;
                        if (n == static_cast<int>(kConnectAcceptSize) && packetKind(p) == KindConnectAccept) {
                            unsigned char ack[kConnectAcceptAckSize];
                            buildConnectAcceptAck(ack, p[8]);
                            sendTo(identity.fd, ack, sizeof ack, to);
                            identity.answered = true;
                            ++accepted;
                        } else if (n == static_cast<int>(kConnectDeniedSize) && packetKind(p) == KindConnectDenied) {
                            identity.answered = true;
                            ++denied;
                        }
                    });
    }
    const double took = secondsSince(start);
    std::printf("handshakes | tried %ld | accepted %ld | denied %ld | seconds %.2f | rate %.0f\n", tried, accepted,
                denied, took, took > 0 ? tried / took : 0.0);
    for (const Identity& identity : open) close(identity.fd);
    return 0;
}

}  // namespace

const char* forgerUsage() {
    return "  ROLE --forgers N --datagram FILE [--ids M]: N blind forgers, each from an address of its own\n"
           "       counting up from the address (default 127.3.0.1), send a connect request, the accept's\n"
           "       acknowledgement under each id 0..M-1 (default 16), the transport data datagram of FILE\n"
           "       (korrin_flood --relay --record writes one) under each id, and a ping request under each\n"
           "       id every 5 s, for S seconds; they never answer the server. Prints \"forgers | sources\n"
           "       <n> | ids <m> | accepted <n> | pings <n> | closed <n> | held most <s> | seconds <s>\"\n"
           "       (the latest anything came from the server for a forger, after its request)\n"
           "  ROLE --handshakes [--rate R] [--addresses A]: R identities a second (default 20), each a port\n"
           "       of the next of A addresses (default 65536) counting up from the address (default\n"
           "       127.4.0.1), ask to connect and acknowledge their accepts, nothing more, for S seconds;\n"
           "       prints \"handshakes | tried <n> | accepted <n> | denied <n> | seconds <s> | rate <r>\"\n"
           "  SIGTERM or SIGINT ends these two roles early, with their reports.\n";
}

bool isForgerRole(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--forgers" || std::string(argv[i]) == "--handshakes") return true;
    return false;
}

int runForgers(int argc, char** argv) {
    ForgerOptions o;
    if (!parseForgers(argc, argv, o)) {
        std::fputs("usage: korrin_flood --port P [--to A] [--from A] [--seconds S] ROLE\n", stderr);
        std::fputs(forgerUsage(), stderr);
        return 2;
    }
    struct sigaction stop {};
    stop.sa_handler = stopRole;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    return o.role == "forgers" ? blindForgers(o) : handshakes(o);
}

}  // namespace korrin_flood
