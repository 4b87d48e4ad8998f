#pragma once
// The join side of the server-browser front end: it loads the join plug-ins as named services,
// forwards the browser pages' commands to the service they name, keeps the records of the servers
// the services report (newest first) and hands every report and state change to its creator's
// callbacks. It owns the records and destroys them, before its services, when it goes.
#include <string>

#include "Matchmaking/IJoinService.h"
#include "Matchmaking/Matchmaking.h"

namespace vosk::matchmaking {

class ServerData;

// (record, progress in percent, whether the server is new, user data).
using NewServerDataCallback = void (*)(ServerData* record, unsigned int progress, bool newServer, void* userData);
// (state, user data).
using ServerStateChangedCallback = void (*)(unsigned int state, void* userData);

class JoinMatchmaking : public Matchmaking {
public:
    JoinMatchmaking(NewServerDataCallback newServerData, ServerStateChangedCallback stateChanged, void* userData,
                    unsigned int maxConcurrentUpdates, std::string gameName, std::string engineName);
    // Destroys the records, then releases every service and unloads its file.
    ~JoinMatchmaking() override;

    // Loads one join plug-in file as the service `name`. A path without "." would be a folder to
    // scan, which is not done: a stub line, and false. False too when the file or its
    // "CreateJoinClass" is missing.
    bool addBackendService(std::string name, std::string path);

    // The browser commands, each forwarded to the service that `name` selects: the first container
    // from the front with exactly that name, or the first container for the empty name. Without
    // one nothing is called (isUpdating answers false).
    // Clears every record first (telling the first service to clear too).
    void serverListFullUpdate(const std::string& name);
    void serverListInfoUpdate(const std::string& name, const std::string& text, QueryType type);
    void serverListAuxUpdate(const std::string& name, const std::string& address, unsigned int port, QueryType type);
    // Destroys every record, whatever the name selects, then tells the service.
    void clearServers(const std::string& name);
    void stopUpdate(const std::string& name);
    bool isUpdating(const std::string& name);
    void addServer(const std::string& name, const std::string& text, unsigned int port, unsigned int ping,
                   const std::string& values);
    void sortServers(const std::string& name, bool ascending, const std::string& key, CompareMode mode);

    // ---- For the services and the pages ----
    // A new record at the front of the list; it belongs to this object.
    ServerData* createServer(std::string serviceName, unsigned int serviceValue, std::string address, unsigned int port,
                             void* serviceData);
    // The first record from the front with exactly this address and query port; null when none.
    ServerData* getServer(const std::string& address, unsigned int port) const;
    // The query port of the first record with this address whose info "hostport" is the game port
    // text; 0 when none.
    unsigned int getQueryPort(const std::string& address, const std::string& gamePort) const;
    // Hands the report to the new-server-data callback, when there is one.
    void newServerData(ServerData* record, unsigned int progress, bool newServer);
    // The same for the record getServer finds, always as a new server; nothing without a record.
    void newServerData(const std::string& address, unsigned int port, unsigned int progress, bool unused);
    void serverStateChanged(unsigned int state);
    unsigned int getServerCount() const { return mServerCount; }
    unsigned int getMaxConcurrentUpdates() const { return mMaxConcurrentUpdates; }

    ServerData* getFirstServer() const { return mFirstServer; }
    ServerData* getLastServer() const { return mLastServer; }

private:
    friend class ServerData;  // a listed record links and unlinks itself

    IJoinService* service(const std::string& name) const;

    ServerData* mFirstServer = nullptr;
    ServerData* mLastServer = nullptr;
    unsigned int mServerCount = 0;
    unsigned int mMaxConcurrentUpdates;
    void* mUserData;
    NewServerDataCallback mNewServerData;
    ServerStateChangedCallback mStateChanged;
};

}  // namespace vosk::matchmaking
