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

}  // namespace vosk::zarn
