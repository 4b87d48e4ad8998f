// korrin_testclient: headless game clients that join a running server and report, one line per
// client, what they were sent. See clientRunUsage() for the options.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/ISocket.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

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
    {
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
