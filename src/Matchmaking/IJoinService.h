#pragma once
// The service of a join plug-in, as the join front end drives it, and the two functions every join
// plug-in file exports: "CreateJoinClass" makes a service for the front end that owns it, and
// "ReleaseJoinClass" destroys one. A service reports the servers it finds as records of its owner
// (JoinMatchmaking::createServer, filled with ServerData::addData) through the owner's
// newServerData, on the main thread, from within the calls below.
#include <string>

#include "Matchmaking/IService.h"

namespace vosk::matchmaking {

class Matchmaking;

// Passed through as 32-bit integers; the program never looks at them. The browser pages ask with
// 1 for a filtered list and with 5 for one server's details.
enum QueryType : int { QTFilteredList = 1, QTServerDetails = 5 };
enum CompareMode : int {};

class IJoinService : public IService {
public:
    virtual void serverListFullUpdate() = 0;
    virtual void serverListInfoUpdate(const std::string& text, QueryType type) = 0;
    virtual void serverListAuxUpdate(const std::string& address, unsigned int port, QueryType type) = 0;
    virtual void clearServers() = 0;
    virtual void stopUpdate() = 0;
    virtual bool isUpdating() = 0;
    virtual void addServer(const std::string& address, unsigned int port, unsigned int ping,
                           const std::string& values) = 0;
    virtual void sortServers(bool ascending, const std::string& key, CompareMode mode) = 0;

protected:
    ~IJoinService() = default;
};

// The types of the exported "CreateJoinClass" and "ReleaseJoinClass".
using CreateJoinClassFunction = IJoinService* (*)(std::string name, Matchmaking* owner);
using ReleaseJoinClassFunction = void (*)(IJoinService* service);

}  // namespace vosk::matchmaking

KORRIN_PLUGIN_EXPORT vosk::matchmaking::IJoinService* CreateJoinClass(std::string name,
                                                                      vosk::matchmaking::Matchmaking* owner);
KORRIN_PLUGIN_EXPORT void ReleaseJoinClass(vosk::matchmaking::IJoinService* service);
