// What forged connect requests cost the transport server: requests from 256 addresses of their own
// (none of which reads what it is sent, so each comes back as a newcomer) at 40,000 a second, sent
// to a 16-slot server (which they never fill: a request leaves nothing behind) and, in the same
// run, to a plain loop that reads each datagram and answers it with a denial through the same
// socket layer (batched reads and sends). Each side's processor time (its own thread's) a request
// is the iteration's time. Before them, what came back to forged sources until a second after the
// last (what the server sends them later too): requests at 1,000 a second, which the server reads
// every one of, each from a new port (a source of its own), and forged handshakes from ever new
// identities at 200 and 2,000 a second, each a new port that asks, reads its accept and
// acknowledges it, and reads what comes but never echoes it. Prints, beside their goals, the
// server's cost over the loop's (at most 1.2) and, for each, the datagrams the server sent to the
// forged sources a forged datagram it read (at most 1). Exits 1 when a figure misses its goal: the
// datagrams back always (a count), the cost only outside CI's smoke stage (a time, of an
// instrumented build there). KORRIN_BENCH_IMPOSSIBLE_GOALS=1 sets goals no figure can meet, to see
// a miss end the run with 1.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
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
// The rate the server reads every request at: what comes back is what it sends for each.
constexpr int kReadRequestsPerSecond = 1000;
// The rates of forged handshakes, each from an identity of its own.
constexpr int kHandshakeRates[] = {200, 2000};
constexpr int kSenders = 256;
constexpr uint32_t kServerSlots = 16;

double gServerCost = 0.0, gLoopCost = 0.0, gAnswersPerRequest = -1.0, gLoopAnswers = -1.0, gReadAnswers = -1.0;
double gHandshakeAnswers[std::size(kHandshakeRates)] = {-1.0, -1.0};

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// The address of forger `i`: 127.2.x.y.
uint32_t forgedAddress(int i) {
    return (127u << 24) | (2u << 16) | (1u + (i % kSenders) / 200) << 8 | (1u + (i % kSenders) % 200);
}

// A UDP socket bound to the address on a port the system picks; -1 when it cannot be bound.
int boundSocket(uint32_t address) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(address);
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

// How the forger's requests come: from kSenders sockets in turn, each from a socket of its own (a
// new port of the next address, kept open to the end), or as handshakes (the same, and each one's
// accept, once read, acknowledged under the id it carries).
enum class Sources { Fixed, New, Handshakes };

// The forger: sockets on addresses 127.2.x.y, sending connect requests to the port at `rate` a
// second until `stop`; it reads nothing but the accepts of its handshakes, and counts (a tenth of a
// second at a time, and once more when asked) what came back.
struct Forger {
    std::vector<int> sockets;
    Sources sources = Sources::Fixed;
    uint64_t sent = 0, answers = 0;
    // The handshakes whose accept has not come yet: their sockets and the step they asked in.
    std::deque<std::pair<int, int>> waiting;
    explicit Forger(Sources from) : sources(from) {
        for (int i = 0; i < kSenders && sources == Sources::Fixed; ++i) {
            const int fd = boundSocket(forgedAddress(i));
            if (fd >= 0) sockets.push_back(fd);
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
    // Acknowledges the accepts that came to the waiting handshakes (each datagram counted); a
    // handshake waits a second at most.
    void acknowledgeAccepts(const sockaddr_in& to, int step) {
        unsigned char p[2048];
        for (size_t i = 0; i < waiting.size();) {
            bool accepted = false;
            for (ssize_t n; !accepted && (n = recv(waiting[i].first, p, sizeof p, MSG_DONTWAIT)) > 0;) {
                ++answers;
                if (n != static_cast<ssize_t>(kConnectAcceptSize) || packetKind(p) != KindConnectAccept) continue;
                unsigned char ack[kConnectAcceptAckSize];
                buildConnectAcceptAck(ack, p[8]);
                sendto(waiting[i].first, ack, sizeof ack, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
                ++sent;
                accepted = true;
            }
            if (accepted || step - waiting[i].second > 1000)
                waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
    }
    void run(uint16_t port, int rate, const std::atomic<bool>& stop) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        unsigned char request[kConnectRequestSize];
        buildConnectRequest(request, 0, "", "");
        const bool newSources = sources != Sources::Fixed;
        size_t next = 0;
        int step = 0;
        const int perMillisecond = std::max(1, rate / 1000), everyMilliseconds = std::max(1, 1000 / rate);
        for (auto at = std::chrono::steady_clock::now(); !stop && (newSources || !sockets.empty()); ++step) {
            for (int i = 0; i < perMillisecond && step % everyMilliseconds == 0;
                 ++i, ++sent, next = (next + 1) % kSenders) {
                if (newSources) {
                    const int fd = boundSocket(forgedAddress(static_cast<int>(next)));
                    if (fd < 0) return;  // out of descriptors: what was sent is counted
                    sockets.push_back(fd);
                    if (sources == Sources::Handshakes) waiting.emplace_back(fd, step);
                }
                const int from = newSources ? sockets.back() : sockets[next % sockets.size()];
                sendto(from, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            }
            acknowledgeAccepts(to, step);
            if (step % 100 == 0) answers += drain();
            at += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(at);
        }
        // The last accepts are acknowledged too.
        for (int last = 0; last < 100 && !waiting.empty(); ++last) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            acknowledgeAccepts(to, step);
        }
        answers += drain();
    }
};

// Runs `serve` on a thread of its own while the forger sends to `port` at `rate` for the measuring
// time, and `tail` seconds after; `serve` gives back its processor seconds and the requests it
// read. The iteration's time is its processor time a request; `answersPerRequest` what came back
// to the forger a datagram of its read.
void measure(benchmark::State& state, uint16_t port, int rate, Sources sources, double tail,
             const std::function<void(const std::atomic<bool>&, double&, uint64_t&)>& serve, double& cost,
             double& answersPerRequest) {
    const double seconds = benchSize(3.0, 0.2);
    for (auto _ : state) {
        std::atomic<bool> stop{false}, serving{false};
        double cpu = 0.0;
        uint64_t read = 0;
        Forger forger(sources);
        std::thread server([&] { serve(stop, cpu, read); });
        std::thread sender([&] { forger.run(port, rate, serving); });
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        serving = true;
        sender.join();
        // What was sent last is read, and answered, before the server stops.
        std::this_thread::sleep_for(std::chrono::duration<double>(tail));
        stop = true;
        server.join();
        forger.answers += forger.drain();
        cost = read > 0 ? cpu / static_cast<double>(read) : 0.0;
        state.SetIterationTime(cost);
        state.counters["datagrams_sent"] = static_cast<double>(forger.sent);
        state.counters["datagrams_read"] = static_cast<double>(read);
        state.counters["us_a_request"] = cost * 1e6;
        answersPerRequest = read > 0 ? static_cast<double>(forger.answers) / static_cast<double>(read) : -1.0;
        state.counters["answers_a_datagram_read"] = answersPerRequest;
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
        state, socket.getLocalPort(), kRequestsPerSecond, Sources::Fixed, 0.05,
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
// then every event taken; the forger at `rate`, what comes back counted `tail` seconds after.
void forgedRequestsToAServer(benchmark::State& state, int rate, Sources sources, double tail, double& cost,
                             double& answers) {
    NetServer* server = new NetServer();
    server->setMaxNumberOfConnections(kServerSlots);
    server->init("127.0.0.1", 0, false);
    measure(
        state, server->getLocalPort(), rate, sources, tail,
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
        cost, answers);
    server->release();
}

void BM_ForgedRequestsToAServer(benchmark::State& state) {
    forgedRequestsToAServer(state, kRequestsPerSecond, Sources::Fixed, 0.05, gServerCost, gAnswersPerRequest);
}

// What the server sends to forged sources when it reads every request, each from a source of its
// own, re-sends included.
void BM_ForgedRequestsReadByAServer(benchmark::State& state) {
    double cost = 0.0;
    forgedRequestsToAServer(state, kReadRequestsPerSecond, Sources::New, benchSize(1.0, 0.5), cost, gReadAnswers);
}

// What the server sends to forged handshakes, each from an identity of its own that acknowledges
// its accept, at the rate of the argument's index.
void BM_ForgedHandshakesToAServer(benchmark::State& state) {
    double cost = 0.0;
    const auto k = static_cast<size_t>(state.range(0));
    forgedRequestsToAServer(state, kHandshakeRates[k], Sources::Handshakes, benchSize(1.0, 0.5), cost,
                            gHandshakeAnswers[k]);
}

// The figures without a baseline first: no ratio is printed for them.
BENCHMARK(BM_ForgedRequestsReadByAServer)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ForgedHandshakesToAServer)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_ReadAndAnswerLoop)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ForgedRequestsToAServer)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Prints the figure's line with its goal, marked when it misses; whether it met it (a figure not
// measured misses).
bool judged(const char* line, double figure, double most, bool judge) {
    const bool met = figure >= 0.0 && figure <= most;
    std::printf("%s %.3f, goal at most %g%s\n", line, figure, most,
                met     ? ""
                : judge ? "   MISSED"
                        : "   (missed; a time, not judged in the smoke stage)");
    return met || !judge;
}

}  // namespace

int main(int argc, char** argv) {
    setSocketManager();
    // A source of its own for each request read: as many descriptors as the system lets the user have.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    const char* impossible = std::getenv("KORRIN_BENCH_IMPOSSIBLE_GOALS");
    const bool planted = impossible != nullptr && *impossible != '\0' && *impossible != '0';
    const double costGoal = planted ? 0.0 : 1.2, answersGoal = planted ? -1.0 : 1.0;
    const int status = runBenchmarksWithRatios(argc, argv);
    if (status != 0) return status;
    bool met = true;
    if (gServerCost > 0.0 && gLoopCost > 0.0)
        std::printf("(the server %.2f us against the loop's %.2f us a request)\n", gServerCost * 1e6, gLoopCost * 1e6);
    // A filter that runs no pair measures nothing to judge.
    if (gLoopAnswers >= 0.0 || gAnswersPerRequest >= 0.0) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "forged connect requests at %d a second: the server's cost over the read-and-answer loop's",
                      kRequestsPerSecond);
        met &= judged(line, gServerCost > 0.0 && gLoopCost > 0.0 ? gServerCost / gLoopCost : -1.0, costGoal,
                      !benchSmoke());
        std::snprintf(line, sizeof line,
                      "datagrams the server sent to forged sources a forged request it read, at %d a second:",
                      kRequestsPerSecond);
        met &= judged(line, gAnswersPerRequest, answersGoal, true);
    }
    if (gReadAnswers >= 0.0 || gAnswersPerRequest >= 0.0) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "datagrams the server sent to forged sources a forged request it read, at %d a second (counted "
                      "until a second after the last):",
                      kReadRequestsPerSecond);
        met &= judged(line, gReadAnswers, answersGoal, true);
    }
    for (size_t k = 0; k < std::size(kHandshakeRates); ++k) {
        if (gHandshakeAnswers[k] < 0.0) continue;
        char line[160];
        std::snprintf(line, sizeof line,
                      "datagrams the server sent to forged handshakes a forged datagram it read, at %d identities a "
                      "second (counted until a second after the last):",
                      kHandshakeRates[k]);
        met &= judged(line, gHandshakeAnswers[k], answersGoal, true);
    }
    return met ? 0 : 1;
}
