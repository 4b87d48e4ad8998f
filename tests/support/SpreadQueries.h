#pragma once
// Queries from many new loopback addresses, as a flood forged from ever new addresses comes: each
// from a socket of its own on the next address spread over the /16 networks 127.1 to 127.150 (the
// browsers of the tests stay on 127.0), sent a batch at a time so that the receiving socket holds
// them, with the bytes the port sent back to all of them counted.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korrin_test {

class SpreadQueries {
public:
    // `first`: the index of the first address (the next call goes on from where this one ended).
    explicit SpreadQueries(uint32_t first = 0) : mNext(first) {}

    // Sends `count` copies of the query to the loopback port from as many new addresses, calling
    // `read` (the port's pass over its socket) after every 100; returns the bytes sent back.
    template <typename Read>
    size_t ask(const std::string& query, int port, int count, Read read) {
        size_t bytes = 0;
        for (int done = 0; done < count;) {
            std::vector<int> batch;
            for (; done < count && batch.size() < 100; ++done) batch.push_back(sendFromNext(query, port));
            read();
            for (int fd : batch) {
                if (fd < 0) continue;
                char buffer[2048];
                for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
                    bytes += static_cast<size_t>(n);
                close(fd);
            }
        }
        return bytes;
    }

    // The queries that could not be sent from their address (no socket, or its bind failed).
    int unsent() const { return mUnsent; }

private:
    int sendFromNext(const std::string& query, int port) {
        const uint32_t i = mNext++;
        const uint32_t address = (127u << 24) | ((1 + i % 150) << 16) | ((1 + i / 150) & 0xffffu);
        const int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(address);
        if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0) {
            if (fd >= 0) close(fd);
            ++mUnsent;
            return -1;
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<uint16_t>(port));
        sendto(fd, query.data(), query.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        return fd;
    }

    uint32_t mNext;
    int mUnsent = 0;
};

}  // namespace korrin_test
