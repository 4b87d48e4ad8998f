// The brush edits, the rectangle fill, smoothing and the rectangle copy of the height map.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "Engine/Geom/TerrainBase.h"
#include "HeightMapSupport.h"

using namespace korrin_test;

namespace {

using HeightMapEditTest = HeightMapFixture;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// A 4 × 4 map as rows of text, for readable expectations.
std::vector<uint16_t> rows4(std::initializer_list<std::initializer_list<uint16_t>> rows) {
    std::vector<uint16_t> out;
    for (auto& r : rows) out.insert(out.end(), r.begin(), r.end());
    return out;
}

TEST_F(HeightMapEditTest, BrushRowsAndColumnsWrapAroundTheMapsFarEdges) {
    // First sample on the last column and the last row: the rest continues on column and row 0.
    HeightMap* map = flat(4, 0);
    TestBrush brush(2, 2, {1, 2, 3, 4});
    map->addArea(3.0f, 3.0f, brush);
    EXPECT_EQ(samplesOf(*map), rows4({{4, 0, 0, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}, {2, 0, 0, 1}}));

    // Coordinates are truncated toward zero, then reduced with the mask: -1.7 is column 3.
    map = flat(4, 0);
    map->addArea(-1.7f, 1.9f, brush);
    EXPECT_EQ(samplesOf(*map), rows4({{0, 0, 0, 0}, {2, 0, 0, 1}, {4, 0, 0, 3}, {0, 0, 0, 0}}));

    // A brush wider and deeper than the map wraps again and again and never writes outside it.
    map = flat(4, 0);
    TestBrush wide(6, 5, std::vector<uint16_t>(30, 1));
    map->addArea(1.0f, 0.0f, wide);
    EXPECT_EQ(samplesOf(*map), rows4({{2, 4, 4, 2}, {1, 2, 2, 1}, {1, 2, 2, 1}, {1, 2, 2, 1}}));
}

TEST_F(HeightMapEditTest, AmountsSaturateAndFactorsKeepSixteenBits) {
    struct Case {
        const char* what;
        uint16_t cell;
        uint16_t weight;
        float factor;  // 0: the form without a factor
        bool subtract;
        uint16_t expected;
    };
    const Case cases[] = {
        {"add", 100, 50, 0, false, 150},
        {"add reaching the top", 65000, 535, 0, false, 65535},
        {"add past the top", 65000, 60000, 0, false, 65535},
        {"add with factor", 100, 1000, 2.5f, false, 2600},
        {"factor truncates", 0, 3, 0.9f, false, 2},
        {"factor wraps modulo 65536", 0, 65535, 2.0f, false, 65534},
        {"add with factor saturates", 60000, 10000, 1.0f, false, 65535},
        {"sub", 100, 30, 0, true, 70},
        {"sub equal", 100, 100, 0, true, 0},
        {"sub more", 100, 200, 0, true, 0},
        {"sub with factor", 1000, 100, 3.0f, true, 700},
        {"sub with factor equal", 300, 100, 3.0f, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeightMap* map = flat(2, c.cell);
        TestBrush brush(1, 1, {c.weight});
        if (c.subtract)
            c.factor == 0 ? map->subArea(1, 0, brush) : map->subArea(1, 0, brush, c.factor);
        else
            c.factor == 0 ? map->addArea(1, 0, brush) : map->addArea(1, 0, brush, c.factor);
        EXPECT_EQ(map->getHeight(1, 0), c.expected);
        EXPECT_EQ(map->getHeight(0, 0), c.cell);
    }
}

TEST_F(HeightMapEditTest, SetWithBrushMovesEachCellTowardsTheValueByItsWeight) {
    HeightMap* map = flat(2, 1000);
    TestBrush brush(2, 2, {65535, 0, 32768, 16384});
    map->setArea(0, 0, brush, 2345.9f);
    EXPECT_EQ(map->getHeight(0, 0), 2345);  // full weight: trunc(value)
    EXPECT_EQ(map->getHeight(1, 0), 1000);  // weight 0: unchanged
    EXPECT_EQ(map->getHeight(0, 1), 1672);  // 1000 + 1345.9 × 32768 / 65535
    EXPECT_EQ(map->getHeight(1, 1), 1336);  // 1000 + 1345.9 × 16384 / 65535

    // Towards a lower value and towards values outside 16 bits, which wrap.
    map = flat(2, 1000);
    TestBrush full(1, 1, {65535});
    map->setArea(0, 0, full, 10.0f);
    map->setArea(1, 0, full, 65536.0f + 7.0f);
    map->setArea(0, 1, full, -1.0f);
    EXPECT_EQ(map->getHeight(0, 0), 10);
    EXPECT_EQ(map->getHeight(1, 0), 7);
    EXPECT_EQ(map->getHeight(0, 1), 65535);
}

TEST_F(HeightMapEditTest, RectangleFillWrapsRowsSplitsColumnsAndStaysInsideTheMap) {
    struct Case {
        float x, z, width, depth;
        std::vector<uint16_t> expected;
    };
    const Case cases[] = {
        // Inside: columns while the count is below the width (2.5 gives 3).
        {0, 1, 2.5f, 1, rows4({{0, 0, 0, 0}, {7, 7, 7, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}})},
        // Past the last column: the rest of the row, then trunc(width - that) from column 0.
        {3, 2, 2.5f, 3, rows4({{7, 0, 0, 7}, {0, 0, 0, 0}, {7, 0, 0, 7}, {7, 0, 0, 7}})},
        // Just past the last column, by less than the sum's float rounding: the rest of the row only.
        {1, 0, 3.0000002f, 1, rows4({{0, 7, 7, 7}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}})},
        // Far larger than the map: every cell once.
        {2, 3, 1e9f, 1e9f, rows4({{7, 7, 7, 7}, {7, 7, 7, 7}, {7, 7, 7, 7}, {7, 7, 7, 7}})},
        {1, 1, kInf, 1, rows4({{0, 0, 0, 0}, {7, 7, 7, 7}, {0, 0, 0, 0}, {0, 0, 0, 0}})},
        // Nothing for empty or meaningless sizes and places.
        {1, 1, 0, 2, rows4({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}})},
        {1, 1, kNaN, 2, rows4({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}})},
        {1, 1, 2, kNaN, rows4({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}})},
        {kNaN, 1, 2, 2, rows4({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}})},
        {3e9f, 1, 2, 2, rows4({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.z << " " << c.width << " " << c.depth);
        HeightMap* map = flat(4, 0);
        map->setArea(c.x, c.z, c.width, c.depth, 7.9f);
        EXPECT_EQ(samplesOf(*map), c.expected);
    }
}

TEST_F(HeightMapEditTest, SmoothingAveragesFromACopyOfTheMapBeforeTheEdit) {
    TestBrush full3(3, 3, std::vector<uint16_t>(9, 65535));
    // A flat region stays flat.
    HeightMap* map = flat(8, 1234);
    map->smoothArea(2, 2, full3, 1.0f);
    EXPECT_EQ(samplesOf(*map), std::vector<uint16_t>(64, 1234));

    // A single raised cell under full weight becomes the average of its 3 × 3 block, and so does
    // every neighbour smoothed after it: each reads the spike from the copy.
    std::vector<uint16_t> spike(64, 0);
    spike[2 * 8 + 2] = 900;
    map = make(spike);
    map->smoothArea(1, 1, full3, 1.0f);
    for (int z = 1; z <= 3; ++z)
        for (int x = 1; x <= 3; ++x) EXPECT_EQ(map->getHeight(x, z), 100) << x << " " << z;
    EXPECT_EQ(map->getHeight(0, 0), 0);

    // Half strength goes half way; weight 0 leaves a cell; the block wraps at the map's edges.
    map = make(spike);
    TestBrush one(1, 1, {65535});
    map->smoothArea(2, 2, one, 0.5f);
    EXPECT_EQ(map->getHeight(2, 2), 500);
    map = make(spike);
    TestBrush none(1, 1, {0});
    map->smoothArea(2, 2, none, 1.0f);
    EXPECT_EQ(map->getHeight(2, 2), 900);
    std::vector<uint16_t> corner(64, 0);
    corner[7 * 8 + 7] = 90;
    map = make(corner);
    map->smoothArea(0, 0, one, 1.0f);
    EXPECT_EQ(map->getHeight(0, 0), 10);

    // An empty map is left alone without a word.
    HeightMap* empty = fresh();
    clearChannels();
    empty->smoothArea(0, 0, full3, 1.0f);
    EXPECT_EQ(empty->getDataPtr(), nullptr);
    EXPECT_EQ(channels(), "");
}

TEST_F(HeightMapEditTest, EditsOnAnEmptyMapOrAtMeaninglessPlacesChangeNothing) {
    TestBrush brush(2, 2, {5, 5, 5, 5});
    TestBrush noSamples(0, 0, {});
    HeightMap* empty = fresh();
    empty->addArea(0, 0, brush);
    empty->subArea(0, 0, brush, 2.0f);
    empty->setArea(0, 0, brush, 9.0f);
    empty->setArea(0, 0, 4, 4, 9.0f);
    EXPECT_EQ(empty->getDataPtr(), nullptr);

    HeightMap* map = flat(4, 100);
    for (float bad : {kNaN, kInf, -kInf, 3e9f, -3e9f}) {
        map->addArea(bad, 0, brush);
        map->addArea(0, bad, brush, 2.0f);
        map->subArea(bad, 1, brush);
        map->setArea(1, bad, brush, 7.0f);
    }
    map->addArea(1, 1, noSamples);
    map->addArea(1, 1, brush, kNaN);  // an amount that is no number adds 0
    EXPECT_EQ(samplesOf(*map), std::vector<uint16_t>(16, 100));
}

TEST_F(HeightMapEditTest, RectangleCopyTakesPowerOfTwoSquaresInsideTheSource) {
    std::vector<uint16_t> samples(64);
    for (int i = 0; i < 64; ++i) samples[i] = static_cast<uint16_t>(i);
    HeightMap* source = make(samples);

    HeightMap* copy = fresh();
    ASSERT_TRUE(copy->createFromRect(2, 3, 4, 4, *source));
    EXPECT_EQ(copy->getSizeX(), 4);
    EXPECT_EQ(copy->getMask(), 3);
    EXPECT_EQ(copy->getShift(), 2);
    for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(copy->getHeight(x, z), (3 + z) * 8 + 2 + x);

    clearChannels();
    EXPECT_FALSE(copy->createFromRect(0, 0, 4, 2, *source));
    EXPECT_EQ(channels(), "\nFORMAT_DEBUG: invalid size of rect, must be power of 2");
    EXPECT_EQ(copy->getDataPtr(), nullptr);
    EXPECT_EQ(copy->getSizeX(), 0);
    for (int bad : {3, 0, -4, 4096}) EXPECT_FALSE(copy->createFromRect(0, 0, bad, bad, *source)) << bad;

    // A rectangle that leaves the source, or a copy from the map itself, is refused.
    struct Place {
        int x0, z0;
    };
    for (Place p : {Place{6, 0}, Place{0, 5}, Place{-1, 0}, Place{0, -2147483647 - 1}, Place{2147483647, 0}}) {
        EXPECT_FALSE(copy->createFromRect(p.x0, p.z0, 4, 4, *source)) << p.x0 << " " << p.z0;
        EXPECT_EQ(copy->getDataPtr(), nullptr);
    }
    EXPECT_TRUE(copy->createFromRect(4, 4, 4, 4, *source));
    EXPECT_FALSE(copy->createFromRect(0, 0, 2, 2, *copy));
    EXPECT_FALSE(copy->createFromRect(0, 0, 1, 1, *fresh()));
}

TEST_F(HeightMapEditTest, EveryChangeOfTheSamplesCountsAsAChangeOfTheGround) {
    // Bodies at rest keep the ground's answers for their places until the ground's count of changes
    // moves: each way of changing the samples must move it, or they would stand on the old ground.
    TestBrush brush(2, 2, {1, 2, 3, 4});
    HeightMap* source = flat(8, 5);
    struct Case {
        const char* what;
        std::function<void(HeightMap&)> change;
    };
    const Case cases[] = {
        {"add", [&](HeightMap& m) { m.addArea(1.0f, 1.0f, brush); }},
        {"add with factor", [&](HeightMap& m) { m.addArea(1.0f, 1.0f, brush, 2.0f); }},
        {"subtract", [&](HeightMap& m) { m.subArea(1.0f, 1.0f, brush); }},
        {"subtract with factor", [&](HeightMap& m) { m.subArea(1.0f, 1.0f, brush, 0.5f); }},
        {"set with brush", [&](HeightMap& m) { m.setArea(1.0f, 1.0f, brush, 7.0f); }},
        {"set rectangle", [](HeightMap& m) { m.setArea(0.0f, 0.0f, 2.0f, 2.0f, 7.0f); }},
        {"smooth", [&](HeightMap& m) { m.smoothArea(1.0f, 1.0f, brush, 1.0f); }},
        {"copy of a rectangle", [&](HeightMap& m) { ASSERT_TRUE(m.createFromRect(0, 0, 4, 4, *source)); }},
        {"clear", [](HeightMap& m) { m.clear(); }},
    };
    for (const Case& c : cases) {
        HeightMap* map = flat(4, 100);
        const uint32_t before = vosk::zarn::geom::groundChanges;
        c.change(*map);
        EXPECT_NE(vosk::zarn::geom::groundChanges, before) << c.what;
    }
}

}  // namespace
