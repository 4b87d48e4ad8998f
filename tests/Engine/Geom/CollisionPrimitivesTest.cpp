// The segment-triangle and segment-sphere tests: the edge cases that decide a contact, and random
// cases against a double-precision reference written from the geometry (3-D barycentric inside
// test, closed-form sphere roots), leaving out cases within 1e-4 of an edge or a plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "Engine/Geom/Module/CollisionPrimitives.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace {

// Results of one segment test. depth is the signed distance of the segment's end from the plane,
// negative behind it; along is the signed distance from the end back to the contact, measured on
// the segment. Both are 0 when the end lies on the plane.
struct FaceHit {
    bool hit = false;
    Vec3 point;
    float depth = 0, along = 0;
};

// Wraps the output parameters so that a case can be checked as one value. After a miss the tests
// read nothing but hit.
FaceHit face(const std::array<Vec3, 3>& t, const Vec3& normal, const Vec3& start, const Vec3& end,
             bool twoSided = false) {
    FaceHit r;
    r.hit = checkFaceAndEdgeCollision(t[0], t[1], t[2], normal, start, end, r.point, r.depth, r.along, twoSided);
    return r;
}

// Floor triangle facing up at y = 0, a wall facing +x at x = 0 and a slope facing mostly +z.
const std::array<Vec3, 3> kFloor = {Vec3(0, 0, 0), Vec3(0, 0, 4), Vec3(4, 0, 0)};
// In both triangles the corner order agrees with the normal passed in: the cross product of the
// first two edges from corner 0 points up for the floor and along +x for the wall.
const std::array<Vec3, 3> kWall = {Vec3(0, 0, 0), Vec3(0, 4, 0), Vec3(0, 0, 4)};

// A contact needs a start strictly in front of the plane and an end on or behind it. When a path
// is split at the plane, the part that ends there hits and the part that begins there does not, so
// the contact counts once. The border of the triangle belongs to it, and a crossing from back to
// front is a miss even with twoSided set.
TEST(FaceCollision, DecidesContactsAsTheEdgeCasesRequire) {
    const Vec3 up(0, 1, 0);
    struct Case {
        const char* what;
        Vec3 start, end;
        bool twoSided, hit;
        Vec3 point;
        float depth, along;
    } cases[] = {
        {"through the middle", {1, 2, 1}, {1, -2, 1}, false, true, {1, 0, 1}, -2, -2},
        {"no movement", {1, 0, 1}, {1, 0, 1}, true, false, {}, 0, 0},
        {"ends on the plane", {1, 3, 1}, {1, 0, 1}, false, true, {1, 0, 1}, 0, 0},
        {"starts on the plane", {1, 0, 1}, {1, -1, 1}, true, false, {}, 0, 0},
        {"ends in front", {1, 3, 1}, {1, 1, 1}, false, false, {}, 0, 0},
        {"back to front, one-sided", {1, -1, 1}, {1, 1, 1}, false, false, {}, 0, 0},
        {"back to front, two-sided", {1, -1, 1}, {1, 1, 1}, true, false, {}, 0, 0},
        {"beside the triangle", {3, 1, 3}, {3, -1, 3}, false, false, {}, 0, 0},
        {"on the hypotenuse", {2, 1, 2}, {2, -1, 2}, false, true, {2, 0, 2}, -1, -1},
        {"on a corner", {0, 1, 0}, {0, -1, 0}, false, true, {0, 0, 0}, -1, -1},
        {"on the first edge's line, beyond the triangle", {0, 1, 6}, {0, -1, 6}, false, false, {}, 0, 0},
        {"on the first edge's line, before the triangle", {0, 1, -2}, {0, -1, -2}, false, false, {}, 0, 0},
        {"slanted", {0, 2, 0}, {2, -2, 2}, false, true, {1, 0, 1}, -2, -2.4494897f},  // half of √24
    };
    for (const Case& c : cases) {
        FaceHit r = face(kFloor, up, c.start, c.end, c.twoSided);
        ASSERT_EQ(r.hit, c.hit) << c.what;
        // The contact values are compared for hits alone, as a miss promises nothing about them.
        if (!c.hit) continue;
        EXPECT_NEAR(r.point.x, c.point.x, 1e-6) << c.what;
        EXPECT_NEAR(r.point.y, c.point.y, 1e-6) << c.what;
        EXPECT_NEAR(r.point.z, c.point.z, 1e-6) << c.what;
        EXPECT_NEAR(r.depth, c.depth, 1e-6) << c.what;
        EXPECT_NEAR(r.along, c.along, 1e-5) << c.what;
    }
    // A wall facing along x is projected on y and z: a crossing beside it in y misses.
    EXPECT_TRUE(face(kWall, Vec3(1, 0, 0), Vec3(1, 1, 1), Vec3(-1, 1, 1)).hit);
    // The wall covers y + z up to 4. The crossing at y = 1, z = 1 is inside, while y = 5, z = 1 is
    // outside; dropping y or z instead of x would flatten the wall to a line.
    EXPECT_FALSE(face(kWall, Vec3(1, 0, 0), Vec3(1, 5, 1), Vec3(-1, 5, 1)).hit);
    Vec3 point;
    float depth = 0, along = 0;
    EXPECT_TRUE(checkFaceAndEdgeCollisionDoubleSided(kFloor[0], kFloor[1], kFloor[2], up, Vec3(1, 1, 1), Vec3(1, -1, 1),
                                                     point, depth, along));
}

// The times are fractions of the way from a to b. For "through", the segment runs from x = -2 to 2
// and meets the unit sphere at -1 and 1, giving 1/4 and 3/4. A tangent gives one time, not two
// equal ones, and crossings outside 0 to 1 are dropped. A segment without length adds nothing,
// even inside the sphere.
TEST(SphereCollision, AppendsEntryThenExitInTheSegment) {
    const Vec3 centre(0, 0, 0);
    struct Case {
        const char* what;
        Vec3 a, b;
        std::vector<float> times;
    } cases[] = {
        {"through", {-2, 0, 0}, {2, 0, 0}, {0.25f, 0.75f}}, {"touching", {-2, 1, 0}, {2, 1, 0}, {0.5f}},
        {"missing", {-2, 1.5f, 0}, {2, 1.5f, 0}, {}},       {"from inside out", {0, 0, 0}, {2, 0, 0}, {0.5f}},
        {"stops short", {-3, 0, 0}, {-2, 0, 0}, {}},        {"no length", {0.5f, 0, 0}, {0.5f, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        std::vector<float> times = {-7.0f};  // kept: the times are appended
        checkSphereAndEdgeCollision(centre, 1.0f, c.a, c.b, times);
        // One more than expected because of the -7 already in the list. The check must stop the
        // test on failure, since the loop below indexes by the expected count.
        ASSERT_EQ(times.size(), c.times.size() + 1) << c.what;
        EXPECT_EQ(times[0], -7.0f);
        for (size_t i = 0; i < c.times.size(); ++i) EXPECT_NEAR(times[i + 1], c.times[i], 1e-6) << c.what;
    }
}

// Vector in double precision with its own small set of operations, so that the reference shares no
// arithmetic with the code under test.
struct D3 {
    double x, y, z;
};
D3 d3(const Vec3& v) { return {v.x, v.y, v.z}; }
D3 sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double len(D3 a) { return std::sqrt(dot(a, a)); }

// Distance of p from the line through a and b.
double lineDistance(D3 p, D3 a, D3 b) { return len(cross(sub(p, a), sub(b, a))) / len(sub(b, a)); }

TEST(FaceCollision, AgreesWithADoublePrecisionReference) {
    // A fixed seed gives the same sequence on each run, so the case number in a failure message
    // can be found again.
    std::mt19937 random(45);
    std::uniform_real_distribution<float> coord(-10, 10), weight(-0.3f, 1.3f), beyond(0.05f, 2.0f);
    int compared = 0, hits = 0;
    for (int i = 0; i < 100000; ++i) {
        std::array<Vec3, 3> t;
        for (Vec3& c : t) c = Vec3(coord(random), coord(random), coord(random));
        D3 a = d3(t[0]), b = d3(t[1]), c = d3(t[2]);
        D3 n = cross(sub(b, a), sub(c, a));
        const double area = len(n);
        // The length of n is twice the triangle's area. Slivers are left out because dividing by a
        // tiny length gives an unreliable normal.
        if (area < 1e-2) continue;
        const Vec3 normal(static_cast<float>(n.x / area), static_cast<float>(n.y / area),
                          static_cast<float>(n.z / area));
        Vec3 start(coord(random), coord(random), coord(random));
        Vec3 end(coord(random), coord(random), coord(random));
        if (i % 2 == 0) {
            // Aim at a point of the plane near the triangle and go on past it.
            float u = weight(random), v = weight(random);
            D3 target = {a.x + u * (b.x - a.x) + v * (c.x - a.x), a.y + u * (b.y - a.y) + v * (c.y - a.y),
                         a.z + u * (b.z - a.z) + v * (c.z - a.z)};
            D3 s = d3(start);
            const double k = 1.0 + beyond(random);
            end = Vec3(static_cast<float>(s.x + k * (target.x - s.x)), static_cast<float>(s.y + k * (target.y - s.y)),
                       static_cast<float>(s.z + k * (target.z - s.z)));
        }
        // Chosen independently of the aiming, which goes by even numbers. The expected result does
        // not look at it, so both settings must give the same answer.
        const bool twoSided = (i % 3) == 0;

        const D3 nn = d3(normal), s = d3(start), e = d3(end);
        // Signed distances from the plane, taken with the rounded normal the tested function
        // receives, so both sides judge the same plane.
        const double ds = dot(sub(s, a), nn), de = dot(sub(e, a), nn);
        if (std::fabs(ds) < 1e-4 || std::fabs(de) < 1e-4) continue;
        bool expected = ds > 0 && de < 0;
        D3 p{};
        double tt = 0;
        if (expected) {
            // The share of the way at which the distance reaches 0: with ds = 3 and de = -1 it is
            // 3 / 4. The signs checked before keep the divisor positive.
            tt = ds / (ds - de);
            p = {s.x + tt * (e.x - s.x), s.y + tt * (e.y - s.y), s.z + tt * (e.z - s.z)};
            // Inside when on the inner side of all three edges, seen along the normal.
            const D3 en = cross(sub(b, a), sub(c, a));
            const double w0 = dot(cross(sub(b, a), sub(p, a)), en), w1 = dot(cross(sub(c, b), sub(p, b)), en),
                         w2 = dot(cross(sub(a, c), sub(p, c)), en);
            if (std::min({lineDistance(p, a, b), lineDistance(p, b, c), lineDistance(p, c, a)}) < 1e-4) continue;
            expected = w0 >= 0 && w1 >= 0 && w2 >= 0;
        }
        // Counted after the skips, so that it holds just the cases really compared.
        ++compared;
        FaceHit r = face(t, normal, start, end, twoSided);
        ASSERT_EQ(r.hit, expected) << "case " << i;
        if (!expected) continue;
        ++hits;
        // A segment that grazes the plane places its crossing less precisely in single precision.
        const double tolerance = 1e-3 * std::max(1.0, len(sub(e, s)) / (ds - de));
        EXPECT_NEAR(r.point.x, p.x, tolerance) << "case " << i;
        EXPECT_NEAR(r.point.y, p.y, tolerance) << "case " << i;
        EXPECT_NEAR(r.point.z, p.z, tolerance) << "case " << i;
        EXPECT_NEAR(r.depth, de, 1e-3) << "case " << i;
        EXPECT_NEAR(r.along, (tt - 1) * len(sub(e, s)), tolerance) << "case " << i;
    }
    // The aimed half must exercise both answers.
    EXPECT_GT(hits, 5000);
    // Guards against a test that passes because nearly every case was skipped or had the same
    // answer.
    EXPECT_GT(compared - hits, 5000);
}

TEST(SphereCollision, AgreesWithADoublePrecisionReference) {
    std::mt19937 random(4545);
    std::uniform_real_distribution<float> coord(-6, 6), radius(0.1f, 5);
    int withTimes = 0;
    for (int i = 0; i < 100000; ++i) {
        const Vec3 centre(coord(random), coord(random), coord(random));
        const float r = radius(random);
        const Vec3 a(coord(random), coord(random), coord(random)), b(coord(random), coord(random), coord(random));
        const D3 dc = d3(centre), da = d3(a), db = d3(b);
        const D3 d = sub(db, da), w = sub(da, dc);
        if (len(d) < 0.5) continue;
        const double dist = lineDistance(dc, da, db);
        // Near a tangent, rounding alone decides between no time and two, so such cases cannot be
        // compared.
        if (std::fabs(dist - r) < 1e-4) continue;
        std::vector<double> expected;
        if (dist < r) {
            // Coefficients of the quadratic in t for the points at distance r from the centre.
            // Since the line passes closer than r, the value under the root is positive; k2 is
            // positive too, so the first root is the entry and the second the exit, the order the
            // function must keep.
            const double k2 = dot(d, d), k1 = 2 * dot(w, d), k0 = dot(w, w) - double(r) * r;
            const double root = std::sqrt(k1 * k1 - 4 * k2 * k0);
            bool nearEnd = false;
            for (double t : {(-k1 - root) / (2 * k2), (root - k1) / (2 * k2)}) {
                // A root close to 0 or 1 may fall on either side in single precision. The flag is
                // needed because a continue here would go on to the other root and not to the next
                // case.
                if (std::fabs(t) < 1e-4 || std::fabs(t - 1) < 1e-4) nearEnd = true;
                if (t >= 0 && t <= 1) expected.push_back(t);
            }
            if (nearEnd) continue;
        }
        std::vector<float> times;
        checkSphereAndEdgeCollision(centre, r, a, b, times);
        ASSERT_EQ(times.size(), expected.size()) << "case " << i;
        for (size_t k = 0; k < times.size(); ++k) EXPECT_NEAR(times[k], expected[k], 1e-3) << "case " << i;
        withTimes += !times.empty();
    }
    // Makes sure enough cases really met the sphere, since empty lists agree without proving
    // anything.
    EXPECT_GT(withTimes, 10000);
}

}  // namespace
