#pragma once
// Scalar helpers of the math types.
#include <cmath>

namespace vosk::zarn {

// The value, negated when negative. The most negative value has no positive counterpart and is
// returned unchanged (the negation wraps instead of overflowing).
inline int abs(int v) { return v < 0 ? static_cast<int>(0u - static_cast<unsigned>(v)) : v; }

inline float abs(float v) { return std::fabs(v); }

// Single-precision square root; a negative argument gives NaN.
inline float sqrt(float v) { return std::sqrt(v); }

// Sine and cosine of an angle in radians, first clamped to -1000 to 1000 (a value that is not a
// number stays so).
inline float clampAngle(float a) { return a < -1000.0f ? -1000.0f : (a > 1000.0f ? 1000.0f : a); }
inline float clampedSin(float a) { return std::sin(clampAngle(a)); }
inline float clampedCos(float a) { return std::cos(clampAngle(a)); }

}  // namespace vosk::zarn
