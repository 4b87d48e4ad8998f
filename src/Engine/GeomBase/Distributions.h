#pragma once
// Random and over-time value settings of effect templates: a random distribution (kind, two
// parameters, a flag and its own generator) and a curve of 101 samples over an effect's life.
#include <array>
#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

#include "Engine/Math/Random.h"

namespace vosk::zarn {

enum ContRandDist : uint32_t { CRD_NONE = 0, CRD_UNIFORM = 1, CRD_EXPONENTIAL = 2, CRD_NORMAL = 3 };

// The kind's name; any value but the four kinds is written "CRD_NONE".
std::ostream& operator<<(std::ostream& out, ContRandDist kind);
// One blank-delimited word, compared exactly; any other word, or none, gives CRD_NONE.
std::istream& operator>>(std::istream& in, ContRandDist& kind);

// A quantity that varies from object to object: a kind, two parameters, a random-sign flag and a
// generator carried with the value (the draws use the global one). Its text form is
// kind/first/second/flag, as CRD_UNIFORM/0.5/2/0.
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

    // The text form, as operator<< writes it.
    std::string toString() const;
    // One value drawn with the global generator: CRD_NONE the first value, CRD_UNIFORM between the
    // first and the second, CRD_EXPONENTIAL of mean first, CRD_NORMAL of mean first and deviation
    // second, any other kind 0; with the flag the sign is drawn too.
    float draw() const;

    bool operator==(const RandomDistribution& o) const {
        return mKind == o.mKind && mFirst == o.mFirst && mSecond == o.mSecond && mFlag == o.mFlag;
    }

private:
    ContRandDist mKind = CRD_NONE;
    float mFirst = 1.0f;
    float mSecond = 0.0f;
    bool mFlag = false;
    Random mRandom{Random::StartSeed};
};

// Writes kind "/" first "/" second "/" flag, the numbers in the stream's format, the flag 1 or 0.
std::ostream& operator<<(std::ostream& out, const RandomDistribution& value);
// Reads the text form into all but the generator: the kind from the text before the first "/" (at
// most 63 characters; a longer piece reads as nothing), then a number, one separator character, a
// number, one separator character and an integer flag (only 1 sets it). The numbers and the flag are
// cleared before each is read, so what cannot be read stays 0 or false. No message.
std::istream& operator>>(std::istream& in, RandomDistribution& value);

namespace detail {
inline constexpr const char* kRandKindNames[] = {"CRD_NONE", "CRD_UNIFORM", "CRD_EXPONENTIAL", "CRD_NORMAL"};
// The longest kind piece read before the first "/".
inline constexpr std::streamsize kMaxRandKindText = 63;
}  // namespace detail

inline std::ostream& operator<<(std::ostream& out, ContRandDist kind) {
    return out << (uint32_t(kind) <= CRD_NORMAL ? detail::kRandKindNames[kind] : detail::kRandKindNames[CRD_NONE]);
}

inline std::istream& operator>>(std::istream& in, ContRandDist& kind) {
    kind = CRD_NONE;
    std::string word;
    if (!(in >> word)) return in;
    for (uint32_t k = CRD_NONE; k <= CRD_NORMAL; ++k)
        if (word == detail::kRandKindNames[k]) kind = ContRandDist(k);
    return in;
}

inline std::string RandomDistribution::toString() const {
    std::ostringstream out;
    out << *this;
    return out.str();
}

inline float RandomDistribution::draw() const {
    float v = 0.0f;
    switch (mKind) {
        case CRD_NONE: v = mFirst; break;
        case CRD_UNIFORM: v = mFirst + Rand.getUniform() * (mSecond - mFirst); break;
        case CRD_EXPONENTIAL: v = -mFirst * std::log(Rand.getUniform()); break;
        case CRD_NORMAL: v = mFirst + mSecond * Rand.getNormal(); break;
    }
    if (mFlag && !(Rand.getUniform() > 0.5f)) v = -v;
    return v;
}

inline std::ostream& operator<<(std::ostream& out, const RandomDistribution& value) {
    return out << value.getKind() << '/' << double(value.getFirst()) << '/' << double(value.getSecond()) << '/'
               << (value.getFlag() ? '1' : '0');
}

inline std::istream& operator>>(std::istream& in, RandomDistribution& value) {
    // The kind: the text up to the first "/", at most 63 characters of it. A longer piece leaves the
    // stream failed, so that the rest reads nothing.
    char piece[detail::kMaxRandKindText + 1] = {};
    in.getline(piece, detail::kMaxRandKindText + 1, '/');
    ContRandDist kind = CRD_NONE;
    if (!in.fail() || in.eof()) {
        std::istringstream words(piece);
        words >> kind;
    }
    value.setKind(kind);
    float first = 0.0f, second = 0.0f;
    int flag = 0;
    char separator = 0;
    in >> first;
    value.setFirst(first);
    in >> separator >> second;
    value.setSecond(second);
    in >> separator >> flag;
    value.setFlag(flag == 1);
    return in;
}

// A value over an effect's life: 101 samples (0 % to 100 % of the lifetime) and a mark per sample
// set on its own; the samples between two marked ones lie on the straight line between them, those
// after the last marked one take its value. Sample 0 always starts the first stretch.
class OverTimeDistribution {
public:
    static constexpr int kSamples = 101;

    OverTimeDistribution() : OverTimeDistribution(1.0f) {}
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

    // What a script's curve text does: `value` becomes sample `index` as it is, which is marked, and
    // the curve is made again. An index outside 0 to 100 is ignored: the curve has no such sample.
    void setPoint(int index, float value) {
        if (index < 0 || index >= kSamples) return;
        mSamples[size_t(index)] = value;
        setIsUsed(index);
        generateDistribution();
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

// The curve's text: each marked sample in ascending order as its index, "/" and its value in the
// stream's format, joined by "|" (0/1|50/0.5|100/0); no marked sample gives no text.
std::ostream& operator<<(std::ostream& out, const OverTimeDistribution& curve);
// Reads that text into a curve made anew (every sample 1, none marked): an index, one separator
// character (the next non-blank one), a value, each cleared before it is read, stored and marked
// (setPoint: a pair whose index lies outside 0 to 100 is skipped); then the next character, blanks
// not skipped, continues with the next pair when it is "|" and ends the text otherwise. No message.
std::istream& operator>>(std::istream& in, OverTimeDistribution& curve);

inline std::ostream& operator<<(std::ostream& out, const OverTimeDistribution& curve) {
    const char* between = "";
    for (int i = 0; i < OverTimeDistribution::kSamples; ++i) {
        if (!curve.isUsed(i)) continue;
        out << between << i << '/' << double(curve.getSample(i));
        between = "|";
    }
    return out;
}

inline std::istream& operator>>(std::istream& in, OverTimeDistribution& curve) {
    curve = OverTimeDistribution(1.0f);
    for (;;) {
        int index = 0;
        float value = 0.0f;
        char separator = 0;
        in >> index >> separator >> value;
        curve.setPoint(index, value);
        if (in.get() != '|') return in;
    }
}

// Four curves, one per channel (red, green, blue, alpha).
struct OverTimeVec4Distribution {
    OverTimeVec4Distribution() = default;
    explicit OverTimeVec4Distribution(float value)
        : channels{OverTimeDistribution(value), OverTimeDistribution(value), OverTimeDistribution(value),
                   OverTimeDistribution(value)} {}
    std::array<OverTimeDistribution, 4> channels;
    bool operator==(const OverTimeVec4Distribution&) const = default;
};

// The colour curve's text: one entry per index that any channel marks, in ascending order, joined
// by "|"; an entry is the index, then each channel's sample there after a "/" (0/255/0/0/255|100/0/
// 0/0/0); no marked index gives no text.
std::ostream& operator<<(std::ostream& out, const OverTimeVec4Distribution& curve);
// Reads that text into four curves made anew (every sample 1, none marked): an index, then four
// values, each cleared before it is read and each after one separator character (the next non-blank
// one); the values are stored and marked in the four channels (a pair whose index
// lies outside 0 to 100 is skipped); then the next character, blanks not skipped, continues with the
// next entry when it is "|" and ends the text otherwise. No message.
std::istream& operator>>(std::istream& in, OverTimeVec4Distribution& curve);

inline std::ostream& operator<<(std::ostream& out, const OverTimeVec4Distribution& curve) {
    const char* between = "";
    for (int i = 0; i < OverTimeDistribution::kSamples; ++i) {
        bool used = false;
        for (const OverTimeDistribution& channel : curve.channels) used = used || channel.isUsed(i);
        if (!used) continue;
        out << between << i;
        for (const OverTimeDistribution& channel : curve.channels) out << '/' << double(channel.getSample(i));
        between = "|";
    }
    return out;
}

inline std::istream& operator>>(std::istream& in, OverTimeVec4Distribution& curve) {
    curve = OverTimeVec4Distribution(1.0f);
    for (;;) {
        int index = 0;
        char separator = 0;
        in >> index;
        for (OverTimeDistribution& channel : curve.channels) {
            float value = 0.0f;
            in >> separator >> value;
            channel.setPoint(index, value);
        }
        if (in.get() != '|') return in;
    }
}

}  // namespace vosk::zarn
