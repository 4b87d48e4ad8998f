#pragma once
// The vector steps of the cameras: the engine's unit vector, the look-at frame and the ease step.
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {

// The world's up direction.
inline const Vec3 kWorldUp{0.0f, 1.0f, 0.0f};

// Row `row` (0 right, 1 up, 2 forward, 3 translation) of a transformation.
inline Vec3 rowOf(const Mat4& m, int row) { return Vec3(m.m[4 * row], m.m[4 * row + 1], m.m[4 * row + 2]); }
inline void setRow(Mat4& m, int row, const Vec3& v) {
    m.m[4 * row] = v.x;
    m.m[4 * row + 1] = v.y;
    m.m[4 * row + 2] = v.z;
}

// The frame at eye `e` looking along `v`, its right row horizontal to the up hint `u`: rows right,
// up, forward, then e. A direction shorter than the float step keeps the identity rotation; a
// direction along the up hint keeps the identity right and up rows.
Mat4 lookAt(const Vec3& e, const Vec3& v, const Vec3& u);

// x moved toward the goal by the factor.
inline Vec3 easeToward(const Vec3& x, const Vec3& goal, float factor) {
    Vec3 step = goal - x;
    step *= factor;
    return x + step;
}

inline Vec3 scaled(const Vec3& v, float s) {
    Vec3 r = v;
    r *= s;
    return r;
}

}  // namespace vosk::zarn::world
