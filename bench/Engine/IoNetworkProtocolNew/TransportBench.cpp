// Datagrams per second through the transport server and client on loopback, beside a plain UDP
// echo loop in the same run: the server reading at once (as the game's frame does) and gathering
// what comes after a read (when its caller asks for it). Prints, beside their goals, the
// echo's rate without gathering over the plain echo's (at least 0.8) and what gathering adds to a
// round trip (at most 4 ms, the gathering's length).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/IoNetworkProtocolNew/NetClient.h"
#include "Engine/IoNetworkProtocolNew/NetServer.h"

using namespace vosk::zarn::io;
using vosk::network::ISocket;
using vosk::network::UDPSocket;

namespace {

double gEchoRate = 0.0;
double gTransportRate = 0.0;           // the server reading at once
double gGatheringTransportRate = 0.0;  // the server gathering after each read
const int kPayload = 64;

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
double runTransportEcho(benchmark::State& state, bool gather) {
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
    uint64_t datagrams = 0;
    bool delivered;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        client->bufferPacket(block, kPayload, 0);
        client->send();
        // Server: wait for the datagram, take its block and answer with one of its own.
        bool got = false;
        while (!got) {
            _serverSingleThreadedTick(server, 1.0f, gather);
            int id = -1;
            while ((r = server->receive(id, in, length)) != PRNoPacket) {
                if (r == PRNewConnection) serverId = id;
                if (r == PROk) got = true;
            }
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

void BM_TransportServerEcho(benchmark::State& state) { gTransportRate = runTransportEcho(state, false); }
void BM_TransportServerEchoGathering(benchmark::State& state) {
    gGatheringTransportRate = runTransportEcho(state, true);
}

BENCHMARK(BM_PlainUdpEcho)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_TransportServerEcho)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_TransportServerEchoGathering)->MinTime(1.0)->UseRealTime();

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
    if (gTransportRate > 0.0 && gGatheringTransportRate > 0.0) {
        // Two datagrams make a round trip.
        const double gathering = 2000.0 / gGatheringTransportRate, atOnce = 2000.0 / gTransportRate;
        std::printf("round trip gathering adds: %.3f ms, goal at most 4 (%.3f ms gathering, %.3f ms reading at once)\n",
                    gathering - atOnce, gathering, atOnce);
    }
    return 0;
}
