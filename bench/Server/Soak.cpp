// korrin_soak: the real server in-process (the program's start-up over its module table, hosting a
// copy of the sample game) with headless test clients on the loopback address, all on one manual
// clock, for a given simulated time. The clients' transport drops a share of its datagrams; the
// server's frames pace themselves on the clock, which moves on instead of waiting, so a run goes as
// fast as the processor allows. It reports the resident memory once every client has joined and
// at the end, the processor time per simulation step of the server (and of the clients beside it)
// and every disconnect. With --play the clients, half in each team, spawn as soldiers in their
// base's group and walk forward turning slowly with fire held; the stay is measured once every one
// of them is alive and walking.
//
// usage: korrin_soak [--clients N] [--seconds S] [--drop RATIO] [--sample DIR] [--port P]
//        [--type 0..5] [--play] [--verbose]
// Exit status 0 when every client joined (and with --play spawned) and none was disconnected.
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/ConsoleAccess.h"
#include "RERiruVodOrez/Game.h"
#include "RERiruVodOrez/Setup.h"
#include "Server/ModuleTable.h"
#include "tools/testclient/TestClient.h"

namespace fs = std::filesystem;

namespace {

using korrin_test::JoiningClient;

// The sample level's check value (the clients' level-check report).
constexpr uint32_t kSampleLevelCheck = 305419896;

struct Options {
    int clients = 64;
    double seconds = 600.0;
    float drop = 0.1f;
    std::string sample = "sample";
    int port = 0;  // 0: a free one
    int type = 5;  // CTLanT1
    bool play = false;
    bool verbose = false;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--verbose" || key == "--play") {
            (key == "--play" ? o.play : o.verbose) = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        char* end = nullptr;
        const double n = std::strtod(value, &end);
        const bool number = end != value && *end == '\0';
        if (key == "--clients" && number && n >= 0 && n <= 64) o.clients = static_cast<int>(n);
        else if (key == "--seconds" && number && n > 0 && n <= 86400) o.seconds = n;
        else if (key == "--drop" && number && n >= 0 && n < 1) o.drop = static_cast<float>(n);
        else if (key == "--port" && number && n > 1024 && n < 65536) o.port = static_cast<int>(n);
        else if (key == "--type" && number && n >= 0 && n <= 5) o.type = static_cast<int>(n);
        else if (key == "--sample") o.sample = value;
        else return false;
    }
    return true;
}

double processorSeconds(clockid_t which) {
    timespec ts{};
    clock_gettime(which, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// A UDP port on the loopback address that no one holds now; 0 when none can be had.
int freeLoopbackPort() {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A copy of the sample game that hosts on the loopback address and the port, for every client.
bool prepareGame(const Options& o, const fs::path& dir, int port) {
    std::error_code error;
    fs::copy(o.sample, dir, fs::copy_options::recursive, error);
    if (error) {
        std::cerr << "korrin_soak: cannot copy the sample game " << o.sample << ": " << error.message() << "\n";
        return false;
    }
    const fs::path settings = dir / "mods/KORRIN/Settings/ServerSettings.con";
    std::ifstream in(settings);
    if (!in) {
        std::cerr << "korrin_soak: " << settings << " is missing\n";
        return false;
    }
    std::ostringstream text;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("game.setServerPort ", 0) == 0) line = "game.setServerPort " + std::to_string(port);
        text << line << '\n';
    }
    text << "game.setServerIP 127.0.0.1\ngame.serverMaxPlayers 64\n";
    if (o.play) text << "game.serverGameStartDelay 1\ngame.serverGameRoundStartDelay 1\n";
    in.close();
    std::ofstream(settings, std::ios::trunc) << text.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << "usage: korrin_soak [--clients 0..64] [--seconds S] [--drop RATIO] [--sample DIR] [--port P]\n"
                     "                   [--type 0..5] [--play] [--verbose]\n";
        return 2;
    }
    // The server writes its lines on standard output, into a file of the run; the report goes to
    // the standard output the program was given.
    const int reportFd = dup(1);
    std::ostringstream report;
    char pattern[] = "/tmp/korrin-soak-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 2;
    const fs::path work = pattern;
    const int port = o.port != 0 ? o.port : freeLoopbackPort();
    if (port == 0) return 2;
    o.sample = fs::absolute(o.sample).string();
    if (!prepareGame(o, work / "game", port)) return 2;
    if (std::freopen((work / "server.out").c_str(), "w", stdout) == nullptr) return 2;
    const fs::path startFolder = fs::current_path();
    fs::current_path(work / "game");

    vosk::zarn::ManualClock clock;
    std::ostringstream discarded;
    int status = 1;
    {
        vosk::qv::Setup setup(vosk::qv::moduleTable);
        setup.setClock(clock);
        const bool started =
            !setup.handleCommandLine("") && (setup.resetRestartState(), setup.initEngine()) && setup.initWorld();
        if (started) vosk::qv::runScript("korrin/Game/Startup.con");
        auto* server = dynamic_cast<vosk::qv::GameServer*>(vosk::qv::game.get());
        if (!started || server == nullptr) {
            std::cerr << "korrin_soak: the server did not start hosting (its lines: " << (work / "server.out").string()
                      << ")\n";
            return 2;
        }
        vosk::zarn::setChannelStream(o.verbose ? &std::cerr : &discarded);
        const long rssHosting = residentKilobytes();
        if (o.play) {
            std::string ignored;
            vosk::qv::executeConsoleLine("game.setMinNrOfPlayers 0", ignored);
        }

        korrin_test::JoinOptions join;
        join.port = port;
        join.connectionType = o.type;
        join.levelCheck = kSampleLevelCheck;
        join.dropRatio = o.drop;
        join.name = "Soak";
        join.clock = &clock;
        // Playing: the first half joins team 1 and spawns in group 1, the rest team 2 in group 2;
        // each, once alive, holds fire and forward for longer than the stay lasts.
        korrin_test::JoinOptions teams[2] = {join, join};
        const int half = o.clients / 2;
        if (o.play) {
            const std::string hold = std::to_string(static_cast<long>(o.seconds) + 60);
            for (int i = 0; i < o.clients; ++i) {
                korrin_test::JoinOptions& team = teams[i < half ? 0 : 1];
                team.team = team.spawnGroup = i < half ? 1 : 2;
                team.kit = 1;
                for (const std::string& request :
                     {std::to_string(i) + ":wait-alive:own",
                      std::to_string(i) + ":input:c_PIThrottle=1,c_PIFire=1,c_PIMouseLookX=0.05:" + hold}) {
                    korrin_test::ClientRequest r;
                    if (!korrin_test::parseRequest(request, r)) return 2;
                    team.requests.push_back(r);
                }
            }
        }
        std::vector<std::unique_ptr<JoiningClient>> clients;
        for (int i = 0; i < o.clients; ++i)
            clients.push_back(std::make_unique<JoiningClient>(i, o.play ? teams[i < half ? 0 : 1] : join));

        // A frame of the server, then one pass of every client; the server's frame lets its
        // pacing time pass on the clock.
        double serverCpu = 0, clientCpu = 0;
        long frames = 0;
        auto frame = [&](const std::chrono::steady_clock::time_point& deadline) {
            const double a = processorSeconds(CLOCK_THREAD_CPUTIME_ID);
            setup.mainLoop();
            const double b = processorSeconds(CLOCK_THREAD_CPUTIME_ID);
            const auto now = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(clock.nanoseconds()));
            for (auto& c : clients) c->poll(now, deadline);
            serverCpu += b - a;
            clientCpu += processorSeconds(CLOCK_THREAD_CPUTIME_ID) - b;
            ++frames;
            if (!o.verbose) discarded.str(std::string());
        };
        auto clockNow = [&] {
            return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(clock.nanoseconds()));
        };

        // Joining: every client ready (or given up) within a simulated minute.
        const auto joinDeadline = clockNow() + std::chrono::seconds(60);
        for (;;) {
            frame(joinDeadline);
            bool settled = true;
            for (auto& c : clients) settled = settled && (c->record().ready || c->done());
            if (settled || clockNow() >= joinDeadline) break;
        }
        int joined = 0;
        for (auto& c : clients) joined += c->record().ready && !c->done();
        const long rssStart = residentKilobytes();
        // Playing: every soldier alive and walking (or given up) within two simulated minutes.
        int playing = 0;
        if (o.play) {
            for (auto& c : clients) c->sendRequests();
            const auto spawnDeadline = clockNow() + std::chrono::seconds(120);
            for (;;) {
                bool pending = false;
                for (auto& c : clients) pending = pending || c->requestsPending();
                if (!pending || clockNow() >= spawnDeadline) break;
                frame(spawnDeadline);
            }
            for (auto& c : clients) playing += !c->requestsPending() && !c->done();
        }
        const double joinedAt = clock.seconds();
        const long rssPlaying = residentKilobytes();
        const int32_t stepsStart = server->getFrameCount();
        serverCpu = clientCpu = 0;
        frames = 0;

        // The stay.
        const auto end = clockNow() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(o.seconds));
        while (clockNow() < end) frame(joinDeadline);
        const long rssEnd = residentKilobytes();
        const long steps = static_cast<long>(server->getFrameCount() - stepsStart);

        int disconnected = 0;
        std::ostringstream ends;
        for (auto& c : clients) {
            if (!c->done()) continue;
            ++disconnected;
            ends << "  " << c->reportLine(clockNow()) << "\n";
        }
        report << "korrin_soak: " << o.clients << " clients, " << o.drop * 100 << "% of their datagrams dropped, "
                  << o.seconds << " s simulated after the join (" << joinedAt << " s)\n"
                  << "  joined: " << joined << " of " << o.clients << "\n";
        if (o.play) report << "  playing: " << playing << " of " << o.clients << "\n";
        report << "  resident memory: " << rssHosting << " kB hosting, " << rssStart << " kB once joined ("
               << (o.clients > 0 ? static_cast<double>(rssStart - rssHosting) / o.clients : 0.0)
               << " kB per joined client, the clients' own memory included), "
               << (o.play ? std::to_string(rssPlaying) + " kB playing, " : std::string()) << rssEnd
               << " kB at the end (" << (rssEnd - rssPlaying) << " kB over the stay)\n"
               << "  server: " << frames << " frames, " << steps << " simulation steps, "
               << (steps > 0 ? serverCpu / static_cast<double>(steps) * 1e6 : 0.0) << " us processor time per step ("
               << serverCpu << " s in all)\n"
               << "  clients: " << (steps > 0 ? clientCpu / static_cast<double>(steps) * 1e6 : 0.0)
               << " us processor time per step, all together\n"
               << "  disconnects: " << disconnected << "\n"
               << ends.str();
        status = joined == o.clients && (!o.play || playing == o.clients) && disconnected == 0 ? 0 : 1;
        clients.clear();
        if (setup.mWorldLoaded) setup.unloadWorld();
        setup.closeWorld();
        setup.closeEngine(true);
        vosk::zarn::setChannelStream(nullptr);
    }
    std::fflush(stdout);
    fs::current_path(startFolder);
    if (status != 0) {
        // The server's lines stay for a look.
        report << "  the server's lines: " << (work / "server.out").string() << "\n";
    } else {
        std::error_code ignored;
        fs::remove_all(work, ignored);
    }
    const std::string text = report.str();
    if (write(reportFd, text.data(), text.size()) < 0) return 2;
    return status;
}
