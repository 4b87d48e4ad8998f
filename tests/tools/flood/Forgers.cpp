// korrin_flood's forgers of whole handshakes, from loopback addresses (127.0.0.0/8) only, bounded in
// rate and time; SIGTERM or SIGINT ends a role early with its report.
// - Blind forgers send what a joining client sends without reading a word of the server's: a
//   connect request each, the acknowledgement of the accept under every id the server may have
//   given, a recorded first data datagram of a real client under every such id, and a ping request
//   under every id every 5 seconds. They read their sockets only to report what came and how long
//   the server went on serving any of them as a connection (anything but an accept or a probe):
//   nothing they send depends on what came.
// - Handshakes come from ever new identities (an address and a port each), one begun after another
//   at the rate; each reads its accept, acknowledges it and sends nothing more.
// - Late acknowledgements: from ever new identities at the rate, blind, a connect request each and,
//   a delay after it, the acknowledgement of the accept under every id the server may have given.
// - Off the path: datagrams forged with another's address and port (a player's) as their source,
//   through a raw socket: ping responses and ping requests under every id with three
//   acknowledgement values each, for one port or every port of a range (the ephemeral ones).
#include "Forgers.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/IoNetworkProtocolNew/PResult.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "FloodShared.h"
#include "RawSend.h"

namespace korrin_flood {

namespace {

using namespace vosk::zarn::io;

constexpr double kMaxSeconds = 60.0;
constexpr int kMaxForgers = 256;
constexpr int kMaxIds = 256;
constexpr long kMaxHandshakeRate = 10000;
constexpr uint32_t kForgersFrom = (127u << 24) | (3u << 16) | 1u;
constexpr uint32_t kHandshakesFrom = (127u << 24) | (4u << 16) | 1u;
constexpr uint32_t kLateAcksFrom = (127u << 24) | (8u << 16) | 1u;
constexpr uint32_t kProversFrom = (127u << 24) | 2u;
constexpr long kMaxProversRate = 200000;
constexpr double kMaxAckDelayMs = 10000.0;
constexpr long kMaxOffPathRate = 2000000;
// The acknowledged sequences off-path datagrams carry (6 bits): the first, one half-way, the last.
constexpr uint8_t kForgedAcks[] = {0, 32, 63};
// When the blind forgers acknowledge, after their requests, and send their data: a server on the
// same machine has sent its accept and its first data long before. Then a ping round every 5 s.
constexpr double kAckAt = 0.1, kDataAt = 0.4, kPingEvery = 5.0;
// The identities whose sockets stay open to take a late accept.
constexpr size_t kOpenIdentities = 256;

volatile std::sig_atomic_t gStopped = 0;
void stopRole(int) { gStopped = 1; }

uint32_t firstAddress(const ForgerOptions& o) {
    if (o.from != 0) return o.from;
    if (o.role == "forgers") return kForgersFrom;
    if (o.role == "late-acks") return kLateAcksFrom;
    if (o.role == "provers") return kProversFrom;
    return o.role == "off-path" ? INADDR_LOOPBACK : kHandshakesFrom;
}

// The system's ephemeral ports; false when it does not say.
bool ephemeralPorts(int& low, int& high) {
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    return static_cast<bool>(range >> low >> high) && low >= 1 && low <= high && high <= 65535;
}

// "P", "LOW-HIGH" or "ephemeral" into the range of ports.
bool portRange(const char* text, int& low, int& high) {
    if (std::string(text) == "ephemeral") return ephemeralPorts(low, high);
    char* end = nullptr;
    low = high = static_cast<int>(std::strtol(text, &end, 10));
    if (end != nullptr && *end == '-') high = static_cast<int>(std::strtol(end + 1, &end, 10));
    return end != nullptr && *end == '\0' && low >= 1 && low <= high && high <= 65535;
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
        } else if (a == "--handshakes" || a == "--late-acks" || a == "--provers") {
            o.role = a.substr(2);
        } else if (a == "--ports" && v != nullptr) {
            if (!portRange(argv[++i], o.lowPort, o.highPort)) return false;
        } else if (a == "--by" && v != nullptr) {
            o.by = argv[++i];
            if (o.by != "ping" && o.by != "ack") return false;
        } else if (a == "--forge" && v != nullptr) {
            o.forge = argv[++i];
            if (o.forge != "pings" && o.forge != "catch-up" && o.forge != "disconnect" && o.forge != "wrong-echo")
                return false;
        } else if (a == "--sequences" && number(1, 64)) {
            o.sequences = static_cast<int>(n);
        } else if (a == "--off-path" && v != nullptr) {
            o.role = "off-path";
            if (!portRange(argv[++i], o.lowPort, o.highPort)) return false;
        } else if (a == "--ack-delay" && number(0, kMaxAckDelayMs)) {
            o.ackDelayMs = n;
        } else if (a == "--ids" && number(1, kMaxIds)) {
            o.ids = static_cast<int>(n);
        } else if (a == "--datagram" && v != nullptr) {
            o.datagram = argv[++i];
        } else if (a == "--addresses" && number(1, ForgerOptions::kMaxAddresses)) {
            o.addresses = static_cast<int>(n);
            o.addressesGiven = true;
        } else if (a == "--rate" && number(1, kMaxOffPathRate)) {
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
    if (o.rate < 0) o.rate = o.role == "off-path" ? 200000 : o.role == "provers" ? 1000 : 20;
    if (o.role == "provers" ? o.rate > kMaxProversRate : o.role != "off-path" && o.rate > kMaxHandshakeRate)
        return false;
    if (o.role == "provers" && o.lowPort == 0) {
        o.lowPort = 1024;
        o.highPort = 65535;
    }
    // The addresses counted up from the first stay loopback addresses (a prover's address alone
    // unless it is given more).
    if (o.role == "provers" && !o.addressesGiven) o.addresses = 1;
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
    std::vector<double> served(sockets.size(), 0.0);
    std::vector<char> accepted(sockets.size(), 0);
    long closed = 0, pings = 0, probed = 0, back = 0, sent = static_cast<long>(sockets.size());
    double nextPing = kDataAt;
    bool acked = false;
    for (double t; (t = secondsSince(start)) < o.seconds && gStopped == 0;) {
        if (!acked && t >= kAckAt) {
            underEveryId(sockets, o.ids, to, ack, [](unsigned char* p, uint8_t id) { buildConnectAcceptAck(p, id); });
            sent += static_cast<long>(sockets.size()) * o.ids;
            acked = true;
        }
        if (acked && t >= nextPing) {
            if (nextPing == kDataAt) {
                underEveryId(sockets, o.ids, to, data, [](unsigned char* p, uint8_t id) { p[0] = id; });
                sent += static_cast<long>(sockets.size()) * o.ids;
            }
            underEveryId(sockets, o.ids, to, ping, [&](unsigned char* p, uint8_t id) {
                PacketHeader h = recorded;
                h.sourceId = id;
                h.kind = KindPingRequest;
                h.write(p);
                putU32(p + 8, static_cast<uint32_t>(t * 1000));
                p[12] = 0;
            });
            pings += static_cast<long>(sockets.size()) * o.ids;
            sent += static_cast<long>(sockets.size()) * o.ids;
            nextPing += kPingEvery;
        }
        takeWaiting(sockets, 10, [&](size_t i, const unsigned char* p, int n) {
            ++back;
            const bool accept = n == static_cast<int>(kConnectAcceptSize) && packetKind(p) == KindConnectAccept;
            // A probe of the handshake is the server's answer to a datagram of a stranger.
            const bool probe = n == static_cast<int>(kPingRequestSize) && packetKind(p) == KindPingRequest;
            accepted[i] |= accept;
            probed += probe;
            closed += n == static_cast<int>(kDisconnectSize) && packetKind(p) == KindDisconnect;
            if (!accept && !probe) served[i] = secondsSince(start);
        });
    }
    const double took = secondsSince(start);
    // The requests went out at the start: the last word from the server beyond its answers to
    // strangers is how long it served them.
    const double heldMost = *std::max_element(served.begin(), served.end());
    std::printf(
        "forgers | sources %zu | ids %d | accepted %ld | pings %ld | closed %ld | held most %.2f | seconds %.2f | "
        "sent %ld | back %ld | probed %ld\n",
        sockets.size(), o.ids, static_cast<long>(std::count(accepted.begin(), accepted.end(), 1)), pings, closed,
        heldMost, took, sent, back, probed);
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

// Blind identities, one begun after another at the rate: a connect request each and, the delay
// after it, the acknowledgement of the accept under every id; nothing they send depends on what came.
int lateAcks(const ForgerOptions& o) {
    const sockaddr_in to = addressOf(o.to, o.port);
    std::vector<unsigned char> request(kConnectRequestSize), ack(kConnectAcceptAckSize);
    buildConnectRequest(request.data(), kGameVersion, "", "");
    struct Identity {
        int fd;
        double ackAt;
    };
    std::deque<Identity> waiting;  // in the order of their requests, so of their acknowledgements
    long tried = 0, acknowledged = 0;
    const long total = static_cast<long>(o.rate * o.seconds);
    const Clock::time_point start = Clock::now();
    const auto acknowledgeDue = [&](double now) {
        for (; !waiting.empty() && waiting.front().ackAt <= now; waiting.pop_front(), ++acknowledged) {
            underEveryId({waiting.front().fd}, o.ids, to, ack,
                         [](unsigned char* p, uint8_t id) { buildConnectAcceptAck(p, id); });
            close(waiting.front().fd);
        }
    };
    for (double t; gStopped == 0 && (t = secondsSince(start)) < o.seconds + o.ackDelayMs / 1000;) {
        if (tried < total && tried <= static_cast<long>(t * o.rate)) {
            const int fd = boundSocket(firstAddress(o) + static_cast<uint32_t>(tried % o.addresses));
            if (fd < 0) break;
            sendTo(fd, request.data(), request.size(), to);
            waiting.push_back({fd, t + o.ackDelayMs / 1000});
            ++tried;
        }
        acknowledgeDue(secondsSince(start));
        const double next = std::min(tried < total ? static_cast<double>(tried) / o.rate : o.seconds + 1,
                                     waiting.empty() ? o.seconds + 1 : waiting.front().ackAt);
        const double wait = next - secondsSince(start);
        if (wait > 0) {
            timespec pause{0, static_cast<long>(std::min(wait, 0.005) * 1e9)};
            nanosleep(&pause, nullptr);
        }
    }
    for (const Identity& identity : waiting) close(identity.fd);
    const double took = secondsSince(start);
    std::printf("late acks | tried %ld | acknowledged %ld | delay ms %.0f | ids %d | seconds %.2f | rate %.0f\n", tried,
                acknowledged, o.ackDelayMs, o.ids, took, took > 0 ? tried / took : 0.0);
    return 0;
}

// The transport datagrams forged for one source, under every id:
// - pings: a ping response and a ping request with each of the acknowledgement values,
//   acknowledging the 32 datagrams before as well;
// - catch-up: ping requests that ask the receiver to catch up (byte 12 = 1) to each of the
//   sequences spread evenly over the 64 (16 and 48 for two), one sequence after the other (each a
//   receiver's step of its own at a low rate), each acknowledging 0 and 32 with nothing in the mask
//   (one of the two is always no claim of datagrams never sent);
// - disconnect: the disconnect a leaving client sends;
// - wrong-echo: a ping response whose echo (bytes 8-11) is no probe's.
std::vector<std::vector<unsigned char>> offPathPayloads(const ForgerOptions& o) {
    std::vector<std::vector<unsigned char>> out;
    const auto add = [&](uint32_t size, uint8_t id, uint8_t kind, uint8_t sequence, uint8_t acked, uint32_t mask) {
        std::vector<unsigned char> p(size, 0);
        PacketHeader h;
        h.sourceId = id;
        h.sequence = sequence;
        h.ackSequence = acked;
        h.ackMask = mask;
        h.kind = kind;
        h.write(p.data());
        out.push_back(std::move(p));
        return out.back().data();
    };
    for (int k = 0; o.forge == "catch-up" && k < o.sequences; ++k)
        for (int i = 0; i < o.ids; ++i)
            for (uint8_t acked : {0, 32}) {
                const auto sequence = static_cast<uint8_t>((16 + k * 64 / o.sequences) & 63);
                unsigned char* p = add(kPingRequestSize, static_cast<uint8_t>(i), KindPingRequest, sequence, acked, 0);
                putU32(p + 8, 0x5a5a0000u + static_cast<uint32_t>(i));
                p[12] = 1;
            }
    for (int i = 0; o.forge != "catch-up" && i < o.ids; ++i) {
        const uint8_t id = static_cast<uint8_t>(i);
        if (o.forge == "disconnect") {
            buildDisconnect(add(kDisconnectSize, id, KindDisconnect, 0, 0, 0), id, PRDisconnect);
        } else if (o.forge == "wrong-echo") {
            // Echoes no probe of the server's could carry but by a chance of one in 2^24 or less.
            unsigned char* p = add(kPingResponseSize, id, KindPingResponse, 0, 0, 0);
            putU32(p + 8, 0x9e3779b9u * (static_cast<uint32_t>(id) + 1));
        } else {
            for (uint8_t acked : kForgedAcks)
                for (uint8_t kind : {KindPingResponse, KindPingRequest}) {
                    unsigned char* p = add(kind == KindPingResponse ? kPingResponseSize : kPingRequestSize, id, kind, 0,
                                           acked, 0xffffffffu);
                    putU32(p + 8, 0x5a5a0000u + static_cast<uint32_t>(id));
                }
        }
    }
    return out;
}

// Rounds over the ports of the range, each port's datagrams forged from the address, at the rate,
// for S seconds (or one round at least).
int offPath(const ForgerOptions& o) {
    RawSender raw;
    if (!raw.open("--off-path", addressOf(o.to, o.port))) return 1;
    const std::vector<std::vector<unsigned char>> payloads = offPathPayloads(o);
    long rounds = 0;
    // Ahead of the rate by a burst at most, a fiftieth of a second's datagrams at a low rate: what
    // goes a step of the receiver's after the rest is not read in the same step.
    const long ahead = std::clamp<long>(o.rate / 50, 1, RawSender::kBurst);
    const Clock::time_point start = Clock::now();
    for (bool more = true; more && gStopped == 0; ++rounds) {
        for (int port = o.lowPort; port <= o.highPort && gStopped == 0; ++port)
            for (const std::vector<unsigned char>& payload : payloads) {
                while (raw.queued() >= static_cast<long>(secondsSince(start) * o.rate) + ahead) {
                    raw.flush();
                    timespec pause{0, 200000};
                    nanosleep(&pause, nullptr);
                }
                raw.add(firstAddress(o), port, payload.data(), payload.size());
            }
        more = secondsSince(start) < o.seconds;
    }
    raw.flush();
    const double took = secondsSince(start);
    std::printf("off-path | ports %d | sent %ld | rounds %ld | seconds %.2f | rate %.0f\n", o.highPort - o.lowPort + 1,
                raw.sent(), rounds, took, took > 0 ? raw.sent() / took : 0.0);
    return 0;
}

}  // namespace

const char* forgerUsage() {
    return "  ROLE --forgers N --datagram FILE [--ids M]: N blind forgers, each from an address of its own\n"
           "       counting up from the address (default 127.3.0.1), send a connect request, the accept's\n"
           "       acknowledgement under each id 0..M-1 (default 16), the transport data datagram of FILE\n"
           "       (korrin_flood --relay --record writes one) under each id, and a ping request under each\n"
           "       id every 5 s, for S seconds; they never answer the server. Prints \"forgers | sources\n"
           "       <n> | ids <m> | accepted <n> | pings <n> | closed <n> | held most <s> | seconds <s>\n"
           "       | sent <n> | back <n> | probed <n>\" (held most: the latest anything but an accept or a probe\n"
           "       came from the server for a forger, after its request, 0 when nothing did; back: all that\n"
           "       came, probed: the ping requests among it)\n"
           "  ROLE --handshakes [--rate R] [--addresses A]: R identities a second (default 20), each a port\n"
           "       of the next of A addresses (default 65536) counting up from the address (default\n"
           "       127.4.0.1), ask to connect and acknowledge their accepts, nothing more, for S seconds;\n"
           "       prints \"handshakes | tried <n> | accepted <n> | denied <n> | seconds <s> | rate <r>\"\n"
           "  ROLE --late-acks --ack-delay MS [--rate R] [--ids M] [--addresses A]: R identities a second\n"
           "       (default 20), each a port of the next of A addresses counting up from the address\n"
           "       (default 127.8.0.1), send a connect request and, MS milliseconds later, the accept's\n"
           "       acknowledgement under each id 0..M-1 (default 16), reading nothing, for S seconds; prints\n"
           "       \"late acks | tried <n> | acknowledged <n> | delay ms <d> | ids <m> | seconds <s> | rate <r>\"\n"
           "  ROLE --off-path PORTS [--rate R] [--ids M]: from the address (default 127.0.0.1) and each port\n"
           "       of PORTS (P, LOW-HIGH or ephemeral: the system's ephemeral ports), forged through a raw\n"
           "       socket (CAP_NET_RAW), a ping response and a ping request under each id 0..M-1 (default\n"
           "       16) with each of three acknowledgement values (0, 32, 63, the 32 before acknowledged\n"
           "       too), the ports in rounds at R datagrams a second (default 200000) for S seconds, one\n"
           "       round at least; prints \"off-path | ports <n> | sent <n> | rounds <n> | seconds <s> | rate <r>\"\n"
           "       With --forge catch-up: under each id, instead, ping requests asking to catch up (byte 12\n"
           "       = 1) to each of K sequences spread over the 64 (--sequences K, default 2: 16 and 48),\n"
           "       one sequence after the other, each acknowledging 0 and 32 with an empty mask; --forge\n"
           "       disconnect: the disconnect of a leaving client; --forge\n"
           "       wrong-echo: a ping response echoing no probe\n"
           "  ROLE --provers [--rate R] [--addresses A] [--ports LOW-HIGH] [--by ping|ack]: R provers a\n"
           "       second (default 1000, at most 200000), each a port of its own (from the range, default\n"
           "       1024-65535, a busy one passed over) of the next of A addresses (default 1) counting up\n"
           "       from the address (default 127.0.0.2), send one ping request (or the acknowledgement of an\n"
           "       accept) under id 0, echo the first probe that comes within a second (its bytes 8-11 in a\n"
           "       ping response) and fall silent, for S seconds; prints \"provers | tried <n> | busy <n> |\n"
           "       probed <n> | echoed <n> | seconds <s> | rate <r>\" (busy: ports passed over; rate: tried)\n"
           "  SIGTERM or SIGINT ends these roles early, with their reports.\n";
}

bool isForgerRole(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        for (const char* role : {"--forgers", "--handshakes", "--late-acks", "--off-path", "--provers"})
            if (std::string(argv[i]) == role) return true;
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
    if (o.role == "late-acks") return lateAcks(o);
    if (o.role == "provers") return readingProvers(o, gStopped);
    if (o.role == "off-path") return offPath(o);
    return o.role == "forgers" ? blindForgers(o) : handshakes(o);
}

}  // namespace korrin_flood
