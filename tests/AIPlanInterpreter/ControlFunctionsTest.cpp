// The regulators' bands and clamps on a clock of the test's, and the box and segment questions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "AI/IAITimer.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "Engine/Io/AssertCapture.h"

namespace {

namespace ai = vosk::qv::ai;
using vosk::zarn::Pos2;
using vosk::zarn::Vec2;

struct Step final : ai::IAITimer {
    float getGameTime() const override { return 0.0f; }
    float getTimeIncrease() const override { return step; }
    double getUpdateTime() const override { return 0.0; }
    float step = 0.1f;
};

struct Regulators : ::testing::Test {
    korrin_test::AssertCapture capture;
    Step clock;
};

TEST_F(Regulators, LinearBands) {
    const struct {
        const char* what;
        float a, b, c, steer, expected;
    } cases[] = {
        // Target 0: the absolute difference, 0.5, in the top band: 0.5 x 0.1.
        {"target 0", 0.0f, 0.5f, 0.5f, 0.0f, 0.05f},
        // A quarter of the target off: band 0.55.
        {"a quarter off", 2.0f, 1.5f, 1.5f, 0.0f, -0.55f * 0.5f * 0.1f},
        // Below 1 % of the tolerance and standing: no change, even outside [-1, 1].
        {"close, standing", 10.0f, 9.995f, 9.995f, 5.0f, 5.0f},
        // The same while moving towards the target: nudged by 0.02.
        {"close, moving towards", 10.0f, 9.995f, 9.99f, 0.5f, 0.5f - 0.02f * 0.005f * 0.1f},
        // Far off: clamped at exactly -1.
        {"clamped", 100.0f, 0.0f, 0.0f, 0.0f, -1.0f},
    };
    for (const auto& c : cases) {
        float steer = c.steer;
        ai::updateLinear(c.a, c.b, c.c, steer, 1.0f, 0.0f, 1.0f);
        EXPECT_NEAR(steer, c.expected, 1e-6f) << c.what;
    }
}

TEST_F(Regulators, AngleBandsAndTheLimitAwareForms) {
    const float degree = ai::kOneDegree;
    const struct {
        const char* what;
        float a, b, steer, expected;
    } cases[] = {
        // Exactly one tolerance-degree while growing: gain 1 x 180/pi, so the correction is 0.1 x 1.
        {"one degree growing", degree, 0.001f, 0.0f, -0.1f},
        // Below half a degree and not growing: no change.
        {"within half a degree", 0.4f * degree, 0.0f, 0.3f, 0.3f},
        // Three degrees, steady: band 0.8.
        {"three degrees", 3.0f * degree, 0.0f, 0.0f, -0.8f * 3.0f * 0.1f},
        {"clamped", -2.0f, 0.0f, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        float steer = c.steer;
        ai::updateAngle(c.a, c.b, steer, 1.0f, 0.0f, 1.0f);
        EXPECT_NEAR(steer, c.expected, 1e-5f) << c.what;
    }
    // Half a degree off but at nine tenths of the outer limit of 10: corrected at that level (0.2).
    float steer = 0.0f;
    ai::updateAngleOuterLimit(0.5f * degree, 0.0f, steer, 1.0f, 0.0f, 1.0f, 9.0f, 10.0f);
    EXPECT_NEAR(steer, -0.01f * 57.295776f * 0.5f * degree * 0.1f, 1e-6f);
    steer = 0.0f;
    ai::updateAngleOuterLimit(0.5f * degree, 0.0f, steer, 1.0f, 0.0f, 1.0f, 15.0f, 10.0f);
    EXPECT_NEAR(steer, -0.2f * 57.295776f * 0.5f * degree * 0.1f, 1e-6f);
    // Turning at 2 rad/s against a rate limit of 0.5: the level is 4.
    steer = 0.0f;
    ai::updateAngleAccelerationLimit(0.1f * degree, -0.2f, steer, 1.0f, 0.0f, 1.0f, 0.5f);
    const float predicted = 0.1f * degree;
    EXPECT_NEAR(steer, -1.0f * 57.295776f * predicted * 0.1f, 1e-6f);
}

TEST_F(Regulators, AStepThatIsNoTimeChangesNothing) {
    for (float step : {0.0f, -0.1f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        clock.step = step;
        float s[6] = {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f};
        ai::updateLinear(1, 0, 0, s[0], 1, 1, 1);
        ai::updateAngle(1, 1, s[1], 1, 1, 1);
        ai::updateAngleOuterLimit(1, 1, s[2], 1, 1, 1, 1, 1);
        ai::updateAngleAccelerationLimit(1, 1, s[3], 1, 1, 1, 1);
        ai::updateAngleDebug(1, 1, s[4], 1, 1, 1);
        float previous = 1, rate = 1, change = 1, authority = 1;
        ai::regulator(5, 0, previous, rate, change, authority, 1, s[5]);
        for (float v : s) EXPECT_EQ(v, 0.3f) << step;
    }
    EXPECT_EQ(capture.output(), "");
}

TEST_F(Regulators, SimpleChangeAndBangBangRegulatorsAndTheDebugLines) {
    float out = 0.0f;
    ai::simpleReg(0.3f, 2.0f, 7.0f, out);
    EXPECT_EQ(out, -1.0f);
    float ignored = 0.0f;
    ai::changeReg(3.0f, 0.5f, 0, 0, ignored, out);
    EXPECT_EQ(out, 1.0f);
    EXPECT_EQ(capture.output(), "\nSTREAM_DEBUG: 1 0.5 3 0.5\nSTREAM_ERROR: Not using changeReg!");
    // Far from the target with no travel while stopping: full step towards it (mode 2).
    float previous = 0, rate = 0, change = 0, authority = 1, output = 0;
    ai::regulator(10, 0, previous, rate, change, authority, 0.5f, output);
    EXPECT_EQ(output, 0.5f);
    EXPECT_EQ(change, -0.5f);
    float steer = 0.2f;
    ai::updateLinearDebug(1, 1, 1, steer, 1, 0, 1);
    ai::updateAngleDebug(0, 0, steer, 1, 0, 1);
    EXPECT_NE(capture.output().find("\nSTREAM_DEBUG: 2 0.5 10 10 0 0\nSTREAM_DEBUG: 1 1 1\nSTREAM_DEBUG: Org: 1 Acc: 0 "
                                    "Diff: 0 Steer: 0.2\nSTREAM_DEBUG: 0 0\nSTREAM_DEBUG: ===Org: 0 Acc: 0 Diff: 0 "
                                    "Steer: 0.2"),
              std::string::npos)
        << capture.output();
}

TEST(BoxesAndSegments, RaysLeaveBoxesAndPointsLieInThem) {
    korrin_test::AssertCapture capture;
    const Pos2 lower(0, 0), upper(10, 10);
    Pos2 out(-1, -1);
    const struct {
        const char* what;
        Pos2 start;
        Vec2 direction;
        bool found;
        Pos2 exit;
    } cases[] = {
        {"from the border", Pos2(0, 5), Vec2(1, 0), true, Pos2(10, 5)},
        {"up", Pos2(5, 5), Vec2(0, 1), true, Pos2(5, 10)},
        {"down left", Pos2(5, 5), Vec2(-1, -1), true, Pos2(0, 0)},
        {"from outside", Pos2(-1, 5), Vec2(1, 0), false, Pos2(-1, -1)},
        {"no direction", Pos2(5, 5), Vec2(0, 0), false, Pos2(-1, -1)},
    };
    for (const auto& c : cases) {
        out = Pos2(-1, -1);
        EXPECT_EQ(ai::getIntersection(lower, upper, c.direction, c.start, out), c.found) << c.what;
        EXPECT_NEAR(out.x, c.exit.x, 1e-5f) << c.what;
        EXPECT_NEAR(out.y, c.exit.y, 1e-5f) << c.what;
    }
    // A box of no width: the start itself.
    EXPECT_TRUE(ai::getIntersection(Pos2(3, 0), Pos2(3, 10), Vec2(1, 0), Pos2(3, 4), out));
    EXPECT_EQ(out, Pos2(3, 4));
    EXPECT_TRUE(ai::isInBox(Pos2(10, 0), lower, upper));
    EXPECT_FALSE(ai::isInBox(Pos2(10.001f, 5), lower, upper));
}

TEST(BoxesAndSegments, OverlapsOfBoxesAndSegments) {
    korrin_test::AssertCapture capture;
    const Pos2 a1(0, 0), a2(10, 10);
    Pos2 o1, o2;
    // Overlapping corners: the overlap's diagonal.
    ASSERT_TRUE(ai::getBoxIntersections(a1, a2, Pos2(5, 5), Pos2(15, 15), o1, o2));
    EXPECT_EQ(o1, Pos2(5, 5));
    EXPECT_EQ(o2, Pos2(10, 10));
    // Touching along an edge: the degenerate span on it.
    ASSERT_TRUE(ai::getBoxIntersections(a1, a2, Pos2(10, 0), Pos2(20, 10), o1, o2));
    EXPECT_EQ(o1, Pos2(10, 0));
    EXPECT_EQ(o2, Pos2(10, 10));
    // Apart in x, on either side; apart in y.
    EXPECT_FALSE(ai::getBoxIntersections(a1, a2, Pos2(11, 0), Pos2(20, 10), o1, o2));
    EXPECT_FALSE(ai::getBoxIntersections(a1, a2, Pos2(-20, 0), Pos2(-11, 10), o1, o2));
    EXPECT_FALSE(ai::getBoxIntersections(a1, a2, Pos2(0, 11), Pos2(10, 20), o1, o2));
    EXPECT_EQ(capture.output(), "\nSTREAM_DEBUG: Intersect1\nSTREAM_DEBUG: Intersect2\nSTREAM_DEBUG: Intersect3");
    // Segments on one line overlap from the later start to the earlier end; crossing ones meet.
    bool overlap = false;
    ASSERT_TRUE(ai::getLineIntersections(Pos2(0, 0), Pos2(10, 0), Pos2(5, 0), Pos2(15, 0), o1, o2, overlap, 0, 0));
    EXPECT_TRUE(overlap);
    EXPECT_EQ(o1, Pos2(5, 0));
    EXPECT_EQ(o2, Pos2(10, 0));
    ASSERT_TRUE(ai::getLineIntersections(Pos2(0, 5), Pos2(10, 5), Pos2(3, 0), Pos2(3, 10), o1, o2, overlap, 0, 1));
    EXPECT_FALSE(overlap);
    EXPECT_EQ(o1, Pos2(3, 5));
    EXPECT_FALSE(ai::getLineIntersections(Pos2(0, 5), Pos2(10, 5), Pos2(3, 6), Pos2(3, 10), o1, o2, overlap, 0, 1));
}

}  // namespace
