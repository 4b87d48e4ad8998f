#pragma once
// Small vector helpers of the physics steps.
#include <cmath>
#include <ostream>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world::physics_math {

inline Vec3 scaled(const Vec3& v, float s) { return Vec3(v.x * s, v.y * s, v.z * s); }
inline Vec3 divided(const Vec3& v, float s) { return Vec3(v.x / s, v.y / s, v.z / s); }
inline bool hasNaN(const Vec3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

// Row r (0: x axis, 1: y axis, 2: z axis) of a transformation.
inline Vec3 row(const Mat4& m, int r) { return Vec3(m.m[4 * r], m.m[4 * r + 1], m.m[4 * r + 2]); }

// The part of u along a; zero when a has no length.
inline Vec3 projection(const Vec3& u, const Vec3& a) {
    const float lengthSqr = a.dot(a);
    if (lengthSqr == 0.0f) return Vec3(0.0f, 0.0f, 0.0f);
    return scaled(a, u.dot(a) / lengthSqr);
}

// Writes a vector as "x/y/z" in messages.
struct Slashed {
    const Vec3& v;
};
inline std::ostream& operator<<(std::ostream& out, const Slashed& s) {
    return out << s.v.x << "/" << s.v.y << "/" << s.v.z;
}

}  // namespace vosk::zarn::world::physics_math
