#pragma once
// The numeric toolbox under the vehicle controls: incremental regulators that move a caller's
// steering value by a banded correction and hold it in [-1, 1], and questions about axis-aligned
// boxes and segments on the ground plane (x and the world's z). The regulators keep no state: the
// caller keeps its steering value (and, for `regulator`, its memory) between steps. A band that
// decides on no change leaves the steering value as it was, even outside [-1, 1].
//
// Rates are differences over the AI's last time step. A step that is not above 0 or not a finite
// number (no AI clock, a paused clock) changes nothing: the regulators would otherwise divide by
// it and write a value that is no number into a steering value read back the next step.
#include <cmath>

#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

// sign(x): +1, -1, or 0 for 0 (and NaN).
inline float signOf(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }

// One degree and the gain unit of the angular bands (180 / pi).
inline constexpr float kOneDegree = 0.017453292f;
inline constexpr float kDegreesPerRadian = 57.295776f;

// A 2-D vector made unit as the engine does: one within 1.1920929e-07 of unit length stays as it
// is, one shorter than 1.1920929e-07 becomes the zero vector, any other is divided by its length.
inline zarn::Vec2 normalised2d(const zarn::Vec2& v) {
    const float lengthSqr = v.x * v.x + v.y * v.y;
    if (lengthSqr - 1.0f < 1.1920929e-07f && 1.0f - lengthSqr < 1.1920929e-07f) return v;
    if (lengthSqr < 1.4210855e-14f) return zarn::Vec2(0.0f, 0.0f);
    const float length = std::sqrt(lengthSqr);
    return zarn::Vec2(v.x / length, v.y / length);
}

inline float dot2d(const zarn::Vec2& a, const zarn::Vec2& b) { return a.x * b.x + a.y * b.y; }
inline constexpr float kPiFloat = 3.14159265f;
inline constexpr float kHalfPiFloat = 1.5707964f;

// The AI's last time step when it can divide a difference: above 0 and finite; else 0.
float usableTimeStep();

// Towards the target a from the current value b (c the value a step ago): gain d, look-ahead e
// seconds, tolerance f as a share of the target.
void updateLinear(float a, float b, float c, float& steer, float gain, float lookAhead, float tolerance);
void updateLinearDebug(float a, float b, float c, float& steer, float gain, float lookAhead, float tolerance);
// An angle error a that changed by b over the last step: gain c, look-ahead d, tolerance e degrees.
void updateAngle(float a, float b, float& steer, float gain, float lookAhead, float tolerance);
void updateAngleDebug(float a, float b, float& steer, float gain, float lookAhead, float tolerance);
// As `updateAngle`, corrected strongly also while the controlled quantity f is near its outer
// limit g, or while it turns fast against the rate limit f.
void updateAngleOuterLimit(float a, float b, float& steer, float gain, float lookAhead, float tolerance,
                           float outerValue, float outerLimit);
void updateAngleOuterLimitDebug(float a, float b, float& steer, float gain, float lookAhead, float tolerance,
                                float outerValue, float outerLimit);
void updateAngleAccelerationLimit(float a, float b, float& steer, float gain, float lookAhead, float tolerance,
                                  float rateLimit);
void updateAngleAccelerationLimitDebug(float a, float b, float& steer, float gain, float lookAhead, float tolerance,
                                       float rateLimit);
// The band step of the limit-aware regulators on the dimensionless level h.
void internalAngle(float a, float level, float signedStep, float rate, float& steer);

// A bang-bang regulator that learns how strongly its output moves the controlled value: it keeps
// the previous value and rate, its last change and the authority estimate in the caller's floats.
void regulator(float target, float current, float& previous, float& previousRate, float& lastChange, float& authority,
               float stepSize, float& output);
// Not in use: clamps the value and says so.
void changeReg(float value, float rate, float, float, float&, float& output);
// a - b held in [-1, 1].
void simpleReg(float a, float b, float, float& output);

// Where the ray from `start` along `direction` leaves the box; false when the start lies outside
// (the border counts as inside) or the ray meets no edge (a zero direction). A box of zero width
// or height gives the start itself.
bool getIntersection(const zarn::Pos2& lower, const zarn::Pos2& upper, const zarn::Vec2& direction,
                     const zarn::Pos2& start, zarn::Pos2& out);
// Where two axis-parallel segments (each start not after its end, along axis 0 = x or 1 = y) meet:
// the shared stretch of parallel ones (overlap), the crossing of crossing ones.
bool getLineIntersections(const zarn::Pos2& a1, const zarn::Pos2& a2, const zarn::Pos2& b1, const zarn::Pos2& b2,
                          zarn::Pos2& out1, zarn::Pos2& out2, bool& overlap, int axisA, int axisB);
// A segment inside the overlap of boxes A and B; false when they lie apart.
bool getBoxIntersections(const zarn::Pos2& a1, const zarn::Pos2& a2, const zarn::Pos2& b1, const zarn::Pos2& b2,
                         zarn::Pos2& out1, zarn::Pos2& out2);
// The border counts as inside.
bool isInBox(const zarn::Pos2& point, const zarn::Pos2& lower, const zarn::Pos2& upper);

}  // namespace vosk::qv::ai
