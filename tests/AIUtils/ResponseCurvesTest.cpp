// The response curves: the fixed tables against their rules and telling rows, their reading with
// its guards, and custom curves with their sampling, copies and self-tests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "AIUtils/ResponseCurves.h"
#include "Engine/Core/Debug.h"

using namespace vosk::qv::ai;

namespace {

// A straight line, so interpolating between its samples gives back x itself; an error in a custom
// curve built on it comes from the table or the index, not from the shape of the function.
float identity(float x) { return x; }
// A bent curve, so the two ways of reading a table give different answers between samples.
float square(float x) { return x * x; }

// Every entry within 1e-6 of its rule, and the curves through their telling rows.
TEST(ResponseCurves, FixedTablesFollowTheirRules) {
    // The rule takes the table index, not x, and works in double, so its own rounding stays far
    // below the 1e-6 allowed.
    struct Curve {
        const char* name;
        const float* values;
        double (*rule)(int);
    };
    // The two ends of SCurve are pinned: the formula alone would give about 0.0012 at index 0.
    // Index 18 of DecleiningSlopeCurve still belongs to the straight piece, 0.0292421 * 18 =
    // 0.526358, where the fraction would give 0.520468.
    const Curve curves[] = {
        {"SCurve", SCurve::getCurveValues(),
         [](int i) { return i == 0     ? 0.0
                            : i == 100 ? 1.0
                                       : 1.02 / (1 + std::exp(-9 * (i / 100.0 - 0.5))) - 0.01; }},
        {"JCurve", JCurve::getCurveValues(), [](int i) { return std::pow(i / 100.0, 6); }},
        {"DecleiningSlopeCurve", DecleiningSlopeCurve::getCurveValues(),
         [](int i) { return i <= 18 ? 0.0292421 * i : (21 * (i / 100.0) - 2) / (19 * (i / 100.0)); }},
    };
    // The tables have 101 entries, both ends included, so the loop runs to 100.
    for (const Curve& c : curves)
        for (int i = 0; i <= 100; ++i) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(i));
            EXPECT_NEAR(c.values[i], c.rule(i), 1e-6);
        }
    struct Row {
        float (*calculate)(float);
        float x;
        double value;
    };
    const Row rows[] = {
        {&SCurve::calculate, 0.01f, 0.00224939},
        {&SCurve::calculate, 0.1f, 0.0171289},
        {&SCurve::calculate, 0.5f, 0.5},
        {&SCurve::calculate, 0.9f, 0.982871},
        {&SCurve::calculate, 0.99f, 0.997751},
        {&JCurve::calculate, 0.1f, 0.000001},
        {&JCurve::calculate, 0.5f, 0.015625},
        {&JCurve::calculate, 0.9f, 0.531441},
        {&DecleiningSlopeCurve::calculate, 0.18f, 0.526358},
        {&DecleiningSlopeCurve::calculate, 0.19f, 0.551246},
        {&DecleiningSlopeCurve::calculate, 0.2f, 0.578947},
        {&DecleiningSlopeCurve::calculate, 0.5f, 0.894737},
        {&DecleiningSlopeCurve::calculate, 1.0f, 1.0},
    };
    // The expected values are written with about six digits, so the tolerance is a little wider
    // than for the tables.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        EXPECT_NEAR(r.calculate(r.x), r.value, 2e-6);
    }
}

TEST(ResponseCurves, FixedCurvesOutsideTheirTables) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float (*calculate)(float);
        float x;
        float value;
    };
    // Below 0 and for NaN the three curves answer 0. Above 1 they part: SCurve and
    // DecleiningSlopeCurve hold 1, while JCurve gives 1.02 at x = 2.
    const Case cases[] = {
        {&SCurve::calculate, 1.0f, 1.0f},
        {&SCurve::calculate, 7.0f, 1.0f},
        {&SCurve::calculate, -0.1f, 0.0f},
        {&SCurve::calculate, nan, 0.0f},
        {&JCurve::calculate, 2.0f, 1.02f},
        {&JCurve::calculate, 1.0f, 1.0f},
        {&JCurve::calculate, -3.0f, 0.0f},
        {&JCurve::calculate, nan, 0.0f},
        {&DecleiningSlopeCurve::calculate, 1.5f, 1.0f},
        {&DecleiningSlopeCurve::calculate, -0.5f, 0.0f},
        {&DecleiningSlopeCurve::calculate, nan, 0.0f},
        // Just below 1, the last pair of samples is read, never past the table.
        {&JCurve::calculate, std::nextafter(1.0f, 0.0f), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(c.calculate(c.x), c.value, 1e-5);
    }
    // Halfway between entries 0 and 1. Entry 0 is 0, so linear interpolation gives half of entry
    // 1.
    EXPECT_NEAR(SCurve::calculate(0.005f), SCurve::calculate(0.01f) / 2, 1e-7);
    // Halfway between entries 18 and 19, where the rule changes from one piece to the other: the
    // reading is still the plain mean, 0.538802.
    EXPECT_NEAR(DecleiningSlopeCurve::calculate(0.185f), (0.526358 + 0.551246) / 2, 2e-6);
}

TEST(ResponseCurves, CustomCurveSamplesItsRange) {
    // The step does not divide the range: 1 / 0.3 = 3.33 is cut to 3 intervals. The samples are
    // then spread evenly over the whole range, at 0, 1/3, 2/3 and 1 rather than at multiples of
    // 0.3, and N intervals have N + 1 samples.
    CustomCurve curve(&identity, 0.0f, 1.0f, 0.3f);
    ASSERT_EQ(curve.getN(), 3);
    for (int i = 0; i <= 3; ++i) EXPECT_NEAR(curve.getSample(i), i / 3.0, 1e-6);
    struct Case {
        float x;
        bool interpolate;
        float value;
    };
    // Without interpolation the sample at or below x is taken: 0.5 * 3 = 1.5 reads sample 1, which
    // is 1/3. The upper end itself is valid only without interpolation; the interpolated reading
    // answers 0 there, as it does outside the range.
    const Case cases[] = {
        {0.5f, false, 1 / 3.0f}, {0.5f, true, 0.5f},  {1.0f, false, 1.0f}, {1.0f, true, 0.0f},
        {-0.01f, false, 0.0f},   {1.01f, true, 0.0f}, {0.0f, true, 0.0f},  {0.9f, true, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + (c.interpolate ? " interpolated" : ""));
        EXPECT_NEAR(curve.calculate(c.x, c.interpolate), c.value, 1e-6);
    }
    EXPECT_EQ(curve.calculate(std::numeric_limits<float>::quiet_NaN(), false), 0.0f);

    // The fire behaviour's curve.
    CustomCurve soft(&CustomCurve::modifiedSoftStepFunc, 0.0f, 1.0f, 0.03f);
    EXPECT_EQ(soft.getN(), 33);
    // The function starts above 0 and rises well past 1 at the end of its range, so its result
    // must not be taken for a factor between 0 and 1.
    EXPECT_NEAR(CustomCurve::modifiedSoftStepFunc(0.0f), 0.655, 1e-3);
    EXPECT_NEAR(CustomCurve::modifiedSoftStepFunc(0.9f), 1.033, 1e-3);
    EXPECT_NEAR(CustomCurve::modifiedSoftStepFunc(1.0f), 3.819, 1e-3);
    EXPECT_EQ(CustomCurve::modifiedSoftStepFunc(0.475f), 1.0f);
    bool positive = false;
    // The result is the magnitude, and the sign comes back through the flag; zero counts as
    // positive.
    EXPECT_EQ(soft.calculateEstimation(-2.5f, positive), 2.5f);
    EXPECT_FALSE(positive);
    EXPECT_EQ(soft.calculateEstimation(0.0f, positive), 0.0f);
    EXPECT_TRUE(positive);
}

// Copies build tables of their own; a range or step that asks for no step, or for too many, keeps
// one sample.
TEST(ResponseCurves, CustomCurveCopiesAndDegenerateRanges) {
    // Held by pointer so that it can be destroyed before the copies are read. A copy that shared
    // its table would then read freed memory.
    auto original = std::make_unique<CustomCurve>(&square, 0.0f, 2.0f, 0.5f);
    CustomCurve copy(*original);
    // Starts with another function, range and step, so the assignment has to replace all of them
    // along with the table.
    CustomCurve assigned(&identity, 0.0f, 1.0f, 0.1f);
    assigned = *original;
    CustomCurve& self = assigned;
    // An assignment that freed its own table before copying from the source would lose the data
    // here.
    assigned = self;
    original.reset();
    for (const CustomCurve* c : {&copy, &assigned}) {
        EXPECT_EQ(c->getN(), 4);
        // With a step of 0.5, x = 1.5 is sample 3, which is 2.25. 1.25 lies midway between the
        // samples 1 and 2.25, which gives 1.625, where the function itself would give 1.5625.
        EXPECT_NEAR(c->calculate(1.5f, false), 2.25f, 1e-6);
        EXPECT_NEAR(c->calculate(1.25f, true), 1.625f, 1e-6);
    }
    struct Case {
        float min, max, step;
    };
    // In order: no step, a step backwards, a reversed range, a step wider than the range, a
    // quotient of 1e60 that no float or int can hold, and a NaN bound.
    for (const Case& c : {Case{0, 1, 0}, Case{0, 1, -0.1f}, Case{1, 0, 0.1f}, Case{0, 1, 2}, Case{0, 1e30f, 1e-30f},
                          Case{0, std::numeric_limits<float>::quiet_NaN(), 0.1f}}) {
        SCOPED_TRACE(c.step);
        CustomCurve curve(&identity, c.min, c.max, c.step);
        EXPECT_EQ(curve.getN(), 0);
        EXPECT_EQ(curve.calculate(c.min, true), 0.0f);
        // The one sample is the function at the upper bound. The condition leaves out the reversed
        // range and also the NaN bound, since a comparison with NaN is false.
        if (c.min <= c.max) {
            EXPECT_EQ(curve.calculate(c.min, false), c.max);
        }
    }
}

TEST(ResponseCurves, CustomCurveSelfTests) {
    std::ostringstream out;
    // The stream is a local of this test, so the channel must be set back to null before the test
    // ends.
    vosk::zarn::setChannelStream(&out);
    CustomCurve curve(&square, 0.0f, 1.0f, 0.25f);
    // The last two arguments are the bounds. The sample at 0.75 is 0.5625, above 0.5, and both
    // ways of reading report it.
    EXPECT_FALSE(curve.testBounds(1.0f, 0.0f, 0.5f));
    const std::string bounds = out.str();
    EXPECT_NE(bounds.find("Interpolated value[0.75] = 0.5625 is out of boundary (0,0.5)\n"), std::string::npos)
        << bounds;
    EXPECT_NE(bounds.find("Non-interpolated value[0.75] = 0.5625 is out of boundary (0,0.5)\n"), std::string::npos);
    EXPECT_NE(bounds.find("BOUNDS CHECK : Failed\n"), std::string::npos);
    out.str("");
    EXPECT_TRUE(curve.testBounds(2.0f, 0.0f, 1.0f));
    EXPECT_EQ(out.str(), "All values are within bounds (0,1)\n");
    // Sampled at its own points the table is exact.
    EXPECT_EQ(curve.testAccuracy(1.0f, false), 0.0f);
    // The result is an error, not an accuracy: 0 is a perfect table. Between the samples the
    // interpolated reading lies closer to the square.
    EXPECT_GT(curve.testAccuracy(4.0f, false), curve.testAccuracy(4.0f, true));
    out.str("");
    curve.getStatistics(1.0f, 0.0f, 1.0f, 10);
    const std::string statistics = out.str();
    vosk::zarn::setChannelStream(nullptr);
    // Timings differ from run to run, so only the fixed parts of the report are looked for.
    for (const char* part :
         {"\nCUSTOMCURVE STATISTICS\n----------------------\nCurve has 4 elements and uses a total of 40 bytes.\n\n",
          "All values are within bounds (0,1)\n", "\nACCURACY TESTS:\nCurve is 100% accurate without interpolation\n",
          "% accurate with interpolation\n", "\n\nCOMPARING PERFORMANCE:\nEach calculation is run 10 times.\n",
          "\nOriginal function took ", "Lookup without interpolation took ", "Lookup with interpolation took ",
          "\nPerfomance ratios are (original / no interpolation / interpolation)\n(1 / "})
        EXPECT_NE(statistics.find(part), std::string::npos) << part << "\n" << statistics;
}

}  // namespace
