// The GameSpy query port on loopback: a "\status\" query of a server with 16 players answered,
// beside a plain UDP echo in the same run (goal: within 20 times the echo), and the bytes sent per
// byte received under a one-address flood of "\status\" queries, through the port with its reply
// budget and straight into the query code without it (goal with the budget: at most 0.2).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "../BaselineRatioReporter.h"
#include "../LoopbackUdp.h"
#include "plugins/quellar/QueryReport.h"

namespace {

std::string gBasic = "\\gamever\\v1.31\\gamename\\tessiq";
std::string gInfo =
    "\\hostname\\Korrin Sample Server\\mapname\\Tiny\\gametype\\conquest\\numplayers\\16\\maxplayers\\16";
std::string gRules = "\\timelimit\\0\\fraglimit\\0\\password\\0";
std::string gPlayers = [] {
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += "\\player_" + std::to_string(i) + "\\Player" + std::to_string(i) + "\\score_" + std::to_string(i) +
                "\\10\\ping_" + std::to_string(i) + "\\30\\team_" + std::to_string(i) + "\\1";
    return text + "\\team_t0\\axis\\team_t1\\allies";
}();

// Each section answers its text, then the empty text.
void section(const std::string& text, char* buffer, int length, void* done) {
    bool& given = *static_cast<bool*>(done);
    if (!given) std::snprintf(buffer, static_cast<size_t>(length), "%s", text.c_str());
    given = !given;
}
bool gGiven[4];
void onBasic(char* b, int l, void*) { section(gBasic, b, l, &gGiven[0]); }
void onInfo(char* b, int l, void*) { section(gInfo, b, l, &gGiven[1]); }
void onRules(char* b, int l, void*) { section(gRules, b, l, &gGiven[2]); }
void onPlayers(char* b, int l, void*) { section(gPlayers, b, l, &gGiven[3]); }

// Receives every reply datagram of one query (up to "\final\"); its bytes.
size_t receiveReply(int fd) {
    size_t total = 0;
    char buffer[2048];
    for (;;) {
        ssize_t n = recv(fd, buffer, sizeof buffer - 1, 0);
        if (n <= 0) return total;
        total += static_cast<size_t>(n);
        buffer[n] = '\0';
        if (std::string(buffer).find("\\final\\") != std::string::npos) return total;
    }
}

void BM_UdpEchoBaseline(benchmark::State& state) { runUdpEcho(state, "\\status\\", 8); }

void BM_StatusQuery16Players(benchmark::State& state) {
    qr_init(nullptr, "127.0.0.1", 0, "tessiq", "Krn7qZ", onBasic, onInfo, onRules, onPlayers, nullptr);
    sockaddr_in port{};
    port.sin_family = AF_INET;
    port.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    port.sin_port = htons(static_cast<uint16_t>(qr_bound_port(nullptr)));
    sockaddr_in clientAddress{};
    int client = loopbackSocket(clientAddress);
    qr_set_clock([] {
        static uint32_t clock = 0;
        return clock += 1000;  // a second a query: the budget never runs out here
    });
    for (auto _ : state) {
        sendto(client, "\\status\\", 8, 0, reinterpret_cast<sockaddr*>(&port), sizeof port);
        qr_process_queries_no_heartbeat(nullptr);
        benchmark::DoNotOptimize(receiveReply(client));
    }
    qr_set_clock(nullptr);
    qr_shutdown(nullptr);
    close(client);
}

// Bytes out per byte in of 1000 "\status\" queries from one address at once.
void BM_FloodBytesOutPerByteIn(benchmark::State& state) {
    bool limited = state.range(0) != 0;
    size_t in = 0, out = 0;
    for (auto _ : state) {
        sockaddr_in clientAddress{};
        int client = loopbackSocket(clientAddress);
        auto drain = [&] { out += drainDatagrams(client); };
        const char query[] = "\\status\\";
        if (limited) {
            qr_init(nullptr, "127.0.0.1", 0, "tessiq", "Krn7qZ", onBasic, onInfo, onRules, onPlayers, nullptr);
            sockaddr_in port{};
            port.sin_family = AF_INET;
            port.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            port.sin_port = htons(static_cast<uint16_t>(qr_bound_port(nullptr)));
            for (int i = 0; i < 20000; ++i) {
                sendto(client, query, 8, 0, reinterpret_cast<sockaddr*>(&port), sizeof port);
                in += 8;
                if (i % 50 == 49) {
                    qr_process_queries_no_heartbeat(nullptr);
                    drain();
                }
            }
            qr_shutdown(nullptr);
        } else {
            int server = socket(AF_INET, SOCK_DGRAM, 0);
            qr_init_socket(nullptr, server, "tessiq", "Krn7qZ", onBasic, onInfo, onRules, onPlayers, nullptr);
            for (int i = 0; i < 20000; ++i) {
                char text[16];
                std::snprintf(text, sizeof text, "%s", query);
                qr_parse_query(nullptr, text, 8, &clientAddress);
                in += 8;
                if (i % 50 == 49) drain();
            }
            qr_shutdown(nullptr);
            close(server);
        }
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
