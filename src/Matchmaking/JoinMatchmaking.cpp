/*
 * Passes browser commands to join plug-in services and keeps the servers they report in a linked
 * list. Each command looks up its service by name and forwards nothing when there is none. A
 * service answers by creating records and calling newServerData, which goes on to the creator's
 * callback. Records link and unlink themselves, so nothing here relinks them. Clearing deletes
 * them, so a pointer from getServer or createServer must not be used after it.
 */
#include "Matchmaking/JoinMatchmaking.h"

#include <utility>

#include "Engine/Core/Debug.h"
#include "Matchmaking/ServerData.h"

namespace vosk::matchmaking {

// Either callback may be null, as both are tested before use; userData is not looked at, only
// handed back to them as the last argument.
JoinMatchmaking::JoinMatchmaking(NewServerDataCallback newServerData, ServerStateChangedCallback stateChanged,
                                 void* userData, unsigned int maxConcurrentUpdates, std::string gameName,
                                 std::string engineName)
    : Matchmaking(false, std::move(gameName), std::move(engineName)), mMaxConcurrentUpdates(maxConcurrentUpdates),
      mUserData(userData), mNewServerData(newServerData), mStateChanged(stateChanged) {}

JoinMatchmaking::~JoinMatchmaking() {
    // Must come before the containers go, because clearServers still calls the first service.
    clearServers(std::string());
    destroyContainers();
}

bool JoinMatchmaking::addBackendService(std::string name, std::string path) {
    if (path.find('.') == std::string::npos) {
        // Scanning a folder for join plug-ins (".dll" files) is not done.
        zarn::printStub("FindFirst/FindNext", "Matchmaking/JoinMatchmaking", __LINE__);
        return false;
    }
    // The outcome of createJoin is read from the container count: with 2 before, 3 after means
    // loaded and 2 after means the load failed.
    const int before = getContainerCount();
    ServiceContainer::createJoin(std::move(name), this, std::move(path));
    return getContainerCount() != before;
}

IJoinService* JoinMatchmaking::service(const std::string& name) const {
    for (ServiceContainer* container = getFirstContainer(); container != nullptr; container = container->getNext())
        if (name.empty() || container->getName() == name) return container->getJoinService();
    return nullptr;
}

void JoinMatchmaking::serverListFullUpdate(const std::string& name) {
    clearServers(std::string());
    if (IJoinService* s = service(name)) s->serverListFullUpdate();
}

void JoinMatchmaking::serverListInfoUpdate(const std::string& name, const std::string& text, QueryType type) {
    if (IJoinService* s = service(name)) s->serverListInfoUpdate(text, type);
}

void JoinMatchmaking::serverListAuxUpdate(const std::string& name, const std::string& address, unsigned int port,
                                          QueryType type) {
    if (IJoinService* s = service(name)) s->serverListAuxUpdate(address, port, type);
}

// The loop ends only because a deleted record unlinks itself and so moves mFirstServer on. The
// service is told afterwards, so it must not follow record pointers it kept.
void JoinMatchmaking::clearServers(const std::string& name) {
    while (mFirstServer != nullptr) delete mFirstServer;
    mServerCount = 0;
    if (IJoinService* s = service(name)) s->clearServers();
}

void JoinMatchmaking::stopUpdate(const std::string& name) {
    if (IJoinService* s = service(name)) s->stopUpdate();
}

bool JoinMatchmaking::isUpdating(const std::string& name) {
    IJoinService* s = service(name);
    return s != nullptr && s->isUpdating();
}

void JoinMatchmaking::addServer(const std::string& name, const std::string& text, unsigned int port, unsigned int ping,
                                const std::string& values) {
    if (IJoinService* s = service(name)) s->addServer(text, port, ping, values);
}

void JoinMatchmaking::sortServers(const std::string& name, bool ascending, const std::string& key, CompareMode mode) {
    if (IJoinService* s = service(name)) s->sortServers(ascending, key, mode);
}

// There is no check for duplicates: two calls with the same address and port give two records, and
// getServer then finds the newer, which stands in front.
ServerData* JoinMatchmaking::createServer(std::string serviceName, unsigned int serviceValue, std::string address,
                                          unsigned int port, void* serviceData) {
    return new ServerData(this, std::move(serviceName), serviceValue, std::move(address), port, serviceData);
}

ServerData* JoinMatchmaking::getServer(const std::string& address, unsigned int port) const {
    for (ServerData* record = mFirstServer; record != nullptr; record = record->next)
        if (record->address == address && record->queryPort == port) return record;
    return nullptr;
}

// Turns a game port into a query port: a record with hostport "14567" and queryPort 23000 answers
// 23000 for "14567". The comparison is textual, so "014567" does not match.
unsigned int JoinMatchmaking::getQueryPort(const std::string& address, const std::string& gamePort) const {
    for (const ServerData* record = mFirstServer; record != nullptr; record = record->next)
        if (record->address == address && record->infoData.getStringData("hostport") == gamePort)
            return record->queryPort;
    return 0;
}

void JoinMatchmaking::newServerData(ServerData* record, unsigned int progress, bool newServer) {
    if (mNewServerData != nullptr) mNewServerData(record, progress, newServer, mUserData);
}

void JoinMatchmaking::newServerData(const std::string& address, unsigned int port, unsigned int progress, bool) {
    ServerData* record = getServer(address, port);
    if (record != nullptr) newServerData(record, progress, true);
}

// The state is passed on and not stored here.
void JoinMatchmaking::serverStateChanged(unsigned int state) {
    if (mStateChanged != nullptr) mStateChanged(state, mUserData);
}

}  // namespace vosk::matchmaking
