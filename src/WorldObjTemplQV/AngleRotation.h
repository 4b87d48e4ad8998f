#pragma once
// Turns given in degrees, as the game objects turn things: each angle times 0.017453292 and kept
// within -1000 .. 1000 radians, and a turn of exactly 0 skipped.
#include <algorithm>
#include <cmath>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {

inline float objectRadians(float degrees) { return std::clamp(degrees * 0.017453292f, -1000.0f, 1000.0f); }

// The turn by `degrees` about the current axis `axis` (0 x, 1 y, 2 z) of the rotation rows of `m`,
// applied to those rows (row vectors: the turn comes first); the translation row is kept. A
// positive turn about y takes the forward axis (z) toward the right axis (x).
inline void turnAboutOwnAxis(Mat4& m, int axis, float degrees) {
    if (degrees == 0.0f) return;
    const float a = objectRadians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    // The two rows the turn mixes: about y it takes z toward x, about x y toward z, about z x
    // toward y.
    const int first = axis == 1 ? 2 : (axis == 0 ? 1 : 0);
    const int second = axis == 1 ? 0 : (axis == 0 ? 2 : 1);
    for (int column = 0; column < 3; ++column) {
        const float p = m(first, column), q = m(second, column);
        m(first, column) = c * p + s * q;
        m(second, column) = -s * p + c * q;
    }
}

inline void turnAboutOwnUpAxis(Mat4& m, float degrees) { turnAboutOwnAxis(m, 1, degrees); }

// The rotation of three angles: about y by the first, then about the turned x by the second, then
// about the turned z by the third.
inline Mat4 rotationOfAngles(const Vec3& degrees) {
    Mat4 m = Mat4::getIdentity();
    turnAboutOwnAxis(m, 1, degrees.x);
    turnAboutOwnAxis(m, 0, degrees.y);
    turnAboutOwnAxis(m, 2, degrees.z);
    return m;
}

}  // namespace vosk::zarn::world
