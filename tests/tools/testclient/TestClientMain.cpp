// korrin_testclient: headless game clients that join a running server and report, one line per
// client, what they were sent. See clientRunUsage() for the options.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/ISocket.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/WorldObject/IObject.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point atNanoseconds(int64_t ns) {
    return SteadyClock::time_point(std::chrono::duration_cast<SteadyClock::duration>(std::chrono::nanoseconds(ns)));
}

// The run in lock-step with the play harness: the clients' clock moves only to the times read on
// standard input, and each is answered once the clients have done their work up to it.
bool runInLockStep(korrin_test::ClientRunOptions options, std::ostringstream& discarded) {
    vosk::zarn::ManualClock clock;
    options.join.clock = &clock;
    std::unique_ptr<korrin_test::ClientRun> run;
    std::vector<vosk::network::ISocket*> sockets;
    int64_t ns = 0;
    for (std::string line; std::getline(std::cin, line);) {
        const bool stopping = line.rfind("stop ", 0) == 0;
        std::istringstream at(stopping ? line.substr(5) : line);
        int64_t to = 0;
        if (!(at >> to)) {
            std::cerr << "korrin_testclient: the lock-step time \"" << line << "\" does not read\n";
            return false;
        }
        if (to > ns) clock.advanceNanoseconds(to - ns);
        ns = std::max(ns, to);
        const SteadyClock::time_point now = atNanoseconds(ns);
        const bool starting = run == nullptr;
        if (starting) run = std::make_unique<korrin_test::ClientRun>(options, now);
        if (stopping) break;
        if (!starting) run->poll(now);
        if (!options.verbose) discarded.str(std::string());
        std::cout << korrin_test::kLockStepAnswer;
        const auto wake = run->nextWake(now, sockets).time_since_epoch();
        if (run->over())
            std::cout << "over\n";
        else
            std::cout << std::chrono::duration_cast<std::chrono::nanoseconds>(wake).count() << "\n";
        std::cout.flush();
    }
    if (run == nullptr) return false;
    run->stop();
    std::cout << run->finish(atNanoseconds(ns));
    std::cout.flush();
    return run->allConnected();
}

}  // namespace

namespace {

// The sockets of the clients' transports bound to one loopback address (port of the system's
// choice), so that the server sees them come from it.
class SourceSocketManager final : public vosk::network::SocketManager {
public:
    SourceSocketManager(const std::string& source, int port)
        : mSource(port != 0 ? source + ":" + std::to_string(port) : source) {}
    // Non-blocking, as the sockets of SocketManager::connect are.
    vosk::network::ISocket* connect(const std::string& address, bool) override {
        return korrin_test::connectFrom(mSource, address);
    }

private:
    std::string mSource;
};

}  // namespace

// Set by SIGTERM: the clients leave at once and report as at the end of their stay.
volatile std::sig_atomic_t gStopped = 0;
void stop(int) { gStopped = 1; }

namespace {

// The clients on the steady clock until their run is over; whether every one connected.
bool runOnTheSteadyClock(const korrin_test::ClientRunOptions& options, std::ostringstream& discarded) {
    korrin_test::ClientRun run(options, SteadyClock::now());
    std::vector<vosk::network::ISocket*> sockets;
    for (;;) {
        if (gStopped) run.stop();
        if (!run.poll(SteadyClock::now())) break;
        // Discarded engine lines are not kept.
        if (!options.verbose) discarded.str(std::string());
        // Sleeps until a datagram arrives or a client has something due, at most a step of the
        // server's (the transports' own timers are served on every pass).
        const SteadyClock::time_point now = SteadyClock::now();
        const double wait = std::chrono::duration<double>(run.nextWake(now, sockets) - now).count();
        vosk::zarn::io::socketManager->sleep(sockets, static_cast<float>(std::max(wait, 0.001)));
    }
    std::cout << run.finish(SteadyClock::now());
    std::cout.flush();
    return run.allConnected();
}

// The processes of a spread run, which SIGTERM reaches through the first.
pid_t gShares[64];
volatile std::sig_atomic_t gShareCount = 0;
void stopShares(int) {
    gStopped = 1;
    for (int i = 0; i < gShareCount; ++i) kill(gShares[i], SIGTERM);
}

// The clients spread over the processes, each running its share (the first ones get one more
// where they do not divide evenly) and writing its report into a pipe; the reports are given in
// the processes' order, so the lines come as from one process. Whether every one connected.
bool runSpread(const korrin_test::ClientRunOptions& options, std::ostringstream& discarded) {
    std::vector<int> reports;
    int first = 0;
    for (int k = 0; k < options.processes; ++k) {
        korrin_test::ClientRunOptions share = options;
        share.processes = 1;
        share.firstIndex = first;
        share.clients = options.clients / options.processes + (k < options.clients % options.processes ? 1 : 0);
        first += share.clients;
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            std::cerr << "korrin_testclient: no pipe for process " << k << ": " << std::strerror(errno) << "\n";
            stopShares(SIGTERM);
            break;
        }
        std::cout.flush();
        const pid_t pid = fork();
        if (pid == 0) {
            for (int r : reports) close(r);
            close(pipeEnds[0]);
            dup2(pipeEnds[1], 1);
            close(pipeEnds[1]);
            std::signal(SIGTERM, stop);
            _exit(runOnTheSteadyClock(share, discarded) ? 0 : 1);
        }
        close(pipeEnds[1]);
        if (pid < 0) {
            std::cerr << "korrin_testclient: process " << k << " did not start: " << std::strerror(errno) << "\n";
            close(pipeEnds[0]);
            stopShares(SIGTERM);
            break;
        }
        gShares[gShareCount] = pid;
        gShareCount = gShareCount + 1;
        reports.push_back(pipeEnds[0]);
    }
    bool all = static_cast<int>(reports.size()) == options.processes;
    for (int fd : reports) {
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
            if (n > 0)
                std::cout.write(buffer, n);
            else if (errno != EINTR)
                break;
        }
        close(fd);
    }
    std::cout.flush();
    for (int i = 0; i < gShareCount; ++i) {
        int status = 0;
        while (waitpid(gShares[i], &status, 0) < 0 && errno == EINTR) {
        }
        all = all && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGTERM, stop);
    korrin_test::ClientRunOptions options;
    std::string error;
    if (!korrin_test::parseClientRunOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        if (!error.empty()) std::cerr << "korrin_testclient: " << error << "\n";
        std::cerr << korrin_test::clientRunUsage();
        return 2;
    }
    if (!options.source.empty() || options.sourcePort != 0) {
        delete vosk::zarn::io::socketManager;
        vosk::zarn::io::socketManager =
            new SourceSocketManager(options.source.empty() ? "127.0.0.1" : options.source, options.sourcePort);
    }
    std::ostringstream discarded;
    vosk::zarn::setChannelStream(options.verbose ? &std::cerr : &discarded);
    std::unique_ptr<korrin_test::SoldierWorld> soldiers;
    if (!options.content.empty()) {
        soldiers = korrin_test::SoldierWorld::make(options.content, error);
        if (soldiers != nullptr && !korrin_test::SoldierReader(*soldiers, options.join.soldierTemplate).ready()) {
            error = "the game folder " + options.content + " has no soldier template " + options.join.soldierTemplate;
            soldiers.reset();
        }
        for (const auto& [id, name] : options.join.vehicleTemplates) {
            vosk::zarn::world::IObject* vehicle = soldiers != nullptr ? soldiers->makeVehicle(name) : nullptr;
            if (vehicle != nullptr) {
                vehicle->destroy();
            } else if (soldiers != nullptr) {
                error = "the game folder " + options.content + " has no vehicle template " + name;
                soldiers.reset();
            }
        }
        if (soldiers == nullptr) {
            std::cerr << "korrin_testclient: " << error << "\n";
            vosk::zarn::setChannelStream(nullptr);
            return 2;
        }
        options.join.soldierWorld = soldiers.get();
        discarded.str(std::string());
    }

    bool allConnected = false;
    if (options.lockStep) {
        allConnected = runInLockStep(options, discarded);
    } else if (options.processes > 1) {
        std::signal(SIGTERM, stopShares);
        allConnected = runSpread(options, discarded);
    } else {
        allConnected = runOnTheSteadyClock(options, discarded);
    }  // the transport and the connections report their statistics as they go
    soldiers.reset();
    vosk::zarn::setChannelStream(nullptr);
    return allConnected ? 0 : 1;
}
