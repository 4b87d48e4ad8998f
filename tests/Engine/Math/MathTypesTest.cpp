/*
 * Checks the engine's scalar helpers, vectors, matrices, quaternions, boxes, planes and
 * polynomials against values worked out by hand or recomputed inside the test. Larger tests walk a
 * local table of cases, and a trace or streamed message names the row that failed. Matrices are
 * row-major with the translation in row 3, and the quaternion, inverse and affine product tests
 * all depend on that layout. Results are compared exactly where float arithmetic gives an exact
 * answer and within a tolerance where roots or trigonometry round. Output arguments are often
 * filled with odd values first, so that an element left unwritten shows up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include <climits>
#include <cmath>
#include <sstream>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Math/BoundingBox.h"
#include "Engine/Math/Frustum.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Polynom.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector.h"

using namespace vosk::zarn;

namespace {

// Captures channel output for the lifetime of the object.
struct ChannelCapture {
    std::ostringstream out;
    // The destructor sets the stream to null instead of restoring an earlier one, so two captures
    // must not be alive at the same time.
    ChannelCapture() { setChannelStream(&out); }
    ~ChannelCapture() { setChannelStream(nullptr); }
};

// The checks are non-fatal, so one call can report all three components. A failure is located in
// this helper, which is why callers that loop add a trace.
void expectVec3(const Vec3& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

}  // namespace

TEST(MathScalar, AbsAndSqrt) {
    // The calls are qualified because the using directive alone would let the C library's abs and
    // sqrt compete in overload resolution.
    EXPECT_EQ(vosk::zarn::abs(5), 5);
    EXPECT_EQ(vosk::zarn::abs(-5), 5);
    EXPECT_EQ(vosk::zarn::abs(0), 0);
    EXPECT_EQ(vosk::zarn::abs(INT_MIN), INT_MIN);  // no positive counterpart: unchanged
    EXPECT_EQ(vosk::zarn::abs(-2.5f), 2.5f);
    EXPECT_EQ(vosk::zarn::sqrt(16.0f), 4.0f);
    // NaN compares unequal even to itself, so an equality check could not confirm it.
    EXPECT_TRUE(std::isnan(vosk::zarn::sqrt(-1.0f)));
}

TEST(MathVector, TwoComponentOperations) {
    Vec2 v(1.0f, 3.0f);
    v /= 2.0f;
    EXPECT_EQ(v.x, 0.5f);
    EXPECT_EQ(v.y, 1.5f);

    Vec2 inf(1.0f, -1.0f);
    // Division by zero follows float rules: 1 / 0 gives plus infinity and -1 / 0 minus infinity,
    // so the sign of each component survives.
    inf /= 0.0f;
    EXPECT_EQ(inf.x, INFINITY);
    EXPECT_EQ(inf.y, -INFINITY);

    const Vec2 a(1.0f, 2.0f), b(4.0f, 6.0f);
    const Vec2 to = a.getVectorTo(b);  // b - a
    EXPECT_EQ(to.x, 3.0f);
    EXPECT_EQ(to.y, 4.0f);
    // 3 * 3 + 4 * 4 = 25, whose root is exactly 5, so both magnitudes can be compared without a
    // tolerance.
    EXPECT_EQ(to.getMagnitudeSqr(), 25.0f);
    EXPECT_EQ(to.getMagnitude(), 5.0f);
    EXPECT_EQ(a.dot(b), 16.0f);
    EXPECT_EQ(a[0], 1.0f);
    EXPECT_EQ(a[1], 2.0f);

    const float p[] = {7.0f, 8.0f};
    // The braces matter: with parentheses this line would declare a function taking a BaseVec2f
    // named p.
    Vec2 fromPtr{BaseVec2f(p)};
    EXPECT_EQ(fromPtr, Vec2(7.0f, 8.0f));
    // Overwrites the constructor's values, so the last check can only pass if the pointer form of
    // set really copies both floats.
    fromPtr.set(1.0f, 1.0f);
    fromPtr.set(p + 0);
    EXPECT_EQ(fromPtr, Vec2(7.0f, 8.0f));
}

TEST(MathVector, ThreeComponentOperationsAndSharedZero) {
    Vec3 v(1.0f, 2.0f, 3.0f);
    v[2] = 9.0f;  // writes through the element hook
    expectVec3(v, 1.0f, 2.0f, 9.0f);
    expectVec3(v.getVectorTo(Vec3(2.0f, 2.0f, 2.0f)), 1.0f, 0.0f, -7.0f);
    EXPECT_EQ(v.dot(Vec3(1.0f, 1.0f, 1.0f)), 12.0f);
    expectVec3(Vec3(v + Vec3(1.0f, 1.0f, 1.0f)), 2.0f, 3.0f, 10.0f);

    const Vec3& zero = Vec3::getZero();
    expectVec3(zero, 0.0f, 0.0f, 0.0f);
    // Equal addresses show that getZero hands out one shared object and not a fresh copy for each
    // call.
    EXPECT_EQ(&zero, &Vec3::getZero());

    const Pos3 pos(4.0f, 5.0f, 6.0f);
    // Copy initialization compiles only while the conversion from Pos3 to Vec3 stays implicit.
    const Vec3 fromPos = pos;
    expectVec3(fromPos, 4.0f, 5.0f, 6.0f);
}

TEST(MathMatrix, IdentityIsRowMajorAndShared) {
    const Mat4& id = Mat4::getIdentity();
    // In a flat 4x4 array the diagonal lies at every fifth element: 0, 5, 10 and 15.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(id[i], (i == 0 || i == 5 || i == 10 || i == 15) ? 1.0f : 0.0f) << i;
    EXPECT_EQ(&id, &Mat4::getIdentity());
    // A copy is changed here, since the identity itself is shared by every caller.
    Mat4 m = id;
    m(3, 1) = 7.0f;  // row 3 holds the translation: element 13
    EXPECT_EQ(m[13], 7.0f);
}

TEST(MathQuaternion, FromMatrixTakesEachBranch) {
    struct Case {
        const char* name;
        std::vector<float> rows3x3;  // row-major upper 3x3
        float x, y, z, w;
    };
    const float h = std::sqrt(0.5f);
    // Half turns have a trace of -1, which makes w zero, so the result must be built from the
    // largest diagonal element instead. The quarter turn has trace 1, giving w = sqrt(1 + 1) / 2 =
    // h, and its elements m(0,1) = 1 and m(1,0) = -1 fix the sign convention: z is -h. In the last
    // row the first two diagonal elements tie at 0, and y can only come from the off-diagonal sum.
    const Case cases[] = {
        {"identity (positive trace)", {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0, 0, 0, 1},
        {"90 degrees about z (positive trace)", {0, 1, 0, -1, 0, 0, 0, 0, 1}, 0, 0, -h, h},
        {"180 about x: first diagonal largest", {1, 0, 0, 0, -1, 0, 0, 0, -1}, 1, 0, 0, 0},
        {"180 about y: second diagonal largest", {-1, 0, 0, 0, 1, 0, 0, 0, -1}, 0, 1, 0, 0},
        {"180 about z: third diagonal largest", {-1, 0, 0, 0, -1, 0, 0, 0, 1}, 0, 0, 1, 0},
        {"180 about (1,1,0): off-diagonal terms", {0, 1, 0, 1, 0, 0, 0, 0, -1}, h, h, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mat4 m = Mat4::getIdentity();
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col) m(r, col) = c.rows3x3[3 * r + col];
        // No expected component is 9, so one that fromMat fails to write is caught.
        Quat q(9, 9, 9, 9);
        // The returned reference is the object itself, which allows chained calls.
        EXPECT_EQ(&q.fromMat(m), &q);
        EXPECT_NEAR(q.x, c.x, 1e-6f);
        EXPECT_NEAR(q.y, c.y, 1e-6f);
        EXPECT_NEAR(q.z, c.z, 1e-6f);
        EXPECT_NEAR(q.w, c.w, 1e-6f);
    }
}

TEST(MathQuaternion, ToMatrixInvertsFromMatrixAndFillsTheRest) {
    const float h = std::sqrt(0.5f);
    for (const Quat& q :
         {Quat(0, 0, 0, 1), Quat(0, 0, -h, h), Quat(1, 0, 0, 0), Quat(h, h, 0, 0), Quat(0.5f, -0.5f, 0.5f, 0.5f)}) {
        Mat4 m;
        // Spoils all 16 elements first, because toMat must also write the fourth column and the
        // translation row, not just the rotation.
        for (float& e : m.m) e = 7.0f;
        q.toMat(m);
        for (int i : {3, 7, 11, 12, 13, 14}) EXPECT_EQ(m[i], 0.0f) << i;
        EXPECT_EQ(m[15], 1.0f);
        Quat back(9, 9, 9, 9);
        // A quaternion and its negative give the same matrix, so comparing components works only
        // because the inputs are written with the sign that fromMat returns.
        back.fromMat(m);
        EXPECT_NEAR(back.x, q.x, 1e-6f);
        EXPECT_NEAR(back.y, q.y, 1e-6f);
        EXPECT_NEAR(back.z, q.z, 1e-6f);
        EXPECT_NEAR(back.w, q.w, 1e-6f);
    }
}

TEST(MathQuaternion, SlerpRunsFromTheFirstToTheSecondAlongTheShorterArc) {
    const float h = std::sqrt(0.5f);
    const Quat a(0, 0, 0, 1), b(0, 0, h, h);  // none and 90 degrees about z
    Quat q;
    q.slerp(a, b, 0.0f);
    EXPECT_NEAR(q.w, 1.0f, 1e-6f);
    q.slerp(a, b, 1.0f);
    EXPECT_NEAR(q.z, h, 1e-6f);
    q.slerp(a, b, 0.5f);  // 45 degrees
    // A quaternion stores half the turn: 45 degrees becomes 22.5 degrees, or 0.3926991 radians.
    EXPECT_NEAR(q.z, std::sin(0.3926991f), 1e-6f);
    EXPECT_NEAR(q.w, std::cos(0.3926991f), 1e-6f);
    // The same rotation written with the opposite sign: still 45 degrees, not the long way.
    q.slerp(a, Quat(0, 0, -h, -h), 0.5f);
    // Either sign stands for the same rotation, so only the magnitudes are compared. Going the
    // long way round would change the magnitudes too.
    EXPECT_NEAR(std::fabs(q.z), std::sin(0.3926991f), 1e-6f);
    EXPECT_NEAR(std::fabs(q.w), std::cos(0.3926991f), 1e-6f);
    // Nearly equal rotations.
    q.slerp(a, Quat(0, 0, 1e-4f, 1), 0.5f);
    // The dot product of these two is exactly 1, so the spherical formula would divide by sin 0.
    // The midpoint must still come out as 1e-4 / 2 = 5e-5.
    EXPECT_NEAR(q.z, 5e-5f, 1e-6f);
}

TEST(MathBoundingBox, CornerOrderAndInvalidIndex) {
    const LocalBoundingBox box(Vec3(-1.0f, -2.0f, -3.0f), Vec3(1.0f, 2.0f, 3.0f));
    // The corner index works as three bits: 4 picks the maximum x, 2 the maximum y and 1 the
    // maximum z. Index 5 is therefore (1, -2, 3).
    const float expected[8][3] = {{-1, -2, -3}, {-1, -2, 3}, {-1, 2, -3}, {-1, 2, 3},
                                  {1, -2, -3},  {1, -2, 3},  {1, 2, -3},  {1, 2, 3}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        Vec3 c;
        ASSERT_TRUE(box.getCorner(i, c));
        expectVec3(c, expected[i][0], expected[i][1], expected[i][2]);
    }
    // Takes the neighbours on both sides of the valid range 0 to 7, and the most negative int.
    for (int bad : {-1, 8, INT_MIN}) {
        // A new capture for each index keeps the text to a single message.
        ChannelCapture cap;
        Vec3 c(5.0f, 5.0f, 5.0f);
        EXPECT_FALSE(box.getCorner(bad, c));
        // A refused index must leave the caller's vector as it was.
        expectVec3(c, 5.0f, 5.0f, 5.0f);
        EXPECT_EQ(cap.out.str(), "\nSTREAM_ERROR: Invalid corner index");
    }
}

TEST(MathBoundingBox, RadiiFromOriginAndFromCentre) {
    struct Case {
        Vec3 min, max;
        float radius, centred;
    };
    // The first radius reaches from the origin to the farthest corner, the second is half the
    // diagonal. For the box from 0 to 2 these are sqrt(4 + 4 + 4) and sqrt(1 + 1 + 1). They agree
    // when the box is centred on the origin, and a box shrunk to a point has a centred radius of
    // 0.
    const Case cases[] = {
        {Vec3(-1, -2, -3), Vec3(1, 2, 3), std::sqrt(14.0f), std::sqrt(14.0f)},
        {Vec3(0, 0, 0), Vec3(2, 2, 2), std::sqrt(12.0f), std::sqrt(3.0f)},
        {Vec3(1, 1, 1), Vec3(1, 1, 1), std::sqrt(3.0f), 0.0f},
    };
    for (const Case& c : cases) {
        LocalBoundingBox box(c.min, c.max);
        // The flag is raised on construction and lowered by calcRadius, which fills both radii in
        // one call.
        ASSERT_TRUE(box.radiusOutOfDate);
        box.calcRadius();
        EXPECT_FLOAT_EQ(box.radius, c.radius);
        EXPECT_FLOAT_EQ(box.centredRadius, c.centred);
        EXPECT_FALSE(box.radiusOutOfDate);
    }
}

TEST(MathFrustum, PlaneDistanceSign) {
    const Plane near(0, 0, -1, 1);  // z = 1, outside toward smaller z
    // Normal times point plus d gives 0 + 1 = 1 at the origin and -2 + 1 = -1 at z = 2, so a
    // positive distance means outside.
    EXPECT_GT(near.distance(Vec3(0, 0, 0)), 0.0f);
    EXPECT_LT(near.distance(Vec3(0, 0, 2)), 0.0f);
    Frustum f;  // members unset until the geometry base sets it up
    f.mLocalPlanes[4] = near;
    EXPECT_EQ(f.mLocalPlanes[4].d, 1.0f);
}

TEST(MathPolynom, Evaluate) {
    struct Case {
        Polynom p;
        float x, value;
    };
    // Coefficients run from the constant term upwards: {1, 2, 3} at 2 is 1 + 2 * 2 + 3 * 4 = 17. A
    // polynomial without coefficients evaluates to 0.
    const Case cases[] = {
        {Polynom{}, 5.0f, 0.0f},
        {Polynom{4.0f}, 5.0f, 4.0f},
        {Polynom{1.0f, 2.0f, 3.0f}, 2.0f, 17.0f},
        {Polynom{-1.0f, 0.0f, 0.0f, 1.0f}, -2.0f, -9.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(c.p.evaluate(c.x), c.value);
}

TEST(MathPolynom, SumAndProduct) {
    struct Case {
        const char* name;
        Polynom a, b;
        bool multiply;
        std::vector<float> result;
    };
    // A sum has the length of the longer operand. A product has the two lengths added, less one: 2
    // + 3 - 1 = 4. That count also holds when one side is empty, so 0 + 3 - 1 leaves two zero
    // coefficients, while two empty operands stay empty.
    const Case cases[] = {
        {"shorter plus longer grows", {1, 1}, {0, 0, 5}, false, {1, 1, 5}},
        {"longer plus shorter keeps the rest", {1, 2, 3}, {1}, false, {2, 2, 3}},
        {"plus empty", {1, 2}, {}, false, {1, 2}},
        {"(1 + x)^2", {1, 1}, {1, 1}, true, {1, 2, 1}},
        {"(1 - x)(2 + 3x + x^2)", {1, -1}, {2, 3, 1}, true, {2, 1, -2, -1}},
        {"empty times empty", {}, {}, true, {}},
        {"empty times three coefficients", {}, {1, 2, 3}, true, {0, 0}},
        {"three coefficients times empty", {1, 2, 3}, {}, true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Polynom p = c.a;
        if (c.multiply) {
            // The non-modifying product has to be tested first, because the compound form below
            // overwrites p.
            const Polynom copy = p * c.b;
            EXPECT_EQ(p.coefficients(), c.a.coefficients());  // operator* leaves the left side alone
            EXPECT_EQ(copy.coefficients(), c.result);
            p *= c.b;
        } else {
            p += c.b;
        }
        EXPECT_EQ(p.coefficients(), c.result);
    }
    Polynom self{1, 1};
    // Both operands are the same object, so the old coefficients must still be readable while the
    // product is formed.
    self *= self;
    EXPECT_EQ(self.coefficients(), (std::vector<float>{1, 2, 1}));
}

// The real roots up to cubics: trailing zeros lower the degree, a nearly double root of a quadratic
// counts once, a cubic with three real roots gives all three (each a root of the polynomial).
TEST(MathPolynom, RealRootsUpToCubics) {
    struct Case {
        const char* name;
        Polynom p;
        std::vector<float> roots;
    };
    // In the nearly double case 1 - 4 * (0.25 - 1e-6) is 4e-6, so roots about 0.001 either side of
    // 0.5 are merged into one. The last cubic has a squared term, unlike the one before it.
    const Case cases[] = {
        {"no coefficients", {}, {}},
        {"a constant", {3}, {}},
        {"trailing zeros make it linear", {-6, 2, 0, 0}, {3}},
        {"two roots, the lower first", {-2, -1, 1}, {-1, 2}},
        {"a square's double root once", {1, -2, 1}, {1}},
        {"a discriminant below 1e-5 gives one root", {0.25f - 1e-6f, -1, 1}, {0.5f}},
        {"no real root", {1, 0, 1}, {}},
        {"a cubic with one real root", {-8, 0, 0, 1}, {2}},
        {"(x - 1)(x - 2)(x + 3)", {6, -7, 0, 1}, {1, 2, -3}},
        {"(x + 1)(x - 2)(x - 4), shifted", {8, 2, -5, 1}, {-1, 2, 4}},
    };
    for (const Case& c : cases) {
        std::vector<float> roots = c.p.findRoots();
        // Stops on a wrong count, since the loops below index both lists with the same i.
        ASSERT_EQ(roots.size(), c.roots.size()) << c.name;
        // The order of a cubic's three roots is left open, so both lists are sorted. Other results
        // are compared in the order returned. The root count is needed as well as the size,
        // because the linear case with trailing zeros also has four coefficients.
        if (c.p.size() == 4 && c.roots.size() == 3) {
            std::sort(roots.begin(), roots.end());
            std::vector<float> wanted = c.roots;
            std::sort(wanted.begin(), wanted.end());
            for (std::size_t i = 0; i < roots.size(); ++i) EXPECT_NEAR(roots[i], wanted[i], 1e-3f) << c.name;
        } else {
            for (std::size_t i = 0; i < roots.size(); ++i) EXPECT_NEAR(roots[i], c.roots[i], 1e-3f) << c.name;
        }
        // Near -3 the cubic x^3 - 7x + 6 has a slope of 20, so this bound holds that root to about
        // 5e-4, tighter than the check above.
        for (float r : roots) EXPECT_NEAR(c.p.evaluate(r), 0.0f, 1e-2f) << c.name;
    }
    bool thrown = false;
    try {
        (void)Polynom{1, 0, 0, 0, 1}.findRoots();
    } catch (const char* what) {
        // The exception is a plain C string, so it is wrapped in a string to compare the text and
        // not the address.
        thrown = std::string(what) == "Polynom::findRoots() unhandled polynom degree";
    }
    EXPECT_TRUE(thrown) << "a quartic is refused";
    EXPECT_EQ((2.0f * Polynom{1, -3}).coefficients(), (std::vector<float>{2, -6}));
}

TEST(MathMatrix, InverseByCofactorsUndoesAScaledTurnedMovedMatrix) {
    // A quarter turn about y with the rows scaled by 2, 3 and 4, moved to (10, 2, 5), and a
    // general matrix with every element set.
    Mat4 placed = Mat4::getIdentity();
    const float rows[16] = {0, 0, -2, 0, 0, 3, 0, 0, 4, 0, 0, 0, 10, 2, 5, 1};
    for (int i = 0; i < 16; ++i) placed[i] = rows[i];
    Mat4 general;
    // The added 9 lands on the diagonal. The fourth column becomes 6, 1, -4, 11, so this matrix is
    // not affine and needs the full 4x4 inverse.
    for (int i = 0; i < 16; ++i) general[i] = float((i * 7) % 11) - 4.0f + (i % 5 == 0 ? 9.0f : 0.0f);
    for (const Mat4& m : {placed, general}) {
        const Mat4 inverse = inverseByCofactors(m);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) sum += m(r, k) * inverse(k, c);
                EXPECT_NEAR(sum, r == c ? 1.0f : 0.0f, 1e-4f) << r << "," << c;
            }
    }
    const Mat4 inverse = inverseByCofactors(placed);
    EXPECT_NEAR(inverse(0, 2), 0.25f, 1e-6f);  // x of the turned space comes from world z / 4
    // The inverse's translation is the negated one taken through the inverted 3x3 part. Only z
    // reaches x, by a factor of -1/2, so -5 * -1/2 = 2.5.
    EXPECT_NEAR(inverse(3, 0), 2.5f, 1e-6f);
}

TEST(MathMatrix, AffineProductIsEachElementsSumInItsOrderIntoEitherOperand) {
    // Each element of the product is a(r,0) b(0,c) + a(r,1) b(1,c) + a(r,2) b(2,c) (plus b(3,c) on
    // the translation row), added left to right, whatever the fourth columns hold; the fourth
    // column comes out 0, 0, 0, 1. Values whose sums round differently in another order, a
    // negative zero, and the product written over a and over b.
    Mat4 a, b;
    // In the first element 1e8 + 1 rounds back to 1e8, so adding left to right gives 0, while
    // cancelling the large terms first would give 1.
    const float as[16] = {1e8f,  1.0f, -1e8f, 7.0f, 0.1f,  0.2f, 0.3f, -3.0f,
                          -0.0f, 0.0f, 1.0f,  2.0f, 1e-3f, 3.0f, 1e7f, 5.0f};
    const float bs[16] = {1.0f, 3.0f, -0.0f, 9.0f, 1.0f, 0.7f,  1.5f, -8.0f,
                          1.0f, 0.1f, -0.0f, 4.0f, 0.5f, 1e-8f, 0.0f, 6.0f};
    for (int i = 0; i < 16; ++i) a[i] = as[i], b[i] = bs[i];
    Mat4 expected;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Starts from the first product and not from 0, because 0 + -0 is +0 and would lose
            // the sign of a negative zero.
            float sum = a(r, 0) * b(0, c);
            sum = sum + a(r, 1) * b(1, c);
            sum = sum + a(r, 2) * b(2, c);
            if (r == 3) sum = sum + b(3, c);
            expected(r, c) = sum;
        }
        expected(r, 3) = r == 3 ? 1.0f : 0.0f;
    }
    Mat4 intoA = a, intoB = b, apart;
    affineProduct(a, b, apart);
    // Writing in place is the risky case: element (0,0) of the result replaces a value that the
    // rest of row 0 still needs.
    affineProduct(intoA, b, intoA);
    affineProduct(a, intoB, intoB);
    // Compares bit patterns, because float equality treats 0 and -0 as the same.
    for (const Mat4* product : {&apart, &intoA, &intoB})
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>((*product)[i]), std::bit_cast<uint32_t>(expected[i])) << i;
}
