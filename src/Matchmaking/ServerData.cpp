/*
 * Files a server's query answers into five lists by category name and reads them back without the
 * reader having to know which list holds a key. Writes go through getCategory(), so a pair lands
 * in one list or is dropped. Text reads go through firstAnswer(), which asks the lists in a fixed
 * order, and the integer reads convert the text found that way. A record made with an owner links
 * itself into that owner's server list and unlinks itself on destruction, so the owner has to
 * outlive it.
 */
#include "Matchmaking/ServerData.h"

#include <cstring>
#include <utility>

#include "Matchmaking/JoinMatchmaking.h"
#include "Matchmaking/LinkedList.h"

namespace vosk::matchmaking {

ServerData::ServerData()
    : next(nullptr), prev(nullptr), owner(nullptr), queryPort(0), serviceValue(0), serviceData(nullptr), flag(false) {}

ServerData::ServerData(JoinMatchmaking* owner, std::string serviceName, unsigned int serviceValue, std::string address,
                       unsigned int queryPort, void* serviceData)
    : next(nullptr), prev(nullptr), owner(owner), serviceName(std::move(serviceName)), address(std::move(address)),
      queryPort(queryPort), serviceValue(serviceValue), serviceData(serviceData), flag(false) {
    // With a null owner the record stays unlisted. Otherwise owner must not change afterwards,
    // because the destructor takes the list ends and the count to update from it.
    if (owner != nullptr)
        list::linkAtFront(this, &ServerData::next, &ServerData::prev, owner->mFirstServer, owner->mLastServer,
                          owner->mServerCount);
}

ServerData::~ServerData() {
    if (owner != nullptr)
        list::unlink(this, &ServerData::next, &ServerData::prev, owner->mFirstServer, owner->mLastServer,
                     owner->mServerCount);
}

DataStorage* ServerData::getCategory(const char* category) {
    // strcmp needs a real string, so null is answered before the comparisons. These are
    // case-sensitive: "Basic" matches nothing.
    if (category == nullptr) return nullptr;
    if (std::strcmp(category, "basic") == 0) return &basicData;
    if (std::strcmp(category, "info") == 0) return &infoData;
    if (std::strcmp(category, "players") == 0) return &playersData;
    if (std::strcmp(category, "teams") == 0) return &teamsData;
    if (std::strcmp(category, "rules") == 0) return &rulesData;
    return nullptr;
}

void ServerData::addData(const char* category, const char* key, const char* value) {
    if (DataStorage* list = getCategory(category)) list->addData(key, value);
}

void ServerData::addData(const char* category, const char* index, const char* key, const char* value) {
    if (DataStorage* list = getCategory(category)) list->addData(index, key, value);
}

void ServerData::addData(const char* category, unsigned int index, const char* key, const char* value) {
    if (DataStorage* list = getCategory(category)) list->addData(index, key, value);
}

namespace {

// The first answer that is not empty, from the lists in lookup order.
template <typename Lookup>
std::string firstAnswer(const ServerData& record, Lookup lookup) {
    // Rules are asked before teams, unlike the member order, and this order decides when lists
    // share a key. With an empty value in basic and "A" in info, the result is "A".
    for (const DataStorage* list :
         {&record.basicData, &record.infoData, &record.playersData, &record.rulesData, &record.teamsData}) {
        std::string value = lookup(*list);
        if (!value.empty()) return value;
    }
    // A key stored only with empty values looks the same to the caller as a missing key.
    return "";
}

}  // namespace

std::string ServerData::getStringData(const std::string& key) const {
    return firstAnswer(*this, [&](const DataStorage& list) { return list.getStringData(key); });
}

std::string ServerData::getStringData(const std::string& index, const std::string& key) const {
    return firstAnswer(*this, [&](const DataStorage& list) { return list.getStringData(index, key); });
}

std::string ServerData::getStringData(unsigned int index, const std::string& key) const {
    // The number becomes text first, so both indexed lookups share one path.
    return getStringData(DataStorage::indexText(index), key);
}

// A key without an answer reaches readInt() as an empty text.
int ServerData::getIntData(const std::string& key) const { return DataStorage::readInt(getStringData(key)); }

int ServerData::getIntData(const std::string& index, const std::string& key) const {
    return DataStorage::readInt(getStringData(index, key));
}

}  // namespace vosk::matchmaking
