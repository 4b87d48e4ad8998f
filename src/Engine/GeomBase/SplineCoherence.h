#pragma once
// Cursors that remember where along a curve the last evaluation was, so that the next one can
// search from there. A cursor belongs to its caller.
namespace vosk::zarn::geom {

class SplineCoherence {
public:
    virtual ~SplineCoherence() = default;
};

class BSplineCoherenceInfo : public SplineCoherence {
public:
    float u = 0.0f;  // the uniform parameter of the last position
    float s = 0.0f;  // its arc-length parameter
};

}  // namespace vosk::zarn::geom
