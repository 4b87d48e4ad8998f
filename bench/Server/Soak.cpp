// korrin_soak: the real server in-process on the play harness (tests/tools/playharness: the
// program's start-up over its module table, hosting a copy of the sample game) with headless test
// clients on the loopback address, all on one manual clock, for a given simulated time. The
// clients' transport drops a share of its datagrams; the server's frames pace themselves on the
// clock, which moves on instead of waiting, so a run goes as fast as the processor allows. It reports the resident memory once every client has joined and
// at the end, the processor time per simulation step of the server (and of the clients beside it)
// and every disconnect. With --play the clients, half in each team, spawn as soldiers in their
// base's group and walk forward turning slowly with fire held; the stay is measured once every one
// of them is alive and walking. Every stay begins kSettleSeconds after that, once the clients have
// the world's first states. Their shots hit, but hurt no soldier (the bullets' damage against
// flesh is 0 on the run's copy of the sample, where a soldier has 100,000 hit points, so that the
// level's wire and bursting crates fell none either): all of them play through the whole stay, and
// the report says how many were alive at every step of it. With --bots N the game is the
// co-operative one, whose free slots the AI fills with up to N bots (0: none); the stay is then
// measured once all of them are made and have spawned, and the report gives how many were made
// and how many are alive at its end.
//
// With --pause-ms M each frame is followed by M milliseconds of real time asleep (the clock stays
// manual): the server's next frame starts on caches other programs used meanwhile, as a real
// process's frame does after its pause.
//
// usage: korrin_soak [--clients N] [--seconds S] [--drop RATIO] [--sample DIR] [--port P]
//        [--type 0..5] [--play] [--bots N] [--pause-ms M] [--verbose]
// A stay lasts a day at most (as long as a test client may hold an input); a value out of its
// option's range is refused, said with the range on standard error (exit status 2).
// Exit status 0 when every client joined (and with --play spawned and stayed alive through the
// stay), every bot asked for was made and spawned, and no client was disconnected; 2, said on
// standard error, when the run could not start.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/VectorUnit.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "REZudizUruruz/GameServer.h"
#include "tools/playharness/PlayServer.h"
#include "tools/testclient/TestClient.h"

// Under callgrind the counts start again with the stay, so that a run with
// --collect-atstart=no --toggle-collect='vosk::qv::GameServer::update(int, float)' counts the
// server's instructions of the measured steps alone.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KORRIN_SOAK_COUNT_FROM_HERE() CALLGRIND_ZERO_STATS
#else
#define KORRIN_SOAK_COUNT_FROM_HERE() ((void)0)
#endif

namespace fs = std::filesystem;

namespace {

using korrin_test::JoiningClient;

// The sample level's check value (the clients' level-check report).
constexpr uint32_t kSampleLevelCheck = 305419896;
// Simulated seconds between the clients' join (and spawn) and the stay: the first states of the
// world reach every client meanwhile.
constexpr int kSettleSeconds = 10;

struct Options {
    int clients = 64;
    double seconds = 600.0;
    float drop = 0.1f;
    std::string sample = "sample";
    int port = 0;  // 0: a free one
    int type = 5;  // CTLanT1
    bool play = false;
    bool verbose = false;
    int bots = -1;    // -1: the game of the sample's settings, without the AI's bots
    int pauseMs = 0;  // real time asleep after each frame
};

// The options' values; false, with the option and what it takes in `refused`, for one out of its
// range or unknown.
bool parse(int argc, char** argv, Options& o, std::string& refused) {
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--verbose" || key == "--play") {
            (key == "--play" ? o.play : o.verbose) = true;
            continue;
        }
        if (i + 1 >= argc) {
            refused = key + " without a value";
            return false;
        }
        const char* value = argv[++i];
        char* end = nullptr;
        const double n = std::strtod(value, &end);
        const bool number = end != value && *end == '\0';
        const bool whole = number && std::floor(n) == n;
        const auto refuse = [&](const char* range) {
            refused = key + " " + value + ": it takes " + range;
            return false;
        };
        if (key == "--clients") {
            if (!whole || n < 0 || n > 64) return refuse("0 to 64 clients");
            o.clients = static_cast<int>(n);
        } else if (key == "--seconds") {
            if (!number || n <= 0 || n > 86400) return refuse("above 0 and at most 86400 seconds (a day)");
            o.seconds = n;
        } else if (key == "--drop") {
            if (!number || n < 0 || n >= 1) return refuse("a share from 0 up to 1");
            o.drop = static_cast<float>(n);
        } else if (key == "--port") {
            if (!whole || n <= 1024 || n >= 65536) return refuse("1025 to 65535");
            o.port = static_cast<int>(n);
        } else if (key == "--type") {
            if (!whole || n < 0 || n > 5) return refuse("0 to 5");
            o.type = static_cast<int>(n);
        } else if (key == "--bots") {
            if (!whole || n < 0 || n > 64) return refuse("0 to 64 bots");
            o.bots = static_cast<int>(n);
        } else if (key == "--pause-ms") {
            if (!whole || n < 0 || n > 1000) return refuse("0 to 1000 milliseconds");
            o.pauseMs = static_cast<int>(n);
        } else if (key == "--sample") {
            o.sample = value;
        } else {
            refused = "no option " + key;
            return false;
        }
    }
    return true;
}

double processorSeconds(clockid_t which) {
    timespec ts{};
    clock_gettime(which, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Replaces the first `from` in the file by `to`; false when it is not there.
bool replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return true;
}

// The AI's bots among the players: how many there are and how many of them are alive.
struct BotCount {
    int made = 0, alive = 0;
};
BotCount countBots() {
    BotCount count;
    if (vosk::zarn::world::playerManager == nullptr) return count;
    for (vosk::zarn::world::IPlayer* player : vosk::zarn::world::playerManager->getPlayers()) {
        if (player == nullptr || !player->getIsAIPlayer()) continue;
        ++count.made;
        const vosk::qv::QVPlayer* record = vosk::qv::getQVPlayer(player);
        count.alive += record != nullptr && record->getIsAlive() ? 1 : 0;
    }
    return count;
}

// Playing: the first half joins team 1 and spawns in group 1, the rest team 2 in group 2; each,
// once alive, holds fire and forward for longer than the stay lasts (a client holds an input for
// a day at most). False, said on standard error, when a request is refused.
bool playingTeams(const Options& o, korrin_test::JoinOptions (&teams)[2]) {
    const int half = o.clients / 2;
    const std::string hold = std::to_string(std::min(static_cast<long>(o.seconds) + 60, 86400L));
    for (int i = 0; i < o.clients; ++i) {
        korrin_test::JoinOptions& team = teams[i < half ? 0 : 1];
        team.team = team.spawnGroup = i < half ? 1 : 2;
        team.kit = 1;
        for (const std::string& request :
             {std::to_string(i) + ":wait-alive:own",
              std::to_string(i) + ":input:c_PIThrottle=1,c_PIFire=1,c_PIMouseLookX=0.05:" + hold}) {
            korrin_test::ClientRequest r;
            if (!korrin_test::parseRequest(request, r)) {
                std::cerr << "korrin_soak: the test clients refuse the request \"" << request << "\"\n";
                return false;
            }
            team.requests.push_back(r);
        }
    }
    return true;
}

// The run's copy of the sample in `dir`. Playing: the round starts a second after the first
// player, the bullets (attack group 4) hurt flesh (defence group 3) no more, and the soldiers have
// 100,000 hit points. With bots: the co-operative game, its AI making at most the bots asked for.
// False when the sample's settings no longer hold the lines that --bots changes.
bool prepareSample(const Options& o, const fs::path& dir) {
    const fs::path settings = dir / "mods/KORRIN/Settings/ServerSettings.con";
    if (o.play) {
        std::ofstream(settings, std::ios::app) << "\ngame.serverGameStartDelay 1\ngame.serverGameRoundStartDelay 1\n";
        std::ofstream(dir / "korrin/Game/MaterialManagerSettings.con", std::ios::app)
            << "\nMaterialManager.attGroup 4\nMaterialManager.setCell 3 0\n";
        const fs::path soldiers = dir / "objects/Soldiers/Soldiers.con";
        for (const std::string points : {"ObjectTemplate.hitPoints ", "ObjectTemplate.maxHitPoints "})
            for (bool more = true; more;) more = replaceIn(soldiers, points + "100\n", points + "100000\n");
    }
    if (o.bots < 0) return true;
    return replaceIn(settings, "game.serverGamePlayMode GPM_CQ", "game.serverGamePlayMode GPM_COOP") &&
           replaceIn(dir / "korrin/Game/AIDefault.con", "aiSettings.setMaxNBots 8",
                     "aiSettings.setMaxNBots " + std::to_string(o.bots));
}

// The clients' soldiers alive at every step since the first call: their players' ids, and those
// of them still alive at each later call.
class AliveThrough {
public:
    void note() {
        std::vector<int> alive;
        if (vosk::zarn::world::playerManager != nullptr)
            for (vosk::zarn::world::IPlayer* player : vosk::zarn::world::playerManager->getPlayers()) {
                if (player == nullptr || player->getIsAIPlayer()) continue;
                const vosk::qv::QVPlayer* record = vosk::qv::getQVPlayer(player);
                if (record != nullptr && record->getIsAlive()) alive.push_back(player->getId());
            }
        if (!mStarted) {
            mIds = alive;
            mStarted = true;
            return;
        }
        std::erase_if(mIds, [&alive](int id) { return std::find(alive.begin(), alive.end(), id) == alive.end(); });
    }
    int count() const { return static_cast<int>(mIds.size()); }

private:
    std::vector<int> mIds;
    bool mStarted = false;
};

// The bots alive now that were not alive at an earlier call (by their place among the AI players).
int newlyAliveBots(std::vector<bool>& seen) {
    int spawned = 0, index = 0;
    for (vosk::zarn::world::IPlayer* player : vosk::zarn::world::playerManager->getPlayers()) {
        if (player == nullptr || !player->getIsAIPlayer()) continue;
        if (seen.size() <= size_t(index)) seen.push_back(false);
        const vosk::qv::QVPlayer* record = vosk::qv::getQVPlayer(player);
        if (!seen[size_t(index)] && record != nullptr && record->getIsAlive()) {
            seen[size_t(index)] = true;
            ++spawned;
        }
        ++index;
    }
    return spawned;
}

using TimePoint = std::chrono::steady_clock::time_point;
using Clients = std::vector<std::unique_ptr<JoiningClient>>;
using Frame = std::function<void(const TimePoint&)>;
using Now = std::function<TimePoint()>;

// Frames until every client is ready or has given up, or the deadline; answers how many joined.
int joinAll(Clients& clients, const Frame& frame, const Now& now, TimePoint deadline) {
    for (;;) {
        frame(deadline);
        bool settled = true;
        for (auto& c : clients) settled = settled && (c->record().ready || c->done());
        if (settled || now() >= deadline) break;
    }
    int joined = 0;
    for (auto& c : clients) joined += c->record().ready && !c->done();
    return joined;
}

// Frames for kSettleSeconds: clients that joined at once are sent the world's first states
// together for some seconds, and the stay is measured on the game they then keep.
void settle(const Frame& frame, const Now& now, TimePoint deadline) {
    const TimePoint settled = now() + std::chrono::seconds(kSettleSeconds);
    while (now() < settled) frame(deadline);
}

// What the server sent the clients so far, as they received it.
uint64_t datagramsReceived(const Clients& clients) {
    uint64_t n = 0;
    for (const auto& c : clients) n += c->record().datagrams;
    return n;
}

// Frames until every soldier is alive and walking or has given up, within two simulated minutes;
// answers how many play.
int spawnAll(Clients& clients, const Frame& frame, const Now& now) {
    for (auto& c : clients) c->sendRequests();
    const TimePoint deadline = now() + std::chrono::seconds(120);
    for (;;) {
        bool pending = false;
        for (auto& c : clients) pending = pending || c->requestsPending();
        if (!pending || now() >= deadline) break;
        frame(deadline);
    }
    int playing = 0;
    for (auto& c : clients) playing += !c->requestsPending() && !c->done();
    return playing;
}

// The clients that gave up, each with its report line; answers how many.
int disconnects(const Clients& clients, TimePoint now, std::ostream& ends) {
    int disconnected = 0;
    for (auto& c : clients) {
        if (!c->done()) continue;
        ++disconnected;
        ends << "  " << c->reportLine(now) << "\n";
    }
    return disconnected;
}

// The server's sending passes from now on: their processor time and the datagrams they sent.
class SendPassWatch {
public:
    explicit SendPassWatch(vosk::qv::GameServer& server) : mPass(server.sendPassTime()) {
        mPass.on = true;
        mStart = mPass;
    }
    double seconds() const { return mPass.seconds - mStart.seconds; }
    uint64_t datagrams() const { return mPass.datagrams - mStart.datagrams; }

private:
    vosk::qv::GameServer::SendPassTime& mPass;
    vosk::qv::GameServer::SendPassTime mStart;
};

// What the run measured, for its report.
struct Figures {
    int joined, playing, aliveThrough, botsSpawned;
    BotCount botsAtStart, botsAtEnd;
    double joinedAt;
    long rssHosting, rssStart, rssPlaying, rssEnd, frames, steps;
    double serverCpu, clientCpu;
    uint64_t datagrams;
    double sendPassCpu;  // the sending passes' processor seconds
    uint64_t sent;       // the datagrams they handed to the transport
    int disconnected;
};

void writeReport(std::ostream& report, const Options& o, const Figures& f, const std::string& ends) {
    const double steps = static_cast<double>(f.steps);
    report << "korrin_soak: " << o.clients << " clients, " << o.drop * 100 << "% of their datagrams dropped, "
           << o.seconds << " s simulated after the join (" << f.joinedAt << " s)\n"
           << "  joined: " << f.joined << " of " << o.clients << "\n";
    if (o.play)
        report << "  playing: " << f.playing << " of " << o.clients
               << "; soldiers alive through the stay: " << f.aliveThrough << " of " << o.clients << "\n";
    if (o.bots >= 0)
        report << "  bots: " << f.botsAtStart.made << " of " << o.bots << " made, " << f.botsSpawned
               << " spawned before the stay, " << f.botsAtStart.alive << " alive at its start, " << f.botsAtEnd.alive
               << " at its end\n";
    report << "  resident memory: " << f.rssHosting << " kB hosting, " << f.rssStart << " kB once joined ("
           << (o.clients > 0 ? static_cast<double>(f.rssStart - f.rssHosting) / o.clients : 0.0)
           << " kB per joined client, the clients' own memory included), "
           << (o.play ? std::to_string(f.rssPlaying) + " kB playing, " : std::string()) << f.rssEnd
           << " kB at the end (" << (f.rssEnd - f.rssPlaying) << " kB over the stay)\n"
           << "  server: " << f.frames << " frames, " << f.steps << " simulation steps, "
           << (f.steps > 0 ? f.serverCpu / steps * 1e6 : 0.0) << " us processor time per step (" << f.serverCpu
           << " s in all)\n"
           << "  game datagrams the clients took in: " << f.datagrams << " ("
           << (f.steps > 0 ? static_cast<double>(f.datagrams) / steps : 0.0) << " a step)\n"
           << "  send pass: " << (f.sent > 0 ? f.sendPassCpu / static_cast<double>(f.sent) * 1e6 : 0.0)
           << " us processor time per datagram it sent (" << f.sent << " datagrams, " << f.sendPassCpu << " s)\n"
           << "  clients: " << (f.steps > 0 ? f.clientCpu / steps * 1e6 : 0.0)
           << " us processor time per step, all together\n"
           << "  disconnects: " << f.disconnected << "\n"
           << "  vector paths: " << vosk::zarn::vectorPathsName() << "\n"
           << ends;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string refused;
    if (!parse(argc, argv, o, refused)) {
        std::cerr
            << "korrin_soak: " << refused << "\n"
            << "usage: korrin_soak [--clients 0..64] [--seconds S<=86400] [--drop RATIO] [--sample DIR] [--port P]\n"
               "                   [--type 0..5] [--play] [--bots 0..64] [--pause-ms 0..1000] [--verbose]\n";
        return 2;
    }
    // The server's lines go into a file of the run (or on standard error with --verbose); the
    // report goes to standard output.
    std::ostringstream report;
    char pattern[] = "/tmp/korrin-soak-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("korrin_soak: a folder for the run's files");
        return 2;
    }
    const fs::path work = pattern;
    std::ofstream lines(work / "server.out");
    int status = 1;
    {
        korrin_test::PlayOptions play;
        play.sample = fs::absolute(o.sample);
        play.port = o.port;
        play.maxPlayers = 64;
        play.keepOutput = false;
        play.echo = o.verbose ? static_cast<std::ostream*>(&std::cerr) : &lines;
        bool prepared = true;
        play.prepare = [&o, &prepared](const fs::path& dir) { prepared = prepareSample(o, dir); };
        korrin_test::PlayServer harness(play);
        auto* server = harness.gameServer();
        if (!prepared) {
            std::cerr << "korrin_soak: the sample's settings no longer hold the lines that --bots changes\n";
            return 2;
        }
        if (server == nullptr) {
            std::cerr << "korrin_soak: the server did not start hosting (its lines: " << (work / "server.out").string()
                      << ")\n";
            return 2;
        }
        const int port = harness.port();
        const vosk::zarn::Clock& clock = harness.clock();
        const long rssHosting = residentKilobytes();
        if (o.play) harness.send("game.setMinNrOfPlayers 0\n");

        korrin_test::JoinOptions join;
        join.port = port;
        join.connectionType = o.type;
        join.levelCheck = kSampleLevelCheck;
        join.dropRatio = o.drop;
        join.name = "Soak";
        join.clock = &clock;
        korrin_test::JoinOptions teams[2] = {join, join};
        const int half = o.clients / 2;
        if (o.play && !playingTeams(o, teams)) return 2;
        std::vector<std::unique_ptr<JoiningClient>> clients;
        for (int i = 0; i < o.clients; ++i)
            clients.push_back(std::make_unique<JoiningClient>(i, o.play ? teams[i < half ? 0 : 1] : join));

        // A frame of the server, then one pass of every client; the server's frame lets its
        // pacing time pass on the clock.
        double serverCpu = 0, clientCpu = 0;
        long frames = 0;
        auto frame = [&](const std::chrono::steady_clock::time_point& deadline) {
            const double a = processorSeconds(CLOCK_THREAD_CPUTIME_ID);
            harness.step();
            const double b = processorSeconds(CLOCK_THREAD_CPUTIME_ID);
            const auto now = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(clock.nanoseconds()));
            harness.asClients([&] {
                for (auto& c : clients) c->poll(now, deadline);
            });
            serverCpu += b - a;
            clientCpu += processorSeconds(CLOCK_THREAD_CPUTIME_ID) - b;
            ++frames;
            if (o.pauseMs > 0) usleep(static_cast<useconds_t>(o.pauseMs) * 1000);
        };
        auto clockNow = [&] {
            return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(clock.nanoseconds()));
        };

        // Joining: every client ready (or given up) within a simulated minute.
        const auto joinDeadline = clockNow() + std::chrono::seconds(60);
        const int joined = joinAll(clients, frame, clockNow, joinDeadline);
        const long rssStart = residentKilobytes();
        // Playing: every soldier alive and walking (or given up) within two simulated minutes.
        const int playing = o.play ? spawnAll(clients, frame, clockNow) : 0;
        // Bots: every one made and each spawned once (or given up) within two more simulated minutes.
        int botsSpawned = 0;
        if (o.bots > 0) {
            std::vector<bool> seen;
            const auto botDeadline = clockNow() + std::chrono::seconds(120);
            while (botsSpawned < o.bots && clockNow() < botDeadline) {
                frame(botDeadline);
                botsSpawned += newlyAliveBots(seen);
            }
        }
        settle(frame, clockNow, joinDeadline);
        const BotCount botsAtStart = countBots();
        const double joinedAt = clock.seconds();
        const long rssPlaying = residentKilobytes();
        const int32_t stepsStart = server->getFrameCount();
        serverCpu = clientCpu = 0;
        frames = 0;
        const uint64_t datagramsStart = datagramsReceived(clients);
        const SendPassWatch sendPass(*server);
        KORRIN_SOAK_COUNT_FROM_HERE();

        // The stay.
        const auto end = clockNow() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(o.seconds));
        AliveThrough alive;
        if (o.play) alive.note();
        while (clockNow() < end) {
            frame(joinDeadline);
            if (o.play) alive.note();
        }
        const long rssEnd = residentKilobytes();
        const BotCount botsAtEnd = countBots();
        const long steps = static_cast<long>(server->getFrameCount() - stepsStart);
        const uint64_t datagrams = datagramsReceived(clients) - datagramsStart;

        std::ostringstream ends;
        const int disconnected = disconnects(clients, clockNow(), ends);
        writeReport(report, o,
                    Figures{joined, playing, alive.count(), botsSpawned, botsAtStart, botsAtEnd, joinedAt, rssHosting,
                            rssStart, rssPlaying, rssEnd, frames, steps, serverCpu, clientCpu, datagrams,
                            sendPass.seconds(), sendPass.datagrams(), disconnected},
                    ends.str());
        const bool botsPlayed = o.bots <= 0 || (botsAtStart.made == o.bots && botsSpawned == o.bots);
        const bool played = !o.play || (playing == o.clients && alive.count() == o.clients);
        status = joined == o.clients && played && botsPlayed && disconnected == 0 ? 0 : 1;
        harness.asClients([&] { clients.clear(); });
    }
    lines.close();
    if (status != 0) {
        // The server's lines stay for a look.
        report << "  the server's lines: " << (work / "server.out").string() << "\n";
    } else {
        std::error_code ignored;
        fs::remove_all(work, ignored);
    }
    std::cout << report.str() << std::flush;
    return status;
}
