// Datagrams per second through the transport server and client on loopback, beside a plain UDP
// echo loop in the same run, the server reading at once (as the game's frame does); and the server
// as the main loop runs it (a frame's read, then its dedicated pause of 25 ms), on its own thread,
// with a steady 2,000 datagrams a second from another address, while a joined peer pings it.
// Prints, beside their goals, the echo's rate over the plain echo's (at least 0.8), the pings'
// round trips while the server pauses (at most 2 ms at the median and 5 ms at the 90th
// percentile: the pause answers within its 2 ms gathering) and the server thread's wakes (at most
// 16 a frame: one a frame, one per 2 ms of the pause and a few for gatherings that end early by as much as their wakes come late, however many datagrams come).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <sstream>
#include <thread>
#include <vector>

#include "../../BenchSmoke.h"

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/IoNetworkProtocolNew/NetClient.h"
#include "Engine/IoNetworkProtocolNew/NetServer.h"

using namespace vosk::zarn::io;
using vosk::network::ISocket;
using vosk::network::UDPSocket;

namespace {

double gEchoRate = 0.0;
double gTransportRate = 0.0;  // the server reading at once
const int kPayload = 64;
// The paused server's figures.
std::vector<double> gPauseRoundTripsMs;
double gWakesPerFrame = -1.0, gFramesPerSecond = 0.0, gDatagramsPerSecond = 0.0;

// Receives one datagram, waiting on the socket when nothing is there yet.
int receiveOne(UDPSocket& s, unsigned char* buffer, int size) {
    for (;;) {
        int n = s.receiveFrom(buffer, size);
        if (n > 0) return n;
        std::vector<ISocket*> sockets{&s};
        socketManager->sleep(sockets, 1.0f);
    }
}

void BM_PlainUdpEcho(benchmark::State& state) {
    UDPSocket echo, client;
    echo.listen("127.0.0.1:0", false);
    client.create(false);
    client.setPeerAddress(ISocket::Address::ipv4Address(0x7F000001, echo.getLocalPort()));
    unsigned char out[kPayload] = {1}, in[2048];
    uint64_t datagrams = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        client.send(out, kPayload);
        int n = receiveOne(echo, in, sizeof(in));
        echo.send(in, n);  // back to the sender
        receiveOne(client, in, sizeof(in));
        datagrams += 2;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gEchoRate = datagrams / seconds;
    state.counters["datagrams/s"] = benchmark::Counter(double(datagrams), benchmark::Counter::kIsRate);
}

// The client sends a block, the server takes it and answers with one of its own, the client takes
// that: two datagrams an iteration. Returns the datagrams a second.
double runTransportEcho(benchmark::State& state) {
    std::ostringstream quiet;
    vosk::zarn::setChannelStream(&quiet);
    NetServer* server = new NetServer();
    server->init("127.0.0.1", 0, false);
    NetClient* client = new NetClient();
    client->init(false);
    PResult r = PRConnecting;
    while (r == PRConnecting) {
        r = client->connect("127.0.0.1", server->getLocalPort(), false, "", 3000, "");
        _serverSingleThreadedTick(server, 0.001f);
    }
    int serverId = -1;
    unsigned char block[kPayload] = {1}, in[kMaxPacketSize];
    uint32_t length = 0;
    // The server takes the connection in once the client has echoed its probes (a few tenths of a
    // second): the measured exchange starts with the connection made.
    while (serverId < 0) {
        _serverSingleThreadedTick(server, 0.001f);
        int id = -1;
        while ((r = server->receive(id, in, length)) != PRNoPacket)
            if (r == PRNewConnection) serverId = id;
        while (client->update() != PRNoPacket) {
        }
    }
    uint64_t datagrams = 0;
    bool delivered;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        client->bufferPacket(block, kPayload, 0);
        client->send();
        // Server: wait for the datagram, take its block and answer with one of its own.
        bool got = false;
        while (!got) {
            _serverSingleThreadedTick(server, 1.0f);
            int id = -1;
            while ((r = server->receive(id, in, length)) != PRNoPacket)
                if (r == PROk) got = true;
        }
        server->bufferPacket(serverId, block, kPayload, 0);
        server->send(serverId);
        // Client: wait for the answer.
        got = false;
        while (!got) {
            while (client->update() != PRNoPacket) {
            }
            while ((r = client->receive(in, length)) != PRNoPacket)
                if (r == PROk) got = true;
            if (!got) {
                std::vector<ISocket*> none;
                socketManager->sleep(none, 0.0f);
            }
        }
        while (client->getPacketDeliveryStatus(delivered)) {
        }
        while (server->getPacketDeliveryStatus(serverId, delivered)) {
        }
        datagrams += 2;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["datagrams/s"] = benchmark::Counter(double(datagrams), benchmark::Counter::kIsRate);
    client->release();
    server->release();
    vosk::zarn::setChannelStream(nullptr);
    return datagrams / seconds;
}

void BM_TransportServerEcho(benchmark::State& state) { gTransportRate = runTransportEcho(state); }

sockaddr_in loopbackAddress(uint32_t ip, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(ip);
    a.sin_port = htons(port);
    return a;
}

// A UDP socket bound to the loopback address `ip` on a port the system picks; -1 when none can be.
int boundSocket(uint32_t ip) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in local = loopbackAddress(ip, 0);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Waits up to `ms` for a datagram; its length, or 0.
int receiveWithin(int fd, unsigned char* p, int size, int ms) {
    pollfd in{fd, POLLIN, 0};
    if (poll(&in, 1, ms) <= 0) return 0;
    const ssize_t n = recv(fd, p, static_cast<size_t>(size), 0);
    return n > 0 ? static_cast<int>(n) : 0;
}

// The server as the main loop runs it, on its own thread until `stop`: the frame's read (the game
// takes what came), then the dedicated pause's ticks for 25 ms. Counts the frames and the thread's
// wakes (its voluntary context switches).
void runPausedServer(NetServer* server, const std::atomic<bool>& stop, long& frames, long& wakes) {
    using Clock = std::chrono::steady_clock;
    rusage before{}, after{};
    getrusage(RUSAGE_THREAD, &before);
    for (frames = 0; !stop; ++frames) {
        _serverSingleThreadedTick(server, 0.0f);
        int id = -1;
        unsigned char block[kMaxPacketSize];
        uint32_t length = 0;
        while (server->receive(id, block, length) != PRNoPacket) {
        }
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(25);
        for (Clock::time_point t = Clock::now(); t < end; t = Clock::now())
            _serverPauseTick(server, std::chrono::duration<float>(end - t).count());
    }
    getrusage(RUSAGE_THREAD, &after);
    wakes = after.ru_nvcsw - before.ru_nvcsw;
}

// Each iteration: a ping request from a peer joined from 127.0.0.1 and its answer, then a pause of
// 0 to 3 ms, so that the pings fall at every point of the server's frame.
void BM_PingWhileTheServerPauses(benchmark::State& state) {
    std::ostringstream quiet;
    vosk::zarn::setChannelStream(&quiet);
    NetServer* server = new NetServer();
    server->init("127.0.0.1", 0, false);
    const sockaddr_in to = loopbackAddress(INADDR_LOOPBACK, server->getLocalPort());
    std::atomic<bool> stop{false};
    long frames = 0, wakes = 0;
    const uint32_t readBefore = server->getDatagramsReceived();
    const auto start = std::chrono::steady_clock::now();
    std::thread serverThread(runPausedServer, server, std::cref(stop), std::ref(frames), std::ref(wakes));
    // The steady traffic from another address: forged acknowledgements, dropped by the server.
    std::thread traffic([&] {
        const int fd = boundSocket((127u << 24) | 2u);
        unsigned char forged[kConnectAcceptAckSize];
        buildConnectAcceptAck(forged, 200);
        for (auto next = std::chrono::steady_clock::now(); !stop; next += std::chrono::milliseconds(1)) {
            for (int i = 0; i < 2; ++i)
                sendto(fd, forged, sizeof forged, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            std::this_thread::sleep_until(next);
        }
        close(fd);
    });
    const int peer = boundSocket(INADDR_LOOPBACK);
    unsigned char p[2048], request[kConnectRequestSize];
    buildConnectRequest(request, 0, "", "");
    int id = -1;
    while (id < 0) {
        sendto(peer, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        const int n = receiveWithin(peer, p, sizeof p, 100);
        if (n == static_cast<int>(kConnectAcceptSize) && packetKind(p) == KindConnectAccept) id = p[8];
    }
    unsigned char ack[kConnectAcceptAckSize];
    buildConnectAcceptAck(ack, static_cast<uint8_t>(id));
    sendto(peer, ack, sizeof ack, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // The peer echoes the server's probes, pinging as a client does, until the server answers a ping
    // with its response: it has taken the connection in.
    for (bool in = false; !in;) {
        unsigned char ping[kPingRequestSize] = {};
        PacketHeader h;
        h.sourceId = static_cast<uint8_t>(id);
        h.kind = KindPingRequest;
        h.write(ping);
        sendto(peer, ping, sizeof ping, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        for (int n; !in && (n = receiveWithin(peer, p, sizeof p, 50)) > 0;) {
            in = n == static_cast<int>(kPingResponseSize) && packetKind(p) == KindPingResponse;
            if (n != static_cast<int>(kPingRequestSize) || packetKind(p) != KindPingRequest) continue;
            unsigned char pong[kPingResponseSize] = {};
            PacketHeader e;
            e.sourceId = static_cast<uint8_t>(id);
            e.kind = KindPingResponse;
            e.write(pong);
            std::memcpy(pong + 8, p + 8, 4);
            sendto(peer, pong, sizeof pong, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        }
    }
    uint32_t number = 0;
    unsigned seed = 12345;
    for (auto _ : state) {
        unsigned char ping[kPingRequestSize] = {};
        PacketHeader h;
        h.sourceId = static_cast<uint8_t>(id);
        h.kind = KindPingRequest;
        h.write(ping);
        putU32(ping + 8, ++number);
        const auto asked = std::chrono::steady_clock::now();
        sendto(peer, ping, sizeof ping, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        for (int n; (n = receiveWithin(peer, p, sizeof p, 200)) > 0;)
            if (n == static_cast<int>(kPingResponseSize) && packetKind(p) == KindPingResponse &&
                getU32(p + 8) == number) {
                gPauseRoundTripsMs.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count());
                break;
            }
        seed = seed * 1103515245u + 12345u;
        std::this_thread::sleep_for(std::chrono::microseconds((seed >> 8) % 3000));
    }
    stop = true;
    serverThread.join();
    traffic.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(peer);
    gWakesPerFrame = frames > 0 ? static_cast<double>(wakes) / frames : -1.0;
    gFramesPerSecond = frames / seconds;
    gDatagramsPerSecond = (server->getDatagramsReceived() - readBefore) / seconds;
    server->release();
    vosk::zarn::setChannelStream(nullptr);
}

BENCHMARK(BM_PlainUdpEcho)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_TransportServerEcho)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_PingWhileTheServerPauses)->Iterations(benchSize(600, 40))->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    setSocketManager();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gEchoRate > 0.0 && gTransportRate > 0.0)
        std::printf(
            "transport echo reading at once / plain UDP echo: %.3f, goal at least 0.8 (%.0f vs %.0f datagrams/s)\n",
            gTransportRate / gEchoRate, gTransportRate, gEchoRate);
    std::vector<double>& ms = gPauseRoundTripsMs;
    std::sort(ms.begin(), ms.end());
    if (!ms.empty())
        std::printf(
            "ping round trip while the server pauses: %.3f ms at the median (goal at most 2), %.3f ms at the 90th "
            "percentile (goal at most 5); %zu pings, reading at once %.3f ms\n",
            ms[(ms.size() - 1) / 2], ms[(ms.size() - 1) * 9 / 10], ms.size(),
            gTransportRate > 0.0 ? 2000.0 / gTransportRate : 0.0);
    if (gWakesPerFrame >= 0.0)
        std::printf(
            "the paused server's wakes: %.1f a frame (goal at most 16), %.0f a second at %.1f frames a second, "
            "reading %.0f datagrams a second\n",
            gWakesPerFrame, gWakesPerFrame * gFramesPerSecond, gFramesPerSecond, gDatagramsPerSecond);
    return 0;
}
