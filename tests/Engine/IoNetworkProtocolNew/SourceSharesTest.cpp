// What the handshake keeps and draws for peers on their way, shared out by source: a group that
// sends without end fills only its share and then pushes out its own oldest, a full table forgets
// from the group that holds the most, and a source's own datagrams among a flood forged under its
// name keep their even chance of an answer; a source left unanswered is known when it asks again.
#include <gtest/gtest.h>

#include <cstdint>

#include "Engine/IoNetworkProtocolNew/SourceShares.h"

using vosk::zarn::io::EvenBudget;
using vosk::zarn::io::ShareTable;
using vosk::zarn::io::SourceCounts;
using vosk::zarn::io::UnansweredAskers;

TEST(SourceShares, AGroupThatNeverStopsPushesOutOnlyItsOwn) {
    struct Case {
        const char* what;
        uint32_t flooders;  // groups that insert without end
    };
    for (const Case& c : {Case{"one group", 1}, Case{"many groups", 40}}) {
        SCOPED_TRACE(c.what);
        ShareTable<int> table(64, 8);
        table.insert(1, 1000, 0, 7);  // a player's entry, in a group of its own
        for (uint64_t key = 100; key < 100000; ++key) {
            table.insert(key, static_cast<uint32_t>(key % c.flooders), static_cast<uint32_t>(key), 0);
            ASSERT_LE(table.size(), 64u);
            ASSERT_LE(table.held(static_cast<uint32_t>(key % c.flooders)), 8u);
        }
        ASSERT_NE(table.find(1), nullptr);
        EXPECT_EQ(table.find(1)->value, 7);
        EXPECT_GT(table.takeForgotten(), 0u);
        // The newest of a flooding group are kept, its oldest given way.
        EXPECT_NE(table.find(99999), nullptr);
        EXPECT_EQ(table.find(100), nullptr);
    }
}

TEST(SourceShares, RemovedEntriesLeaveTheirGroupsCountsRight) {
    ShareTable<int> table(16, 4);
    for (uint64_t key = 0; key < 4; ++key) table.insert(key, 5, 0, 0);
    table.erase(1);
    table.erase(2);
    EXPECT_EQ(table.held(5), 2u);
    for (uint64_t key = 10; key < 12; ++key) table.insert(key, 5, 0, 0);
    EXPECT_EQ(table.held(5), 4u);
    EXPECT_NE(table.find(0), nullptr);  // nothing forgotten: the group is at its share, not past it
    table.insert(20, 5, 0, 0);
    EXPECT_EQ(table.find(0), nullptr);  // its oldest gives way
    table.eraseIf([](const ShareTable<int>::Entry&) { return true; });
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.held(5), 0u);
}

// A source's datagram amid a thousand a window forged under its name has the same chance as any of
// those; a source bound first come takes its first and no more; the budget of all is spread over
// its window.
TEST(SourceShares, ASourcesOwnDatagramsKeepTheirEvenChance) {
    SourceCounts counts;
    counts.seed(12345);
    const uint64_t source = 42;
    for (int i = 0; i < 1000; ++i) counts.take(source, 1, 64, 32);
    int drawn = 0, tries = 0;
    for (uint32_t window = 2; window < 400; ++window) {
        for (int i = 0; i < 500; ++i) counts.take(source, window, 64, 32);
        ++tries;
        drawn += counts.take(source, window, 64, 32);
        for (int i = 0; i < 500; ++i) counts.take(source, window, 64, 32);
    }
    // Beyond the first 32 a window, 32 of the other 968 or so: about 1 in 30.
    EXPECT_GT(drawn, tries / 60);
    EXPECT_LT(drawn, tries / 15);
    SourceCounts strict;
    EXPECT_TRUE(strict.take(7, 1, 2, 2));
    EXPECT_TRUE(strict.take(7, 1, 2, 2));
    EXPECT_FALSE(strict.take(7, 1, 2, 2));
    EXPECT_TRUE(strict.take(7, 2, 2, 2));

    EvenBudget all(100, 10);
    all.seed(99);
    int taken = 0;
    for (int i = 0; i < 10000; ++i) taken += all.take(1);
    EXPECT_EQ(taken, 100);  // the first window has no demand to spread over: first come
    taken = 0;
    int late = 0;
    for (int i = 0; i < 10000; ++i) {
        const bool one = all.take(2);
        taken += one;
        late += one && i >= 5000;
    }
    EXPECT_LE(taken, 100);
    EXPECT_GT(late, 20);  // spread over the window, not spent at its start
}

// A network's groups together hold at most the network's share: a newcomer of a group that holds
// none there is refused, one of a group that holds some replaces its own oldest; another group of
// the same network keeps what it holds.
TEST(SourceShares, ANetworkHoldsItsShareWithoutTakingItsOtherGroupsPlaces) {
    ShareTable<int> table(64, 4, 8);
    table.insert(1, 1, 0, 11, 7);  // a player's address in network 7
    for (uint64_t key = 10; key < 1000; ++key) {
        const uint32_t group = 2 + static_cast<uint32_t>(key % 3);  // three busy addresses of network 7
        table.insert(key, group, static_cast<uint32_t>(key), 0, 7);
        ASSERT_LE(table.networkHeld(7), 8u);
    }
    ASSERT_NE(table.find(1), nullptr);
    EXPECT_EQ(table.insert(2000, 9, 0, 0, 7), nullptr);  // a fifth address: the network is full
    EXPECT_NE(table.insert(2001, 9, 0, 0, 8), nullptr);  // another network is not
}

// A source left unanswered is known as one that asked before for the seconds asked, and no longer;
// a source that never asked is not. Ever new sources written into a small table, many times what it
// holds, push out the oldest first: one remembered a second before the last of them is still there
// when each bucket took fewer newcomers than its ways since.
TEST(SourceShares, UnansweredAskersAreKnownForTheirSecondsAndGiveWayOldestFirst) {
    UnansweredAskers askers(4);  // 16 buckets of 8
    EXPECT_FALSE(askers.askedBefore(7, 100, 3));
    askers.remember(7, 100);
    for (const auto& [second, known] : {std::pair{100u, true}, {103u, true}, {104u, false}})
        EXPECT_EQ(askers.askedBefore(7, second, 3), known) << "second " << second;
    EXPECT_FALSE(askers.askedBefore(8, 100, 3));
    // A flood: 16 x 8 x 10 ever new sources in second 200, then the client, then 2 a bucket.
    uint64_t source = 1000;
    for (int i = 0; i < 16 * 8 * 10; ++i) askers.remember(source++, 200);
    askers.remember(7, 201);
    for (int i = 0; i < 16 * 2; ++i) askers.remember(source++, 202);
    EXPECT_TRUE(askers.askedBefore(7, 202, 3));
    askers.clear();
    EXPECT_FALSE(askers.askedBefore(7, 202, 3));
}
