#pragma once
// The products of object transformations: row vectors, translation in elements 12 to 14. Products
// are affine (affineProduct of the math library: only the 3x3 part and the translation row take
// part; the fourth column becomes 0, 0, 0, 1), and the inverse of a placement is the rigid one.
#include <cstddef>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {

static_assert(sizeof(Pos3) == 3 * sizeof(float) && sizeof(Vec3) == 3 * sizeof(float));

// The translation row, read in place.
inline const Pos3& translationOf(const Mat4& m) { return *reinterpret_cast<const Pos3*>(&m.m[12]); }
inline const Vec3& translationVectorOf(const Mat4& m) { return *reinterpret_cast<const Vec3*>(&m.m[12]); }

// v x the transpose of m's 3x3 part: v expressed in the axes of m.
inline Vec3 timesTranspose(const Vec3& v, const Mat4& m) {
    return Vec3(v.x * m.m[0] + v.y * m.m[1] + v.z * m.m[2], v.x * m.m[4] + v.y * m.m[5] + v.z * m.m[6],
                v.x * m.m[8] + v.y * m.m[9] + v.z * m.m[10]);
}

// The transposed 3x3 part and the translation row -t x R^T.
inline void rigidInverse(const Mat4& m, Mat4& out) {
    Mat4 r;
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 3; ++c) r.m[4 * row + c] = m.m[4 * c + row];
        r.m[4 * row + 3] = 0.0f;
    }
    const Vec3 t = timesTranspose(Vec3(m.m[12], m.m[13], m.m[14]), m);
    r.m[12] = -t.x;
    r.m[13] = -t.y;
    r.m[14] = -t.z;
    r.m[15] = 1.0f;
    out = r;
}

}  // namespace vosk::zarn::world
