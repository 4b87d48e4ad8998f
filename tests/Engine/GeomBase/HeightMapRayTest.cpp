// The ray query of the height map: the walk's cases, hostile inputs, and random rays against the
// brute-force reference.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "HeightMapRayReference.h"
#include "HeightMapSupport.h"

using namespace korrin_test;
using korrin_ray::bruteForceRay;
using korrin_ray::rayParameter;
using vosk::zarn::Vec3;

namespace {

using HeightMapRayTest = HeightMapFixture;

// A ray here is a segment: dir carries both the direction and the length, so the far end is start
// + dir.
struct Ray {
    Vec3 start;
    Vec3 dir;
};

// Derives the end from start and dir, so the end and the direction given to the map cannot
// disagree. bruteForceRay computes its end the same way, which keeps the two queries comparable.
bool cast(const HeightMap& map, const Ray& ray, Vec3& hit) {
    return map.intersectRay(ray.start, ray.start + ray.dir, ray.dir, hit);
}

void expectNear(const Vec3& got, const Vec3& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// Over flat ground at 100 the expected point follows from t = (start.y - 100) / -dir.y. For the
// x-major ray t = 200 / 400 = 0.5, so x = 14.5 - 6 = 8.5 and z = 3.25 + 1 = 4.25.
TEST_F(HeightMapRayTest, WalkFindsTheFirstTouchOrMisses) {
    HeightMap* flat8 = flat(8, 100);
    HeightMap* flat16 = flat(16, 100);
    struct Case {
        const char* what;
        const HeightMap* map;
        Ray ray;
        bool hits;
        Vec3 hit;
    };
    // Each row is start, then dir. The slanting ray used on both maps reaches height 100 at t =
    // 200 / 300, where x = 1.5 + 13.3333 = 14.8333: past the edge of the 8-wide map, but inside
    // the 16-wide one.
    const Case cases[] = {
        {"vertical down", flat8, {{2.5f, 200, 2.5f}, {0, -150, 0}}, true, {2.5f, 100, 2.5f}},
        {"vertical down ending above the ground still touches",
         flat8,
         {{2.5f, 200, 2.5f}, {0, -50, 0}},
         true,
         {2.5f, 100, 2.5f}},
        {"vertical up", flat8, {{2.5f, 50, 2.5f}, {0, 100, 0}}, false, {}},
        {"start below, vertical down", flat8, {{2.5f, 50, 2.5f}, {0, -40, 0}}, false, {}},
        {"start below, slanting down", flat8, {{2.5f, 50, 2.5f}, {3, -40, 1}}, false, {}},
        {"start cell outside the map wraps", flat8, {{-0.5f, 200, 2.5f}, {0, -150, 0}}, true, {-0.5f, 100, 2.5f}},
        {"leaves the map first", flat8, {{1.5f, 300, 1.5f}, {20, -300, 0}}, false, {}},
        {"the same ray on a larger map", flat16, {{1.5f, 300, 1.5f}, {20, -300, 0}}, true, {14.8333f, 100, 1.5f}},
        {"x-major going left", flat16, {{14.5f, 300, 3.25f}, {-12, -400, 2}}, true, {8.5f, 100, 4.25f}},
        {"z-major going back", flat16, {{3.25f, 300, 14.5f}, {2, -400, -12}}, true, {4.25f, 100, 8.5f}},
        {"diagonal through every corner",
         flat16,
         {{0.5f, 1100, 0.5f}, {10, -1100, 10}},
         true,
         {9.590909f, 100, 9.590909f}},
        {"diagonal back", flat16, {{9.5f, 1100, 9.5f}, {-9, -1100, -9}}, true, {1.318182f, 100, 1.318182f}},
        {"leaves the height range above the ground", flat16, {{1.5f, 900, 1.5f}, {2, -100, 0}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec3 hit(0, 0, 0);
        ASSERT_EQ(cast(*c.map, c.ray, hit), c.hits);
        // A miss promises nothing about the output point, so it is compared only for rows that
        // hit.
        if (c.hits) expectNear(hit, c.hit);
    }
}

TEST_F(HeightMapRayTest, TrianglesFollowTheCheckerboardDiagonal) {
    // One raised corner: in a cell of even parity the diagonal runs from (x, z) to (x+1, z+1), so
    // the raised corner (x+1, z) only lifts the triangle on its side.
    std::vector<uint16_t> samples(16, 0);
    // Samples lie row by row, z * side + x, on a map of side 4.
    samples[0 * 4 + 1] = 400;  // corner (1, 0)
    HeightMap* map = make(samples);
    Vec3 hit(0, 0, 0);
    // Cell (0, 0): point (0.75, 0.25) lies in the lifted triangle: height 400 × (0.75 - 0.25).
    ASSERT_TRUE(cast(*map, {{0.75f, 1000, 0.25f}, {0, -2000, 0}}, hit));
    EXPECT_NEAR(hit.y, 200.0f, 1e-3f);
    // Point (0.25, 0.75) lies in the other triangle, flat at 0.
    ASSERT_TRUE(cast(*map, {{0.25f, 1000, 0.75f}, {0, -2000, 0}}, hit));
    EXPECT_NEAR(hit.y, 0.0f, 1e-3f);
    // Cell (1, 0) has odd parity: its diagonal runs from (x+1, z) to (x, z+1), so the raised corner
    // (its first) lifts the triangle (x, z), (x, z+1), (x+1, z): at (1.25, 0.25) by 400 × 0.5.
    ASSERT_TRUE(cast(*map, {{1.25f, 1000, 0.25f}, {0, -2000, 0}}, hit));
    EXPECT_NEAR(hit.y, 200.0f, 1e-3f);
    // Inside the cell this point is (0.75, 0.75). The sum 1.5 is past the diagonal, where x + z =
    // 1, so it falls in the triangle that lacks the raised corner.
    ASSERT_TRUE(cast(*map, {{1.75f, 1000, 0.75f}, {0, -2000, 0}}, hit));
    EXPECT_NEAR(hit.y, 0.0f, 1e-3f);
}

TEST_F(HeightMapRayTest, HostileInputsAndEmptyMapsAnswerNoHit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    HeightMap* map = flat(8, 100);
    // 3e9 does not fit a 32-bit int, so a bare cast to a cell index would be undefined, while
    // -2147483648 is exactly the lowest int. 3e38 is finite, but its square overflows a float to
    // infinity. The last ray does cross height 100 over the map, and still has to be answered with
    // no hit.
    const Ray rays[] = {
        {{nan, 200, 2}, {0, -200, 0}},
        {{2, nan, 2}, {0, -200, 0}},
        {{2, 200, 2}, {0, -200, inf}},
        {{2, 200, 2}, {nan, -200, 0}},
        {{3e9f, 200, 2}, {0, -200, 0}},
        {{2, 200, -3e9f}, {0, -200, 0}},
        {{-2147483648.0f, 200, 2}, {0, -200, 0}},
        {{2, 200, 2}, {3e38f, -200, 3e38f}},
        {{2, 200, 2}, {1e-3f, -3e38f, 0}},
    };
    for (const Ray& ray : rays) {
        Vec3 hit(0, 0, 0);
        EXPECT_FALSE(cast(*map, ray, hit)) << ray.start.x << " " << ray.start.z << " " << ray.dir.x;
    }
    Vec3 hit(0, 0, 0);
    // This map was never loaded, so the query has to cope with a map that has no samples.
    EXPECT_FALSE(cast(*fresh(), {{2.5f, 200, 2.5f}, {0, -300, 0}}, hit));
}

TEST_F(HeightMapRayTest, RandomRaysMatchTheBruteForceReference) {
    const int side = 64;
    // A fixed seed repeats the same engine sequence on each run, so a ray number in a failure can
    // be looked up again. The distributions may still map it differently in another standard
    // library.
    std::mt19937 random(20261216);
    std::vector<uint16_t> samples(side * side);
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x)
            samples[z * side + x] = static_cast<uint16_t>(2000 + 1500 * std::sin(x * 0.3) * std::cos(z * 0.2) +
                                                          std::uniform_int_distribution<int>(0, 600)(random));
    HeightMap* map = make(samples);

    // The upper bound stays below side, so even a value rounded up to it starts in the last cell,
    // 63. Samples lie between 500 and 4100 and start heights between 1000 and 6000, so some rays
    // may begin under the ground.
    std::uniform_real_distribution<float> position(0.0f, side - 0.001f);
    std::uniform_real_distribution<float> reach(-30.0f, 30.0f);
    std::uniform_real_distribution<float> height(1000.0f, 6000.0f);
    std::uniform_real_distribution<float> fall(-6000.0f, 300.0f);
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        // Braced initialisers are evaluated from left to right, so the random draws are taken in a
        // fixed order. Passing them as ordinary function arguments would leave that order open.
        Ray ray{{position(random), height(random), position(random)}, {reach(random), fall(random), reach(random)}};
        if (i % 10 == 0) ray.dir.z = ray.dir.x;  // exact diagonals, through cell corners
        Vec3 walked(0, 0, 0), reference(0, 0, 0);
        const bool walkHit = cast(*map, ray, walked);
        const bool referenceHit = bruteForceRay(*map, ray.start, ray.dir, reference);
        SCOPED_TRACE(::testing::Message() << "ray " << i);
        if (referenceHit) {
            ++hits;
            ASSERT_TRUE(walkHit);
            // The tolerance is wider than the default because heights in the thousands are stored
            // in float steps of up to about 0.0005, and the two queries may round differently.
            expectNear(walked, reference, 2e-2f);
        } else if (walkHit) {
            // Beyond the segment's end the walk may still touch; never before it.
            EXPECT_GT(rayParameter(ray.start, ray.dir, walked), 0.999f);
        }
    }
    EXPECT_GT(hits, 300);  // the rays are a fair test: many of them touch the ground
}

// The triangle lies level at 425 and covers the half of the unit square where x <= z: (0.2, 0.6)
// is inside it, (0.6, 0.2) is not.
TEST_F(HeightMapRayTest, PolygonVariantKeepsHitsInsideTheTriangleAndTracesItsSteps) {
    Vec3 p(0, 425, 0), q(0, 425, 1), r(1, 425, 1), hit(0, 0, 0);
    EXPECT_TRUE(HeightMap::intersectRayWithPoly(Vec3(0.2f, 850, 0.6f), Vec3(0, -850, 0), p, q, r, hit));
    expectNear(hit, Vec3(0.2f, 425.0f, 0.6f), 1e-2f);
    const std::string trace = channels();
    // The start height 850 appears as 2 in the trace, while x and z appear unchanged.
    EXPECT_NE(trace.find("\nSTREAM_WARNING: intersectRayWithPoly start 0.2/2/0.6"), std::string::npos) << trace;
    EXPECT_NE(trace.find("inside"), std::string::npos);

    EXPECT_FALSE(HeightMap::intersectRayWithPoly(Vec3(0.6f, 850, 0.2f), Vec3(0, -850, 0), p, q, r, hit));
    // Same start, but the ray rises: the polygon test refuses it and traces the word underside.
    EXPECT_FALSE(HeightMap::intersectRayWithPoly(Vec3(0.2f, 850, 0.6f), Vec3(0, 850, 0), p, q, r, hit));
    EXPECT_NE(channels().find("\nSTREAM_WARNING: underside"), std::string::npos);
}

}  // namespace
