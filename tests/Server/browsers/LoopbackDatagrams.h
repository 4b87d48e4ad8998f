// A browser's side of the query port on the loopback address: one datagram sent from a socket, and
// every datagram waiting on it (the socket is non-blocking) taken.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <string>
#include <vector>

namespace korrin_test {

inline void sendToLoopback(int fd, int port, const std::string& datagram) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<uint16_t>(port));
    sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

inline void takeWaiting(int fd, std::vector<std::string>& got) {
    char buffer[9000];
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) got.emplace_back(buffer, size_t(n));
}

}  // namespace korrin_test
