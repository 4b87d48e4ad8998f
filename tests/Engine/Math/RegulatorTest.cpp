#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Math/Regulator.h"

using vosk::zarn::Regulator;

namespace {

struct RegulatorCapture {
    std::ostringstream out;
    RegulatorCapture() { vosk::zarn::setChannelStream(&out); }
    ~RegulatorCapture() { vosk::zarn::setChannelStream(nullptr); }
};

constexpr float Period = 0.05f;  // one regulation step per 1/20 s

}  // namespace

TEST(Regulator, NonPositiveReferenceDoesNothing) {
    for (float ref : {0.0f, -5.0f}) {
        Regulator r(ref);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(r.update(100.0f, Period), 0.0f);
        EXPECT_EQ(r.mInputCount, 0);
        EXPECT_EQ(r.mAccumulatedTime, 0.0f);
        EXPECT_EQ(r.mInputSum, 0.0);
        EXPECT_EQ(r.getOutput(), 300.0f);
    }
}

TEST(Regulator, StepsOncePerPeriodAndHoldsOutputBetween) {
    RegulatorCapture cap;
    Regulator r(40.0f);
    // Before the first step the starting output holds, whatever time has accumulated.
    EXPECT_EQ(r.update(10.0f, 0.02f), 300.0f);
    EXPECT_EQ(r.update(10.0f, 0.02f), 300.0f);
    EXPECT_EQ(r.mInputCount, 2);
    const float out = r.update(10.0f, 0.02f);  // 0.06 s: the step happens on this call
    EXPECT_EQ(r.mInputCount, 0);
    EXPECT_EQ(r.mAccumulatedTime, 0.0f);
    EXPECT_NE(out, 300.0f);
    EXPECT_EQ(out, r.getOutput());
    // Between steps the current output is returned.
    EXPECT_EQ(r.update(10.0f, 0.01f), out);

    // Exactly one period also steps.
    Regulator exact(40.0f);
    exact.update(40.0f, 0.025f);
    EXPECT_EQ(exact.mInputCount, 1);
    exact.update(40.0f, 0.025f);
    EXPECT_EQ(exact.mInputCount, 0);
}

TEST(Regulator, AverageAboveThresholdIsScaled) {
    Regulator r(40.0f);
    r.update(50.0f, 0.025f);
    r.update(70.0f, 0.025f);  // average 60, above 55: taken as 72
    EXPECT_FLOAT_EQ(r.mPrevInput, 72.0f);
    EXPECT_EQ(r.mImprovementCount, 1);  // |40 - 72| = 32 < 50

    Regulator below(40.0f);
    below.update(55.0f, Period);  // not above the threshold: unchanged
    EXPECT_FLOAT_EQ(below.mPrevInput, 55.0f);
}

TEST(Regulator, OutputIsClampedToItsBounds) {
    struct Case {
        float ref, input, output;
    };
    const Case cases[] = {
        // error 1000, integral 100, derivative -1000: correction 300, output 0, so the minimum
        {1000.0f, 0.0f, 20.0f},
        // a huge input drives the correction far below zero, so the maximum
        {40.0f, 1.0e6f, 1000.0f},
    };
    for (const Case& c : cases) {
        RegulatorCapture cap;
        Regulator r(c.ref);
        EXPECT_EQ(r.update(c.input, Period), c.output);
    }
}

TEST(Regulator, ThreeClearStepsMoveTheOutputBase) {
    struct Case {
        const char* name;
        float ref;
        std::vector<float> inputs;
        const char* text;
    };
    const Case cases[] = {
        {"three steps closer than the best deviation", 40.0f, {30.0f, 35.0f, 38.0f}, "Improved m_bestInputDelta: "},
        // worse than 50 + 0.05 * 100 = 55 three times (200 is taken as 240)
        {"three steps clearly worse", 100.0f, {0.0f, 200.0f, 10.0f}, "Disimproved m_bestInputDelta: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegulatorCapture cap;
        Regulator r(c.ref);
        double deviations = 0.0, outputs = 0.0;
        for (float in : c.inputs) {
            const float average = in > 55.0f ? in * 1.2f : in;
            deviations += std::fabs(c.ref - average);
            outputs += r.getOutput();  // the output before each step
            r.update(in, Period);
        }
        EXPECT_FLOAT_EQ(r.m_bestInputDelta, static_cast<float>(deviations / 3));
        EXPECT_FLOAT_EQ(r.m_outputBase, static_cast<float>(outputs / 3));
        EXPECT_EQ(r.mImprovementCount, 0);
        EXPECT_EQ(r.mWorseningCount, 0);
        std::ostringstream expected;
        expected << "\nSTREAM_DEBUG: " << c.text << r.m_bestInputDelta << " and m_outputBase: " << r.m_outputBase;
        EXPECT_EQ(cap.out.str(), expected.str());
    }
}

// A load whose measured rate falls as the output rises: rate = capacity / output. The regulator
// must bring the rate back to its reference after a step change, to within the 5 % band in which
// it holds its output still.
TEST(Regulator, ConvergesAfterAStepChange) {
    struct Case {
        const char* name;
        float ref, newRef;
        float capacity, newCapacity;
    };
    const Case cases[] = {
        {"capacity doubles", 40.0f, 40.0f, 12000.0f, 24000.0f},
        {"capacity halves", 40.0f, 40.0f, 24000.0f, 12000.0f},
        {"reference drops", 40.0f, 25.0f, 12000.0f, 12000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegulatorCapture cap;
        Regulator r(c.ref);
        float capacity = c.capacity;
        float output = 300.0f;
        float rate = 0.0f;
        const float dt = 1.0f / 60.0f;
        for (int frame = 0; frame < 60 * 20; ++frame) {
            if (frame == 60 * 5) {
                capacity = c.newCapacity;
                if (c.newRef != c.ref) r.setRefInput(c.newRef);
            }
            rate = capacity / output;
            output = r.update(rate, dt);
            ASSERT_GE(output, 20.0f);
            ASSERT_LE(output, 1000.0f);
        }
        const float settled = output;
        EXPECT_LT(std::fabs(rate - c.newRef), 0.05f * c.newRef) << "rate " << rate;
        // It stays there.
        for (int frame = 0; frame < 60 * 5; ++frame) {
            rate = capacity / output;
            output = r.update(rate, dt);
        }
        EXPECT_EQ(output, settled);
    }
}
