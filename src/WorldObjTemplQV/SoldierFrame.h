#pragma once
// The small vector and frame operations of the soldier's simulation, contact and ladder steps: the
// rows of a transformation (right, up, forward, position) and a frame made upright again around
// its up vector.
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world::soldier_frame {

inline Vec3 row(const Mat4& m, int r) { return Vec3(m.m[4 * r], m.m[4 * r + 1], m.m[4 * r + 2]); }
inline void setRow(Mat4& m, int r, const Vec3& v) {
    m.m[4 * r] = v.x;
    m.m[4 * r + 1] = v.y;
    m.m[4 * r + 2] = v.z;
}
inline Vec3 scaled(const Vec3& v, float s) { return Vec3(v.x * s, v.y * s, v.z * s); }
inline Vec3 plus(const Vec3& a, const Vec3& b) { return Vec3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vec3 minus(const Vec3& a, const Vec3& b) { return Vec3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// a moved toward b by the share: a + (b - a) * share.
inline Vec3 toward(const Vec3& a, const Vec3& b, float share) { return plus(a, scaled(minus(b, a), share)); }

// Makes m's rows 0 to 2 orthonormal around the up vector u and m's forward row: u normalised,
// right = u x forward, forward = right x u, u = forward x right, each normalised (a vector that
// cannot be normalised becomes 0). The position stays.
inline void orthonormalise(Mat4& m, const Vec3& up) {
    const Vec3 u = normalisedByEngineRule(up);
    const Vec3 right = normalisedByEngineRule(crossProduct(u, row(m, 2)));
    const Vec3 forward = normalisedByEngineRule(crossProduct(right, u));
    setRow(m, 0, right);
    setRow(m, 2, forward);
    setRow(m, 1, normalisedByEngineRule(crossProduct(forward, right)));
}

}  // namespace vosk::zarn::world::soldier_frame
