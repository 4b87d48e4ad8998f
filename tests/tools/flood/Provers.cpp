// korrin_flood's provers that read, as one host does with its own address and many ports, nothing
// forged: each new port asks once for a probe (a ping request or the acknowledgement of an accept,
// under id 0), echoes the first probe that comes (a 13-byte ping request: its bytes 8-11 in a
// 17-byte ping response under the same id) and falls silent. A port waits a second at most.
#include <sys/epoll.h>
#include <time.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "FloodShared.h"
#include "Forgers.h"

namespace korrin_flood {

namespace {

using namespace vosk::zarn::io;

constexpr double kProbeWaitSeconds = 1.0;
// Ports waiting for their probes at most (the oldest give up beyond): within the descriptors a
// process may hold.
constexpr size_t kMaxWaiting = 8192;

// A UDP socket bound to the address and port; -1 when the port is busy (or the system refuses).
int socketOn(uint32_t ip, int port) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const sockaddr_in local = addressOf(ip, port);
    if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

// What a prover sends first: the ask for a probe.
std::vector<unsigned char> askFor(const std::string& by) {
    if (by == "ack") {
        std::vector<unsigned char> p(kConnectAcceptAckSize);
        buildConnectAcceptAck(p.data(), 0);
        return p;
    }
    std::vector<unsigned char> p(kPingRequestSize, 0);
    PacketHeader h;
    h.kind = KindPingRequest;
    h.write(p.data());
    return p;
}

}  // namespace

int readingProvers(const ForgerOptions& o, const volatile std::sig_atomic_t& stopped) {
    const int poller = epoll_create1(EPOLL_CLOEXEC);
    if (poller < 0) {
        std::fprintf(stderr, "korrin_flood: --provers: no epoll: %s\n", std::strerror(errno));
        return 1;
    }
    const sockaddr_in to = addressOf(o.to, o.port);
    const std::vector<unsigned char> ask = askFor(o.by);
    // The provers waiting, in the order they asked; each descriptor's prover by its number (a
    // descriptor closed is soon another's).
    struct Waiting {
        int fd;
        long prover;
        double since;
    };
    std::deque<Waiting> waiting;
    std::vector<long> owner(65536, -1);
    const auto live = [&](const Waiting& w) { return owner[static_cast<size_t>(w.fd)] == w.prover; };
    const uint32_t first = o.from != 0 ? o.from : (127u << 24) | 2u;
    const int ports = o.highPort - o.lowPort + 1;
    long tried = 0, busy = 0, probed = 0, echoed = 0, next = 0;
    const long total = static_cast<long>(o.rate * o.seconds);
    const Clock::time_point start = Clock::now();
    const auto finish = [&](int fd) {
        epoll_ctl(poller, EPOLL_CTL_DEL, fd, nullptr);
        close(fd);
        owner[static_cast<size_t>(fd)] = -1;
    };
    epoll_event ready[256];
    for (double t; stopped == 0 && (t = secondsSince(start)) < o.seconds + kProbeWaitSeconds;) {
        // The provers now due, each on the next port of the next address.
        for (long due = std::min(total, static_cast<long>(t * o.rate) + 1); tried < due && t < o.seconds; ++next) {
            const uint32_t address = first + static_cast<uint32_t>(next % o.addresses);
            const int port = o.lowPort + static_cast<int>((next / o.addresses) % ports);
            const int fd = socketOn(address, port);
            if (fd >= static_cast<int>(owner.size())) close(fd);
            if (fd < 0 || fd >= static_cast<int>(owner.size())) {
                ++busy;
                if (busy > 16L * (tried + 64)) break;  // the range is held by others
                continue;
            }
            waiting.push_back({fd, tried, t});
            owner[static_cast<size_t>(fd)] = tried++;
            sendto(fd, ask.data(), ask.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            epoll_event in{};
            in.events = EPOLLIN;
            in.data.fd = fd;
            epoll_ctl(poller, EPOLL_CTL_ADD, fd, &in);
        }
        const int n = epoll_wait(poller, ready, 256, 1);
        for (int i = 0; i < n; ++i) {
            const int fd = ready[i].data.fd;
            unsigned char p[2048];
            for (ssize_t got; owner[static_cast<size_t>(fd)] >= 0 && (got = recv(fd, p, sizeof p, 0)) > 0;) {
                if (got != static_cast<ssize_t>(kPingRequestSize) || packetKind(p) != KindPingRequest) continue;
                ++probed;
                unsigned char echo[kPingResponseSize] = {};
                PacketHeader h;
                h.kind = KindPingResponse;
                h.write(echo);
                std::memcpy(echo + 8, p + 8, 4);
                if (sendto(fd, echo, sizeof echo, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) > 0) ++echoed;
                finish(fd);
            }
        }
        // Those that waited their time, or beyond the bound, give up; the answered are passed over.
        const double now = secondsSince(start);
        while (!waiting.empty() && (!live(waiting.front()) || now - waiting.front().since > kProbeWaitSeconds ||
                                    waiting.size() > kMaxWaiting)) {
            if (live(waiting.front())) finish(waiting.front().fd);
            waiting.pop_front();
        }
        if (tried >= total && waiting.empty()) break;
    }
    for (const Waiting& w : waiting)
        if (live(w)) finish(w.fd);
    close(poller);
    // The rate over the time the provers began in.
    const double took = std::min(secondsSince(start), o.seconds);
    std::printf("provers | tried %ld | busy %ld | probed %ld | echoed %ld | seconds %.2f | rate %.0f\n", tried, busy,
                probed, echoed, took, took > 0 ? tried / took : 0.0);
    return 0;
}

}  // namespace korrin_flood
