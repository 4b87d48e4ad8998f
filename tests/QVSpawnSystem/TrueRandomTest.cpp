// The chance source: ranges, decisions, secure bytes that leave the rand() sequence alone, and one
// sequence and seeding shared with the engine's chances the network simulation draws from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "Engine/Math/Chance.h"
#include "QVSpawnSystem/TrueRandom/TrueRandom.h"

using vosk::TrueRandom;

namespace {

TEST(TrueRandom, RangesNeverReachTheUpperBound) {
    TrueRandom::init();
    std::set<int> seen;
    for (int i = 0; i < 200000; ++i) {
        const int v = TrueRandom::between(0, 255);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 254);
        seen.insert(v);
        const double r = TrueRandom::random();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        const float f = TrueRandom::between(-0.5f, 0.5f);
        ASSERT_GE(f, -0.5f);
        ASSERT_LT(f, 0.5f);
    }
    EXPECT_EQ(seen.size(), 255u);  // every value below the bound occurs
    EXPECT_EQ(TrueRandom::between(5, 5), 5);
    EXPECT_EQ(TrueRandom::between(2.5f, 2.5f), 2.5f);
    // Bounds far apart do not overflow.
    const int wide = TrueRandom::between(-2000000000, 2000000000);
    EXPECT_GE(wide, -2000000000);
    EXPECT_LE(wide, 2000000000);
}

TEST(TrueRandom, DecisionsAtTheEdges) {
    const struct {
        float probability;
        bool always;
    } cases[] = {{0.0f, false}, {0.00001f, false}, {-1.0f, false}, {1.0f, true}, {2.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.probability);
        for (int i = 0; i < 5000; ++i) ASSERT_EQ(TrueRandom::doIt(c.probability), c.always);
    }
    int yes = 0;
    for (int i = 0; i < 10000; ++i) yes += TrueRandom::doIt(0.25f) ? 1 : 0;
    EXPECT_NEAR(yes, 2500, 300);
}

TEST(TrueRandom, SecureBytesLeaveTheSequenceWhereItWas) {
    std::srand(1234);
    const int first = std::rand(), second = std::rand();
    std::srand(1234);
    unsigned char buffer[64] = {};
    EXPECT_TRUE(TrueRandom::random(buffer, sizeof buffer));
    EXPECT_EQ(std::rand(), first);
    EXPECT_EQ(std::rand(), second);
    int nonZero = 0;
    for (unsigned char b : buffer) nonZero += b != 0 ? 1 : 0;
    EXPECT_GT(nonZero, 32);  // 64 kernel bytes: practically never this many zeros

    unsigned char untouched[4] = {7, 7, 7, 7};
    EXPECT_TRUE(TrueRandom::random(untouched, 0));
    EXPECT_TRUE(TrueRandom::random(untouched, -3));
    for (unsigned char b : untouched) EXPECT_EQ(b, 7);
}

// A seeding of either is the other's: neither re-seeds on its first draw, and their draws follow
// one another in the one rand() sequence.
TEST(TrueRandom, SharesOneSeedingAndSequenceWithTheEnginesChances) {
    using vosk::zarn::Chance;
    TrueRandom::init();
    std::srand(99);
    const double first = Chance::random();
    const double second = TrueRandom::random();
    const int third = Chance::between(0, 1000);
    std::srand(99);
    EXPECT_EQ(TrueRandom::random(), first);
    EXPECT_EQ(Chance::random(), second);
    EXPECT_EQ(TrueRandom::between(0, 1000), third);
}

}  // namespace
