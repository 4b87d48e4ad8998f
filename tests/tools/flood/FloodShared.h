#pragma once
// What korrin_flood's roles share: the game version they ask with, loopback addresses
// (127.0.0.0/8) only, sockets bound to them on ports the system picks, what waits on them, and the
// seconds since a start.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace korrin_flood {

using Clock = std::chrono::steady_clock;

// The game version the sample's server takes in a connect request.
inline constexpr uint32_t kGameVersion = 1310;

// The address of the text when it is a loopback address (127.x.y.z).
inline bool loopbackAddress(const char* text, uint32_t& out) {
    in_addr a{};
    if (inet_pton(AF_INET, text, &a) != 1) return false;
    out = ntohl(a.s_addr);
    return (out >> 24) == 127;
}

inline sockaddr_in addressOf(uint32_t ip, int port) {
    sockaddr_in s{};
    s.sin_family = AF_INET;
    s.sin_addr.s_addr = htonl(ip);
    s.sin_port = htons(static_cast<uint16_t>(port));
    return s;
}

// A UDP socket bound to the address on a port the system picks; -1 on failure.
inline int boundSocket(uint32_t ip) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in local = addressOf(ip, 0);
    if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0) return fd;
    std::fprintf(stderr, "korrin_flood: cannot bind a socket to the address: %s\n", std::strerror(errno));
    if (fd >= 0) close(fd);
    return -1;
}

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes in what waits on the sockets, within `ms`: each datagram handed to `take` with its socket's index.
template <typename Take>
void takeWaiting(const std::vector<int>& sockets, int ms, Take take) {
    std::vector<pollfd> in;
    in.reserve(sockets.size());
    for (int fd : sockets) in.push_back({fd, POLLIN, 0});
    if (poll(in.data(), in.size(), ms) <= 0) return;
    unsigned char p[2048];
    for (size_t i = 0; i < in.size(); ++i)
        for (ssize_t n; (in[i].revents & POLLIN) != 0 && (n = recv(in[i].fd, p, sizeof p, MSG_DONTWAIT)) > 0;)
            take(i, p, static_cast<int>(n));
}

}  // namespace korrin_flood
