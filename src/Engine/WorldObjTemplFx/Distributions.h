#pragma once
// Random and over-time value settings of effect templates: a random distribution (kind, two
// parameters, a flag and its own generator) and a curve of 101 samples over an effect's life.
#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "Engine/Math/Random.h"

namespace vosk::zarn {

enum ContRandDist : uint32_t { CRD_NONE = 0, CRD_UNIFORM = 1, CRD_EXPONENTIAL = 2, CRD_NORMAL = 3 };

class RandomDistribution {
public:
    RandomDistribution() = default;
    RandomDistribution(ContRandDist kind, float first, float second, bool flag)
        : mKind(kind), mFirst(first), mSecond(second), mFlag(flag) {}

    ContRandDist getKind() const { return mKind; }
    float getFirst() const { return mFirst; }
    float getSecond() const { return mSecond; }
    bool getFlag() const { return mFlag; }
    void setKind(ContRandDist kind) { mKind = kind; }
    void setFirst(float value) { mFirst = value; }
    void setSecond(float value) { mSecond = value; }
    void setFlag(bool flag) { mFlag = flag; }
    const Random& generator() const { return mRandom; }

    // kind "/" first "/" second "/" flag, numbers as %g.
    std::string toString() const {
        std::ostringstream out;
        out << uint32_t(mKind) << "/" << mFirst << "/" << mSecond << "/" << (mFlag ? 1 : 0);
        return out.str();
    }

    bool operator==(const RandomDistribution& o) const {
        return mKind == o.mKind && mFirst == o.mFirst && mSecond == o.mSecond && mFlag == o.mFlag;
    }

private:
    ContRandDist mKind = CRD_NONE;
    float mFirst = 0.0f;
    float mSecond = 0.0f;
    bool mFlag = false;
    Random mRandom{Random::StartSeed};
};

// A value over an effect's life: 101 samples (0 % to 100 % of the lifetime) and a mark per sample
// set on its own; the samples between two marked ones lie on the straight line between them, those
// after the last marked one take its value. Sample 0 always starts the first stretch.
class OverTimeDistribution {
public:
    static constexpr int kSamples = 101;

    OverTimeDistribution() : OverTimeDistribution(0.0f) {}
    explicit OverTimeDistribution(float defaultValue) : mDefault(defaultValue) { mSamples.fill(defaultValue); }

    // The value a sample takes when it is made or cleared.
    float getDefault() const { return mDefault; }
    float getSample(int index) const { return mSamples.at(size_t(index)); }
    // Whether sample `index` (0 to 127) was set on its own.
    bool isUsed(int index) const {
        return index >= 0 && index < 128 && (mSetPoints[size_t(index) / 32] >> (unsigned(index) % 32) & 1u) != 0;
    }
    // Marking and unmarking: an index outside 0 to 127 changes nothing.
    void setIsUsed(int index) {
        if (index >= 0 && index < 128) mSetPoints[size_t(index) / 32] |= 1u << (unsigned(index) % 32);
    }
    void clearIsUsed(int index) {
        if (index >= 0 && index < 128) mSetPoints[size_t(index) / 32] &= ~(1u << (unsigned(index) % 32));
    }

    // Recomputes every sample that is not marked from the marked ones around it.
    void generateDistribution() {
        int start = 0;
        for (;;) {
            int end = start + 1;
            while (end < kSamples - 1 && !isUsed(end)) ++end;
            if (!isUsed(end)) mSamples[size_t(end)] = mSamples[size_t(start)];
            const long double first = mSamples[size_t(start)], last = mSamples[size_t(end)];
            for (int j = start + 1; j < end; ++j)
                mSamples[size_t(j)] = static_cast<float>(((end - j) * first + (j - start) * last) / (end - start));
            if (end == kSamples - 1) return;
            start = end;
        }
    }

    // What an effect template's setter does: the absolute value becomes sample `index` (0 to 100,
    // others ignored), which is marked, and the curve is made again.
    void setValue(int index, float value) {
        if (index < 0 || index >= kSamples) return;
        mSamples[size_t(index)] = std::fabs(value);
        setIsUsed(index);
        generateDistribution();
    }
    // Clears samples first to last (ignored unless 0 <= first <= last <= 100): each takes the
    // default value and loses its mark, and the curve is made again after each.
    void clearRange(int first, int last) {
        if (first < 0 || first > last || last >= kSamples) return;
        for (int i = first; i <= last; ++i) {
            mSamples[size_t(i)] = mDefault;
            clearIsUsed(i);
            generateDistribution();
        }
    }

    bool operator==(const OverTimeDistribution&) const = default;

private:
    float mDefault;
    std::array<float, kSamples> mSamples;
    std::array<uint32_t, 4> mSetPoints{};
};

// Four curves, one per channel (red, green, blue, alpha).
struct OverTimeVec4Distribution {
    OverTimeVec4Distribution() = default;
    explicit OverTimeVec4Distribution(float value) : channels{OverTimeDistribution(value), OverTimeDistribution(value),
                                                              OverTimeDistribution(value), OverTimeDistribution(value)} {}
    std::array<OverTimeDistribution, 4> channels;
    bool operator==(const OverTimeVec4Distribution&) const = default;
};

}  // namespace vosk::zarn
