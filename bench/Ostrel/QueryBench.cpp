// The All-Seeing Eye query port on loopback: a status query of a server with 16 players answered,
// beside a plain UDP echo in the same run, and the bytes sent per byte received under a one-address
// flood of "s" queries, through the port with its reply budget and straight into the query layer
// without it (goal with the budget: at most 0.2).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "../BaselineRatioReporter.h"
#include "../BenchSmoke.h"
#include "../LoopbackUdp.h"
#include "Matchmaking/DataStorage.h"
#include "Matchmaking/HostMatchmaking.h"
#include "plugins/ostrel/AseQuery.h"
#include "plugins/ostrel/Ostrel.h"

namespace {

using vosk::matchmaking::HostMatchmaking;

void nothing(void*, void*) {}

// A front end with the sample's lists and 16 players, its service started on a port the system
// chooses: the query port is the game port + 123, so a game port of -123 asks for port 0. The
// front end's own "ase" port (the last argument) is not bound by the service.
struct Server {
    HostMatchmaking host{nothing, nothing, nothing, nothing, nothing, nullptr, "tessiq", "tessiq"};
    vosk::matchmaking::ase::Ostrel* service;
    sockaddr_in port{};
    Server() {
        auto* info = host.getInfoData();
        info->addData("hostname", "Korrin Sample Server");
        info->addData("gametype", "conquest");
        info->addData("mapname", "Tiny");
        info->addData("version", "v1.31");
        info->addData("numplayers", "16");
        info->addData("maxplayers", "16");
        for (const char* rule : {"Time Limit", "Number Of Rounds", "Spawn Delay", "Ticket Ratio", "Dedicated"})
            host.getRulesData()->addData(rule, "unlimited");
        for (unsigned int i = 0; i < 16; ++i) {
            host.getPlayersData()->addData(i, "playername", ("Player" + std::to_string(i)).c_str());
            host.getPlayersData()->addData(i, "team", "1");
            host.getPlayersData()->addData(i, "score", "10");
            host.getPlayersData()->addData(i, "ping", "30");
        }
        host.setGamePort(static_cast<unsigned int>(-123));
        service = new vosk::matchmaking::ase::Ostrel("ase", &host, "127.0.0.1", 0);
        service->start();
    }
    ~Server() { delete service; }
};

void BM_UdpEchoBaseline(benchmark::State& state) { runUdpEcho(state, "s", 1); }

void BM_StatusQuery16Players(benchmark::State& state) {
    Server server;
    sockaddr_in clientAddress{};
    int client = loopbackSocket(clientAddress);
    char buffer[2048];
    for (auto _ : state) {
        // Straight into the layer: the budget would refuse a benchmark's rate.
        vosk::matchmaking::ase::answerQueryUnbudgeted(reinterpret_cast<const uint8_t*>("s"), 1, clientAddress);
        benchmark::DoNotOptimize(recv(client, buffer, sizeof buffer, 0));
    }
    close(client);
}

// Bytes out per byte in of 200000 "s" queries (2000 in the smoke stage) from one address at once.
void BM_FloodBytesOutPerByteIn(benchmark::State& state) {
    const bool limited = state.range(0) != 0;
    size_t in = 0, out = 0;
    for (auto _ : state) {
        Server server;
        sockaddr_in clientAddress{};
        int client = loopbackSocket(clientAddress);
        auto drain = [&] { out += drainDatagrams(client); };
        // The port the system chose for the layer.
        sockaddr_in port = clientAddress;
        port.sin_port = htons(static_cast<uint16_t>(vosk::matchmaking::ase::queryPort()));
        for (int i = 0, n = benchSize(200000, 2000); i < n; ++i) {
            in += 1;
            if (limited) {
                sendto(client, "s", 1, 0, reinterpret_cast<sockaddr*>(&port), sizeof port);
                if (i % 50 == 49) ASEQuery_check();
            } else {
                vosk::matchmaking::ase::answerQueryUnbudgeted(reinterpret_cast<const uint8_t*>("s"), 1, clientAddress);
            }
            if (i % 50 == 49) drain();
        }
        ASEQuery_check();
        drain();
        close(client);
    }
    reportFlood(state, in, out);
}

}  // namespace

BENCHMARK(BM_UdpEchoBaseline)->UseRealTime();
BENCHMARK(BM_StatusQuery16Players)->UseRealTime();
BENCHMARK(BM_FloodBytesOutPerByteIn)->Arg(1)->Arg(0)->Iterations(1)->UseRealTime();

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv); }
