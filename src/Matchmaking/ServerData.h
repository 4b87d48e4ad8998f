#pragma once
// One game server as the server-browser front end knows it: who reported it, where it is, and its
// query answers in five lists ("basic", "info", "players", "teams", "rules"). The host front end
// embeds one as its reply data; the join side keeps one per listed server in its server list.
#include <string>

#include "Matchmaking/DataStorage.h"

namespace vosk::matchmaking {

class JoinMatchmaking;

class ServerData {
public:
    // A record in no list: empty texts, zero numbers, five empty lists.
    ServerData();
    // A record at the front of its owner's server list, counted there.
    ServerData(JoinMatchmaking* owner, std::string serviceName, unsigned int serviceValue, std::string address,
               unsigned int queryPort, void* serviceData);
    // Takes a listed record out of its owner's list; then the lists go with their pairs.
    ~ServerData();
    ServerData(const ServerData&) = delete;
    ServerData& operator=(const ServerData&) = delete;

    // Stores the pair in the list the category names exactly ("basic", "info", "players", "teams",
    // "rules"); any other category stores nothing.
    void addData(const char* category, const char* key, const char* value);
    void addData(const char* category, const char* index, const char* key, const char* value);
    void addData(const char* category, unsigned int index, const char* key, const char* value);

    // The first value that is not empty, asking basic, info, players, rules and teams in this order;
    // "" when none is.
    std::string getStringData(const std::string& key) const;
    std::string getStringData(const std::string& index, const std::string& key) const;
    std::string getStringData(unsigned int index, const std::string& key) const;
    int getIntData(const std::string& key) const;
    int getIntData(const std::string& index, const std::string& key) const;

    // The list a category names, or null.
    DataStorage* getCategory(const char* category);

    ServerData* next;
    ServerData* prev;
    JoinMatchmaking* owner;
    std::string serviceName;
    std::string address;
    unsigned int queryPort;
    unsigned int serviceValue;
    void* serviceData;
    bool flag;
    DataStorage basicData;
    DataStorage infoData;
    DataStorage playersData;
    DataStorage teamsData;
    DataStorage rulesData;
};

}  // namespace vosk::matchmaking
