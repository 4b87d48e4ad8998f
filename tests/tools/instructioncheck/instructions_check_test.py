#!/usr/bin/env python3
"""instructions_bench.sh's verdicts on a stand-in soak program built here with g++: a server whose
step runs as many instructions as each case sets, counted by callgrind as the script counts
korrin_soak. A step as main's passes with every figure beside its goal; a 100,000-step loop planted
in the sending pass fails and names the figures past their goals; a soldier who falls fails by
the soldiers alive; a sending pass callgrind cannot find is not counted and fails; with other than
64 clients the instruction goals are printed, not judged. Beside it a stand-in korrin_handshake_cost
whose processDatagram runs as many instructions as each case sets for each kind: a connect request
made dearer fails by its figure, and a run whose datagrams were not all answered fails by its
kind."""
import os
import shutil
import subprocess
import sys
import tempfile

SCRIPT = sys.argv[1]
COMPILER = shutil.which("g++")

# korrin_soak's options and report lines, around a server whose update and sending pass loop for
# the instructions the defines set: per client and step, per datagram sent, and once per pass.
SOAK = r"""
#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifndef SEND_LOOP
#define SEND_LOOP 0
#endif
#ifndef FALLEN
#define FALLEN 0
#endif
volatile long done;
__attribute__((noinline)) void work(long n) {
    for (long i = 0; i < n; ++i) done = i;
}
namespace vosk::qv {
struct GameServer {
    int clients = 0;
    bool play = false;
    long sent = 0;
    __attribute__((noinline)) void update(int, float dt);
    __attribute__((noinline)) void processGameStateAndSendPackets(float);
};
void GameServer::processGameStateAndSendPackets(float) {
    const long datagrams = clients * 2 / 3;
    work(SEND_LOOP + datagrams * (play ? 6200 : 500));
    sent += datagrams;
}
void GameServer::update(int, float dt) {
    work(clients * (play ? 5450 : 1300));
    processGameStateAndSendPackets(dt);
}
}  // namespace vosk::qv
int main(int argc, char** argv) {
    vosk::qv::GameServer server;
    double seconds = 4;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--play") == 0) server.play = true;
        else if (std::strcmp(argv[i], "--clients") == 0) server.clients = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[++i]);
        else ++i;
    }
    const long steps = static_cast<long>(seconds * 30);
    for (long i = 0; i < steps; ++i) server.update(0, 1.0f / 30);
    const int n = server.clients, alive = server.play ? n - FALLEN : 0;
    std::printf("korrin_soak: %d clients, 0%% of their datagrams dropped, %g s simulated\n  joined: %d of %d\n",
                n, seconds, n, n);
    if (server.play) std::printf("  playing: %d of %d; soldiers alive through the stay: %d of %d\n", n, n, alive, n);
    std::printf("  server: %ld frames, %ld simulation steps, 1 us processor time per step (0.1 s in all)\n"
                "  game datagrams the clients took in: %ld (1 a step)\n"
                "  send pass: 1 us processor time per datagram it sent (%ld datagrams, 0.1 s)\n"
                "  disconnects: 0\n", steps, steps, server.sent, server.sent);
    return alive < n && server.play ? 1 : 0;
}
"""

# korrin_handshake_cost's options and report lines, around a processDatagram that loops for the
# instructions each kind takes (the warm-up's datagrams go before the counts start again).
HANDSHAKE = r"""
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <valgrind/callgrind.h>
#ifndef REQUEST_EXTRA
#define REQUEST_EXTRA 0
#endif
#ifndef UNANSWERED
#define UNANSWERED 0
#endif
volatile long done;
__attribute__((noinline)) void work(long n) {
    for (long i = 0; i < n; ++i) done = i;
}
namespace vosk::zarn::io {
struct NetServer {
    __attribute__((noinline)) void processDatagram(const unsigned char* p, unsigned int length, int& id);
};
void NetServer::processDatagram(const unsigned char* p, unsigned int length, int& id) {
    work(p[0] == 'r' ? 100 + REQUEST_EXTRA : p[0] == 'a' ? 80 : 400);
    id = static_cast<int>(length);
}
}  // namespace vosk::zarn::io
int main(int argc, char** argv) {
    const char* kind = "request";
    int datagrams = 2048, id = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--kind") == 0) kind = argv[i + 1];
        if (std::strcmp(argv[i], "--datagrams") == 0) datagrams = std::atoi(argv[i + 1]);
    }
    vosk::zarn::io::NetServer server;
    const unsigned char* datagram = reinterpret_cast<const unsigned char*>(kind);
    for (int i = 0; i < datagrams; ++i) server.processDatagram(datagram, 8, id);
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < datagrams; ++i) server.processDatagram(datagram, 8, id);
    const int answered = std::strcmp(kind, "request") == 0 ? datagrams - UNANSWERED : datagrams;
    std::printf("korrin_handshake_cost: %s, each from a new source, on the manual clock\n"
                "  warm-up: %d datagrams; measured: %d datagrams, %d answered as they should\n"
                "  counted: the measured datagrams (callgrind's counts start again before them)\n",
                kind, datagrams, datagrams, answered);
    return answered == datagrams ? 0 : 1;
}
"""

CASES = [
    # (name, the soak's defines, clients, exit status, texts the output holds, texts it must not)
    ("a step as main's passes", [], 64, 0,
     ["64 idle clients: ", "goal with 64: at most 1,000,000: ok", "goal with 64: at most 2,500,000: ok",
      "goal with 64: at most 25,000: ok", "64 of 64; goal all of them: ok",
      "a forged connect request: ", "goal at most 720: ok", "goal at most 1,000: ok", "goal at most 2,400: ok"],
     ["FAILED"]),
    ("a 100,000-step loop in the sending pass fails by its figures", ["-DSEND_LOOP=100000"], 64, 1,
     ["FAILED: instructions a step with 64 playing clients, vector paths unnamed: 28", "(goal with 64: at most 2,500,000)\n",
      "FAILED: instructions of the sending passes a datagram they sent, 64 playing, vector paths unnamed: 34"], []),
    ("a soldier who falls fails by the soldiers alive", ["-DFALLEN=1"], 64, 1,
     ["FAILED: soldiers alive through the playing stay, vector paths unnamed: 63 of 64 (goal all of them)"], []),
    ("a sending pass callgrind does not find is not counted", ["-DprocessGameStateAndSendPackets=sendAll"], 64, 1,
     ["FAILED: instructions of the sending passes a datagram they sent, 64 playing, vector paths unnamed: not counted "
      "(callgrind counted no GameServer::processGameStateAndSendPackets)"], []),
    ("with 8 clients the instruction goals are printed, not judged", ["-DSEND_LOOP=100000"], 8, 0,
     ["with 8 they are printed, not judged", "goal with 64: at most 1,000,000\n"], ["FAILED"]),
]

HANDSHAKE_CASES = [
    # (name, the handshake program's defines, exit status, texts the output holds)
    ("a connect request made dearer fails by its figure", ["-DREQUEST_EXTRA=1000"], 1,
     ["FAILED: instructions of processDatagram for a forged connect request: 4", "(goal: at most 720)\n",
      "a forged acknowledgement of a peer without a connection: "]),
    ("a run whose datagrams were not all answered fails by its kind", ["-DUNANSWERED=1"], 1,
     ["FAILED: korrin_handshake_cost --kind request: exit status 1"]),
]


def compile_program(source, output, defines):
    with open(output + ".cpp", "w") as f:
        f.write(source)
    subprocess.run([COMPILER, "-std=c++20", "-O2", "-g", *defines, output + ".cpp", "-o", output], check=True)


def main():
    if COMPILER is None or shutil.which("valgrind") is None:
        print("instructions_check: g++ or valgrind is missing: nothing can be tested", file=sys.stderr)
        return 1
    failures = []
    with tempfile.TemporaryDirectory() as build:
        os.makedirs(os.path.join(build, "src", "Server"))
        os.makedirs(os.path.join(build, "bench", "Server"))
        open(os.path.join(build, "CMakeCache.txt"), "w").close()
        compile_program("int main() { return 0; }\n", os.path.join(build, "src", "Server", "korrinsrv"), [])
        soak = os.path.join(build, "bench", "Server", "korrin_soak")
        handshake = os.path.join(build, "bench", "Server", "korrin_handshake_cost")
        compile_program(HANDSHAKE, handshake, [])

        def judge(name, clients, status, expected, refused):
            result = subprocess.run(["bash", SCRIPT, build, str(clients), "1"], stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT, text=True, check=False)
            missing = [t for t in expected if t not in result.stdout]
            held = [t for t in refused if t in result.stdout]
            if result.returncode != status or missing or held:
                failures.append(f"{name}: status {result.returncode} (expected {status}), missing {missing}, "
                                f"holds {held}\n{result.stdout}")

        for name, defines, clients, status, expected, refused in CASES:
            compile_program(SOAK, soak, defines)
            judge(name, clients, status, expected, refused)
        compile_program(SOAK, soak, [])
        for name, defines, status, expected in HANDSHAKE_CASES:
            compile_program(HANDSHAKE, handshake, defines)
            judge(name, 64, status, expected, [])
    for failure in failures:
        print("FAILED " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
