// korrin_flood: a loopback flood of one kind of the transport's datagrams at a server, peers that
// hold its slots as an attacker's do, server-info requests that measure what the server still
// answers, or a relay that delays a client's datagrams. See usage() for the roles and options.
// Everything it sends goes to a loopback address (127.0.0.0/8), at a bounded rate for a bounded
// time, and it stops by itself.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <deque>
#include <random>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/IoNetworkProtocolNew/PResult.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "FloodShared.h"
#include "Forgers.h"
#include "RawSend.h"

namespace {

using namespace vosk::zarn::io;
using namespace korrin_flood;

constexpr double kMaxSeconds = 60.0;
constexpr long kMaxRate = 2000000;
constexpr int kMaxSources = 64;
constexpr int kMaxAddresses = 65536;
constexpr int kMaxPeers = 256;
constexpr double kMaxDelayMs = 10000.0;
// The ports of the relay's earlier clients it keeps open.
constexpr size_t kEarlierClientPorts = 32;
// Datagrams one system call sends.
constexpr int kBurst = 64;

const char* usage() {
    return "usage: korrin_flood --port P [--to A] [--from A] [--seconds S] ROLE\n"
           "  ROLE --kind connect|ack|ping|info [--rate R] [--sources N]: sends R datagrams a second (default\n"
           "       100000) of that kind from N ports of the address (default 127.0.0.2, 16 ports) for S\n"
           "       seconds (default 5); prints \"flood <kind> | sent <n> | seconds <s> | rate <r>\" (SIGTERM or\n"
           "       SIGINT ends it early, with that line)\n"
           "       With --addresses A each datagram comes from a port of its own of the next of A addresses\n"
           "       counting up from the address (default 127.1.0.1), as forged requests do; with --at-once\n"
           "       they go a round at a time, one from each address; with --spread the addresses lie\n"
           "       each in the next /16 network (127.1 to 127.255 in turn, hosts from .0.1 up in each, or\n"
           "       from the last two bytes of --from: 127.0.128.0 gives 127.1.128.0, 127.2.128.0, ...); so\n"
           "       --spread --from 127.0.128.0 --addresses 4096 --rate 100 plants addresses that the\n"
           "       server answers while it is calm, and the same at --rate 2000 has them ask again.\n"
           "       With --raw the datagrams are forged through a raw socket (CAP_NET_RAW): from N ports of\n"
           "       the address (40000 on), or with --addresses each from the next address and a port of its\n"
           "       own (1024 on), as fast as bound sockets do not go. With --password TEXT connect requests\n"
           "       carry that join password. A ping is a ping request under id 0.\n"
           "  ROLE --sink: a plain receive loop on the address and port (default 127.0.0.1): waits in poll\n"
           "       while nothing is there, then a millisecond (so a flood is read in full batches), reads 256\n"
           "       datagrams a system call with their arrival times, a buffer of 4 MB (as the server's socket\n"
           "       reads) and drops them, for S seconds; prints \"sink | received <n> | seconds <s>\" (what a\n"
           "       datagram costs a program that does nothing with it, to weigh the server's cost against)\n"
           "  ROLE --silent N: N ports of the address (default 127.0.0.2) each ask to connect once a second\n"
           "       and acknowledge every accept, and send nothing else, for S seconds; prints \"silent |\n"
           "       sockets <n> | accepts <n> | closed <n>\"\n"
           "  ROLE --idle N: N ports of the address (default 127.0.0.2) each join the transport (asking again\n"
           "       a second later until the server sends it data), echo its probes and pings, never sending\n"
           "       the game anything, for S seconds; prints \"idle | peers <n> | joined <n> | closed <n> | gave\n"
           "       way <n> | open <n> | held most <s> | told full <n>\": of the peers that joined (were sent\n"
           "       data), those the server closed, those it told it is full, those still connected at the end,\n"
           "       and the longest any held its connection (until it was closed or gave way, or until the\n"
           "       end); beside them the times a peer was told the server is full before it joined\n"
           "  ROLE --relay --delay MS: relays the datagrams of one client (the last that wrote to it) to the\n"
           "       server and back, from a port of the address (default 127.0.0.1; a new port for each new\n"
           "       client), each way MS/2 late, for S seconds; prints \"relay | port <p>\" when it listens\n"
           "       and \"relay | forwarded <n> | lost <n>\" at the end (SIGTERM or SIGINT ends it early).\n"
           "       With --loss PERCENT it loses that share of the datagrams each way, drawn from a sequence\n"
           "       of a fixed seed for each way (--seed N, default 1); with --record FILE it writes the\n"
           "       client's first answer into FILE: its first data datagram that acknowledges one of the\n"
           "       server's\n"
           "       --kind ase|ase-ping|gamespy|gamespy-empty sends a query of a browser plug-in's port instead\n"
           "       (the status query; a ping, or a query of no keyword, answered in a few bytes)\n"
           "  ROLE --info [--count N] [--query ase|gamespy]: N server-info requests (default 100), each from\n"
           "       one of 20 loopback addresses from 127.0.0.10 on (or from --from; each asks every 0.6 s), and\n"
           "       prints \"info | asked <n> | answered <n> | median ms <m> | p90 ms <p>\"; with --query the\n"
           "       status queries of that plug-in's port (its first datagram back is the answer)\n"
           "Addresses are loopback addresses (127.x.y.z); S is at most 60, R at most 2000000.\n";
}

struct Options {
    int port = 0;
    uint32_t to = INADDR_LOOPBACK, from = 0;
    double seconds = 5.0, delayMs = 0.0, lossPercent = 0.0;
    unsigned seed = 1;
    std::string record;
    long rate = -1;
    int sources = 16, count = 100, addresses = 0, peers = 0;
    bool atOnce = false, spread = false, raw = false;
    std::string kind, role, query, password;
};

// The flood kinds that are queries of a browser plug-in's port, with their datagrams.
struct QueryKind {
    const char* name;
    const char* datagram;
};
constexpr QueryKind kQueryKinds[] = {
    {"ase", "s"}, {"ase-ping", "p1234"}, {"gamespy", "\\status\\"}, {"gamespy-empty", "\\x\\"}};
const QueryKind* queryKind(const std::string& name) {
    for (const QueryKind& k : kQueryKinds)
        if (name == k.name) return &k;
    return nullptr;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        auto number = [&](double low, double high, double& out) {
            char* end = nullptr;
            if (v == nullptr) return false;
            out = std::strtod(v, &end);
            ++i;
            return end != v && *end == '\0' && out >= low && out <= high;
        };
        double n = 0;
        if (a == "--info" || a == "--relay" || a == "--sink") {
            o.role = a.substr(2);
        } else if (a == "--at-once") {
            o.atOnce = true;
        } else if (a == "--spread") {
            o.spread = true;
        } else if (a == "--raw") {
            o.raw = true;
        } else if (a == "--password" && v != nullptr) {
            o.password = argv[++i];
            if (o.password.size() > 31) return false;
        } else if (a == "--silent" || a == "--idle") {
            o.role = a.substr(2);
            if (!number(1, kMaxPeers, n)) return false;
            o.peers = static_cast<int>(n);
        } else if (a == "--addresses") {
            if (!number(1, kMaxAddresses, n)) return false;
            o.addresses = static_cast<int>(n);
        } else if (a == "--delay") {
            if (!number(0, kMaxDelayMs, o.delayMs)) return false;
        } else if (a == "--loss") {
            if (!number(0, 100, o.lossPercent)) return false;
        } else if (a == "--seed") {
            if (!number(0, 4294967295.0, n)) return false;
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--record" && v != nullptr) {
            o.record = argv[++i];
        } else if (a == "--kind" && v != nullptr) {
            o.role = "flood";
            o.kind = argv[++i];
            if (o.kind != "connect" && o.kind != "ack" && o.kind != "ping" && o.kind != "info" &&
                queryKind(o.kind) == nullptr)
                return false;
        } else if (a == "--query" && v != nullptr) {
            o.query = argv[++i];
            if (o.query != "ase" && o.query != "gamespy") return false;
        } else if (a == "--to" || a == "--from") {
            if (v == nullptr || !loopbackAddress(v, a == "--to" ? o.to : o.from)) return false;
            ++i;
        } else if (a == "--port") {
            if (!number(1, 65535, n)) return false;
            o.port = static_cast<int>(n);
        } else if (a == "--seconds") {
            if (!number(0, kMaxSeconds, o.seconds)) return false;
        } else if (a == "--rate") {
            if (!number(1, kMaxRate, n)) return false;
            o.rate = static_cast<long>(n);
        } else if (a == "--sources") {
            if (!number(1, kMaxSources, n)) return false;
            o.sources = static_cast<int>(n);
        } else if (a == "--count") {
            if (!number(1, 100000, n)) return false;
            o.count = static_cast<int>(n);
        } else {
            return false;
        }
    }
    // The addresses counted up from the first stay loopback addresses (spread ones always do).
    const uint32_t first = o.from != 0 ? o.from : (127u << 24) | (1u << 16) | 1u;
    if (o.addresses > 0 && !o.spread && ((first + static_cast<uint32_t>(o.addresses) - 1) >> 24) != 127) return false;
    // So do the browsers' 20.
    if (o.role == "info" && o.from != 0 && ((o.from + 19) >> 24) != 127) return false;
    return o.port != 0 && !o.role.empty();
}

// The datagram of the flood's kind.
std::vector<unsigned char> floodDatagram(const std::string& kind, const std::string& password = "") {
    if (const QueryKind* query = queryKind(kind))
        return {query->datagram, query->datagram + std::strlen(query->datagram)};
    if (kind == "connect") {
        std::vector<unsigned char> p(kConnectRequestSize);
        buildConnectRequest(p.data(), kGameVersion, password, "");
        return p;
    }
    if (kind == "ping") {
        std::vector<unsigned char> p(kPingRequestSize, 0);
        PacketHeader h;
        h.kind = KindPingRequest;
        h.write(p.data());
        return p;
    }
    if (kind == "ack") {
        std::vector<unsigned char> p(kConnectAcceptAckSize);
        buildConnectAcceptAck(p.data(), 0);
        return p;
    }
    std::vector<unsigned char> p(kHeaderSize + 1, 0);
    PacketHeader h;
    h.kind = KindServerInfoRequest;
    h.write(p.data());
    return p;
}

// Set by SIGTERM or SIGINT: a flood, the sink or the relay ends at once, with its report.
volatile std::sig_atomic_t gStopped = 0;
void stopRole(int) { gStopped = 1; }
void stopOnSignals() {
    struct sigaction stop {};
    stop.sa_handler = stopRole;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
}

void pauseBriefly() {
    timespec pause{0, 200000};
    nanosleep(&pause, nullptr);
}

// The flood from ever new ports of A addresses in turn: a socket of its own for each datagram.
int floodFromAddresses(const Options& o) {
    const uint32_t first = o.from != 0 ? o.from : (127u << 24) | (1u << 16) | 1u;
    // The first host of each spread network: the last two bytes of the first address.
    const uint32_t spreadHosts = o.from != 0 ? o.from & 0xffffu : 1u;
    const std::vector<unsigned char> datagram = floodDatagram(o.kind, o.password);
    const sockaddr_in to = addressOf(o.to, o.port);
    const long rate = o.rate > 0 ? o.rate : 100000;
    const long total = static_cast<long>(rate * o.seconds);
    // A round of one datagram from each address goes out at once, or one datagram at a time.
    const long step = o.atOnce ? o.addresses : 1;
    const Clock::time_point start = Clock::now();
    long sent = 0, next = 0;
    while (sent < total && secondsSince(start) < o.seconds + 1.0 && gStopped == 0) {
        if (sent + step > static_cast<long>(secondsSince(start) * rate) + step) {
            pauseBriefly();
            continue;
        }
        for (long k = 0; k < step && sent < total; ++k, ++sent) {
            const uint32_t i = static_cast<uint32_t>(next++ % o.addresses);
            const uint32_t address =
                o.spread ? (127u << 24) | ((1 + i % 255) << 16) | ((spreadHosts + i / 255) & 0xffffu) : first + i;
            const int fd = boundSocket(address);
            if (fd < 0) return 1;
            sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            close(fd);
        }
    }
    const double took = secondsSince(start);
    std::printf("flood %s | sent %ld | seconds %.2f | rate %.0f\n", o.kind.c_str(), sent, took,
                took > 0 ? sent / took : 0.0);
    return 0;
}

// The flood forged through a raw socket: from the sources' ports of the address, or from ever new
// sources (the next of the addresses, a port of its own), in bursts as the rate allows.
int rawFlood(const Options& o) {
    RawSender raw;
    if (!raw.open("--raw", addressOf(o.to, o.port))) return 1;
    const uint32_t first = o.from != 0 ? o.from : o.addresses > 0 ? (127u << 24) | (1u << 16) | 1u : (127u << 24) | 2u;
    const std::vector<unsigned char> datagram = floodDatagram(o.kind, o.password);
    const long rate = o.rate > 0 ? o.rate : 100000;
    const long total = static_cast<long>(rate * o.seconds);
    const Clock::time_point start = Clock::now();
    constexpr long kPorts = 65535 - 1024 + 1;
    for (long next = 0; next < total && secondsSince(start) < o.seconds + 1.0 && gStopped == 0;) {
        const long due = std::min(total, static_cast<long>(secondsSince(start) * rate) + 1);
        if (next >= due) {
            raw.flush();
            pauseBriefly();
            continue;
        }
        for (; next < due; ++next) {
            if (o.addresses > 0)
                raw.add(first + static_cast<uint32_t>(next % o.addresses),
                        1024 + static_cast<int>((next / o.addresses) % kPorts), datagram.data(), datagram.size());
            else
                raw.add(first, 40000 + static_cast<int>(next % o.sources), datagram.data(), datagram.size());
        }
    }
    raw.flush();
    const double took = secondsSince(start);
    std::printf("flood %s | sent %ld | seconds %.2f | rate %.0f\n", o.kind.c_str(), raw.sent(), took,
                took > 0 ? raw.sent() / took : 0.0);
    return 0;
}

int flood(const Options& o) {
    stopOnSignals();
    if (o.raw) return rawFlood(o);
    if (o.addresses > 0) return floodFromAddresses(o);
    const uint32_t from = o.from != 0 ? o.from : (127u << 24) | 2u;
    std::vector<int> sockets;
    for (int i = 0; i < o.sources; ++i) {
        const int fd = boundSocket(from);
        if (fd < 0) return 1;
        sockets.push_back(fd);
    }
    std::vector<unsigned char> datagram = floodDatagram(o.kind, o.password);
    const sockaddr_in to = addressOf(o.to, o.port);
    mmsghdr messages[kBurst];
    iovec parts[kBurst];
    for (int i = 0; i < kBurst; ++i) {
        parts[i] = {datagram.data(), datagram.size()};
        messages[i] = {};
        messages[i].msg_hdr.msg_name = const_cast<sockaddr_in*>(&to);
        messages[i].msg_hdr.msg_namelen = sizeof to;
        messages[i].msg_hdr.msg_iov = &parts[i];
        messages[i].msg_hdr.msg_iovlen = 1;
    }
    const long rate = o.rate > 0 ? o.rate : 100000;
    const long total = static_cast<long>(rate * o.seconds);
    const Clock::time_point start = Clock::now();
    long sent = 0;
    // A burst each time the rate allows one, from the sources in turn; the sender never reads.
    for (size_t turn = 0; sent < total && secondsSince(start) < o.seconds + 1.0 && gStopped == 0; ++turn) {
        const long due = std::min(total, static_cast<long>(secondsSince(start) * rate) + 1);
        if (sent >= due) {
            timespec pause{0, 200000};
            nanosleep(&pause, nullptr);
            continue;
        }
        const int n = static_cast<int>(std::min<long>(kBurst, due - sent));
        const int done = sendmmsg(sockets[turn % sockets.size()], messages, static_cast<unsigned>(n), 0);
        if (done > 0) sent += done;
    }
    const double took = secondsSince(start);
    std::printf("flood %s | sent %ld | seconds %.2f | rate %.0f\n", o.kind.c_str(), sent, took,
                took > 0 ? sent / took : 0.0);
    for (int fd : sockets) close(fd);
    return 0;
}

int info(const Options& o) {
    constexpr int kAddresses = 20;
    std::vector<int> sockets;
    for (int i = 0; i < kAddresses; ++i) {
        const int fd = boundSocket((o.from != 0 ? o.from : (127u << 24) | 10u) + static_cast<uint32_t>(i));
        if (fd < 0) return 1;
        sockets.push_back(fd);
    }
    const sockaddr_in to = addressOf(o.to, o.port);
    const std::vector<unsigned char> request = floodDatagram(o.query.empty() ? "info" : o.query);
    std::vector<double> ms;
    // Each address asks every 0.6 s (at most twice in any second), on time whether or not its last
    // request was answered; an answer counts within 100 ms of its request.
    constexpr double kAnswerSeconds = 0.1;
    std::vector<Clock::time_point> asked(kAddresses);
    std::vector<bool> waiting(kAddresses, false);
    const Clock::time_point start = Clock::now();
    const auto take = [&](size_t k, const unsigned char* p, int n) {
        const bool answer = o.query.empty()
                                ? n == static_cast<int>(kServerInfoSize) && packetKind(p) == KindServerInfo
                                : n >= 4 && (o.query == "gamespy" ? p[0] == '\\' : std::memcmp(p, "EYE", 3) == 0);
        if (!waiting[k] || !answer) return;
        const double took = secondsSince(asked[k]);
        if (took <= kAnswerSeconds) ms.push_back(took * 1000.0);
        waiting[k] = false;
    };
    for (int i = 0; i < o.count && secondsSince(start) < kMaxSeconds; ++i) {
        const double due = i * 0.6 / kAddresses;
        while (secondsSince(start) < due) takeWaiting(sockets, 1, take);
        const size_t k = static_cast<size_t>(i % kAddresses);
        asked[k] = Clock::now();
        waiting[k] = true;
        sendto(sockets[k], request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    for (const Clock::time_point last = Clock::now(); secondsSince(last) < kAnswerSeconds;)
        takeWaiting(sockets, 1, take);
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms.empty() ? -1.0 : ms[static_cast<size_t>(q * (ms.size() - 1))]; };
    std::printf("info | asked %d | answered %zu | median ms %.3f | p90 ms %.3f\n", o.count, ms.size(), at(0.5),
                at(0.9));
    for (int fd : sockets) close(fd);
    return ms.empty() ? 1 : 0;
}

std::vector<int> socketsOf(uint32_t address, int count) {
    std::vector<int> sockets;
    for (int i = 0; i < count; ++i) {
        const int fd = boundSocket(address);
        if (fd < 0) break;
        sockets.push_back(fd);
    }
    return sockets;
}

bool isKind(const unsigned char* p, int n, uint32_t size, uint8_t kind) {
    return n == static_cast<int>(size) && packetKind(p) == kind;
}

// Ports of one address that ask once a second and acknowledge every accept, and nothing else.
int silent(const Options& o) {
    const std::vector<int> sockets = socketsOf(o.from != 0 ? o.from : (127u << 24) | 2u, o.peers);
    if (static_cast<int>(sockets.size()) != o.peers) return 1;
    const sockaddr_in to = addressOf(o.to, o.port);
    unsigned char request[kConnectRequestSize];
    buildConnectRequest(request, kGameVersion, "", "");
    long accepts = 0, closed = 0;
    double nextAsk = 0.0;
    for (const Clock::time_point start = Clock::now(); secondsSince(start) < o.seconds;) {
        if (secondsSince(start) >= nextAsk) {
            for (int fd : sockets)
                sendto(fd, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            nextAsk += 1.0;
        }
        takeWaiting(sockets, 10, [&](size_t i, const unsigned char* p, int n) {
            if (isKind(p, n, kConnectAcceptSize, KindConnectAccept)) {
                unsigned char ack[kConnectAcceptAckSize];
                buildConnectAcceptAck(ack, p[8]);
                sendto(sockets[i], ack, sizeof ack, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
                ++accepts;
            }
            closed += isKind(p, n, kDisconnectSize, KindDisconnect);
        });
    }
    std::printf("silent | sockets %zu | accepts %ld | closed %ld\n", sockets.size(), accepts, closed);
    for (int fd : sockets) close(fd);
    return 0;
}

// Peers of one address that join the transport and answer its pings, never sending the game a word.
// A peer asks (again a second later) until the server serves it as a connection: its first data
// datagram (the game's challenge) says it holds a slot. It echoes every probe of the handshake and
// every ping, under the id of its last accept.
int idle(const Options& o) {
    const std::vector<int> sockets = socketsOf(o.from != 0 ? o.from : (127u << 24) | 2u, o.peers);
    if (static_cast<int>(sockets.size()) != o.peers) return 1;
    const sockaddr_in to = addressOf(o.to, o.port);
    struct Peer {
        int id = -1;
        bool joined = false, closed = false;
        double joinedAt = 0.0, nextAsk = 0.0;
    };
    std::vector<Peer> peers(sockets.size());
    unsigned char request[kConnectRequestSize];
    buildConnectRequest(request, kGameVersion, "", "");
    long closed = 0, gaveWay = 0, toldFull = 0;
    double heldMost = 0.0;
    const Clock::time_point start = Clock::now();
    while (secondsSince(start) < o.seconds) {
        for (size_t i = 0; i < peers.size(); ++i)
            if (!peers[i].joined && secondsSince(start) >= peers[i].nextAsk) {
                sendto(sockets[i], request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
                peers[i].nextAsk = secondsSince(start) + 1.0;
            }
        takeWaiting(sockets, 10, [&](size_t i, const unsigned char* p, int n) {
            Peer& peer = peers[i];
            const auto answer = [&](const unsigned char* bytes, size_t size) {
                sendto(sockets[i], bytes, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            };
            if (peer.closed) return;
            if (isKind(p, n, kConnectAcceptSize, KindConnectAccept) && !peer.joined) {
                peer.id = p[8];
                unsigned char ack[kConnectAcceptAckSize];
                buildConnectAcceptAck(ack, p[8]);
                answer(ack, sizeof ack);
            } else if (isKind(p, n, kPingRequestSize, KindPingRequest) && peer.id >= 0) {
                unsigned char pong[kPingResponseSize] = {};
                PacketHeader h;
                h.sourceId = static_cast<uint8_t>(peer.id);
                h.kind = KindPingResponse;
                h.write(pong);
                putU32(pong + 8, getU32(p + 8));
                answer(pong, sizeof pong);
            } else if (n >= static_cast<int>(kHeaderSize) && packetKind(p) == KindData && peer.id >= 0 &&
                       !peer.joined) {
                peer.joined = true;
                peer.joinedAt = secondsSince(start);
            } else if (isKind(p, n, kDisconnectSize, KindDisconnect)) {
                const bool full = getU32(p + 8) == static_cast<uint32_t>(PRServerIsFull);
                if (!peer.joined) {
                    // Refused before it held a slot: it asks again.
                    toldFull += full;
                    return;
                }
                peer.closed = true;
                ++(full ? gaveWay : closed);
                heldMost = std::max(heldMost, secondsSince(start) - peer.joinedAt);
            }
        });
    }
    long joined = 0, open = 0;
    for (const Peer& peer : peers) {
        if (!peer.joined) continue;
        ++joined;
        if (peer.closed) continue;
        ++open;
        heldMost = std::max(heldMost, secondsSince(start) - peer.joinedAt);
    }
    std::printf(
        "idle | peers %zu | joined %ld | closed %ld | gave way %ld | open %ld | held most %.2f | told full %ld\n",
        peers.size(), joined, closed, gaveWay, open, heldMost, toldFull);
    for (int fd : sockets) close(fd);
    return 0;
}

// Writes the bytes into the file; false, with a message, when it cannot.
bool writeRecord(const std::string& path, const unsigned char* p, size_t n) {
    FILE* f = std::fopen(path.c_str(), "wb");
    bool written = f != nullptr && std::fwrite(p, 1, n, f) == n;
    if (f != nullptr) written = std::fclose(f) == 0 && written;
    if (!written) std::fprintf(stderr, "korrin_flood: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return written;
}

// The datagrams of one client to the server and back, each way half the delay late, and the
// share of the loss lost each way.
int relay(const Options& o) {
    const uint32_t farAddress = o.from != 0 ? o.from : INADDR_LOOPBACK;
    const int near = boundSocket(INADDR_LOOPBACK);
    int far = boundSocket(farAddress);
    if (near < 0 || far < 0) return 1;
    sockaddr_in local{};
    socklen_t length = sizeof local;
    getsockname(near, reinterpret_cast<sockaddr*>(&local), &length);
    std::printf("relay | port %d\n", ntohs(local.sin_port));
    std::fflush(stdout);
    const sockaddr_in server = addressOf(o.to, o.port);
    sockaddr_in client{};
    // Each held datagram goes out as it came: from the port of its client, to its client.
    struct Held {
        Clock::time_point due;
        bool toServer;
        int via;
        sockaddr_in client;
        std::vector<unsigned char> bytes;
    };
    std::deque<int> earlier;  // the ports of the clients before, open for what is held for them
    std::deque<Held> held;    // one delay for both ways: in order of their times
    const auto half =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(o.delayMs / 2));
    // One draw a datagram from each way's own sequence, in the order they came: the same seed
    // loses the same datagrams of the same traffic each way, however the two ways interleave.
    std::mt19937 toServerDraws(o.seed), toClientDraws(o.seed ^ 0x9e3779b9u);
    std::uniform_real_distribution<double> percent(0.0, 100.0);
    long forwarded = 0, lost = 0;
    bool recorded = o.record.empty();
    const auto take = [&](bool toServer, const unsigned char* p, ssize_t n) {
        // The client's first answer: its first data datagram that acknowledges the server's.
        if (toServer && !recorded && n >= static_cast<ssize_t>(kHeaderSize) && packetKind(p) == KindData &&
            (PacketHeader::read(p).ackSequence != 0 || PacketHeader::read(p).ackMask != 0)) {
            if (!writeRecord(o.record, p, static_cast<size_t>(n))) return false;
            recorded = true;
        }
        if (o.lossPercent > 0 && percent(toServer ? toServerDraws : toClientDraws) < o.lossPercent)
            ++lost;
        else
            held.push_back({Clock::now() + half, toServer, far, client, std::vector<unsigned char>(p, p + n)});
        return true;
    };
    stopOnSignals();
    for (const Clock::time_point start = Clock::now(); secondsSince(start) < o.seconds && gStopped == 0;) {
        for (; !held.empty() && held.front().due <= Clock::now(); held.pop_front(), ++forwarded) {
            const Held& h = held.front();
            if (h.toServer)
                sendto(h.via, h.bytes.data(), h.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&server),
                       sizeof server);
            else
                sendto(near, h.bytes.data(), h.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&h.client),
                       sizeof h.client);
        }
        const auto left = held.empty()
                              ? std::chrono::milliseconds(10)
                              : std::chrono::duration_cast<std::chrono::milliseconds>(held.front().due - Clock::now());
        std::vector<pollfd> in{{near, POLLIN, 0}, {far, POLLIN, 0}};
        if (poll(in.data(), in.size(), static_cast<int>(std::clamp<long>(left.count(), 0, 10))) <= 0) continue;
        unsigned char p[2048];
        sockaddr_in sender{};
        socklen_t size = sizeof sender;
        for (ssize_t n;
             (n = recvfrom(near, p, sizeof p, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sender), &size)) > 0;
             size = sizeof sender) {
            // A new client passes from a port of its own, as behind a router: the server never
            // takes it for the one before, and what was held for that one (its leave) still goes.
            if (client.sin_port != 0 &&
                (client.sin_port != sender.sin_port || client.sin_addr.s_addr != sender.sin_addr.s_addr)) {
                earlier.push_back(far);
                // Long after their last datagram went: a try lasts more than a delay.
                if (earlier.size() > kEarlierClientPorts) {
                    close(earlier.front());
                    earlier.pop_front();
                }
                if ((far = boundSocket(farAddress)) < 0) return 1;
            }
            client = sender;
            if (!take(true, p, n)) return 1;
        }
        for (ssize_t n; (n = recv(far, p, sizeof p, MSG_DONTWAIT)) > 0;) take(false, p, n);
    }
    std::printf("relay | forwarded %ld | lost %ld\n", forwarded, lost);
    close(near);
    close(far);
    for (int fd : earlier) close(fd);
    return 0;
}

// The plain receive loop (see usage()).
int sink(const Options& o) {
    constexpr unsigned kBatch = 256;
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in at = addressOf(o.to != 0 ? o.to : (127u << 24) | 1u, o.port);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        std::perror("korrin_flood --sink");
        return 1;
    }
    // The server's socket: the kernel's arrival time of each datagram, a buffer of 4 MB.
    const int on = 1, buffer = 4 * 1024 * 1024;
    setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    constexpr size_t kControl = CMSG_SPACE(sizeof(timespec)), kRoom = 2048;
    std::vector<unsigned char> bytes(size_t{kBatch} * kRoom);
    std::vector<unsigned char> control(size_t{kBatch} * kControl);
    std::vector<iovec> parts(kBatch);
    std::vector<sockaddr_in> senders(kBatch);
    std::vector<mmsghdr> messages(kBatch);
    const auto ready = [&](size_t i) {
        messages[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
        messages[i].msg_hdr.msg_control = control.data() + i * kControl;
        messages[i].msg_hdr.msg_controllen = kControl;
    };
    for (size_t i = 0; i < kBatch; ++i) {
        parts[i] = {bytes.data() + i * kRoom, kRoom};
        messages[i].msg_hdr = {};
        messages[i].msg_hdr.msg_iov = &parts[i];
        messages[i].msg_hdr.msg_iovlen = 1;
        messages[i].msg_hdr.msg_name = &senders[i];
        ready(i);
    }
    stopOnSignals();
    long received = 0;
    const Clock::time_point start = Clock::now();
    while (secondsSince(start) < o.seconds && gStopped == 0) {
        pollfd in{fd, POLLIN, 0};
        if (poll(&in, 1, 10) <= 0) continue;
        // What comes within a millisecond is read together, in full batches under a flood.
        timespec gather{0, 1000000};
        nanosleep(&gather, nullptr);
        for (int n; (n = recvmmsg(fd, messages.data(), kBatch, MSG_DONTWAIT, nullptr)) > 0;) {
            received += n;
            for (int i = 0; i < n; ++i) ready(static_cast<size_t>(i));
        }
    }
    std::printf("sink | received %ld | seconds %.2f\n", received, secondsSince(start));
    close(fd);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (korrin_flood::isForgerRole(argc, argv)) return korrin_flood::runForgers(argc, argv);
    Options o;
    if (!parse(argc, argv, o)) {
        std::fputs(usage(), stderr);
        std::fputs(korrin_flood::forgerUsage(), stderr);
        return 2;
    }
    if (o.role == "info") return info(o);
    if (o.role == "silent") return silent(o);
    if (o.role == "idle") return idle(o);
    if (o.role == "relay") return relay(o);
    if (o.role == "sink") return sink(o);
    return flood(o);
}
