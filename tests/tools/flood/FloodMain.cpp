// korrin_flood: a loopback flood of one kind of the transport's datagrams at a server, or a peer
// beside it that measures what the server still answers. See usage() for the roles and options.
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
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/IoNetworkProtocolNew/TransportPackets.h"

namespace {

using namespace vosk::zarn::io;
using Clock = std::chrono::steady_clock;

// The game version the sample's server takes in a connect request.
constexpr uint32_t kGameVersion = 1310;
constexpr double kMaxSeconds = 60.0;
constexpr long kMaxRate = 2000000;
constexpr int kMaxSources = 64;
// Datagrams one system call sends.
constexpr int kBurst = 64;

const char* usage() {
    return "usage: korrin_flood --port P [--to A] [--from A] [--seconds S] ROLE\n"
           "  ROLE --kind connect|ack|info [--rate R] [--sources N]: sends R datagrams a second (default\n"
           "       100000) of that kind from N ports of the address (default 127.0.0.2, 16 ports) for S\n"
           "       seconds (default 5); prints \"flood <kind> | sent <n> | seconds <s> | rate <r>\"\n"
           "  ROLE --probe [--rate R] [--wait W]: joins the transport from the address (default 127.0.0.1),\n"
           "       W seconds later (default 0) sends R ping requests a second (default 200) for S seconds and\n"
           "       prints \"probe | joined yes|no | pings <n> | answered <n> | share <s>\"\n"
           "  ROLE --info [--count N]: N server-info requests (default 100), each from one of 20 loopback\n"
           "       addresses from 127.0.0.10 on (each asks at most twice a second), and prints \"info |\n"
           "       asked <n> | answered <n> | median ms <m> | p90 ms <p>\"\n"
           "Addresses are loopback addresses (127.x.y.z); S is at most 60, R at most 2000000.\n";
}

struct Options {
    int port = 0;
    uint32_t to = INADDR_LOOPBACK, from = 0;
    double seconds = 5.0, wait = 0.0;
    long rate = -1;
    int sources = 16, count = 100;
    std::string kind, role;
};

bool loopbackAddress(const char* text, uint32_t& out) {
    in_addr a{};
    if (inet_pton(AF_INET, text, &a) != 1) return false;
    out = ntohl(a.s_addr);
    return (out >> 24) == 127;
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
        if (a == "--probe" || a == "--info") {
            o.role = a.substr(2);
        } else if (a == "--kind" && v != nullptr) {
            o.role = "flood";
            o.kind = argv[++i];
            if (o.kind != "connect" && o.kind != "ack" && o.kind != "info") return false;
        } else if (a == "--to" || a == "--from") {
            if (v == nullptr || !loopbackAddress(v, a == "--to" ? o.to : o.from)) return false;
            ++i;
        } else if (a == "--port") {
            if (!number(1, 65535, n)) return false;
            o.port = static_cast<int>(n);
        } else if (a == "--seconds") {
            if (!number(0, kMaxSeconds, o.seconds)) return false;
        } else if (a == "--wait") {
            if (!number(0, kMaxSeconds, o.wait)) return false;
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
    return o.port != 0 && !o.role.empty();
}

sockaddr_in addressOf(uint32_t ip, int port) {
    sockaddr_in s{};
    s.sin_family = AF_INET;
    s.sin_addr.s_addr = htonl(ip);
    s.sin_port = htons(static_cast<uint16_t>(port));
    return s;
}

// A UDP socket bound to the address on a port the system picks; -1 on failure.
int boundSocket(uint32_t ip) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in local = addressOf(ip, 0);
    if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0) return fd;
    std::fprintf(stderr, "korrin_flood: cannot bind a socket to the address: %s\n", std::strerror(errno));
    if (fd >= 0) close(fd);
    return -1;
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The datagram of the flood's kind.
std::vector<unsigned char> floodDatagram(const std::string& kind) {
    if (kind == "connect") {
        std::vector<unsigned char> p(kConnectRequestSize);
        buildConnectRequest(p.data(), kGameVersion, "", "");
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

int flood(const Options& o) {
    const uint32_t from = o.from != 0 ? o.from : (127u << 24) | 2u;
    std::vector<int> sockets;
    for (int i = 0; i < o.sources; ++i) {
        const int fd = boundSocket(from);
        if (fd < 0) return 1;
        sockets.push_back(fd);
    }
    std::vector<unsigned char> datagram = floodDatagram(o.kind);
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
    for (size_t turn = 0; sent < total && secondsSince(start) < o.seconds + 1.0; ++turn) {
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

// Waits up to `ms` for a datagram; its length, or 0.
int receiveWithin(int fd, unsigned char* p, int size, int ms) {
    pollfd in{fd, POLLIN, 0};
    if (poll(&in, 1, ms) <= 0) return 0;
    const ssize_t n = recv(fd, p, static_cast<size_t>(size), 0);
    return n > 0 ? static_cast<int>(n) : 0;
}

// The transport's handshake from `fd`: a connect request a second until an accept comes (five
// tries), then its acknowledgement. The id, or -1.
int join(int fd, const sockaddr_in& to) {
    unsigned char request[kConnectRequestSize], p[2048];
    buildConnectRequest(request, kGameVersion, "", "");
    for (int attempt = 0; attempt < 5; ++attempt) {
        sendto(fd, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        const Clock::time_point asked = Clock::now();
        while (secondsSince(asked) < 1.0) {
            const int n = receiveWithin(fd, p, sizeof p, 50);
            if (n == static_cast<int>(kConnectAcceptSize) && packetKind(p) == KindConnectAccept) {
                unsigned char ack[kConnectAcceptAckSize];
                buildConnectAcceptAck(ack, p[8]);
                sendto(fd, ack, sizeof ack, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
                return p[8];
            }
        }
    }
    return -1;
}

int probe(const Options& o) {
    const int fd = boundSocket(o.from != 0 ? o.from : INADDR_LOOPBACK);
    if (fd < 0) return 1;
    const sockaddr_in to = addressOf(o.to, o.port);
    const int id = join(fd, to);
    const long rate = o.rate > 0 ? o.rate : 200;
    long pings = 0, answered = 0;
    std::vector<bool> seen;
    if (id >= 0) {
        const timespec wait{static_cast<time_t>(o.wait), static_cast<long>((o.wait - static_cast<long>(o.wait)) * 1e9)};
        nanosleep(&wait, nullptr);
        const Clock::time_point start = Clock::now();
        auto take = [&](int waitMs) {
            unsigned char p[2048];
            for (int n; (n = receiveWithin(fd, p, sizeof p, waitMs)) > 0; waitMs = 0) {
                if (n != static_cast<int>(kPingResponseSize) || packetKind(p) != KindPingResponse) continue;
                const uint32_t number = getU32(p + 8);
                if (number < seen.size() && !seen[number]) {
                    seen[number] = true;
                    ++answered;
                }
            }
        };
        while (secondsSince(start) < o.seconds) {
            if (pings < static_cast<long>(secondsSince(start) * rate) + 1) {
                unsigned char ping[kPingRequestSize] = {};
                PacketHeader h;
                h.sourceId = static_cast<uint8_t>(id);
                h.kind = KindPingRequest;
                h.write(ping);
                putU32(ping + 8, static_cast<uint32_t>(pings));
                sendto(fd, ping, sizeof ping, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
                seen.push_back(false);
                ++pings;
            }
            take(1);
        }
        take(500);  // the last answers
    }
    std::printf("probe | joined %s | pings %ld | answered %ld | share %.3f\n", id >= 0 ? "yes" : "no", pings, answered,
                pings > 0 ? static_cast<double>(answered) / pings : 0.0);
    close(fd);
    return id >= 0 ? 0 : 1;
}

int info(const Options& o) {
    constexpr int kAddresses = 20;
    std::vector<int> sockets;
    for (int i = 0; i < kAddresses; ++i) {
        const int fd = boundSocket((127u << 24) | static_cast<uint32_t>(10 + i));
        if (fd < 0) return 1;
        sockets.push_back(fd);
    }
    const sockaddr_in to = addressOf(o.to, o.port);
    const std::vector<unsigned char> request = floodDatagram("info");
    std::vector<double> ms;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < o.count && secondsSince(start) < kMaxSeconds; ++i) {
        // Each address asks every 0.6 s: at most twice in any second.
        const double due = i * 0.6 / kAddresses;
        while (secondsSince(start) < due) {
            timespec pause{0, 1000000};
            nanosleep(&pause, nullptr);
        }
        const int fd = sockets[i % kAddresses];
        const Clock::time_point asked = Clock::now();
        sendto(fd, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        unsigned char p[2048];
        for (;;) {
            const int left = 100 - static_cast<int>(secondsSince(asked) * 1000);
            const int n = left > 0 ? receiveWithin(fd, p, sizeof p, left) : 0;
            if (n <= 0) break;
            if (n == static_cast<int>(kServerInfoSize) && packetKind(p) == KindServerInfo) {
                ms.push_back(secondsSince(asked) * 1000.0);
                break;
            }
        }
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms.empty() ? -1.0 : ms[static_cast<size_t>(q * (ms.size() - 1))]; };
    std::printf("info | asked %d | answered %zu | median ms %.3f | p90 ms %.3f\n", o.count, ms.size(), at(0.5),
                at(0.9));
    for (int fd : sockets) close(fd);
    return ms.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fputs(usage(), stderr);
        return 2;
    }
    if (o.role == "probe") return probe(o);
    if (o.role == "info") return info(o);
    return flood(o);
}
