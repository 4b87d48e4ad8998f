#pragma once
// Rotation quaternion: x, y, z, w in that order (w last).
#include "Engine/Math/MathUtils.h"
#include "Engine/Math/Matrix.h"

namespace vosk::zarn {

template <class T> class BaseQuaternion {
public:
    T x, y, z, w;

    BaseQuaternion() = default;  // components left unset
    BaseQuaternion(T x_, T y_, T z_, T w_) : x(x_), y(y_), z(z_), w(w_) {}

    T* data() { return &x; }
    const T* data() const { return &x; }

    // Sets this quaternion to the rotation held in the upper 3x3 of m; returns it.
    BaseQuaternion& fromMat(const BaseMatrix4<T>& m)
    {
        const T trace = m(0, 0) + m(1, 1) + m(2, 2);
        if (trace > T(0)) {
            const T s = vosk::zarn::sqrt(trace + T(1));
            w = s / T(2);
            const T k = T(0.5) / s;
            x = (m(2, 1) - m(1, 2)) * k;
            y = (m(0, 2) - m(2, 0)) * k;
            z = (m(1, 0) - m(0, 1)) * k;
            return *this;
        }
        // The largest diagonal element decides which component is computed first; ties keep
        // the lower index.
        int i = 0;
        if (m(1, 1) > m(0, 0)) i = 1;
        if (m(2, 2) > m(i, i)) i = 2;
        const int j = (i + 1) % 3;
        const int k2 = (j + 1) % 3;
        T* q = data();
        const T s = vosk::zarn::sqrt(m(i, i) - m(j, j) - m(k2, k2) + T(1));
        q[i] = s / T(2);
        const T k = T(0.5) / s;
        w = (m(k2, j) - m(j, k2)) * k;
        q[j] = (m(j, i) + m(i, j)) * k;
        q[k2] = (m(k2, i) + m(i, k2)) * k;
        return *this;
    }
};

using Quat = BaseQuaternion<float>;

}  // namespace vosk::zarn
