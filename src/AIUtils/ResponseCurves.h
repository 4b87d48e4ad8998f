#pragma once
// Response curves: a value from 0 to 1 goes in, a shaped value comes out. The three fixed curves
// answer from a table of 101 samples (x = i / 100) read by linear interpolation; a custom curve
// samples any function over a range at a fixed step and answers from its own table.
namespace vosk::qv::ai {

// A logistic of slope 9 around 0.5, from exactly 0 to exactly 1.
class SCurve {
public:
    SCurve() { init(); }
    // Fills the table once; later calls leave it.
    static void init();
    // The 101 samples, entry i at x = i / 100 (built first when needed).
    static const float* getCurveValues();
    // 1 from x = 1 on, 0 below 0 (and for NaN).
    static float calculate(float x);
};

// x to the sixth power.
class JCurve {
public:
    JCurve() { init(); }
    static void init();
    // The 101 samples, entry i at x = i / 100 (built first when needed).
    static const float* getCurveValues();
    // Above 1: 1 + x / 100; below 0 (and NaN): 0.
    static float calculate(float x);
};

// A straight rise to 0.526358 at 0.18, then a hyperbola flattening towards 1.
class DecleiningSlopeCurve {
public:
    DecleiningSlopeCurve() { init(); }
    static void init();
    // The 101 samples, entry i at x = i / 100 (built first when needed).
    static const float* getCurveValues();
    // Above 1: 1; below 0 (and NaN): 0.
    static float calculate(float x);
};

class CustomCurve {
public:
    using Function = float (*)(float);

    // Samples fn from min to max at the step; N = (max - min) / step, truncated.
    CustomCurve(Function fn, float min, float max, float step);
    CustomCurve(const CustomCurve& other);
    CustomCurve& operator=(const CustomCurve& other);
    ~CustomCurve();

    // 0 outside the range (and for NaN). Without interpolation the sample at or below x; with it
    // the straight line between the samples around x, and 0 from the last sample on.
    float calculate(float x, bool interpolate) const;
    // |x|, and whether x is at least 0.
    float calculateEstimation(float x, bool& positive) const;
    // 1 + 1.012 (2x - 0.95)^21: about 1 over most of 0 to 1, 0.655 at 0 and 3.819 at 1.
    static float modifiedSoftStepFunc(float x);

    int getN() const { return mN; }
    // Entry i of the table (0 to N).
    float getSample(int i) const { return i >= 0 && i <= mN ? mTable[i] : 0.0f; }

    // Self-tests, printed on the channel stream.
    void getStatistics(float density, float low, float high, int runs) const;
    bool testBounds(float density, float low, float high) const;
    void accuracyTest(float density) const;
    float testAccuracy(float density, bool interpolate) const;
    void performanceTest(int runs) const;

    // The most steps a curve takes: a range and step that ask for more (or for none, or for a
    // number that is not finite) get a table of one sample.
    static constexpr int kMaxSteps = 1 << 20;

private:
    void init();

    Function mFunction;
    float* mTable = nullptr;
    int mN = 0;
    float mMin;
    float mMax;
    float mStep;
};

}  // namespace vosk::qv::ai
