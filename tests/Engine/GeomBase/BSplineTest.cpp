// B-spline curves: agreement with SciPy, the arc-length table and its coherent search, and the
// handling of parameters outside the curve.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/GeomBase/BSpline.h"
#include "Engine/Io/AssertCapture.h"
#include "support/TestPaths.h"

using vosk::zarn::Vec3;
using vosk::zarn::geom::BSpline;
using vosk::zarn::geom::SplineCoherence;

namespace {

// Points and derivatives from tools/testtools/spline_reference.py, six numbers per parameter.
std::vector<std::vector<double>> splineReference(const std::string& args, const std::vector<Vec3>& points,
                                                 const std::vector<float>& us) {
    // The script reads two lines: the points, each closed by a semicolon, and then the parameters.
    // Default formatting keeps six significant digits, enough for values such as 5.875 or 5.999.
    std::ostringstream input;
    for (const Vec3& p : points) input << p.x << ' ' << p.y << ' ' << p.z << ';';
    input << '\n';
    for (float u : us) input << u << ' ';
    input << '\n';
    // The process id keeps test processes that run at the same time from overwriting each other's
    // input.
    const std::string inputPath = testing::TempDir() + "spline-ref-" + std::to_string(::getpid());
    {
        FILE* f = std::fopen(inputPath.c_str(), "w");
        std::fputs(input.str().c_str(), f);
        // Closing flushes the text, which must be on disk before the script is started.
        std::fclose(f);
    }
    const std::string command = "/usr/bin/python3 " + korrin_test::sourceDir() +
                                "/tools/testtools/spline_reference.py " + args + " < '" + inputPath + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::vector<std::vector<double>> rows;
    // Without a pipe the result is empty, and the callers notice through their comparison of the
    // row count.
    if (pipe == nullptr) return rows;
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    // Reached only after the output was read to its end, so the script cannot be stuck writing to
    // a full pipe. The result is its exit status, and the input file can be removed once it has
    // finished.
    EXPECT_EQ(::pclose(pipe), 0) << command;
    std::remove(inputPath.c_str());
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        // Rows start as six zeros, so a field missing from the output reads as 0 and does not
        // shift the others.
        std::vector<double> row(6);
        for (double& v : row) fields >> v;
        rows.push_back(row);
    }
    return rows;
}

// Compares each component by itself, so a failure shows which one is off. A tolerance of 0 asks
// for exact equality.
void expectSplineNear(const Vec3& v, double x, double y, double z, double tolerance, const std::string& what) {
    EXPECT_NEAR(v.x, x, tolerance) << what;
    EXPECT_NEAR(v.y, y, tolerance) << what;
    EXPECT_NEAR(v.z, z, tolerance) << what;
}

const std::vector<Vec3> kControl = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}, {5, 1, 1}, {6, -1, 0}, {7, 2, 3}};

}  // namespace

TEST(BSplineCurve, AgreesWithSciPyOnClampedUniformKnots) {
    for (int degree = 1; degree <= 4; ++degree) {
        BSpline curve;
        ASSERT_TRUE(curve.constructFromCV(degree, kControl, 4, false)) << degree;
        const int n = curve.getSegmentCount();
        // Seven control vertices give 7 - degree segments: 6 for degree 1 down to 3 for degree 4.
        ASSERT_EQ(n, int(kControl.size()) - degree);
        std::vector<float> us;
        // Steps of 1/8 are exact in a float, so the parameters hit every knot and the end itself.
        // For degree 3 that is 0 to 4 in 33 values.
        for (int i = 0; i <= 8 * n; ++i) us.push_back(float(i) / 8.0f);
        // A point just before the end, still inside the last segment, next to the end value that
        // needs its own handling.
        us.push_back(float(n) - 0.001f);
        const auto expected = splineReference("bspline " + std::to_string(degree), kControl, us);
        // Stops the test before the loop indexes rows that a failed script did not deliver.
        ASSERT_EQ(expected.size(), us.size());
        for (std::size_t i = 0; i < us.size(); ++i) {
            const std::string what = "degree " + std::to_string(degree) + " u " + std::to_string(us[i]);
            expectSplineNear(curve.evaluateUniform(us[i]), expected[i][0], expected[i][1], expected[i][2], 1e-5, what);
            expectSplineNear(curve.tangentUniform(us[i]), expected[i][3], expected[i][4], expected[i][5], 1e-4, what);
        }
    }
}

TEST(BSplineCurve, CubicThroughPointsAgreesWithSciPyHermite) {
    const std::vector<Vec3> points = {{0, 0, 0}, {2, 1, 0}, {3, 3, 1}, {1, 4, 2}, {-1, 2, 2}};
    BSpline curve;
    ASSERT_TRUE(curve.constructFromEP(3, points, 5, false));
    // A curve through points has one segment per gap, so five points give 4, unlike the count from
    // control vertices.
    ASSERT_EQ(curve.getSegmentCount(), 4);
    std::vector<float> us;
    for (int i = 0; i <= 40; ++i) us.push_back(float(i) / 10.0f);
    const auto expected = splineReference("hermite", points, us);
    ASSERT_EQ(expected.size(), us.size());
    for (std::size_t i = 0; i < us.size(); ++i) {
        const std::string what = "u " + std::to_string(us[i]);
        expectSplineNear(curve.evaluateUniform(us[i]), expected[i][0], expected[i][1], expected[i][2], 1e-5, what);
        expectSplineNear(curve.tangentUniform(us[i]), expected[i][3], expected[i][4], expected[i][5], 1e-4, what);
    }
}

TEST(BSplineCurve, ConstructionCasesOfTheCurveKinds) {
    BSpline cubic;
    const std::vector<Vec3> four = {{1, 2, 3}, {4, 0, 0}, {5, 5, 5}, {-1, -2, -3}};
    ASSERT_TRUE(cubic.constructFromCV(3, four, 10, false));
    EXPECT_EQ(cubic.getSegmentCount(), 1);
    EXPECT_EQ(cubic.getDegree(), 3);
    expectSplineNear(cubic.evaluateUniform(0), 1, 2, 3, 1e-6, "start");
    expectSplineNear(cubic.evaluateUniform(1), -1, -2, -3, 1e-5, "end");
    // The end parameter equals the segment count, but it belongs to the last segment; answering 1
    // would point past the only one.
    EXPECT_EQ(cubic.getSegment(1.0f), 0);
    // A cubic has four coefficients per component. A segment index that does not exist, as in the
    // next check, gives an empty result.
    EXPECT_EQ(cubic.getSegmentPolynom(0, 2).size(), 4u);
    EXPECT_EQ(cubic.getSegmentPolynom(1, 0).size(), 0u);

    const struct {
        const char* what;
        bool fromPoints;
        int degree;
        std::size_t points;
        int samples;
    } refused[] = {
        {"as many control vertices as the degree", false, 3, 3, 4},
        {"degree 0", false, 0, 4, 4},
        {"negative degree", false, -2, 4, 4},
        {"no samples", false, 2, 4, 0},
        {"degree 2 through points", true, 2, 4, 4},
        {"one point", true, 1, 1, 4},
        {"no samples through points", true, 3, 4, 0},
    };
    // A refused construction has to leave an empty curve with no segments and no length. Three
    // vertices at degree 3 are the nearest miss, since 3 - 3 leaves no segment.
    for (const auto& c : refused) {
        BSpline curve;
        const std::vector<Vec3> points(c.points, Vec3(1, 2, 3));
        const bool built = c.fromPoints ? curve.constructFromEP(c.degree, points, c.samples, false)
                                        : curve.constructFromCV(c.degree, points, c.samples, false);
        EXPECT_FALSE(built) << c.what;
        EXPECT_EQ(curve.getSegmentCount(), 0) << c.what;
        EXPECT_EQ(curve.getMaxParameter(), 0.0f) << c.what;
    }

    BSpline copy;
    copy = cubic;
    auto& same = copy;  // self-assignment, written so that the compiler does not object
    copy = same;
    // Evaluated after the self-assignment with tolerance 0, so a copy that lost or altered its
    // coefficients on the way would fail.
    expectSplineNear(copy.evaluateUniform(0.3f), cubic.evaluateUniform(0.3f).x, cubic.evaluateUniform(0.3f).y,
                     cubic.evaluateUniform(0.3f).z, 0, "copy");
    EXPECT_EQ(copy.getMaxParameter(), cubic.getMaxParameter());
}

TEST(BSplineCurve, ArcLengthOfTheLinearCurve) {
    BSpline line;
    // Two legs of length 1 at a right angle, with 4 samples per segment: total length 2 and 8
    // samples.
    ASSERT_TRUE(line.constructFromEP(1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 4, false));
    EXPECT_FLOAT_EQ(line.getMaxParameter(), 2.0f);
    EXPECT_EQ(line.getSampleCount(), 8);
    // A length of 1.5 covers the first leg and half of the second, which ends at (1, 0.5, 0).
    expectSplineNear(line.evaluate(1.5f, nullptr), 1, 0.5, 0, 1e-6, "evaluate(1.5)");
    expectSplineNear(line.tangent(0.5f, nullptr), 1, 0, 0, 1e-6, "tangent(0.5)");
    EXPECT_EQ(line.getSegment(2.0f), 1);
    expectSplineNear(line.evaluateUniform(2.0f), 1, 1, 0, 0, "end");
    EXPECT_FLOAT_EQ(line.getNonUniform(2.0f), 2.0f);
    // Both legs have length 1, so arc length and uniform parameter coincide on this curve and the
    // conversions must return their input.
    EXPECT_FLOAT_EQ(line.getNonUniform(0.75f), 0.75f);
    EXPECT_FLOAT_EQ(line.getUniform(2.0f, nullptr), 2.0f);
    EXPECT_FLOAT_EQ(line.getUniform(1.25f, nullptr), 1.25f);
    EXPECT_FLOAT_EQ(line.getUniformFullBinarySearch(0.0f), 0.0f);
}

TEST(BSplineCurve, CoherentStepsProbeNeighboursOnly) {
    BSpline curve;
    ASSERT_TRUE(curve.constructFromCV(3, kControl, 10, false));
    const float total = curve.getMaxParameter();
    // The coherence remembers the last place on the curve, so a nearby move can start from there.
    // The caller owns it and deletes it at the end.
    SplineCoherence* c = curve.createCoherence();
    curve.resetCoherence(c, true);
    // Taken before the loop, because the comparison inside calls the full search once per step and
    // so adds exactly 400 itself.
    const unsigned searches = curve.getFullSearchCount();
    for (int i = 1; i <= 400; ++i) {
        // Four segments of 10 samples make 40 samples, so 400 steps average ten to a sample and a
        // move seldom goes beyond a neighbour.
        const float s = total * float(i) / 400.0f;
        curve.moveCoherence(c, s);
        EXPECT_FLOAT_EQ(curve.getCoherence(c), s);
        EXPECT_NEAR(curve.getCoherenceUniform(c), curve.getUniformFullBinarySearch(s), 1e-5) << s;
    }
    // Jumps to near either end start probing from that end.
    curve.moveCoherence(c, total * 0.02f);
    EXPECT_EQ(curve.getFullSearchCount(), searches + 400);  // only the reference searches above
    curve.moveCoherence(c, total * 0.99f);
    EXPECT_EQ(curve.getFullSearchCount(), searches + 400);
    // Converting the found parameter back to a length checks the place without running another
    // full search, which would upset the count.
    EXPECT_NEAR(curve.getNonUniform(curve.getCoherenceUniform(c)), total * 0.99f, 1e-4);
    curve.moveCoherence(c, total * 0.5f);  // far from the last place and from both ends
    EXPECT_EQ(curve.getFullSearchCount(), searches + 401);
    EXPECT_NEAR(curve.getNonUniform(curve.getCoherenceUniform(c)), total * 0.5f, 1e-4);

    // False puts the coherence at the end of the curve, where true put it at the start.
    curve.resetCoherence(c, false);
    EXPECT_FLOAT_EQ(curve.getCoherence(c), total);
    EXPECT_FLOAT_EQ(curve.getCoherenceUniform(c), float(curve.getSegmentCount()));
    // Moving by uniform parameter has to bring the stored arc length along, or the next move by
    // length would start from a stale place.
    curve.moveCoherenceUniform(c, 1.5f);
    EXPECT_FLOAT_EQ(curve.getCoherence(c), curve.getNonUniform(1.5f));
    delete c;
}

TEST(BSplineCurve, ParametersOutsideTheCurve) {
    BSpline open;
    ASSERT_TRUE(open.constructFromCV(2, kControl, 3, false));
    const float total = open.getMaxParameter();
    const Vec3 start = open.evaluateUniform(0);
    const Vec3 end = open.evaluateUniform(float(open.getSegmentCount()));
    {
        // Limited to this block, so the reports of the open curve stay apart from those of the
        // closed one, which must make none.
        korrin_test::AssertCapture capture;
        expectSplineNear(open.evaluateUniform(-3), start.x, start.y, start.z, 0, "below");
        expectSplineNear(open.evaluate(total + 100, nullptr), end.x, end.y, end.z, 1e-5, "past");
        EXPECT_FLOAT_EQ(open.getUniform(1e30f, nullptr), float(open.getSegmentCount()));
        EXPECT_FLOAT_EQ(open.getNonUniform(std::nanf("")), 0.0f);
        const auto& reports = capture.get();
        // Guards the indexing below. The reports come in call order: the uniform parameter -3
        // first, then the length past the end.
        ASSERT_GE(reports.size(), 3u);
        EXPECT_EQ(reports[0].expression, "0");
        EXPECT_EQ(reports[0].path, "Engine/GeomBase/BSpline");
        EXPECT_EQ(reports[0].message, "BSpline::getValidUniformParameter() parameter out of range");
        EXPECT_EQ(reports[1].message, "BSpline::getValidParameter() parameter out of range");
    }

    BSpline closed;
    ASSERT_TRUE(closed.constructFromCV(3, kControl, 5, true));
    const float n = float(closed.getSegmentCount());
    korrin_test::AssertCapture capture;
    const Vec3 wrapped = closed.evaluateUniform(-0.5f);
    const Vec3 inside = closed.evaluateUniform(n - 0.5f);
    // A closed curve wraps where an open one clamps: -0.5 is the same place as n - 0.5.
    expectSplineNear(wrapped, inside.x, inside.y, inside.z, 1e-5, "closed -0.5");
    const Vec3 far = closed.evaluateUniform(2 * n + 1.25f);
    const Vec3 near = closed.evaluateUniform(1.25f);
    // Two whole rounds are taken off to reach 1.25. The tolerance is wider because the larger
    // parameter keeps fewer fractional bits.
    expectSplineNear(far, near.x, near.y, near.z, 1e-4, "closed 2n + 1.25");
    // Taking the length off step by step would never finish here: at 1e30 a float does not change
    // when a small number is subtracted.
    closed.evaluate(1e30f, nullptr);  // ends at once
    closed.evaluate(-std::numeric_limits<float>::infinity(), nullptr);
    EXPECT_TRUE(capture.get().empty());

    // A closed curve of no length and samples of no length answer their start.
    BSpline point;
    ASSERT_TRUE(point.constructFromEP(1, {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}}, 4, true));
    // With a length of 0, no wrapping could bring 5 into range, so this case needs an answer of
    // its own.
    EXPECT_EQ(point.getMaxParameter(), 0.0f);
    expectSplineNear(point.evaluate(5.0f, nullptr), 2, 2, 2, 0, "no length");
    const float anywhere = point.getUniform(0.0f, nullptr);
    // All points coincide, so every parameter within the range describes the right place and no
    // single value is demanded.
    EXPECT_TRUE(anywhere >= 0.0f && anywhere <= 2.0f) << anywhere;
    BSpline pause;  // its first segment has no length
    ASSERT_TRUE(pause.constructFromEP(1, {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 2, false));
    SplineCoherence* c = pause.createCoherence();
    EXPECT_EQ(pause.getUniform(0.0f, c), 0.0f);  // sample 0 is matched and answers its start
    expectSplineNear(pause.evaluate(0.0f, nullptr), 0, 0, 0, 0, "pause");
    // The first segment takes up parameter 0 to 1 but no length, so a length of 0.25 lies in the
    // second one, at 1 + 0.25.
    EXPECT_FLOAT_EQ(pause.getUniform(0.25f, nullptr), 1.25f);
    // The coherence was left on a sample of no length by the earlier call, and moving on from
    // there must give the same answer as a fresh search.
    EXPECT_FLOAT_EQ(pause.getUniform(0.75f, c), 1.75f);
    delete c;
}
