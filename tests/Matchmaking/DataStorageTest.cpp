#include "Matchmaking/DataStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORRIN_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KORRIN_TEST_ASAN 1
#endif
#ifdef KORRIN_TEST_ASAN
#include <sanitizer/allocator_interface.h>
#endif

using vosk::matchmaking::DataPair;
using vosk::matchmaking::DataStorage;

namespace {

// "index:key=value" of every pair from the first, checking the links and the count on the way.
std::vector<std::string> walk(const DataStorage& list) {
    std::vector<std::string> pairs;
    const DataPair* previous = nullptr;
    for (const DataPair* pair = list.getFirst(); pair != nullptr; pair = pair->getNext()) {
        EXPECT_EQ(pair->getPrevious(), previous);
        EXPECT_EQ(pair->getOwner(), &list);
        pairs.push_back(std::string(pair->getIndex() != nullptr ? pair->getIndex() : "-") + ":" + pair->getKey() + "=" +
                        pair->getValue());
        previous = pair;
    }
    EXPECT_EQ(list.getLast(), previous);
    EXPECT_EQ(list.getCount(), static_cast<int>(pairs.size()));
    return pairs;
}

// The bytes the program holds from the heap. Only AddressSanitizer's allocator counts them exactly
// (glibc's keeps freed blocks of its thread cache in its figures), so elsewhere it answers 0.
size_t allocatedBytes() {
#ifdef KORRIN_TEST_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
}

TEST(DataStorage, NewKeysGoToTheFrontAndARefillKeepsTheOrder) {
    DataStorage list;
    EXPECT_EQ(list.getFirst(), nullptr);
    EXPECT_EQ(list.getLast(), nullptr);
    list.addData("hostname", "Alpha");
    list.addData("mapname", "Dunes");
    list.addData("numplayers", "3");
    EXPECT_EQ(walk(list), (std::vector<std::string>{"-:numplayers=3", "-:mapname=Dunes", "-:hostname=Alpha"}));

    const DataPair* hostname = list.getLast();
    list.addData("hostname", "Beta");
    list.addData("numplayers", "4");
    EXPECT_EQ(list.getLast(), hostname);  // replaced in place
    EXPECT_EQ(walk(list), (std::vector<std::string>{"-:numplayers=4", "-:mapname=Dunes", "-:hostname=Beta"}));
}

TEST(DataStorage, Lookups) {
    DataStorage basic;
    basic.addData("hostname", "Alpha");
    basic.addData("hostport", "14567");
    DataStorage players;
    for (unsigned int player = 0; player < 3; ++player)
        players.addData(player, "playername", ("P" + std::to_string(player)).c_str());
    players.addData(3u, "score", "12");
    players.addData("7", "score", " -5");

    struct Case {
        const DataStorage* list;
        std::string index;  // "" for a lookup by key alone
        std::string key;
        std::string text;
        int number;
    };
    const Case cases[] = {
        {&basic, "", "hostname", "Alpha", 0},
        {&basic, "", "hostport", "14567", 14567},
        {&basic, "", "nothere", "", 0},
        {&basic, "", "HOSTNAME", "", 0},        // keys are case-sensitive
        {&basic, "0", "hostname", "", 0},       // a plain pair never matches an index
        {&players, "", "playername", "P2", 0},  // the first from the front: the last player added
        {&players, "1", "playername", "P1", 0},
        {&players, "3", "score", "12", 12},  // the number index is stored as its text
        {&players, "03", "score", "", 0},
        {&players, "7", "score", " -5", -5},
        {&players, "4", "playername", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index \"" + c.index + "\" key \"" + c.key + "\"");
        if (c.index.empty()) {
            EXPECT_EQ(c.list->getStringData(c.key), c.text);
            EXPECT_EQ(c.list->getIntData(c.key), c.number);
        } else {
            EXPECT_EQ(c.list->getStringData(c.index, c.key), c.text);
            EXPECT_EQ(c.list->getIntData(c.index, c.key), c.number);
        }
    }
    EXPECT_EQ(players.getStringData(3u, "score"), "12");
    EXPECT_EQ(players.getIntData(3u, "score"), 12);
    // The same key under another index is another pair; the same index and key is replaced.
    players.addData(1u, "playername", "Renamed");
    EXPECT_EQ(players.getCount(), 5);
    EXPECT_EQ(players.getStringData(1u, "playername"), "Renamed");
}

TEST(DataStorage, NumbersAreReadAsStrtolReadsThem) {
    const std::pair<const char*, int> cases[] = {{" -5", -5}, {"12ab", 12}, {"x", 0}, {"", 0},
                                                 {"+7", 7},   {"\t42", 42}, {"-", 0}, {"3.9", 3}};
    for (const auto& [text, number] : cases) {
        DataStorage list;
        list.addData("value", text);
        EXPECT_EQ(list.getIntData("value"), number) << '"' << text << '"';
    }
}

TEST(DataStorage, ARefillOfFewerIndexesKeepsTheOthers) {
    DataStorage players;
    for (unsigned int player = 0; player < 5; ++player)
        players.addData(player, "playername", ("Old" + std::to_string(player)).c_str());
    for (unsigned int player = 0; player < 3; ++player)
        players.addData(player, "playername", ("New" + std::to_string(player)).c_str());
    EXPECT_EQ(walk(players), (std::vector<std::string>{"4:playername=Old4", "3:playername=Old3", "2:playername=New2",
                                                       "1:playername=New1", "0:playername=New0"}));
}

TEST(DataStorage, DestroyingAListFreesEveryText) {
    // Nothing else allocates between the measures (an assertion may).
    const size_t before = allocatedBytes();
    auto* teams = new DataStorage;
    teams->addData(1u, "team", "Red");
    teams->addData(2u, "team", "Blue");
    teams->addData(2u, "team", "Blue again");  // the old value is freed here
    teams->addData(3u, "team", "Green");
    const int count = teams->getCount();
    const size_t filled = allocatedBytes();
    delete teams;  // three pairs and nine texts
    const size_t after = allocatedBytes();
    EXPECT_EQ(count, 3);
    if (filled == 0) GTEST_SKIP() << "the heap's figures are exact only under AddressSanitizer";
    EXPECT_GT(filled, before);
    EXPECT_EQ(after, before);
}

}  // namespace
