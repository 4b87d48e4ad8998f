#pragma once
// The small numeric helpers the control routines and entries share.
#include <algorithm>
#include <cmath>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai::controlmath {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kHalfPi = 1.5707964f;

// +1, -1, or 0 for 0.
inline float signOf(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }
inline float clampUnit(float v) { return std::clamp(v, -1.0f, 1.0f); }

// The engine's normalisation of a plane vector: one of unit length is left as it is, a vanishing
// one becomes zero, any other is divided by its length.
inline zarn::Vec2 normalised(float x, float y) {
    const float squared = x * x + y * y;
    if (std::fabs(squared - 1.0f) < 1.1920929e-07f) return zarn::Vec2(x, y);
    if (squared < 1.4210855e-14f) return zarn::Vec2(0.0f, 0.0f);
    const float length = std::sqrt(squared);
    return zarn::Vec2(x / length, y / length);
}
inline float dot(const zarn::Vec2& a, const zarn::Vec2& b) { return a.x * b.x + a.y * b.y; }
inline float dot(const zarn::Vec3& a, const zarn::Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Row r of a transformation: 0 right, 1 up, 2 forward, 3 position.
inline zarn::Vec3 row(const zarn::Mat4& m, int r) { return zarn::Vec3(m[4 * r], m[4 * r + 1], m[4 * r + 2]); }

}  // namespace vosk::qv::ai::controlmath
