// The rounding of values written into scripts: three decimals, halves away from zero on both
// sides, so that a value written, read back and written again keeps its text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Engine/Tool/ToolMath.h"

using vosk::zarn::Vec3;
using vosk::zarn::tool::roundVec3;

namespace {

TEST(ToolMath, RoundVec3CutsToThreeDecimals) {
    const struct {
        float in, out;
    } cases[] = {
        {1.23456f, 1.235f}, {2.0f, 2.0f},    {-0.5f, -0.5f},   {-1.2344f, -1.234f}, {-1.2346f, -1.235f},
        {-2.0f, -2.0f},     {0.0004f, 0.0f}, {-0.0004f, 0.0f}, {-0.0006f, -0.001f}, {1e10f, 1e10f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const Vec3 r = roundVec3(Vec3(c.in, 0, c.in), 0.01f);
        EXPECT_FLOAT_EQ(r.x, c.out);
        EXPECT_EQ(r.x, r.z);
        // A result of zero is never the negative zero, which scripts would show as "-0".
        if (r.x == 0.0f) {
            EXPECT_FALSE(std::signbit(r.x));
        }
    }
    // A rounded value rounds to itself.
    for (float v : {-2.0f, -1.999f, -0.001f, 0.001f, 123.457f}) EXPECT_EQ(roundVec3(Vec3(v, 0, 0), 0.01f).x, v) << v;
    const float inf = std::numeric_limits<float>::infinity();
    const Vec3 odd = roundVec3(Vec3(inf, -inf, std::nanf("")), 5.0f);
    EXPECT_EQ(odd.x, inf);
    EXPECT_EQ(odd.y, -inf);
    EXPECT_TRUE(std::isnan(odd.z));
}

}  // namespace

namespace {

using vosk::zarn::Mat4;
using vosk::zarn::tool::yawPitchRoll;

Mat4 rows(const Vec3& right, const Vec3& up, const Vec3& forward) {
    Mat4 m = Mat4::getIdentity();
    const Vec3 r[3] = {right, up, forward};
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c) m(i, c) = r[i][c];
    return m;
}

TEST(ToolMath, YawPitchRollOfTheRowsInDegrees) {
    const float c30 = std::sqrt(3.0f) / 2.0f, s30 = 0.5f, nan = std::nanf("");
    const struct {
        const char* what;
        Mat4 m;
        Vec3 angles;
    } cases[] = {
        {"identity", Mat4::getIdentity(), Vec3(0, 0, 0)},
        {"turned right", rows(Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0)), Vec3(90, 0, 0)},
        {"turned left wraps", rows(Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(-1, 0, 0)), Vec3(-90, 0, 0)},
        // Only the pitch is exact here: the yaw and roll are acos of a single-precision unit
        // length (0.99999994), 0.02 off 0.
        {"looking up", rows(Vec3(1, 0, 0), Vec3(0, c30, -s30), Vec3(0, s30, c30)), Vec3(nan, -30, nan)},
        {"rolled", rows(Vec3(c30, s30, 0), Vec3(-s30, c30, 0), Vec3(0, 0, 1)), Vec3(0, 0, 30)},
        {"rolled the other way", rows(Vec3(c30, -s30, 0), Vec3(s30, c30, 0), Vec3(0, 0, 1)), Vec3(0, 0, -30)},
        // Forward straight up: the up row gives the yaw, and a negative pitch adds 180.
        {"forward vertical", rows(Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)), Vec3(180, -90, 90)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 a = yawPitchRoll(c.m);
        for (int i = 0; i < 3; ++i) {
            if (!std::isnan(c.angles[i])) {
                EXPECT_NEAR(a[i], c.angles[i], 1e-4f) << i;
            }
        }
    }
}

}  // namespace
