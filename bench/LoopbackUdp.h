#pragma once
// UDP on the loopback address for the query-port benchmarks: a bound socket, and the plain echo
// that is their baseline.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>

// A UDP socket bound to 127.0.0.1 at a port the system chooses, which `address` then holds.
inline int loopbackSocket(sockaddr_in& address) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return fd;
}

// Each iteration sends the query to an echo socket, which sends it back, and receives it.
inline void runUdpEcho(benchmark::State& state, const char* query, size_t length) {
    sockaddr_in echoAddress{}, clientAddress{};
    int echo = loopbackSocket(echoAddress);
    int client = loopbackSocket(clientAddress);
    char buffer[2048];
    for (auto _ : state) {
        sendto(client, query, length, 0, reinterpret_cast<sockaddr*>(&echoAddress), sizeof echoAddress);
        sockaddr_in from{};
        socklen_t size = sizeof from;
        ssize_t n = recvfrom(echo, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
        sendto(echo, buffer, static_cast<size_t>(n), 0, reinterpret_cast<sockaddr*>(&from), size);
        benchmark::DoNotOptimize(recv(client, buffer, sizeof buffer, 0));
    }
    close(echo);
    close(client);
}

// The bytes of every datagram waiting on the socket, which it takes.
inline size_t drainDatagrams(int fd) {
    size_t bytes = 0;
    char buffer[2048];
    ssize_t n;
    while ((n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) bytes += static_cast<size_t>(n);
    return bytes;
}

// The flood's result: bytes out per byte in.
inline void reportFlood(benchmark::State& state, size_t in, size_t out) {
    state.counters["bytes_out_per_byte_in"] = in == 0 ? 0.0 : static_cast<double>(out) / static_cast<double>(in);
}
