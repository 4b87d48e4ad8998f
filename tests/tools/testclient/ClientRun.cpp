#include "ClientRun.h"

#include <arpa/inet.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "Engine/IoNetwork/ISocket.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "REZudizUruruz/GameEvent.h"
#include "REZudizUruruz/GhostManager.h"

namespace korrin_test {

namespace {

using SteadyClock = std::chrono::steady_clock;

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
        if (colon == std::string::npos || colon + 1 == item.size() ||
            !number(item.substr(0, colon), 0, 4294967295.0, id))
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
        if (item == "x")
            n = korrin_test::JoinOptions::kBare;
        else if (item != "-" && !number(item, 0, 7, n))
            return false;
        out.push_back(static_cast<int>(n));
    }
    return !out.empty();
}

// A dotted-decimal address of the loopback network, 127.0.0.0/8.
bool loopbackAddress(const std::string& text) {
    in_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

SteadyClock::duration runSecondsOf(double s) {
    return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(s));
}

}  // namespace

const char* clientRunUsage() {
    return "usage: korrin_testclient --port P [--address A] [--source 127.X.Y.Z] [--clients 1..64] [--type 0..5]\n"
           "         [--team T]   (--source: the loopback address its sockets are bound to)\n"
           "         [--source-port P]   (one client: its sockets bound to that port, of 127.0.0.1 or --source)\n"
           "         [--password TEXT] [--reconnect-password DIGITS]   (what its connect requests carry)\n"
           "         [--name PREFIX] [--levelcheck V] [--drop RATIO] [--seconds S] [--connect-seconds S]\n"
           "         [--one-by-one] [--twice] [--unrecognized] [--verbose] [--lock-step]\n"
           "         [--pings R]   (once ready, each client sends R ping requests a second; its line ends\n"
           "             with \"| pings <sent> | answered <n> | data <n> | kept <n>\", its transport's own\n"
           "             pings among them, and of the data datagrams it sent since, those whose fate the\n"
           "             server told and those it received)\n"
           "         [--processes N]   (the clients spread over N processes, each its share of them in turn,\n"
           "             the report one line per client in order as from one process)\n"
           "         [--spawn-group G [--kit K]]   (asks once to spawn in G while the round is played)\n"
           "         [--projectiles ID,ID,...]   (the template ids whose objects are projectiles)\n"
           "         [--kits ID,ID,...]   (the template ids whose objects are kits)\n"
           "         [--point ID]...   (the object of the network id is a control point)\n"
           "         [--content FOLDER --soldier TEMPLATE]   (the control-object state is read by a soldier of\n"
           "             the template, made from the game folder's networkable infos, animation states and\n"
           "             soldier templates)\n"
           "         [--soldiers ID:TEMPLATE,...]   (with --content: the soldier templates by template id)\n"
           "         [--vehicles ID:TEMPLATE,...]   (with --content: the vehicle templates by template id, from\n"
           "             the game folder's objects/Vehicles scripts: player-control objects with armour)\n"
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
           "With --lock-step the clients' clock stands still but for the times in nanoseconds read on\n"
           "standard input, one a line: the first starts the clients there, each later one moves the clock\n"
           "on to it and gives the clients a pass; each is answered with a line \"@lockstep <nanoseconds>\"\n"
           "(when a client has something due next) or \"@lockstep over\" once the clients' working is done;\n"
           "\"stop <nanoseconds>\" (or the input's end) ends their stay there and prints the report.\n"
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
           "had in turn) |\n"
           "soldiertrack (with --soldiers: for each other soldier, network id and <seconds connected>:x/y/z of\n"
           "its first update record and then of one at least a second after the last one given) |\n"
           "vehicles (with --vehicles: for each vehicle, network id, max<most hit points> and\n"
           "<seconds connected>:<hit points> of its first update record and of each change of them, or\n"
           "<seconds connected>:out where the server took it out of the client's ghosts) |\n"
           "playerteams (<player id>:t<team>/v<default vehicle's network id> of each player it was told of) |\n"
           "accept (the id its accept gave it, as its transport held it when its player was created) |\n"
           "own (the id of the player the server flagged as its own; none for either: none yet) |\n"
           "wire faults (the events about a player, its creation, score messages, renames and team changes,\n"
           "that name the one of the two ids and not the other: what a client taking its accept's id for its\n"
           "player's reads otherwise)\n";
}

bool parseClientRunOptions(const std::vector<std::string>& words, ClientRunOptions& run, std::string& error) {
    error.clear();
    const size_t argc = words.size();
    for (size_t i = 0; i < argc; ++i) {
        const std::string& key = words[i];
        if (key == "--one-by-one") {
            run.oneByOne = true;
            continue;
        }
        if (key == "--twice") {
            run.join.twice = true;
            continue;
        }
        if (key == "--unrecognized") {
            run.join.unrecognized = true;
            continue;
        }
        if (key == "--verbose") {
            run.verbose = true;
            continue;
        }
        if (key == "--lock-step") {
            run.lockStep = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const std::string& value = words[++i];
        double n = 0;
        if (key == "--address")
            run.join.address = value;
        else if (key == "--source" && loopbackAddress(value))
            run.source = value;
        else if (key == "--source-port" && number(value, 1, 65535, n))
            run.sourcePort = static_cast<int>(n);
        else if (key == "--password")
            run.join.password = value;
        else if (key == "--reconnect-password")
            run.join.reconnectPassword = value;
        else if (key == "--name")
            run.join.name = value;
        else if (key == "--content")
            run.content = value;
        else if (key == "--soldier")
            run.join.soldierTemplate = value;
        else if (key == "--port" && number(value, 1, 65535, n))
            run.join.port = static_cast<int>(n);
        else if (key == "--clients" && number(value, 1, 64, n))
            run.clients = static_cast<int>(n);
        else if (key == "--type" && number(value, 0, 5, n))
            run.join.connectionType = static_cast<int>(n);
        else if (key == "--team" && number(value, 0, 7, n))
            run.join.team = static_cast<int>(n);
        else if (key == "--levelcheck" && number(value, 0, 4294967295.0, n))
            run.join.levelCheck = static_cast<uint32_t>(n);
        else if (key == "--drop" && number(value, 0, 1, n))
            run.join.dropRatio = static_cast<float>(n);
        else if (key == "--seconds" && number(value, 0, 86400, n))
            run.seconds = n;
        else if (key == "--spawn-group" && number(value, 1, 255, n))
            run.join.spawnGroup = static_cast<int>(n);
        else if (key == "--kit" && number(value, 0, 255, n))
            run.join.kit = static_cast<int>(n);
        else if (key == "--point" && number(value, 1, 65535, n))
            run.join.points.insert(static_cast<uint16_t>(n));
        else if (key == "--connect-seconds" && number(value, 0, 3600, n))
            run.connectSeconds = n;
        else if (key == "--pings" && number(value, 1, 10000, n))
            run.join.pings = static_cast<int>(n);
        else if (key == "--processes" && number(value, 1, 64, n) && n == static_cast<int>(n))
            run.processes = static_cast<int>(n);
        else if (key == "--teams" && teamList(value, run.join.teams))
            continue;
        else if (key == "--projectiles" && idList(value, run.join.projectileTemplates))
            continue;
        else if (key == "--soldiers" && namedIdList(value, run.join.soldierTemplates))
            continue;
        else if (key == "--vehicles" && namedIdList(value, run.join.vehicleTemplates))
            continue;
        else if (key == "--kits" && idList(value, run.join.kitTemplates))
            continue;
        else if (key == "--send") {
            korrin_test::ClientRequest request;
            if (!korrin_test::parseRequest(value, request)) {
                error = "cannot read the request \"" + value + "\"";
                return false;
            }
            run.join.requests.push_back(request);
        } else
            return false;
    }
    if (run.processes > run.clients) {
        error = "--processes " + std::to_string(run.processes) + " is more than the " + std::to_string(run.clients) +
                " clients";
        return false;
    }
    if (run.sourcePort != 0 && run.clients != 1) {
        error = "--source-port binds one client's sockets, not " + std::to_string(run.clients);
        return false;
    }
    if (run.processes > 1 && (run.lockStep || run.oneByOne)) {
        error = "--processes runs neither in lock-step nor one by one";
        return false;
    }
    return run.join.port > 0 && run.content.empty() == run.join.soldierTemplate.empty() &&
           ((run.join.soldierTemplates.empty() && run.join.vehicleTemplates.empty()) || !run.content.empty());
}

std::vector<std::string> clientRunWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (const char c : line) {
        if (c == '\'') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\n')) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

vosk::network::ISocket* connectFrom(const std::string& source, const std::string& address) {
    auto socket = std::make_unique<vosk::network::UDPSocket>();
    vosk::network::ISocket::Address peer;
    // A source without a port takes one of the system's choice.
    const std::string bound = source.find(':') == std::string::npos ? source + ":0" : source;
    if (address.empty() || socket->nameToAddress(address, &peer, nullptr) != 0 || !socket->listen(bound, false))
        return nullptr;
    socket->setPeerAddress(peer);
    return socket.release();
}

ClientRun::ClientRun(const ClientRunOptions& options, TimePoint now) : mOptions(options), mLastStarted(now) {
    if (!vosk::qv::GameEvent::hasMemory()) vosk::qv::GameEvent::initEvents();
    vosk::qv::GhostManager::initMemoryPools();
    if (vosk::zarn::io::socketManager == nullptr) vosk::zarn::io::setSocketManager();
    const int firstBatch = mOptions.oneByOne ? 1 : mOptions.clients;
    for (int i = 0; i < firstBatch; ++i) start(now);
}

ClientRun::~ClientRun() { mClients.clear(); }

void ClientRun::start(TimePoint now) {
    mClients.push_back(
        std::make_unique<JoiningClient>(mOptions.firstIndex + static_cast<int>(mClients.size()), mOptions.join));
    mConnectDeadlines.push_back(now + runSecondsOf(mOptions.connectSeconds));
    mLastStarted = now;
}

bool ClientRun::poll(TimePoint now) {
    if (mOver) return false;
    bool anyRunning = false;
    for (size_t i = 0; i < mClients.size(); ++i)
        anyRunning = mClients[i]->poll(now, mConnectDeadlines[i]) || anyRunning;
    if (static_cast<int>(mClients.size()) < mOptions.clients) {
        const JoiningClient& last = *mClients.back();
        if (last.record().ready || last.done()) start(now);
        return true;
    }
    bool settled = true;
    for (const auto& client : mClients)
        settled = settled && (client->record().ready || client->done() || (client->bare() && client->connected()));
    // A join that does not end is given up after the connecting time.
    if (!mJoined && (settled || now - mLastStarted >= 2 * runSecondsOf(mOptions.connectSeconds))) {
        mJoined = true;
        mJoinedAt = now;
        for (auto& client : mClients) client->sendRequests();
    }
    // The stay is counted once the requests are out (a wait among them is given up after the
    // connecting time).
    bool pending = false;
    for (const auto& client : mClients) pending = pending || client->requestsPending();
    if (mJoined && !mRequested && (!pending || now - mJoinedAt >= runSecondsOf(mOptions.connectSeconds))) {
        mRequested = true;
        mRequestedAt = now;
    }
    mOver = !anyRunning || mStopped || (mRequested && now - mRequestedAt >= runSecondsOf(mOptions.seconds));
    return !mOver;
}

ClientRun::TimePoint ClientRun::nextWake(TimePoint now, std::vector<vosk::network::ISocket*>& sockets) const {
    sockets.clear();
    TimePoint due = now + std::chrono::milliseconds(33);
    for (const auto& client : mClients) {
        if (vosk::network::ISocket* s = client->socket())
            sockets.push_back(s);
        else if (!client->done())
            due = std::min(due, now + std::chrono::milliseconds(5));
        due = std::min(due, client->nextDue());
    }
    return due;
}

std::string ClientRun::finish(TimePoint now) {
    if (mFinished) return mReport;
    mFinished = mOver = true;
    for (auto& client : mClients) client->disconnect();
    std::ostringstream report;
    for (auto& client : mClients) report << client->reportLine(now) << '\n';
    mReport = report.str();
    return mReport;
}

bool ClientRun::allConnected() const {
    bool all = true;
    for (const auto& client : mClients) all = all && !client->gaveUp();
    return all;
}

}  // namespace korrin_test
