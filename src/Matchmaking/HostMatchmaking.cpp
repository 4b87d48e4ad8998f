/*
 * Loads host plug-ins into service containers and passes start, stop and state changes to them by
 * service name. Data requests go the other way, from a plug-in through request() to the game's
 * callback. A small table of query sockets links the program's waits to the services:
 * queriesArrived sets a mark and takeQueries consumes it.
 */
#include "Matchmaking/HostMatchmaking.h"

#include <dirent.h>

#include <cstring>
#include <utility>

#include "Matchmaking/IHostService.h"

namespace vosk::matchmaking {

HostMatchmaking::HostMatchmaking(RequestCallback basic, RequestCallback info, RequestCallback players,
                                 RequestCallback teams, RequestCallback rules, void* userData, std::string gameName,
                                 std::string engineName)
    : Matchmaking(true, std::move(gameName), std::move(engineName)), mUserData(userData), mBasicCallback(basic),
      mInfoCallback(info), mPlayersCallback(players), mTeamsCallback(teams), mRulesCallback(rules),
      mClock(&zarn::monotonicClock()) {}

// Runs in the body, while mServerData and mQuerySockets still exist, so a service can still reach
// them as it is released.
HostMatchmaking::~HostMatchmaking() { destroyContainers(); }

bool HostMatchmaking::addBackendService(std::string name, std::string file, std::string address, unsigned int port) {
    // The whole text is searched, so "plugins/" is a folder but "../plugins/" is taken as a file.
    if (file.find('.') == std::string::npos)
        return parseDirectory(std::move(name), std::move(file), "so", std::move(address), port);
    return ServiceContainer::createHost(std::move(name), this, std::move(file), std::move(address), port) != nullptr;
}

bool HostMatchmaking::parseDirectory(std::string name, std::string folder, std::string extension, std::string address,
                                     unsigned int port) {
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return false;
    bool allLoaded = true;
    while (const dirent* entry = readdir(directory)) {
        // Only the text after the last dot counts: "a.b.so" matches "so", while "a.so.1" and the
        // entries "." and ".." do not.
        const char* stop = std::strrchr(entry->d_name, '.');
        if (stop == nullptr || extension != stop + 1) continue;
        // A file that fails does not stop the others, and a folder without a match returns true.
        // The name and address are copied each time because the next file needs them again.
        if (ServiceContainer::createHost(name, this, folder + entry->d_name, address, port) == nullptr)
            allLoaded = false;
    }
    closedir(directory);
    return allLoaded;
}

// The name is tested at each container, so plug-ins loaded from one folder under a shared name are
// all reached. The next container is read after the operation, which therefore must not remove the
// current one.
template <typename Operation>
void HostMatchmaking::forServices(const std::string& name, Operation operation) {
    for (ServiceContainer* container = getFirstContainer(); container != nullptr; container = container->getNext())
        if (name.empty() || container->getName() == name)
            if (IHostService* service = container->getHostService()) operation(*service);
}

void HostMatchmaking::watchQueries(int socket) {
    if (socket < 0) return;
    for (const QuerySocket& q : mQuerySockets)
        if (q.socket == socket) return;
    // Starts unmarked: while sockets are watched, the first read waits for queriesArrived.
    mQuerySockets.push_back({socket, false});
}

void HostMatchmaking::unwatchQueries(int socket) {
    for (auto it = mQuerySockets.begin(); it != mQuerySockets.end(); ++it)
        if (it->socket == socket) {
            mQuerySockets.erase(it);
            return;
        }
}

std::vector<int> HostMatchmaking::querySockets() const {
    std::vector<int> sockets;
    for (const QuerySocket& q : mQuerySockets) sockets.push_back(q.socket);
    return sockets;
}

void HostMatchmaking::queriesArrived(int socket) {
    for (QuerySocket& q : mQuerySockets)
        if (q.socket == socket) q.arrived = true;
}

bool HostMatchmaking::takeQueries(int socket) {
    if (!mQueriesWatched) return true;
    // Reading the mark clears it: two arrivals before one call give a single true, then false
    // until the next arrival.
    for (QuerySocket& q : mQuerySockets)
        if (q.socket == socket) return std::exchange(q.arrived, false);
    return true;  // a socket no wait watches
}

void HostMatchmaking::startHost(std::string name) {
    forServices(name, [](IHostService& service) { service.start(); });
}

void HostMatchmaking::stopHost(const std::string& name) {
    forServices(name, [](IHostService& service) { service.stop(); });
}

void HostMatchmaking::stateChange() {
    forServices("", [](IHostService& service) { service.stateChange(); });
}

void HostMatchmaking::request(RequestCallback callback, void* argument) const {
    if (callback != nullptr) callback(mUserData, argument);
}

void HostMatchmaking::basicRequest(void* argument) { request(mBasicCallback, argument); }
void HostMatchmaking::infoRequest(void* argument) { request(mInfoCallback, argument); }
void HostMatchmaking::playersRequest(void* argument) { request(mPlayersCallback, argument); }
void HostMatchmaking::teamsRequest(void* argument) { request(mTeamsCallback, argument); }
void HostMatchmaking::rulesRequest(void* argument) { request(mRulesCallback, argument); }

}  // namespace vosk::matchmaking
