// korrin_testclient: headless game clients that join a running server and report, one line per
// client, what they were sent. See usage() for the options.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/ISocket.h"
#include "REZudizUruruz/GameEvent.h"
#include "REZudizUruruz/GhostManager.h"
#include "TestClient.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using korrin_test::JoiningClient;

struct Run {
    korrin_test::JoinOptions join;
    int clients = 1;
    double seconds = 10.0;         // how long the clients stay once all have joined (or ended)
    double connectSeconds = 60.0;  // how long each client tries to connect, and then to join
    bool oneByOne = false;         // each client starts once the one before is ready or gone
    bool verbose = false;          // the engine's channel output goes to standard error
    std::string content;           // the game folder whose soldier templates read the control state
};

void usage() {
    std::cerr << "usage: korrin_testclient --port P [--address A] [--clients 1..64] [--type 0..5] [--team T]\n"
                 "         [--name PREFIX] [--levelcheck V] [--drop RATIO] [--seconds S] [--connect-seconds S]\n"
                 "         [--one-by-one] [--twice] [--unrecognized] [--verbose]\n"
                 "         [--spawn-group G [--kit K]]   (asks once to spawn in G while the round is played)\n"
                 "         [--projectiles ID,ID,...]   (the template ids whose objects are projectiles)\n"
                 "         [--kits ID,ID,...]   (the template ids whose objects are kits)\n"
                 "         [--point ID]...   (the object of the network id is a control point)\n"
                 "         [--content FOLDER --soldier TEMPLATE]   (the control-object state is read by a soldier of\n"
                 "             the template, made from the game folder's networkable infos, animation states and\n"
                 "             soldier templates)\n"
                 "         [--soldiers ID:TEMPLATE,...]   (with --content: the soldier templates by template id)\n"
                 "         [--teams T,T,...]   (the team of each client in turn; - asks for no player, x does not\n"
                 "             answer the challenge either)\n"
                 "         [--send K:REQUEST]...   (client K sends it once every client has joined), REQUEST one of\n"
                 "             chat:TEXT team-chat:TEXT forged-chat:TEXT rename:P:NAME team:P:TEAM\n"
                 "             radio:P:TYPE[:broadcast] scout:P:OBJECT spawn:GROUP:KIT kit:KIT special:0..3\n"
                 "             debug:N suicide wait:SECONDS wait-alive:P wait-dead:P vote-map:INDEX vote-kick:P\n"
                 "             remote:PASSWORD:COMMAND checksum:PATH:NAME wait-file:PATH (the later requests\n"
                 "             wait until the file exists)\n"
                 "             input:CONTROL=VALUE[,CONTROL=VALUE...]:SECONDS (holds the controls, as c_PIThrottle=1,\n"
                 "             for SECONDS x 30 actions, one a server step; the later requests wait)\n"
                 "             with P a player id, own, other or @NAME;\n"
                 "             K*N:REQUEST sends it N times\n"
                 "The clients stay S seconds (default 10) once every one is ready or has ended and their\n"
                 "requests have gone out; SIGTERM ends the stay at once.\n"
                 "Prints one line per client: client | events | level | mode | session | maps | objects |\n"
                 "players | welcome | rules | ready | status | spawn request | score (tickets 1/2[:w<winner>] changes) |\n"
                 "scoreat (seconds of each) | points (<network id>:t<team>/e<enabled>@<seconds> changes) | disconnect |\n"
                 "datagrams/s | bytes/s\n"
                 // Ghost sections and traffic over time.
                 "then: ghost (sections, control states) | control (ids) | records (id:count) |\n"
                 "removals (id:count) | ghostfailures | placed (id@x/y/z) | readyat | timesync |\n"
                 "seconds (datagrams/largest/bytes each) | sent (requests) |\n"
                 "texts (sender:all|team:fromserver:servermessage:\"text\") | names (id:name) | teams (id:team) |\n"
                 "radio (sender:type:b|n) | player (own player's sg<group>/k<kit> changes) |\n"
                 "created (network id:template id of each object created alone) |\n"
                 "runs (first network id:template id x count of each run of objects created together) |\n"
                 "kills (killer>victim player ids of each kill it was told) |\n"
                 "hits (sector:intensity of each hit its soldier was told of) |\n"
                 "scores (kind:player[:victim:template] of each score message but the alive ones, in order) |\n"
                 "kits (network id@x/y/z:e<enabled>:o<owner>:r<records> of each kit created) |\n"
                 "shots (template id:activations of its projectiles, for each projectile template created) |\n"
                 "soldier (with --content: network id, x/y/z, hp<hit points>, alive|dead, item<active item>,\n"
                 "body<lower>/<upper>, full<records> delta<records> records<update records> failed<records> of the\n"
                 "soldier, others<records> of other control objects, health <each whole hit points it had>) |\n"
                 "earlier (with --content: for each soldier it controlled before that one, network id, x/y/z,\n"
                 "hp<hit points>, alive|dead as last read) |\n"
                 "soldiers (with --soldiers: for each other soldier, network id, x/y/z hp<hit points> of its first\n"
                 "and of its last update record > , records<records>) |\n"
                 "soldierhealth (with --soldiers: for each other soldier, network id and each whole hit points it\n"
                 "had in turn)\n";
}

bool number(const std::string& text, double low, double high, double& out) {
    std::istringstream in(text);
    double value = 0;
    if (!(in >> value) || !in.eof() || value < low || value > high) return false;
    out = value;
    return true;
}

// "ID:NAME,ID:NAME,...": template ids with their names, none empty.
bool namedIdList(const std::string& text, std::map<uint32_t, std::string>& out) {
    std::istringstream items(text);
    for (std::string item; std::getline(items, item, ',');) {
        const size_t colon = item.find(':');
        double id = 0;
        if (colon == std::string::npos || colon + 1 == item.size() || !number(item.substr(0, colon), 0, 4294967295.0, id))
            return false;
        out[static_cast<uint32_t>(id)] = item.substr(colon + 1);
    }
    return !out.empty();
}

// "12,40": template ids.
bool idList(const std::string& text, std::set<uint32_t>& out) {
    std::istringstream in(text);
    out.clear();
    for (std::string item; std::getline(in, item, ',');) {
        double n = -1;
        if (!number(item, 0, 4294967295.0, n) || n != static_cast<double>(static_cast<uint32_t>(n))) return false;
        out.insert(static_cast<uint32_t>(n));
    }
    return !out.empty();
}

// "1,2,-,x": each a team 0..7, - for a client without a player (-1) or x for one that does not even
// answer the challenge.
bool teamList(const std::string& text, std::vector<int>& out) {
    std::istringstream in(text);
    out.clear();
    for (std::string item; std::getline(in, item, ',');) {
        double n = -1;
        if (item == "x") n = korrin_test::JoinOptions::kBare;
        else if (item != "-" && !number(item, 0, 7, n)) return false;
        out.push_back(static_cast<int>(n));
    }
    return !out.empty();
}

bool parse(int argc, char** argv, Run& run) {
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--one-by-one") { run.oneByOne = true; continue; }
        if (key == "--twice") { run.join.twice = true; continue; }
        if (key == "--unrecognized") { run.join.unrecognized = true; continue; }
        if (key == "--verbose") { run.verbose = true; continue; }
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        double n = 0;
        if (key == "--address") run.join.address = value;
        else if (key == "--name") run.join.name = value;
        else if (key == "--content") run.content = value;
        else if (key == "--soldier") run.join.soldierTemplate = value;
        else if (key == "--port" && number(value, 1, 65535, n)) run.join.port = static_cast<int>(n);
        else if (key == "--clients" && number(value, 1, 64, n)) run.clients = static_cast<int>(n);
        else if (key == "--type" && number(value, 0, 5, n)) run.join.connectionType = static_cast<int>(n);
        else if (key == "--team" && number(value, 0, 7, n)) run.join.team = static_cast<int>(n);
        else if (key == "--levelcheck" && number(value, 0, 4294967295.0, n)) run.join.levelCheck = static_cast<uint32_t>(n);
        else if (key == "--drop" && number(value, 0, 1, n)) run.join.dropRatio = static_cast<float>(n);
        else if (key == "--seconds" && number(value, 0, 86400, n)) run.seconds = n;
        else if (key == "--spawn-group" && number(value, 1, 255, n)) run.join.spawnGroup = static_cast<int>(n);
        else if (key == "--kit" && number(value, 0, 255, n)) run.join.kit = static_cast<int>(n);
        else if (key == "--point" && number(value, 1, 65535, n)) run.join.points.insert(static_cast<uint16_t>(n));
        else if (key == "--connect-seconds" && number(value, 0, 3600, n)) run.connectSeconds = n;
        else if (key == "--teams" && teamList(value, run.join.teams)) continue;
        else if (key == "--projectiles" && idList(value, run.join.projectileTemplates)) continue;
        else if (key == "--soldiers" && namedIdList(value, run.join.soldierTemplates)) continue;
        else if (key == "--kits" && idList(value, run.join.kitTemplates)) continue;
        else if (key == "--send") {
            korrin_test::ClientRequest request;
            if (!korrin_test::parseRequest(value, request)) {
                std::cerr << "korrin_testclient: cannot read the request \"" << value << "\"\n";
                return false;
            }
            run.join.requests.push_back(request);
        }
        else return false;
    }
    return run.join.port > 0 && run.content.empty() == run.join.soldierTemplate.empty() &&
           (run.join.soldierTemplates.empty() || !run.content.empty());
}

SteadyClock::duration secondsOf(double s) { return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(s)); }

}  // namespace

// Set by SIGTERM: the clients leave at once and report as at the end of their stay.
volatile std::sig_atomic_t gStopped = 0;
void stop(int) { gStopped = 1; }

int main(int argc, char** argv) {
    std::signal(SIGTERM, stop);
    Run run;
    if (!parse(argc, argv, run)) {
        usage();
        return 2;
    }
    std::ostringstream discarded;
    vosk::zarn::setChannelStream(run.verbose ? &std::cerr : &discarded);
    std::unique_ptr<korrin_test::SoldierWorld> soldiers;
    if (!run.content.empty()) {
        std::string error;
        soldiers = korrin_test::SoldierWorld::make(run.content, error);
        if (soldiers != nullptr && !korrin_test::SoldierReader(*soldiers, run.join.soldierTemplate).ready()) {
            error = "the game folder " + run.content + " has no soldier template " + run.join.soldierTemplate;
            soldiers.reset();
        }
        if (soldiers == nullptr) {
            std::cerr << "korrin_testclient: " << error << "\n";
            vosk::zarn::setChannelStream(nullptr);
            return 2;
        }
        run.join.soldierWorld = soldiers.get();
        discarded.str(std::string());
    }
    if (!vosk::qv::GameEvent::hasMemory()) vosk::qv::GameEvent::initEvents();
    vosk::qv::GhostManager::initMemoryPools();
    if (vosk::zarn::io::socketManager == nullptr) vosk::zarn::io::setSocketManager();

    std::vector<std::unique_ptr<JoiningClient>> clients;
    std::vector<SteadyClock::time_point> connectDeadlines;
    SteadyClock::time_point lastStarted = SteadyClock::now();
    std::optional<SteadyClock::time_point> joined;     // when every client was ready or had ended
    std::optional<SteadyClock::time_point> requested;  // when every request had gone out
    auto start = [&](SteadyClock::time_point now) {
        clients.push_back(std::make_unique<JoiningClient>(static_cast<int>(clients.size()), run.join));
        connectDeadlines.push_back(now + secondsOf(run.connectSeconds));
        lastStarted = now;
    };
    const int firstBatch = run.oneByOne ? 1 : run.clients;
    for (int i = 0; i < firstBatch; ++i) start(SteadyClock::now());
    for (;;) {
        const SteadyClock::time_point now = SteadyClock::now();
        bool anyRunning = false;
        for (size_t i = 0; i < clients.size(); ++i) anyRunning = clients[i]->poll(now, connectDeadlines[i]) || anyRunning;
        if (static_cast<int>(clients.size()) < run.clients) {
            const JoiningClient& last = *clients.back();
            if (last.record().ready || last.done()) start(now);
        } else {
            bool settled = true;
            for (const auto& client : clients)
                settled = settled && (client->record().ready || client->done() || (client->bare() && client->connected()));
            // A join that does not end is given up after the connecting time.
            if (!joined && (settled || now - lastStarted >= 2 * secondsOf(run.connectSeconds))) {
                joined = now;
                for (auto& client : clients) client->sendRequests();
            }
            // The stay is counted once the requests are out (a wait among them is given up after
            // the connecting time).
            bool pending = false;
            for (const auto& client : clients) pending = pending || client->requestsPending();
            if (joined && !requested && (!pending || now - *joined >= secondsOf(run.connectSeconds))) requested = now;
            if (!anyRunning || gStopped || (requested && now - *requested >= secondsOf(run.seconds))) break;
        }
        // Discarded engine lines are not kept.
        if (!run.verbose) discarded.str(std::string());
        // Sleeps until a datagram arrives or a client has something due, at most a step of the
        // server's (the transports' own timers are served on every pass); a client still
        // connecting is asked again every 5 ms.
        std::vector<vosk::network::ISocket*> sockets;
        auto due = SteadyClock::now() + std::chrono::milliseconds(33);
        for (const auto& client : clients) {
            if (vosk::network::ISocket* s = client->socket()) sockets.push_back(s);
            else if (!client->done()) due = std::min(due, SteadyClock::now() + std::chrono::milliseconds(5));
            due = std::min(due, client->nextDue());
        }
        const double wait = std::chrono::duration<double>(due - SteadyClock::now()).count();
        vosk::zarn::io::socketManager->sleep(sockets, static_cast<float>(std::max(wait, 0.001)));
    }
    bool allConnected = true;
    const SteadyClock::time_point end = SteadyClock::now();
    for (auto& client : clients) {
        client->disconnect();
        allConnected = allConnected && !client->gaveUp();
    }
    for (auto& client : clients) std::cout << client->reportLine(end) << '\n';
    std::cout.flush();
    clients.clear();  // the transport and the connections report their statistics as they go
    soldiers.reset();
    vosk::zarn::setChannelStream(nullptr);
    return allConnected ? 0 : 1;
}
