// Comparing strength vectors: the effective strengths per unit on either side, their difference
// and quotient, and a test case tried beside the actual one.
#include <gtest/gtest.h>

#include <vector>

#include "AIStrategic/EnemyStatistics.h"
#include "AIStrategicMap/Map/AreaAssignment.h"

namespace {

namespace ai = vosk::qv::ai;

std::vector<float> first(const float* v, int n) { return std::vector<float>(v, v + n); }

TEST(AreaAssignment, MatchesPerUnitStrengthsAndComparesThem) {
    ai::AreaAssignment a(2);
    const float toMatch[2] = {4, 0}, counts[2] = {2, 0}, six[2] = {6, 0};
    a.setVecToMatch(toMatch, counts);
    a.addStrength(six, 0);
    EXPECT_FALSE(a.isCalculated());
    a.calculate();
    EXPECT_TRUE(a.isCalculated());
    EXPECT_EQ(first(a.getEffectiveToMatch(), 2), (std::vector<float>{4, 0}));
    EXPECT_EQ(first(a.getEffectiveStrength(), 2), (std::vector<float>{3, 0}));
    EXPECT_EQ(first(a.getDifference(), 2), (std::vector<float>{1, 0}));
    EXPECT_EQ(first(a.getQuotient(), 2), (std::vector<float>{0.75f, 0}));
    EXPECT_EQ(a.getSqrDistDifference(), 1.0f);
    EXPECT_EQ(a.getSqrDistQuotient(), 0.75f * 0.75f);
    EXPECT_FALSE(a.hasNegativeStrength());
    EXPECT_EQ(a.getNumberOfAssignedUnits(), 1);
    EXPECT_EQ(a.getSummedQuotient(), 0.75f);

    // A second unit tried out: its strength is summed in the test case only, and the test
    // difference's squared distance is computed but never stored.
    ai::AreaAssignment copy(a);
    const float two[2] = {2, 0};
    a.resetTestCase();
    a.addTestStrength(two, 0);
    EXPECT_EQ(a.summedTestStrength(), 8.0f);
    a.calculateTestDifference();
    EXPECT_EQ(a.calculateSqrDistTestDifference(), 1.0f);  // the test's effective strength is still 3
    EXPECT_EQ(a.getSqrDistTestDifference(), -1.0f);
    a.calculateTestQuotient();
    EXPECT_EQ(a.calculateSqrDistTestQuotient(), 0.75f * 0.75f);
    a.makeTestActual();
    EXPECT_EQ(a.getUnitCount()[0], 2);
    EXPECT_EQ(a.getNumberOfAssignedUnits(), 2);
    // The copy kept what the original had then.
    EXPECT_EQ(copy.getNumberOfAssignedUnits(), 1);
    EXPECT_EQ(first(copy.getQuotient(), 2), (std::vector<float>{0.75f, 0}));
    EXPECT_EQ(copy.getSqrDistDifference(), 1.0f);
    EXPECT_TRUE(copy.isCalculated());

    // More own strength than to match: the difference goes below 0.
    const float lots[2] = {20, 0};
    a.addStrength(lots, 0);
    a.calculate();
    EXPECT_TRUE(a.hasNegativeStrength());
    EXPECT_EQ(a.getSqrDistDifference(), 0.0f);  // only elements above 0 count
}

TEST(AreaAssignment, TheFirstSizeStaysAndEveryResizeZeroes) {
    ai::AreaAssignment a;
    EXPECT_EQ(a.getSize(), 0);
    EXPECT_EQ(a.getSqrDistQuotient(), -1.0f);
    a.setSize(3);
    const float v[3] = {1, 2, 3};
    a.addStrength(v, 2);
    a.setSize(5);
    EXPECT_EQ(a.getSize(), 3);
    EXPECT_EQ(a.getNumberOfAssignedUnits(), 0);
    EXPECT_FALSE(a.isCalculated());

    // From the statistics: their six strengths and unit counts, 0 beyond a shorter vector.
    ai::EnemyStatistics statistics;
    const float strengths[6] = {6, 3, 9, 0, 0, 0};
    const int types[6] = {2, 1, 3, 0, 0, 0};
    statistics.sample(strengths, types);
    a.setVecToMatch(&statistics);
    a.addStrength(v, 0);
    a.calculateEffectiveStrengths();
    EXPECT_EQ(first(a.getEffectiveToMatch(), 3), (std::vector<float>{6, 0, 0}));      // per own unit
    EXPECT_EQ(first(a.getEffectiveStrength(), 3), (std::vector<float>{0.5f, 2, 1}));  // per unit to match
}

}  // namespace
