#pragma once
// Random and over-time value settings of effect templates, as particle system templates keep
// them: a random distribution (kind, two parameters, a flag and its own generator) and a curve
// of 101 samples over a particle's life.
#include <array>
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

// A value over a particle's life: a start value and 101 samples (0 % to 100 %), each marked when
// it was set on its own.
class OverTimeDistribution {
public:
    static constexpr int kSamples = 101;

    OverTimeDistribution() : OverTimeDistribution(0.0f) {}
    explicit OverTimeDistribution(float value) : mStart(value) {
        mSamples.fill(value);
        mMarks.fill(false);
    }

    float getStart() const { return mStart; }
    float getSample(int index) const { return mSamples.at(size_t(index)); }
    bool isMarked(int index) const { return mMarks.at(size_t(index)); }
    void setSample(int index, float value) {
        mSamples.at(size_t(index)) = value;
        mMarks.at(size_t(index)) = true;
    }

    bool operator==(const OverTimeDistribution&) const = default;

private:
    float mStart;
    std::array<float, kSamples> mSamples;
    std::array<bool, kSamples> mMarks;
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
