#pragma once
// Points and directions taken into the space of a rigid transform (rows 0 to 2 its axes, the
// translation in elements 12 to 14, row vectors) and back, without a general inverse.
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn {

inline Vec3 rigidAxis(const Mat4& m, int row) { return Vec3(m[4 * row], m[4 * row + 1], m[4 * row + 2]); }
inline Vec3 rigidTranslation(const Mat4& m) { return Vec3(m[12], m[13], m[14]); }

// v dotted with each axis in turn: the direction in the transform's own space.
inline Vec3 rotateIntoRigid(const Mat4& m, const Vec3& v) {
    return Vec3(v.dot(rigidAxis(m, 0)), v.dot(rigidAxis(m, 1)), v.dot(rigidAxis(m, 2)));
}
inline Vec3 pointIntoRigid(const Mat4& m, const Vec3& p) { return rotateIntoRigid(m, p - rigidTranslation(m)); }

// The axes weighted by v's components: the direction back in the outer space.
inline Vec3 rotateOutOfRigid(const Mat4& m, const Vec3& v) {
    const Vec3 x = rigidAxis(m, 0), y = rigidAxis(m, 1), z = rigidAxis(m, 2);
    return Vec3(x.x * v.x + y.x * v.y + z.x * v.z, x.y * v.x + y.y * v.y + z.y * v.z,
                x.z * v.x + y.z * v.y + z.z * v.z);
}
inline Vec3 pointOutOfRigid(const Mat4& m, const Vec3& p) { return rotateOutOfRigid(m, p) + rigidTranslation(m); }

}  // namespace vosk::zarn
