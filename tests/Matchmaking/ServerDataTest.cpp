/*
 * Exercises one server's record, both as a store of keyed text and as a node in the list of the
 * join front end that owns it. A value goes in under a category, with or without an index, and
 * comes back through a lookup that runs over the category lists in a fixed order. The last test
 * builds records on the heap with an owner: construction links them in at the front and deletion
 * unlinks them, so a helper walks the list after the changes and checks both directions.
 */
#include "Matchmaking/ServerData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Matchmaking/JoinMatchmaking.h"

using vosk::matchmaking::DataStorage;
using vosk::matchmaking::JoinMatchmaking;
using vosk::matchmaking::ServerData;

namespace {

TEST(ServerData, ACategoryNamesItsListExactly) {
    ServerData record;
    const std::pair<const char*, const DataStorage*> lists[] = {{"basic", &record.basicData},
                                                                {"info", &record.infoData},
                                                                {"players", &record.playersData},
                                                                {"teams", &record.teamsData},
                                                                {"rules", &record.rulesData}};
    for (const auto& [category, list] : lists) {
        record.addData(category, "key", category);
        EXPECT_EQ(list->getCount(), 1) << category;
        EXPECT_EQ(list->getStringData("key"), category);
    }
    // These names miss by case, a trailing space or a missing letter, or are empty, so nothing may
    // be stored. The lists are counted again below and must still hold one entry.
    for (const char* other : {"Info", "info ", "", "player", "RULES"}) record.addData(other, "other", "1");
    record.addData(nullptr, "other", "1");
    // The overloads with an index, given as text or as a number, must turn away an unknown
    // category as well.
    record.addData("Info", "0", "other", "1");
    record.addData("Info", 0u, "other", "1");
    for (const auto& [category, list] : lists) EXPECT_EQ(list->getCount(), 1) << category;
}

TEST(ServerData, LookupsAskTheListsInTurn) {
    ServerData record;
    record.addData("info", "hostport", "14567");
    record.addData("basic", "both", "from basic");
    record.addData("info", "both", "from info");
    record.addData("basic", "emptybasic", "");
    record.addData("info", "emptybasic", "x");
    record.addData("teams", "late", "from teams");
    record.addData("rules", "late", "from rules");
    // This index is given as a number and the next one as text. Both forms mean the same 3, and
    // the lookups below find the name with either.
    record.addData("players", 3u, "playername", "Alpha");
    record.addData("teams", "3", "playername", "Team three");

    // The results pin the search order: basic comes before info, rules before teams, and players
    // before teams. An empty value does not end the search, so "emptybasic" passes over basic and
    // yields "x". A key stored with an index is also found without one.
    const std::pair<std::string, std::string> byKey[] = {{"hostport", "14567"},   {"both", "from basic"},
                                                         {"emptybasic", "x"},     {"late", "from rules"},
                                                         {"playername", "Alpha"}, {"absent", ""}};
    for (const auto& [key, value] : byKey) EXPECT_EQ(record.getStringData(key), value) << key;
    EXPECT_EQ(record.getIntData("hostport"), 14567);
    // Text that does not start with a number reads as 0. Further down "12ab" gives 12, the number
    // it starts with.
    EXPECT_EQ(record.getIntData("both"), 0);
    EXPECT_EQ(record.getStringData(3u, "playername"), "Alpha");
    EXPECT_EQ(record.getStringData("3", "playername"), "Alpha");
    EXPECT_EQ(record.getStringData("0", "hostport"), "");  // plain pairs never match an index
    record.addData("players", "3", "score", "12ab");
    EXPECT_EQ(record.getIntData("3", "score"), 12);
    record.addData("info", "hostport", "1");
    // The second "hostport" replaced the first, so hostport, both and emptybasic make three
    // entries.
    EXPECT_EQ(record.infoData.getCount(), 3);
    EXPECT_EQ(record.getIntData("hostport"), 1);
}

// The records of a join front end from the first, checking the links and the count on the way.
std::vector<std::string> servers(const JoinMatchmaking& join) {
    std::vector<std::string> addresses;
    const ServerData* previous = nullptr;
    for (const ServerData* record = join.getFirstServer(); record != nullptr; record = record->next) {
        EXPECT_EQ(record->prev, previous);
        EXPECT_EQ(record->owner, &join);
        addresses.push_back(record->address);
        previous = record;
    }
    EXPECT_EQ(join.getLastServer(), previous);
    EXPECT_EQ(join.getServerCount(), addresses.size());
    return addresses;
}

TEST(ServerData, AListedRecordLeavesItsOwnersListWhenDestroyed) {
    JoinMatchmaking join(nullptr, nullptr, nullptr, 10, "korrin", "korrinvx");
    int tag = 0;
    // The record links itself into the join front end, so no call adds it. The newest stands
    // first, which is why the addresses below run from .3 down to .1.
    auto* a = new ServerData(&join, "gamespy", 7, "10.0.0.1", 23000, &tag);
    EXPECT_EQ(a->serviceName, "gamespy");
    EXPECT_EQ(a->serviceValue, 7u);
    EXPECT_EQ(a->queryPort, 23000u);
    EXPECT_EQ(a->serviceData, &tag);
    EXPECT_FALSE(a->flag);
    auto* b = new ServerData(&join, "lan", 0, "10.0.0.2", 22000, nullptr);
    auto* c = new ServerData(&join, "lan", 0, "10.0.0.3", 22000, nullptr);
    c->addData("info", "hostport", "14567");
    EXPECT_EQ(servers(join), (std::vector<std::string>{"10.0.0.3", "10.0.0.2", "10.0.0.1"}));
    // b sits in the middle and c, deleted next, at the head, so the test covers joining two
    // neighbours as well as moving the start of the list.
    delete b;
    EXPECT_EQ(servers(join), (std::vector<std::string>{"10.0.0.3", "10.0.0.1"}));
    delete c;
    EXPECT_EQ(servers(join), (std::vector<std::string>{"10.0.0.1"}));

    auto* loose = new ServerData;
    EXPECT_EQ(loose->owner, nullptr);
    EXPECT_EQ(loose->queryPort, 0u);
    delete loose;
    EXPECT_EQ(servers(join), (std::vector<std::string>{"10.0.0.1"}));
    // The join front end destroys the records it still holds.
    [[maybe_unused]] auto* left = new ServerData(&join, "gamespy", 0, "10.0.0.4", 23000, nullptr);
}

}  // namespace
