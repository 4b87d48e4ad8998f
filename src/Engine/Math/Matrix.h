#pragma once
// The engine's 4x4 matrix: 16 elements, row-major (element of row r and column c at index
// 4r + c), points as row vectors multiplied from the left, translation in elements 12 to 14.
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vosk::zarn {

template <class T>
class BaseMatrix4 {
public:
    T m[16];

    BaseMatrix4() = default;  // elements left unset

    T* data() { return m; }
    const T* data() const { return m; }

    T& operator[](int i) { return m[i]; }
    const T& operator[](int i) const { return m[i]; }
    T& operator()(int row, int column) { return m[4 * row + column]; }
    const T& operator()(int row, int column) const { return m[4 * row + column]; }

    bool operator==(const BaseMatrix4& b) const {
        for (int i = 0; i < 16; ++i)
            if (m[i] != b.m[i]) return false;
        return true;
    }

    // A shared identity matrix, a constant built by the compiler.
    static const BaseMatrix4& getIdentity() {
        static constexpr BaseMatrix4 identity = makeIdentity();
        return identity;
    }

private:
    static constexpr BaseMatrix4 makeIdentity() {
        BaseMatrix4 r;
        for (int i = 0; i < 16; ++i) r.m[i] = T(0);
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = T(1);
        return r;
    }
};

using Mat4 = BaseMatrix4<float>;

// out = a x b, the affine product of two transformations (row vectors): only the 3x3 part and the
// translation row take part, and the fourth column becomes 0, 0, 0, 1. out may be a or b.
inline void affineProduct(const Mat4& a, const Mat4& b, Mat4& out) {
#if defined(__SSE2__)
    // A row at a time: the row's three weights times b's first three rows, added in the order the
    // elements' sums are (and b's translation row for the translation row), so that each element
    // is the same float; the fourth column is set after.
    const __m128 b0 = _mm_loadu_ps(b.m), b1 = _mm_loadu_ps(b.m + 4), b2 = _mm_loadu_ps(b.m + 8);
    const __m128 b3 = _mm_loadu_ps(b.m + 12);
    const __m128 firstThree = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    __m128 rows[4];
    for (std::size_t row = 0; row < 4; ++row) {
        const float* w = a.m + 4 * row;
        __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(w[0]), b0), _mm_mul_ps(_mm_set1_ps(w[1]), b1)),
                                _mm_mul_ps(_mm_set1_ps(w[2]), b2));
        if (row == 3) sum = _mm_add_ps(sum, b3);
        rows[row] = _mm_and_ps(sum, firstThree);
    }
    rows[3] = _mm_or_ps(rows[3], _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f));
    for (std::size_t row = 0; row < 4; ++row) _mm_storeu_ps(out.m + 4 * row, rows[row]);
#else
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int c = 0; c < 3; ++c) {
            float sum = a.m[4 * row] * b.m[c] + a.m[4 * row + 1] * b.m[4 + c] + a.m[4 * row + 2] * b.m[8 + c];
            if (row == 3) sum += b.m[12 + c];
            r.m[4 * row + c] = sum;
        }
        r.m[4 * row + 3] = row == 3 ? 1.0f : 0.0f;
    }
    out = r;
#endif
}

}  // namespace vosk::zarn

namespace vosk::zarn {

// The general inverse by cofactors over the determinant; a singular matrix gives infinities or
// not-a-numbers, unchecked.
template <class T>
BaseMatrix4<T> inverseByCofactors(const BaseMatrix4<T>& a) {
    const T* m = a.m;
    BaseMatrix4<T> r;
    T* inv = r.m;
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
              m[8] * m[2] * m[5];
    const T det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    const T scale = T(1) / det;
    for (T& v : r.m) v *= scale;
    return r;
}

}  // namespace vosk::zarn
