#pragma once
// The join side of the server-browser front end, so far as the server records need it: the list of
// the servers that its services report, newest first. It owns the records and destroys them, before
// its services, when it goes.
#include <string>

#include "Matchmaking/Matchmaking.h"

namespace vosk::matchmaking {

class ServerData;

class JoinMatchmaking : public Matchmaking {
public:
    JoinMatchmaking(std::string gameName, std::string engineName);
    ~JoinMatchmaking() override;

    ServerData* getFirstServer() const { return mFirstServer; }
    ServerData* getLastServer() const { return mLastServer; }
    unsigned int getServerCount() const { return mServerCount; }

private:
    friend class ServerData;  // a listed record links and unlinks itself

    ServerData* mFirstServer = nullptr;
    ServerData* mLastServer = nullptr;
    unsigned int mServerCount = 0;
};

}  // namespace vosk::matchmaking
