#pragma once
// The vector arithmetic of the flight routines and the plane entries, on components.
#include <cmath>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai::flight {

inline zarn::Vec3 add(const zarn::Vec3& a, const zarn::Vec3& b) { return zarn::Vec3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline zarn::Vec3 sub(const zarn::Vec3& a, const zarn::Vec3& b) { return zarn::Vec3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline zarn::Vec3 scaled(const zarn::Vec3& a, float s) { return zarn::Vec3(a.x * s, a.y * s, a.z * s); }
inline float dot(const zarn::Vec3& a, const zarn::Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float length(const zarn::Vec3& a) { return std::sqrt(dot(a, a)); }
inline zarn::Vec3 cross(const zarn::Vec3& a, const zarn::Vec3& b) {
    return zarn::Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// A vector made unit as the engine does: one within 1.1920929e-07 of unit length stays, one whose
// squared length is below 1.1920929e-07 becomes zero, any other is divided by its length.
inline zarn::Vec3 normalised(const zarn::Vec3& v) {
    const float squared = dot(v, v);
    if (std::fabs(squared - 1.0f) < 1.1920929e-07f) return v;
    if (squared < 1.1920929e-07f) return zarn::Vec3(0.0f, 0.0f, 0.0f);
    return scaled(v, 1.0f / std::sqrt(squared));
}
// Row r of a transformation: 0 right, 1 up, 2 forward, 3 position.
inline zarn::Vec3 row(const zarn::Mat4& m, int r) { return zarn::Vec3(m[4 * r], m[4 * r + 1], m[4 * r + 2]); }
inline float clampUnit(float v) { return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v); }
inline float arcCos(float v) { return std::acos(clampUnit(v)); }
inline float arcSin(float v) { return std::asin(clampUnit(v)); }

inline constexpr float kPi = 3.14159265f;
inline constexpr float kHalfPi = 1.5707964f;
inline constexpr float kTwoPi = 6.2831853f;

}  // namespace vosk::qv::ai::flight
