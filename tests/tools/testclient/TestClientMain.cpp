// korrin_testclient: headless game clients that join a running server and report, one line per
// client, what they were sent. See clientRunUsage() for the options.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/ISocket.h"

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
        if (run->over()) std::cout << "over\n";
        else std::cout << std::chrono::duration_cast<std::chrono::nanoseconds>(wake).count() << "\n";
        std::cout.flush();
    }
    if (run == nullptr) return false;
    run->stop();
    std::cout << run->finish(atNanoseconds(ns));
    std::cout.flush();
    return run->allConnected();
}

}  // namespace

// Set by SIGTERM: the clients leave at once and report as at the end of their stay.
volatile std::sig_atomic_t gStopped = 0;
void stop(int) { gStopped = 1; }

int main(int argc, char** argv) {
    std::signal(SIGTERM, stop);
    korrin_test::ClientRunOptions options;
    std::string error;
    if (!korrin_test::parseClientRunOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        if (!error.empty()) std::cerr << "korrin_testclient: " << error << "\n";
        std::cerr << korrin_test::clientRunUsage();
        return 2;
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
    } else {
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
        allConnected = run.allConnected();
    }  // the transport and the connections report their statistics as they go
    soldiers.reset();
    vosk::zarn::setChannelStream(nullptr);
    return allConnected ? 0 : 1;
}
