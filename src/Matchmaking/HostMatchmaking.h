#pragma once
// The host side of the server-browser front end: it loads the reporting plug-ins as named services,
// starts, stops and pumps them, and answers their data requests through the game's five query
// callbacks, which refill the lists of its server data. The plug-ins compile the inline accessors
// below into their own code, so the field order is shared with them.
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Matchmaking/Matchmaking.h"
#include "Matchmaking/ServerData.h"

namespace vosk::matchmaking {

// A query callback of the game: (user data, request argument).
using RequestCallback = void (*)(void* userData, void* argument);

class HostMatchmaking : public Matchmaking {
public:
    HostMatchmaking(RequestCallback basic, RequestCallback info, RequestCallback players, RequestCallback teams,
                    RequestCallback rules, void* userData, std::string gameName, std::string engineName);
    // Releases every service and unloads its file before the lists go.
    ~HostMatchmaking() override;

    // Loads one plug-in file as the service `name`; a file text without any "." is a folder whose
    // ".so" files are all loaded. True when a service was added (for a folder: when every file was).
    bool addBackendService(std::string name, std::string file, std::string address, unsigned int port);
    // Loads every file of `folder` (which ends with the path separator) whose text after its last "."
    // is `extension`, as the service `name`. False when the folder cannot be opened or a file did not
    // load.
    bool parseDirectory(std::string name, std::string folder, std::string extension, std::string address,
                        unsigned int port);
    // Starts (stops) the services of exactly this name, or every service for the empty name.
    void startHost(std::string name);
    void stopHost(const std::string& name);
    void stateChange();

    // What the plug-ins call back by name: each calls the game's callback, when there is one, with
    // the user data and the argument.
    void basicRequest(void* argument);
    void infoRequest(void* argument);
    void playersRequest(void* argument);
    void teamsRequest(void* argument);
    void rulesRequest(void* argument);

    void setGamePort(unsigned int port) { mGamePort = port; }
    unsigned int getGamePort() const { return mGamePort; }
    ServerData* getServerData() { return &mServerData; }
    DataStorage* getBasicData() { return &mServerData.basicData; }
    DataStorage* getInfoData() { return &mServerData.infoData; }
    DataStorage* getPlayersData() { return &mServerData.playersData; }
    DataStorage* getTeamsData() { return &mServerData.teamsData; }
    DataStorage* getRulesData() { return &mServerData.rulesData; }
    // The clock the plug-ins pace their heartbeats and reply budgets on: the production clock until
    // the game hands down its own.
    void setClock(const zarn::Clock& clock) { mClock = &clock; }
    const zarn::Clock& clock() const { return *mClock; }

    // The services' query sockets. A service names its socket when it starts and gives it up when it
    // stops. While the program's frame waits watch them (setQueriesWatched), a service reads its
    // socket at its update only after a wait saw it readable (queriesArrived), instead of trying a
    // read at every update; otherwise every update reads.
    void watchQueries(int socket);
    void unwatchQueries(int socket);
    std::vector<int> querySockets() const;
    void setQueriesWatched(bool on) { mQueriesWatched = on; }
    void queriesArrived(int socket);
    // Whether the service of the socket is to read it now (a mark of queriesArrived is taken).
    bool takeQueries(int socket);

private:
    // Calls `operation` on the service of every container from the first whose name is `name`, or on
    // every one for the empty name.
    template <typename Operation>
    void forServices(const std::string& name, Operation operation);
    void request(RequestCallback callback, void* argument) const;

    unsigned int mGamePort = 0;
    ServerData mServerData;
    void* mUserData;
    RequestCallback mBasicCallback;
    RequestCallback mInfoCallback;
    RequestCallback mPlayersCallback;
    RequestCallback mTeamsCallback;
    RequestCallback mRulesCallback;
    const zarn::Clock* mClock;
    struct QuerySocket {
        int socket;
        bool arrived;
    };
    std::vector<QuerySocket> mQuerySockets;
    bool mQueriesWatched = false;
};

}  // namespace vosk::matchmaking
