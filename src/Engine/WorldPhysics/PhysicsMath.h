#pragma once
// Small vector helpers of the physics steps.
#include <bit>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>
#include <ostream>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world::physics_math {

inline Vec3 scaled(const Vec3& v, float s) { return Vec3(v.x * s, v.y * s, v.z * s); }
inline Vec3 divided(const Vec3& v, float s) { return Vec3(v.x / s, v.y / s, v.z / s); }
inline bool hasNaN(const Vec3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

// Whether none of the n floats is infinite or NaN, tested without a branch per element: only an
// exponent of all ones (infinity, NaN) carries into the sign bit when one is added to it. Four
// floats at a time, the rest one by one.
inline bool allFiniteFloats(const float* values, int n) {
    const __m128i exponent = _mm_set1_epi32(0x7F800000), one = _mm_set1_epi32(0x00800000);
    __m128i quads = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + i));
        quads = _mm_or_si128(quads, _mm_add_epi32(_mm_and_si128(bits, exponent), one));
    }
    uint32_t carries = 0;
    for (; i < n; ++i) carries |= (std::bit_cast<uint32_t>(values[i]) & 0x7F800000u) + 0x00800000u;
    return _mm_movemask_ps(_mm_castsi128_ps(quads)) == 0 && (carries & 0x80000000u) == 0;
}

// Row r (0: x axis, 1: y axis, 2: z axis) of a transformation.
inline Vec3 row(const Mat4& m, int r) { return Vec3(m.m[4 * r], m.m[4 * r + 1], m.m[4 * r + 2]); }

// The part of u along a; zero when a has no length.
inline Vec3 projection(const Vec3& u, const Vec3& a) {
    const float lengthSqr = a.dot(a);
    if (lengthSqr == 0.0f) return Vec3(0.0f, 0.0f, 0.0f);
    return scaled(a, u.dot(a) / lengthSqr);
}

// The vector v turned by the angle whose cosine and sine are given about the unit axis n.
inline Vec3 rotatedAbout(const Vec3& v, const Vec3& n, float cosine, float sine) {
    const Vec3 across = crossProduct(n, v);
    const float along = n.dot(v) * (1.0f - cosine);
    return Vec3(v.x * cosine + across.x * sine + n.x * along, v.y * cosine + across.y * sine + n.y * along,
                v.z * cosine + across.z * sine + n.z * along);
}

// Writes a vector as "x/y/z" in messages.
struct Slashed {
    const Vec3& v;
};
inline std::ostream& operator<<(std::ostream& out, const Slashed& s) {
    return out << s.v.x << "/" << s.v.y << "/" << s.v.z;
}

}  // namespace vosk::zarn::world::physics_math
