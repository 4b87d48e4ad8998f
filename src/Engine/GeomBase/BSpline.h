#pragma once
// A 3-D curve of polynomial segments: a clamped uniform B-spline from control vertices, or a
// linear or cubic Hermite curve through points. It is evaluated by the uniform parameter u (0 to
// the segment count; segment i covers [i, i + 1]) or by arc length s (0 to the total length of
// its length table), the latter sped up by a coherence that remembers the last position.
#include <vector>

#include "Engine/Math/Polynom.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {

class SplineCoherence {
public:
    virtual ~SplineCoherence() = default;
};

class BSplineCoherenceInfo : public SplineCoherence {
public:
    float u = 0.0f;  // the uniform parameter of the last position
    float s = 0.0f;  // its arc length
};

class IBSpline {
public:
    virtual float getMinParameter() = 0;
    virtual float getMaxParameter() = 0;
    virtual Vec3 evaluate(float s, SplineCoherence* c) = 0;
    virtual Vec3 tangent(float s, SplineCoherence* c) = 0;
    virtual float getMinUniformParameter() = 0;
    virtual float getMaxUniformParameter() = 0;
    virtual int getDegree() = 0;
    virtual int getSegmentCount() = 0;
    virtual int getSegment(float u) = 0;
    virtual Polynom getSegmentPolynom(int segment, int axis) = 0;
    virtual Vec3 evaluateUniform(float u) = 0;
    virtual Vec3 tangentUniform(float u) = 0;
    virtual SplineCoherence* createCoherence() = 0;
    virtual void resetCoherence(SplineCoherence* c, bool toStart) = 0;
    virtual void moveCoherence(SplineCoherence* c, float s) = 0;
    virtual void moveCoherenceUniform(SplineCoherence* c, float u) = 0;
    virtual float getCoherence(SplineCoherence* c) = 0;
    virtual float getCoherenceUniform(SplineCoherence* c) = 0;
    virtual float getUniform(float s, SplineCoherence* c) = 0;
    virtual float getNonUniform(float u) = 0;
    virtual bool constructFromCV(int degree, const std::vector<Vec3>& cvs, int samplesPerSegment, bool closed) = 0;
    virtual bool constructFromEP(int degree, const std::vector<Vec3>& points, int samplesPerSegment, bool closed) = 0;

protected:
    ~IBSpline() = default;
};

class BSpline final : public IBSpline {
public:
    BSpline() = default;
    BSpline(const BSpline&) = default;
    BSpline& operator=(const BSpline&) = default;
    ~BSpline() = default;

    float getMinParameter() override { return 0.0f; }
    float getMaxParameter() override;
    Vec3 evaluate(float s, SplineCoherence* c) override;
    Vec3 tangent(float s, SplineCoherence* c) override;
    float getMinUniformParameter() override { return 0.0f; }
    float getMaxUniformParameter() override { return float(getSegmentCount()); }
    int getDegree() override { return mDegree; }
    int getSegmentCount() override { return int(mPolynoms.size() / 3); }
    int getSegment(float u) override;
    Polynom getSegmentPolynom(int segment, int axis) override;
    Vec3 evaluateUniform(float u) override;
    Vec3 tangentUniform(float u) override;
    SplineCoherence* createCoherence() override;
    void resetCoherence(SplineCoherence* c, bool toStart) override;
    void moveCoherence(SplineCoherence* c, float s) override;
    void moveCoherenceUniform(SplineCoherence* c, float u) override;
    float getCoherence(SplineCoherence* c) override;
    float getCoherenceUniform(SplineCoherence* c) override;
    float getUniform(float s, SplineCoherence* c) override;
    float getNonUniform(float u) override;
    // Degrees below 1, fewer than 1 sample per segment and too few control vertices are refused.
    bool constructFromCV(int degree, const std::vector<Vec3>& cvs, int samplesPerSegment, bool closed) override;
    // Degree 1 (straight lines) or 3 (cubic Hermite); at least 2 points.
    bool constructFromEP(int degree, const std::vector<Vec3>& points, int samplesPerSegment, bool closed) override;

    // A closed curve wraps u into [0, segment count]; an open one reports a value outside and
    // clamps it.
    float getValidUniformParameter(float u);
    // The same against the total length.
    float getValidParameter(float s);
    int getSampleCount() const { return int(mLengths.size()); }
    // The arc lengths at the start and the end of sample k.
    void getLengthInterval(int k, float& start, float& end) const;
    int getLengthSample(float u) const;
    float getKnot(int i) const;
    // The Cox-de Boor basis function of control vertex k and the given order as a polynomial in u
    // on the given segment.
    Polynom computeBlendFunction(int segment, int k, int order) const;
    // The same in the segment's local parameter t.
    Polynom computeLocalBlendFunction(int segment, int k, int order) const;
    void computeSegmentVectorPolynom(int segment, const std::vector<Vec3>& cvs, Polynom out[3]) const;
    // The trapezoid rule on the speed of the segment from u = a to u = b in the given steps.
    float computeLength(int segment, float a, float b, int steps) const;
    float getUniformFullBinarySearch(float s);

    // How often an arc-length lookup has searched the whole length table.
    unsigned getFullSearchCount() const { return mFullSearches; }

private:
    int getSegmentCountConst() const { return int(mPolynoms.size() / 3); }
    void reset(int degree, bool closed);
    void buildLengthTable(int samplesPerSegment);
    float interpolateSample(int k, float s) const;

    int mDegree = 0;
    int mSamplesPerSegment = 0;
    std::vector<Polynom> mPolynoms;  // three per segment: x, y, z in the local parameter
    std::vector<float> mLengths;     // arc length from the start to the end of each sample
    bool mClosed = false;
    unsigned mFullSearches = 0;
};

}  // namespace vosk::zarn::geom
