// The scalar map's smoothing, whole and sliced by its deadline, its largest cells, and the status
// map's owned squares.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "AIStrategicMap/Map/ScalarMap.h"
#include "AIStrategicMap/StatusMap.h"
#include "Engine/Core/Clock.h"
#include "Engine/Io/AssertCapture.h"

namespace {

using vosk::qv::ai::ScalarMap;
using vosk::qv::ai::StatusMap;
using vosk::zarn::ManualClock;

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
constexpr float kUnwritten = -12345.0f;

// A clock one millisecond later at every reading, so that a deadline one millisecond ahead is not
// reached at the call's first test and is reached at its second.
class TickingClock final : public vosk::zarn::Clock {
public:
    int64_t nanoseconds() const override { return mReads++ * 1000000; }
    void pass(double) const override {}
    bool passesByItself() const override { return false; }
    std::uint64_t nextMilliseconds() const { return std::uint64_t(mReads); }

private:
    mutable int64_t mReads = 0;
};

void fill(ScalarMap& map, const std::vector<float>& values) {
    for (int y = 0; y < map.getYDim(); ++y)
        for (int x = 0; x < map.getXDim(); ++x) map(x, y) = values[size_t(x + y * map.getXDim())];
}

// Values of many magnitudes, so that the order of the sum shows in the last bits.
void fillUneven(ScalarMap& map) {
    for (int y = 0; y < map.getYDim(); ++y)
        for (int x = 0; x < map.getXDim(); ++x)
            map(x, y) =
                float((x * 7 + y * 13) % 11) * 1.37f + float(x + 1) / float(y + 3) * 1000.0f + 0.001f * float(y);
}

std::vector<float> cells(const ScalarMap& map) {
    std::vector<float> out;
    for (int y = 0; y < map.getYDim(); ++y)
        for (int x = 0; x < map.getXDim(); ++x) out.push_back(map(x, y));
    return out;
}

// Runs one pass to its end; the number of calls it took.
template <class Deadline>
int smoothPass(const ScalarMap& map, ScalarMap& smoothed, const vosk::zarn::Clock& clock, Deadline deadline) {
    int row = 0, calls = 0;
    while (calls < 1000) {
        ++calls;
        if (map.smooth(smoothed, deadline(), row, clock)) return calls;
    }
    return calls;
}

TEST(ScalarMap, SmoothsTheMeanOfTheCellsOnTheMap) {
    struct Case {
        int xDim, yDim;
        std::vector<float> values, smoothed;
    };
    const Case cases[] = {
        {3, 3, {0, 0, 0, 0, 9, 0, 0, 0, 0}, {2.25f, 1.5f, 2.25f, 1.5f, 1, 1.5f, 2.25f, 1.5f, 2.25f}},
        // Column by column, the 1 is lost beside 1e8 before -1e8 cancels it (row by row it would
        // survive).
        {3,
         3,
         {1e8f, -1e8f, 0, 1, 0, 0, 0, 0, 0},
         {0, 0, -1e8f * 0.25f, 0, 0, -1e8f * 0.16666667f, 0.25f, 0.16666667f, 0}},
        // Narrower or lower than two cells: only the cells on the map count.
        {1, 3, {3, 6, 12}, {4.5f, 7, 9}},
        {3, 1, {3, 6, 12}, {4.5f, 7, 9}},
        {1, 2, {3, 6}, {4.5f, 4.5f}},
        {2, 3, {1, 2, 3, 4, 5, 6}, {2.5f, 2.5f, 3.5f, 3.5f, 4.5f, 4.5f}},
        // One cell is left as it is.
        {1, 1, {5}, {kUnwritten}},
    };
    for (const Case& c : cases) {
        ScalarMap map(c.xDim, c.yDim), smoothed(c.xDim, c.yDim);
        fill(map, c.values);
        fill(smoothed, std::vector<float>(c.values.size(), kUnwritten));
        ManualClock clock;
        EXPECT_EQ(smoothPass(map, smoothed, clock, [] { return kNever; }), 1) << c.xDim << "x" << c.yDim;
        EXPECT_EQ(cells(smoothed), c.smoothed) << c.xDim << "x" << c.yDim;
    }
}

TEST(ScalarMap, SlicedPassesEqualTheWholePassAndAlwaysFinish) {
    struct Case {
        const char* what;
        int xDim, yDim;
        bool ticking;  // one millisecond ahead on a ticking clock; else always reached
        int calls;
    };
    const Case cases[] = {
        // A call's first row is computed before the clock is read, so that this deadline is
        // reached after every second row.
        {"reached after every second row", 5, 4, true, 2}, {"reached after every second row", 5, 8, true, 4},
        {"reached after every row", 5, 4, false, 3},       {"always reached", 64, 64, false, 63},
        {"always reached, three rows", 4, 3, false, 2},    {"always reached, no interior row", 2, 2, false, 2},
        {"always reached, one column", 1, 5, false, 4},
    };
    for (const Case& c : cases) {
        ScalarMap map(c.xDim, c.yDim), whole(c.xDim, c.yDim), sliced(c.xDim, c.yDim);
        fillUneven(map);
        ManualClock still;
        ASSERT_EQ(smoothPass(map, whole, still, [] { return kNever; }), 1);
        TickingClock ticking;
        const int calls = c.ticking ? smoothPass(map, sliced, ticking, [&] { return ticking.nextMilliseconds() + 1; })
                                    : smoothPass(map, sliced, still, [] { return std::uint64_t(0); });
        EXPECT_EQ(calls, c.calls) << c.what << ' ' << c.xDim << "x" << c.yDim;
        const std::vector<float> a = cells(whole), b = cells(sliced);
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << c.what;
    }
}

TEST(ScalarMap, ACallResumesAtItsRowAndComputesItBeforeLookingAtTheClock) {
    ScalarMap map(4, 5), smoothed(4, 5);
    fillUneven(map);
    fill(smoothed, std::vector<float>(20, kUnwritten));
    ManualClock clock(1000000000);  // 1000 ms
    int row = 2;
    EXPECT_FALSE(map.smooth(smoothed, 1000, row, clock));
    EXPECT_EQ(row, 3);
    EXPECT_NE(smoothed(1, 2), kUnwritten);
    EXPECT_EQ(smoothed(1, 1), kUnwritten);
    EXPECT_EQ(smoothed(1, 3), kUnwritten);
    // Not reached one millisecond earlier: the rest of the pass in one call.
    EXPECT_TRUE(map.smooth(smoothed, 1001, row, clock));
    EXPECT_EQ(smoothed(1, 1), kUnwritten);
    EXPECT_NE(smoothed(0, 0), kUnwritten);
}

TEST(ScalarMap, MapsOfOtherSizesAreReportedAndLeftAlone) {
    ScalarMap map(3, 3), smoothed(3, 4);
    fill(map, std::vector<float>(9, 1.0f));
    fill(smoothed, std::vector<float>(12, kUnwritten));
    korrin_test::AssertCapture capture;
    int row = 0;
    ManualClock clock;
    EXPECT_TRUE(map.smooth(smoothed, kNever, row, clock));
    EXPECT_EQ(capture.expressions(),
              "m_xDim == smoothedMap.m_xDim && m_yDim == smoothedMap.m_yDim|Dimensions are not the same;");
    EXPECT_EQ(cells(smoothed), std::vector<float>(12, kUnwritten));
}

TEST(ScalarMap, SortLargestNamesTheLargestCellsFirst) {
    struct Case {
        int xDim, yDim;
        std::vector<float> values;
        std::vector<int> largest;  // its size is n
    };
    const Case cases[] = {
        {4, 1, {3, 9, 5, 1}, {1, 2, 0}},
        {2, 2, {3, 9, 5, 1}, {1, 2, 0, 3, -1}},
        {4, 1, {3, 9, 5, 1}, {1}},
        // Only values strictly above -1.0e20 take a place.
        {3, 1, {-1.0e20f, -std::numeric_limits<float>::infinity(), 2}, {2, -1, -1}},
    };
    for (const Case& c : cases) {
        ScalarMap map(c.xDim, c.yDim);
        fill(map, c.values);
        std::vector<int> out(c.largest.size(), 99);
        map.sortLargest(out);
        EXPECT_EQ(out, c.largest);
    }
}

TEST(GridMaps, AGridOfMoreCellsThanCellNumbersIsReportedAndEmpty) {
    korrin_test::AssertCapture capture;
    ScalarMap scalars(65536, 65536), other(65536, 65536);
    StatusMap statuses(65536, 32768);
    EXPECT_EQ(capture.output(),
              "\nSTREAM_ERROR: AI::Allocation failed\nSTREAM_ERROR: AI::Allocation failed"
              "\nSTREAM_ERROR: AI::Allocation failed");
    EXPECT_EQ(scalars.getXDim() + scalars.getYDim() + statuses.getXDim() + statuses.getYDim(), 0);
    int row = 0;
    EXPECT_TRUE(scalars.smooth(other, 0, row, ManualClock()));
    std::vector<int> largest(2, 99), owned;
    scalars.sortLargest(largest);
    EXPECT_EQ(largest, (std::vector<int>{-1, -1}));
    statuses.getOwnedSquares(owned);
    EXPECT_TRUE(owned.empty());
}

TEST(StatusMap, OwnedSquaresAreAppendedInCellOrder) {
    StatusMap map(3, 2);
    const StatusMap::Status statuses[] = {StatusMap::Hostile, StatusMap::Owned,   StatusMap::Unknown,
                                          StatusMap::Owned,   StatusMap::Neutral, StatusMap::Owned};
    for (int cell = 0; cell < 6; ++cell) map(cell % 3, cell / 3) = statuses[cell];
    std::vector<int> squares = {42};
    map.getOwnedSquares(squares);
    EXPECT_EQ(squares, (std::vector<int>{42, 1, 3, 5}));

    for (int cell = 0; cell < 6; ++cell) map(cell % 3, cell / 3) = StatusMap::Hostile;
    squares.clear();
    map.getOwnedSquares(squares);
    EXPECT_TRUE(squares.empty());
}

}  // namespace
