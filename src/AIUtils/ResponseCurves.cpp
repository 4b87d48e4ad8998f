/*
 * Turns an input into a shaped value by table lookup. The three fixed curves keep one static table
 * each, filled on first use by a rule over the sample index; a custom curve owns a heap table that
 * its constructors and assignment rebuild through init. The calculate methods settle out-of-range
 * and NaN input before they index a table. The self-tests at the end measure the custom lookup
 * against its function.
 */
#include "AIUtils/ResponseCurves.h"

#include <chrono>
#include <cmath>
#include <ostream>

#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

// 100 intervals need 101 entries. The factor 100 in interpolate and the i / 100.0 in the rules
// rest on this count and must change with it.
constexpr int kSamples = 101;

// One fixed curve's table, filled by its rule on first use.
struct CurveTable {
    float values[kSamples] = {};
    bool built = false;

    template <class Rule>
    void build(Rule rule) {
        if (built) return;
        for (int i = 0; i < kSamples; ++i) values[i] = float(rule(i));
        built = true;
    }

    // f x table[i + 1] + (1 - f) x table[i] at a = 100 x; the last entry at x = 1, never past it.
    float interpolate(float x) const {
        // For x = 0.255, a is about 25.5, so i = 25, f = 0.5 and the result lies halfway between
        // entries 25 and 26. At x = 1 there is no entry i + 1 to read.
        const float a = 100.0f * x;
        const int i = int(a);
        if (i >= kSamples - 1) return values[kSamples - 1];
        const float f = a - float(i);
        return f * values[i + 1] + (1.0f - f) * values[i];
    }
};

CurveTable sSCurve, sJCurve, sDecliningSlopeCurve;

double sRule(int i) {
    // The ends are set by hand because the formula misses them: it gives about 0.0012 at x = 0 and
    // 0.9988 at x = 1.
    if (i == 0) return 0.0;
    if (i == 100) return 1.0;
    const double x = i / 100.0;
    return 1.02 / (1.0 + std::exp(-9.0 * (x - 0.5))) - 0.01;
}

double jRule(int i) { return std::pow(i / 100.0, 6); }

double decliningSlopeRule(int i) {
    // The straight part also keeps x = 0 away from the division below. The hyperbola takes over at
    // i = 19 with about 0.551 and ends at 19 / 19 = 1.
    if (i <= 18) return 0.0292421 * i;
    const double x = i / 100.0;
    return (21.0 * x - 2.0) / (19.0 * x);
}

double milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

void SCurve::init() { sSCurve.build(sRule); }
void JCurve::init() { sJCurve.build(jRule); }
void DecleiningSlopeCurve::init() { sDecliningSlopeCurve.build(decliningSlopeRule); }

const float* SCurve::getCurveValues() {
    init();
    return sSCurve.values;
}
const float* JCurve::getCurveValues() {
    init();
    return sJCurve.values;
}
const float* DecleiningSlopeCurve::getCurveValues() {
    init();
    return sDecliningSlopeCurve.values;
}

float SCurve::calculate(float x) {
    if (x >= 1.0f) return 1.0f;
    // Negated so that NaN, for which x >= 0 is false, ends here instead of reaching the cast to an
    // index.
    if (!(x >= 0.0f)) return 0.0f;
    init();
    return sSCurve.interpolate(x);
}

float JCurve::calculate(float x) {
    if (x > 1.0f) return 1.0f + x / 100.0f;
    if (!(x >= 0.0f)) return 0.0f;
    init();
    return sJCurve.interpolate(x);
}

float DecleiningSlopeCurve::calculate(float x) {
    if (x > 1.0f) return 1.0f;
    if (!(x >= 0.0f)) return 0.0f;
    init();
    return sDecliningSlopeCurve.interpolate(x);
}

// ---- Custom curves ----------------------------------------------------------------------------

CustomCurve::CustomCurve(Function fn, float min, float max, float step)
    : mFunction(fn), mMin(min), mMax(max), mStep(step) {
    init();
}

CustomCurve::CustomCurve(const CustomCurve& other)
    : mFunction(other.mFunction), mMin(other.mMin), mMax(other.mMax), mStep(other.mStep) {
    // Samples the function again rather than taking other's pointer: each object deletes its own
    // table, and a shared one would be deleted twice.
    init();
}

CustomCurve& CustomCurve::operator=(const CustomCurve& other) {
    if (this == &other) return *this;
    mFunction = other.mFunction;
    mMin = other.mMin;
    mMax = other.mMax;
    mStep = other.mStep;
    init();
    return *this;
}

CustomCurve::~CustomCurve() { delete[] mTable; }

void CustomCurve::init() {
    delete[] mTable;
    mTable = nullptr;
    const float steps = (mMax - mMin) / mStep;
    // The checks come before the cast, since converting NaN, an infinity or a value too large for
    // int is undefined. The fraction is dropped: a range of 1 with step 0.3 gives 3 intervals, so
    // the samples stand 1/3 apart.
    mN = std::isfinite(steps) && steps >= 1.0f && steps <= float(kMaxSteps) ? int(steps) : 0;
    mTable = new float[size_t(mN) + 1];
    if (mFunction == nullptr) {
        for (int i = 0; i <= mN; ++i) mTable[i] = 0.0f;
        return;
    }
    // The two ends are sampled separately, at exactly mMin and mMax, free of the rounding in this
    // formula. With mN = 0 both writes land on entry 0 and the sample at mMax stays.
    for (int i = 1; i < mN; ++i) mTable[i] = mFunction(float(i * (mMax - mMin) / float(mN)) + mMin);
    mTable[0] = mFunction(mMin);
    mTable[mN] = mFunction(mMax);
}

float CustomCurve::calculate(float x, bool interpolate) const {
    if (!(x >= mMin && x <= mMax)) return 0.0f;
    if (mN == 0) return interpolate ? 0.0f : mTable[0];
    // Worked out from mN because truncation can make the spacing differ from mStep. Over 0 to 1
    // with mN = 4, x = 0.6 gives i = 2 and a point 0.4 of the way from entry 2 to entry 3.
    const float s = (mMax - mMin) / float(mN);
    const float d = x - mMin;
    int i = int(d / s);
    if (i > mN) i = mN;
    if (!interpolate) return mTable[i];
    if (i >= mN) return 0.0f;
    return mTable[i] + ((d - float(i) * s) / s) * (mTable[i + 1] - mTable[i]);
}

float CustomCurve::calculateEstimation(float x, bool& positive) const {
    positive = x >= 0.0f;
    return std::fabs(x);
}

float CustomCurve::modifiedSoftStepFunc(float x) { return float(1.0 + 1.012 * std::pow(2.0 * double(x) - 0.95, 21)); }

// ---- Self-tests -------------------------------------------------------------------------------

float CustomCurve::testAccuracy(float density, bool interpolate) const {
    // Density counts test points per table interval: mN = 100 and density 2.5 give 250. They start
    // at mMin and stop one spacing short of mMax.
    const int m = int(float(mN) * density);
    if (m <= 0 || mFunction == nullptr) return 0.0f;
    const float spacing = (mMax - mMin) / float(m);
    double sum = 0.0;
    for (int k = 0; k < m; ++k) {
        const float x = mMin + float(k) * spacing;
        const float exact = mFunction(x);
        // Points where the function is 0 add no error but still count in the mean.
        if (exact != 0.0f) sum += std::fabs(double(calculate(x, interpolate)) - double(exact));
    }
    return float(sum / m);
}

void CustomCurve::accuracyTest(float density) const {
    std::ostream& out = zarn::channelStream();
    out << "\nACCURACY TESTS:\n";
    out << "Curve is " << (1.0f - testAccuracy(density, false)) * 100.0f << "% accurate without interpolation\n";
    out << "Curve is " << (1.0f - testAccuracy(density, true)) * 100.0f << "% accurate with interpolation\n";
}

bool CustomCurve::testBounds(float density, float low, float high) const {
    std::ostream& out = zarn::channelStream();
    const float step = (mMax - mMin) / (float(mN) * density);
    bool within = true;
    for (const bool interpolate : {true, false}) {
        if (!(std::isfinite(step) && step > 0.0f)) break;
        for (float x = mMin; x < mMax; x += step) {
            const float value = calculate(x, interpolate);
            if (value < low || value > high) {
                within = false;
                out << (interpolate ? "Interpolated value[" : "Non-interpolated value[") << x << "] = " << value
                    << " is out of boundary (" << low << "," << high << ")\n";
            }
            if (x + step == x) break;  // the step no longer moves x
        }
    }
    if (within)
        out << "All values are within bounds (" << low << "," << high << ")\n";
    else
        out << "BOUNDS CHECK : Failed\n";
    return within;
}

void CustomCurve::performanceTest(int runs) const {
    std::ostream& out = zarn::channelStream();
    out << "\n\nCOMPARING PERFORMANCE:";
    out << "\nEach calculation is run " << runs << " times.\n";
    using Clock = std::chrono::steady_clock;
    // Volatile, so that the compiler can't drop calls whose results are otherwise unused.
    volatile float sink = 0.0f;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < runs; ++i) {
        sink = sink + 1.0f;
        sink = sink - 1.0f;
    }
    const double empty = milliseconds(Clock::now() - start);
    auto timed = [&](auto call) {
        const Clock::time_point begin = Clock::now();
        for (int i = 0; i < runs; ++i) sink = call();
        return milliseconds(Clock::now() - begin) - empty;
    };
    const double original = timed([&] { return mFunction != nullptr ? mFunction(mMin) : 0.0f; });
    const double plain = timed([&] { return calculate(mMin, false); });
    const double interpolated = timed([&] { return calculate(mMin, true); });
    out << "\nOriginal function took " << original << " milliseconds.\n";
    out << "Lookup without interpolation took " << plain << " milliseconds.\n";
    out << "Lookup with interpolation took " << interpolated << " milliseconds.\n";
    out << "\nPerfomance ratios are (original / no interpolation / interpolation)";
    // With 10, 4 and 6 milliseconds this prints (1 / 0.4 / 0.6); a figure below 1 means the lookup
    // beat the function.
    out << "\n(" << 1 << " / " << plain / original << " / " << interpolated / original << ")";
}

void CustomCurve::getStatistics(float density, float low, float high, int runs) const {
    std::ostream& out = zarn::channelStream();
    out << "\nCUSTOMCURVE STATISTICS\n----------------------\n";
    out << "Curve has " << mN << " elements and uses a total of " << 4 * mN + 24 << " bytes.\n\n";
    testBounds(density, low, high);
    accuracyTest(density);
    performanceTest(runs);
}

}  // namespace vosk::qv::ai
