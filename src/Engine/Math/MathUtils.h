#pragma once
// Scalar helpers of the math types.
#include <cmath>
#include <cstddef>
#include <cstdint>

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

// A float as a command of a whole-number type gives it: cut toward 0, the nearest end of the range
// of whole numbers beyond it, 0 for what is no number. A cast alone is undefined out of that range.
inline int wholeNumberOf(float value) {
    constexpr float kEnd = 2147483648.0f;  // 2^31
    if (std::isnan(value)) return 0;
    if (value >= kEnd) return INT32_MAX;
    if (value < -kEnd) return INT32_MIN;
    return static_cast<int>(value);
}

// Whether each of the `count` values is a finite number (no NaN, no infinity): what a reader of a
// file asks of the floats it takes.
inline bool allFinite(const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) return false;
    return true;
}

}  // namespace vosk::zarn
