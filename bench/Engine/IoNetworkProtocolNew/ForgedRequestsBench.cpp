// What forged connect requests cost the transport server: requests from 256 addresses of their own
// (none of which reads what it is sent, so each comes back as a newcomer) at 40,000 a second, sent
// to a full 16-slot server and, in the same run, to a plain loop that reads each datagram and
// answers it with a denial through the same socket layer (batched reads and sends). Each side's
// processor time (its own thread's) a request is the iteration's time; prints, beside their goals,
// the server's cost over the loop's (at most 1.2) and the datagrams the server sent back a request
// (at most 1).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

#include "../../BaselineRatioReporter.h"
#include "../../BenchSmoke.h"

#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/IoNetworkProtocolNew/NetServer.h"

using namespace vosk::zarn::io;
using vosk::network::ISocket;
using vosk::network::UDPSocket;

namespace {

constexpr int kRequestsPerSecond = 40000;
constexpr int kSenders = 256;
constexpr uint32_t kServerSlots = 16;

double gServerCost = 0.0, gLoopCost = 0.0, gAnswersPerRequest = -1.0, gLoopAnswers = -1.0;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// The forger: kSenders sockets on addresses 127.2.x.y, sending connect requests to the port in
// turn at kRequestsPerSecond until `stop`; it reads nothing, but counts (a tenth of a second at a
// time) what came back.
struct Forger {
    std::vector<int> sockets;
    uint64_t sent = 0, answers = 0;
    Forger() {
        for (int i = 0; i < kSenders; ++i) {
            const int fd = socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in local{};
            local.sin_family = AF_INET;
            local.sin_addr.s_addr = htonl((127u << 24) | (2u << 16) | (1u + i / 200) << 8 | (1u + i % 200));
            if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0)
                sockets.push_back(fd);
            else if (fd >= 0)
                close(fd);
        }
    }
    ~Forger() {
        for (int fd : sockets) close(fd);
    }
    uint64_t drain() {
        uint64_t n = 0;
        unsigned char buffer[2048];
        for (int fd : sockets)
            while (recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) ++n;
        return n;
    }
    void run(uint16_t port, const std::atomic<bool>& stop) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        unsigned char request[kConnectRequestSize];
        buildConnectRequest(request, 0, "", "");
        size_t next = 0;
        int step = 0;
        constexpr int kPerMillisecond = kRequestsPerSecond / 1000;
        for (auto at = std::chrono::steady_clock::now(); !stop && !sockets.empty(); ++step) {
            for (int i = 0; i < kPerMillisecond; ++i, ++sent, next = (next + 1) % sockets.size())
                sendto(sockets[next], request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            if (step % 100 == 0) answers += drain();
            at += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(at);
        }
        answers += drain();
    }
};

// Runs `serve` on a thread of its own while the forger sends to `port` for the measuring time;
// `serve` gives back its processor seconds and the requests it read. The iteration's time is its
// processor time a request.
void measure(benchmark::State& state, uint16_t port,
             const std::function<void(const std::atomic<bool>&, double&, uint64_t&)>& serve, double& cost,
             double& answersPerRequest) {
    const double seconds = benchSize(3.0, 0.2);
    for (auto _ : state) {
        std::atomic<bool> stop{false}, serving{false};
        double cpu = 0.0;
        uint64_t read = 0;
        Forger forger;
        std::thread server([&] { serve(stop, cpu, read); });
        std::thread sender([&] { forger.run(port, serving); });
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        serving = true;
        sender.join();
        // What was sent last is read before the server stops.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop = true;
        server.join();
        cost = read > 0 ? cpu / static_cast<double>(read) : 0.0;
        state.SetIterationTime(cost);
        state.counters["requests_read"] = static_cast<double>(read);
        state.counters["us_a_request"] = cost * 1e6;
        answersPerRequest =
            forger.sent > 0 ? static_cast<double>(forger.answers) / static_cast<double>(forger.sent) : 0.0;
        state.counters["answers_a_request"] = answersPerRequest;
    }
}

// The plain loop: waits for the socket, reads what is there a batch at a time and answers each
// datagram with a denial.
void BM_Baseline_ReadAndAnswerLoop(benchmark::State& state) {
    UDPSocket socket;
    socket.listen("127.0.0.1:0", false);
    socket.setBatchedSends(true);
    socket.setReceiveBufferSize(4 * 1024 * 1024);
    vosk::network::DatagramBatch batch(256, kMaxPacketSize);
    unsigned char denial[kConnectDeniedSize];
    buildConnectDenied(denial, PRServerIsFull);
    std::vector<ISocket*> waitOn{&socket};
    measure(
        state, socket.getLocalPort(),
        [&](const std::atomic<bool>& stop, double& cpu, uint64_t& read) {
            const double start = threadSeconds();
            while (!stop) {
                socketManager->sleep(waitOn, 0.01f);
                for (int n = batch.capacity(); n == batch.capacity();) {
                    vosk::network::SendBatch answers;
                    n = socket.receiveBatch(batch);
                    for (int i = 0; i < batch.count(); ++i) {
                        socket.setPeerAddress(batch.sender(i));
                        socket.send(denial, kConnectDeniedSize);
                    }
                    read += static_cast<uint64_t>(std::max(n, 0));
                    if (n <= 0) break;
                }
            }
            cpu = threadSeconds() - start;
        },
        gLoopCost, gLoopAnswers);
}

// The transport server of 16 slots as the game's frame drives it: a tick that waits for the socket,
// then every event taken.
void BM_ForgedRequestsToAFullServer(benchmark::State& state) {
    NetServer* server = new NetServer();
    server->setMaxNumberOfConnections(kServerSlots);
    server->init("127.0.0.1", 0, false);
    measure(
        state, server->getLocalPort(),
        [&](const std::atomic<bool>& stop, double& cpu, uint64_t& read) {
            const uint32_t before = server->getDatagramsReceived();
            const double start = threadSeconds();
            unsigned char block[kMaxPacketSize];
            while (!stop) {
                _serverSingleThreadedTick(server, 0.01f);
                int id = -1;
                uint32_t length = 0;
                while (server->receive(id, block, length) != PRNoPacket) {
                }
            }
            cpu = threadSeconds() - start;
            read = server->getDatagramsReceived() - before;
        },
        gServerCost, gAnswersPerRequest);
    server->release();
}

BENCHMARK(BM_Baseline_ReadAndAnswerLoop)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ForgedRequestsToAFullServer)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setSocketManager();
    const int status = runBenchmarksWithRatios(argc, argv);
    if (gServerCost > 0.0 && gLoopCost > 0.0)
        std::printf(
            "forged connect requests at %d a second: the server's cost over the read-and-answer loop's %.3f, goal at "
            "most 1.2 (%.2f us against %.2f us a request)\n",
            kRequestsPerSecond, gServerCost / gLoopCost, gServerCost * 1e6, gLoopCost * 1e6);
    if (gAnswersPerRequest >= 0.0)
        std::printf("datagrams the server sent back a forged request: %.3f, goal at most 1\n", gAnswersPerRequest);
    return status;
}
