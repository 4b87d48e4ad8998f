// Frustum set-up, placing and points; box tests against frusta and between oriented boxes, checked
// against double-precision references on random inputs.
#include "Engine/Math/BoundingBox.h"
#include "Engine/Math/Frustum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace vosk::zarn {
namespace {

// The tolerance is absolute and applies to each component; passing 0 demands an exact match.
void expectVec(const Vec3& v, float x, float y, float z, float tol = 1e-4f) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

// A plane's signed distance is dot(normal, point) + d, and positive means outside. Normal (0, 0,
// -1) with d = 1 thus rejects points with z below 1.
void expectPlane(const Plane& p, float x, float y, float z, float d) {
    expectVec(p.normal, x, y, z);
    EXPECT_NEAR(p.d, d, 1e-4f);
}

// Points are row vectors multiplied from the left, so the offset lives in elements 12 to 14.
Mat4 translation(float x, float y, float z) {
    Mat4 m = Mat4::getIdentity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// Rotation by yaw about y, then pitch about x, then roll about z, followed by a translation.
Mat4 rigid(double yaw, double pitch, double roll, float tx, float ty, float tz) {
    // With row vectors the leftmost factor acts first, so the product ry * rx * rz gives yaw,
    // pitch, roll. The work is done in double and narrowed once, which keeps the float matrix
    // close to a true rotation.
    const double cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    const double cr = std::cos(roll), sr = std::sin(roll);
    const double ry[9] = {cy, 0, -sy, 0, 1, 0, sy, 0, cy};
    const double rx[9] = {1, 0, 0, 0, cp, sp, 0, -sp, cp};
    const double rz[9] = {cr, sr, 0, -sr, cr, 0, 0, 0, 1};
    auto mul = [](const double* a, const double* b, double* out) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out[3 * r + c] = a[3 * r] * b[c] + a[3 * r + 1] * b[3 + c] + a[3 * r + 2] * b[6 + c];
    };
    double t[9], rot[9];
    mul(ry, rx, t);
    mul(t, rz, rot);
    Mat4 m = translation(tx, ty, tz);
    // The rotation is packed three to a row and the matrix four to a row, hence the two strides.
    // The fourth column and the offset stay as translation() left them.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[4 * r + c] = static_cast<float>(rot[3 * r + c]);
    return m;
}

// The corner index is a bit set: 4 selects the maximum x, 2 the maximum y and 1 the maximum z.
// referenceGap below depends on this numbering.
TEST(BoundingBox, CornersCentreAndExtremesFollowTheTransform) {
    BoundingBox box;
    box.initWithLocalBoundingBox(LocalBoundingBox(Vec3(-1, -1, -1), Vec3(1, 1, 1)));
    expectVec(box.mCorners[1], -1, -1, 1, 0);
    expectVec(box.mCorners[2], -1, 1, -1, 0);
    expectVec(box.mCorners[4], 1, -1, -1, 0);
    box.transform(translation(10, 0, 0));
    expectVec(box.getCentre(), 10, 0, 0, 0);
    expectVec(box.getMin(), 9, -1, -1, 0);
    expectVec(box.getMax(), 11, 1, 1, 0);
}

TEST(Frustum, PerspectiveSetupUsesTheHalfAngleAndItsSine) {
    Frustum f;
    // Half of this angle is pi/4, whose sine and cosine are both 0.7071. The points spread by
    // distance times the sine, not the tangent: 0.7071 at z = 1 and 70.71 at z = 100.
    f.setupFrustum(1.5707964f, 1.0f, 1.0f, 100.0f);
    expectPlane(f.mLocalPlanes[0], -0.7071f, 0, -0.7071f, 0);
    expectPlane(f.mLocalPlanes[1], 0.7071f, 0, -0.7071f, 0);
    expectPlane(f.mLocalPlanes[2], 0, 0.7071f, -0.7071f, 0);
    expectPlane(f.mLocalPlanes[4], 0, 0, -1, 1);
    expectPlane(f.mLocalPlanes[5], 0, 0, 1, -100);
    f.transform(Mat4::getIdentity());
    f.calculatePoints();
    expectVec(f.mLocalPoints[0], -0.7071f, -0.7071f, 1);
    expectVec(f.mLocalPoints[7], 70.71f, 70.71f, 100, 1e-2f);
    // The points lie strictly inside the side planes, not on them.
    EXPECT_LT(f.mWorldPlanes[0].distance(f.mWorldPoints[0]), -0.1f);

    // A wide aspect narrows the horizontal half angle: w = h / aspect.
    f.setFov(1.0f, 2.0f);
    // With angle 1 and aspect 2, the vertical half angle is 0.5 and the horizontal one 0.25. The
    // angle change must leave the near and far distances alone.
    expectPlane(f.mLocalPlanes[0], -std::cos(0.25f), 0, -std::sin(0.25f), 0);
    expectPlane(f.mLocalPlanes[2], 0, std::cos(0.5f), -std::sin(0.5f), 0);
    EXPECT_EQ(f.mNearDist, 1.0f);
    EXPECT_EQ(f.mFarDist, 100.0f);

    // An aspect of 0 clamps the infinite angle to 1000 radians instead of giving NaN.
    f.setFov(1.0f, 0.0f);
    expectPlane(f.mLocalPlanes[0], -std::cos(1000.0f), 0, -std::sin(1000.0f), 0);
}

TEST(Frustum, OrthographicSetupPutsItsNearPlaneAtMinusNear) {
    Frustum f;
    // Width and height are full sizes, so the sides lie at x = ±2 and y = ±1. The near plane
    // rejects z below -1 while the near points sit at z = 1, so a point at z = -0.5 passes. Point
    // 0 is the +x +y corner here, whereas in the perspective set-up it is the -x -y one.
    f.setupOrtho(4, 2, 1, 10);
    f.transform(Mat4::getIdentity());
    f.calculatePoints();
    expectVec(f.mLocalPoints[0], 2, 1, 1, 0);
    expectVec(f.mLocalPoints[3], -2, -1, 1, 0);
    expectVec(f.mLocalPoints[7], -2, -1, 10, 0);
    EXPECT_EQ(f.outsideMask(Vec3(0, 0, -1.5f)), 16u);
    EXPECT_EQ(f.outsideMask(Vec3(0, 0, -0.5f)), 0u);
    EXPECT_EQ(f.outsideMask(Vec3(2.5f, 1.5f, 11)), 1u << 1 | 1u << 2 | 1u << 5);

    // For near = -3 the plane is -z + 3, which is positive below z = 3, so 2.9 is outside. The
    // near points still take z = -3 directly.
    f.setupOrtho(4, 2, -3, 10);
    expectPlane(f.mLocalPlanes[4], 0, 0, -1, 3);
    f.transform(Mat4::getIdentity());
    EXPECT_EQ(f.outsideMask(Vec3(0, 0, 2.9f)), 16u);
    f.calculatePoints();
    EXPECT_EQ(f.mLocalPoints[0].z, -3.0f);

    // setNearDist puts the near plane at +near for either kind.
    f.setNearDist(2);
    expectPlane(f.mLocalPlanes[4], 0, 0, -1, 2);
    EXPECT_EQ(f.mNearDist, 2.0f);
}

TEST(Frustum, BoxPlanesFromTwoCornersKeepTheDistances) {
    Frustum f;
    // These marker values show that setupPlanes writes neither distance.
    f.mNearDist = 7;
    f.mFarDist = 8;
    f.setupPlanes(Vec3(-1, -2, -3), Vec3(4, 5, 6));
    f.transform(translation(10, 0, 0));
    EXPECT_EQ(f.mNearDist, 7.0f);
    EXPECT_EQ(f.mFarDist, 8.0f);
    // Six rows step 0.1 past one face of the moved box and expect that plane's bit alone. Bit 2 is
    // the low y side here, but the high y side after the perspective and orthographic set-ups. The
    // last row is the minimum corner itself: a distance of zero counts as inside.
    const struct {
        Vec3 p;
        unsigned mask;
    } cases[] = {
        {Vec3(10, 0, 0), 0},    {Vec3(8.9f, 0, 0), 1},    {Vec3(14.1f, 0, 0), 2},  {Vec3(10, -2.1f, 0), 4},
        {Vec3(10, 5.1f, 0), 8}, {Vec3(10, 0, -3.1f), 16}, {Vec3(10, 0, 6.1f), 32}, {Vec3(9, -2, -3), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(f.outsideMask(c.p), c.mask) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST(Frustum, DistanceSettersIgnoreValuesNotAboveZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN fails every ordered comparison, so a guard that refused v <= 0 would let it through; one
    // that requires v > 0 turns away all three values.
    for (float v : {0.0f, -5.0f, nan}) {
        Frustum f;
        f.setupFrustum(1.0f, 1.0f, 1.0f, 100.0f);
        f.setNearDist(v);
        f.setFarDist(v);
        EXPECT_EQ(f.mNearDist, 1.0f) << v;
        EXPECT_EQ(f.mFarDist, 100.0f) << v;
        // The plane offsets are checked along with the stored distances, since a refused value
        // must change neither.
        EXPECT_EQ(f.mLocalPlanes[4].d, 1.0f) << v;
        EXPECT_EQ(f.mLocalPlanes[5].d, -100.0f) << v;
    }
    Frustum f;
    f.setupFrustum(1.0f, 1.0f, 1.0f, 100.0f);
    f.setFarDist(50);
    expectPlane(f.mLocalPlanes[5], 0, 0, 1, -50);
    EXPECT_EQ(f.mFarDist, 50.0f);
}

TEST(Frustum, TransformPlacesPlanesAndEqualityReadsOnlyWorldPlanes) {
    Frustum a, b;
    a.setupFrustum(1.2f, 0.75f, 1, 50);
    b.setupFrustum(1.2f, 0.75f, 1, 50);
    const Mat4 m = rigid(0.7, 0.2, 0.1, 5, 1, -3);
    a.transform(m);
    EXPECT_EQ(a.mMatrix, m);
    expectVec(a.mPosition, 5, 1, -3, 0);
    // The world near plane passes through the moved near point.
    EXPECT_NEAR(a.mWorldPlanes[4].distance(transformPosition(Vec3(0, 0, 1), m)), 0, 1e-5f);
    EXPECT_NEAR(a.mWorldPlanes[5].distance(transformPosition(Vec3(0, 0, 50), m)), 0, 1e-4f);

    // The matrices differ just in the z offset, -2 against -3, which is enough to move world
    // planes.
    b.transform(rigid(0.7, 0.2, 0.1, 5, 1, -2));
    EXPECT_FALSE(a == b);
    b.transform(m);
    EXPECT_TRUE(a == b);
    a.calculatePoints();
    // Overwriting the points must not affect equality, which looks at the world planes alone.
    b.mLocalPoints[0].set(99, 99, 99);
    b.mWorldPoints[0].set(99, 99, 99);
    EXPECT_TRUE(a == b);
    // Plane values are compared as floats, not as bytes, so a NaN makes a frustum unequal even to
    // itself.
    b.mWorldPlanes[3].d = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(b == b);
}

TEST(Frustum, BoundingSphereHoldsEveryWorldPoint) {
    Frustum f;
    f.setupOrtho(4, 2, 1, 9);
    f.transform(translation(1, 2, 3));
    Vec3 centre;
    float radius = 0;
    // No calculatePoints() call comes first: this call has to fill in the world points itself, as
    // the last check confirms. The local box spans z 1 to 9, so its centre at z = 5 moves to 8,
    // and the half sizes 2, 1 and 4 give a radius of sqrt(21).
    f.calculateBoundingSphere(centre, radius);
    expectVec(centre, 1, 2, 8, 1e-5f);
    EXPECT_NEAR(radius, std::sqrt(4.0f + 1.0f + 16.0f), 1e-5f);
    expectVec(f.mWorldPoints[7], -1, 1, 12, 0);
}

TEST(BoundingBox, IntersectIsStrictAlongEachAxis) {
    const struct {
        // Each box reaches 1 from its centre, so they part when the centres are more than 2 apart.
        // At exactly 2 the faces touch, and that still counts as a hit.
        float shift;
        bool hit;
    } cases[] = {{2.0001f, false}, {2.0f, true}, {1.9999f, true}, {-2.0001f, false}, {0.0f, true}};
    BoundingBox a;
    a.initWithLocalBoundingBox(LocalBoundingBox(Vec3(-1, -1, -1), Vec3(1, 1, 1)));
    for (const auto& c : cases)
        for (int axis = 0; axis < 3; ++axis) {
            BoundingBox b = a;
            b.transform(translation(axis == 0 ? c.shift : 0, axis == 1 ? c.shift : 0, axis == 2 ? c.shift : 0));
            EXPECT_EQ(a.intersect(b), c.hit) << c.shift << " on axis " << axis;
            EXPECT_EQ(b.intersect(a), c.hit) << c.shift << " on axis " << axis;
        }
}

TEST(BoundingBox, InsideTestsTreatTouchingAsInsideAndHonourThePlaneMask) {
    Frustum f;
    f.setupFrustum(1.5707964f, 1.0f, 1.0f, 100.0f);
    f.transform(Mat4::getIdentity());
    const Mat4& id = Mat4::getIdentity();

    // Wholly nearer than the near plane, within the side planes.
    const LocalBoundingBox nearBox(Vec3(-0.1f, -0.1f, 0.2f), Vec3(0.1f, 0.1f, 0.5f));
    // Mask bit i enables plane i: 16 is the near plane alone, 15 the four sides and 63 all six.
    // With mask 0 no plane can reject the box, so it passes.
    EXPECT_FALSE(nearBox.inside(&f, &id, 16));
    EXPECT_TRUE(nearBox.inside(&f, &id, 15));
    EXPECT_FALSE(nearBox.inside(&f, &id, 63));
    EXPECT_TRUE(nearBox.inside(&f, &id, 0));
    BoundingBox nb;
    nb.initWithLocalBoundingBox(nearBox);
    EXPECT_FALSE(nb.inside(f));

    // Touching the far plane exactly: beyond it, with one face at z = 100.
    const LocalBoundingBox touching(Vec3(-1, -1, 100), Vec3(1, 1, 101));
    EXPECT_TRUE(touching.inside(&f, &id, 63));
    BoundingBox tb;
    tb.initWithLocalBoundingBox(touching);
    EXPECT_TRUE(tb.inside(f));
    const LocalBoundingBox beyond(Vec3(-1, -1, 100.01f), Vec3(1, 1, 101));
    EXPECT_FALSE(beyond.inside(&f, &id, 63));

    // The matrix moves the box before the test.
    const Mat4 back = translation(0, 0, -99.5f);
    // The shift brings the box to z 0.51 to 1.5. It straddles the near plane at z = 1, and having
    // some corners inside that plane is enough.
    EXPECT_TRUE(beyond.inside(&f, &back, 63));

    // A thin slab across the frustum's +x +y edge, wholly outside (x + y = 21 where the frustum
    // reaches 20), with its ends outside two different side planes: conservatively inside.
    const LocalBoundingBox slab(Vec3(-0.1f, -20, -0.1f), Vec3(0.1f, 20, 0.1f));
    // Turned by 45 degrees, the slab has its ends near (-3.6, 24.6) and (24.6, -3.6), where the
    // side planes lie at about 10. One end is past the +y plane and the other past the +x plane,
    // but neither plane has all eight corners outside, so no single plane rejects it.
    const Mat4 across = rigid(0, 0, 0.7853982, 10.5f, 10.5f, 10);
    EXPECT_TRUE(slab.inside(&f, &across, 63));
    BoundingBox sb;
    sb.initWithLocalBoundingBox(slab);
    sb.transform(across);
    EXPECT_TRUE(sb.inside(f));
    // Moved out past both planes, it is rejected.
    const Mat4 away = rigid(0, 0, 0.7853982, 40, 40, 10);
    // Now even the smallest corner x is about 25.8, so all eight corners are beyond the +x plane
    // near 10.
    EXPECT_FALSE(slab.inside(&f, &away, 63));
}

// Double-precision outside test of one point against a frustum's world planes.
unsigned referenceMask(const Frustum& f, double x, double y, double z, double& nearest) {
    unsigned mask = 0;
    for (int i = 0; i < 6; ++i) {
        const Plane& p = f.mWorldPlanes[i];
        const double d = double(p.normal.x) * x + double(p.normal.y) * y + double(p.normal.z) * z + double(p.d);
        // nearest keeps a running minimum over calls, so the caller must start it high. It covers
        // all six planes, including those its mask leaves out.
        nearest = std::min(nearest, std::fabs(d));
        // The strict comparison matches the rule that touching counts as inside.
        if (d > 0) mask |= 1u << i;
    }
    return mask;
}

TEST(BoundingBox, InsideTestsAgreeWithADoubleReferenceOnRandomBoxes) {
    // The fixed seed repeats the same cases within one build. Compilers may evaluate constructor
    // arguments in different orders, so a case number can mean another box elsewhere.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> angle(-3.2, 3.2), pos(-60, 60), size(0.1, 15);
    std::uniform_int_distribution<int> maskDist(0, 63);
    Frustum f;
    f.setupFrustum(1.3f, 0.75f, 0.5f, 80);
    f.transform(rigid(0.4, -0.3, 0.2, 3, -2, 1));
    int checked = 0, visible = 0;
    for (int n = 0; n < 4000; ++n) {
        const double cx = pos(rng), cy = pos(rng), cz = pos(rng);
        const LocalBoundingBox box(Vec3(float(-size(rng)), float(-size(rng)), float(-size(rng))),
                                   Vec3(float(size(rng)), float(size(rng)), float(size(rng))));
        const Mat4 m = rigid(angle(rng), angle(rng), angle(rng), float(cx), float(cy), float(cz));
        // Odd cases use all six planes, the one setting that can also be compared with
        // BoundingBox::inside, which takes no mask. Even cases draw a random subset.
        const unsigned char mask = static_cast<unsigned char>(n % 2 ? 63 : maskDist(rng));
        // Each corner's outside bits are ANDed in, so a bit that survives marks an enabled plane
        // with all eight corners outside. Corner masks 5 and 1 leave 1, a rejection; 4 and 1 leave
        // 0, so the box passes.
        unsigned acc = mask;
        double nearest = 1e30;
        for (int i = 0; i < 8; ++i) {
            Vec3 c;
            box.getCorner(i, c);
            // The corner is moved in double from the float matrix, so both sides of the comparison
            // start from the same inputs.
            const double x = c.x * double(m[0]) + c.y * double(m[4]) + c.z * double(m[8]) + m[12];
            const double y = c.x * double(m[1]) + c.y * double(m[5]) + c.z * double(m[9]) + m[13];
            const double z = c.x * double(m[2]) + c.y * double(m[6]) + c.z * double(m[10]) + m[14];
            acc &= referenceMask(f, x, y, z, nearest);
        }
        if (nearest < 1e-3) continue;  // too close to a plane to decide in single precision
        ++checked;
        visible += acc == 0;
        EXPECT_EQ(box.inside(&f, &m, mask), acc == 0) << "case " << n;
        if (mask == 63) {
            BoundingBox b;
            b.initWithLocalBoundingBox(box);
            b.transform(m);
            EXPECT_EQ(b.inside(f), acc == 0) << "case " << n;
        }
    }
    // Both outcomes must be well represented for the comparison to mean anything.
    EXPECT_GT(visible, checked / 10);
    EXPECT_LT(visible, checked * 9 / 10);
}

// Double-precision separating-axis test over the fifteen axes, computed from cross products; the
// result is the largest gap (positive when separated).
double referenceGap(const BoundingBox& a, const BoundingBox& b) {
    struct D3 {
        double x, y, z;
    };
    auto sub = [](const Vec3& p, const Vec3& q) { return D3{double(p.x) - q.x, double(p.y) - q.y, double(p.z) - q.z}; };
    auto dot = [](const D3& p, const D3& q) { return p.x * q.x + p.y * q.y + p.z * q.z; };
    auto cross = [](const D3& p, const D3& q) {
        return D3{p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
    };
    // Corners 4, 2 and 1 each differ from corner 0 along one local axis, so subtracting corner 0
    // gives the x, y and z edges at full length.
    const int ends[3] = {4, 2, 1};
    D3 ea[3], eb[3];
    for (int k = 0; k < 3; ++k) {
        ea[k] = sub(a.mCorners[ends[k]], a.mCorners[0]);
        eb[k] = sub(b.mCorners[ends[k]], b.mCorners[0]);
    }
    // Corners 0 and 7 are opposite ends of a diagonal, so their midpoint is the centre in any
    // orientation.
    const D3 ca{(double(a.mCorners[0].x) + a.mCorners[7].x) / 2, (double(a.mCorners[0].y) + a.mCorners[7].y) / 2,
                (double(a.mCorners[0].z) + a.mCorners[7].z) / 2};
    const D3 cb{(double(b.mCorners[0].x) + b.mCorners[7].x) / 2, (double(b.mCorners[0].y) + b.mCorners[7].y) / 2,
                (double(b.mCorners[0].z) + b.mCorners[7].z) / 2};
    const D3 t{cb.x - ca.x, cb.y - ca.y, cb.z - ca.z};
    double gap = -1e30;
    auto test = [&](const D3& axis) {
        const double len = std::sqrt(dot(axis, axis));
        // Parallel edges have a zero cross product, which is no usable axis and would divide by
        // zero below. The face directions already cover that case.
        if (len < 1e-9) return;
        double r = 0;
        // Half of each projected edge adds up to the combined reach of both boxes along the axis.
        // Dividing by the axis length turns the result into a true distance, so gaps on different
        // axes can be compared. For unit boxes 3 apart on x, that axis gives 3 - 1 = 2.
        for (int k = 0; k < 3; ++k) r += std::fabs(dot(ea[k], axis)) / 2 + std::fabs(dot(eb[k], axis)) / 2;
        gap = std::max(gap, (std::fabs(dot(t, axis)) - r) / len);
    };
    for (int i = 0; i < 3; ++i) test(ea[i]);
    for (int j = 0; j < 3; ++j) test(eb[j]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) test(cross(ea[i], eb[j]));
    // One axis with a positive gap is enough to separate the boxes, hence the maximum. If it is
    // not positive, the boxes overlap or touch on every axis tried.
    return gap;
}

TEST(BoundingBox, IntersectAgreesWithADoubleReferenceOnRandomBoxes) {
    std::mt19937 rng(777);
    std::uniform_real_distribution<double> angle(-3.2, 3.2), pos(-6, 6), size(0.2, 4);
    int checked = 0, hits = 0;
    for (int n = 0; n < 4000; ++n) {
        BoundingBox a, b;
        a.initWithLocalBoundingBox(LocalBoundingBox(Vec3(float(-size(rng)), float(-size(rng)), float(-size(rng))),
                                                    Vec3(float(size(rng)), float(size(rng)), float(size(rng)))));
        b.initWithLocalBoundingBox(LocalBoundingBox(Vec3(float(-size(rng)), float(-size(rng)), float(-size(rng))),
                                                    Vec3(float(size(rng)), float(size(rng)), float(size(rng)))));
        a.transform(rigid(angle(rng), angle(rng), angle(rng), float(pos(rng)), float(pos(rng)), float(pos(rng))));
        b.transform(rigid(angle(rng), angle(rng), angle(rng), float(pos(rng)), float(pos(rng)), float(pos(rng))));
        const double gap = referenceGap(a, b);
        if (std::fabs(gap) < 1e-3) continue;  // touching: single precision may go either way
        ++checked;
        hits += gap <= 0;
        EXPECT_EQ(a.intersect(b), gap <= 0) << "case " << n << " gap " << gap;
        // The answer must not depend on which box makes the call.
        EXPECT_EQ(b.intersect(a), gap <= 0) << "case " << n << " gap " << gap;
    }
    // Hits must make up more than a tenth and less than nine tenths of the checked cases, so
    // neither answer goes nearly untested.
    EXPECT_GT(hits, checked / 10);
    EXPECT_LT(hits, checked * 9 / 10);
}

}  // namespace
}  // namespace vosk::zarn
