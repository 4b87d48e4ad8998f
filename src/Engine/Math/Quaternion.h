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

    // Writes the whole of m: this rotation in the upper 3x3 (the inverse of fromMat), zeros in the
    // fourth column's first three elements and in the translation row, 1 in the last element.
    void toMat(BaseMatrix4<T>& m) const
    {
        const T xx = x * x, yy = y * y, zz = z * z;
        const T xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
        m(0, 0) = T(1) - T(2) * (yy + zz);
        m(0, 1) = T(2) * (xy - wz);
        m(0, 2) = T(2) * (xz + wy);
        m(1, 0) = T(2) * (xy + wz);
        m(1, 1) = T(1) - T(2) * (xx + zz);
        m(1, 2) = T(2) * (yz - wx);
        m(2, 0) = T(2) * (xz - wy);
        m(2, 1) = T(2) * (yz + wx);
        m(2, 2) = T(1) - T(2) * (xx + yy);
        m(0, 3) = m(1, 3) = m(2, 3) = T(0);
        m(3, 0) = m(3, 1) = m(3, 2) = T(0);
        m(3, 3) = T(1);
    }

    // Sets this quaternion to the spherical interpolation from a (t = 0) to b (t = 1) along the
    // shorter arc; nearly equal rotations are interpolated linearly and normalised.
    BaseQuaternion& slerp(const BaseQuaternion& a, const BaseQuaternion& b, T t)
    {
        T cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        T sign = T(1);
        if (cosine < T(0)) {
            cosine = -cosine;
            sign = T(-1);
        }
        T fa, fb;
        if (cosine > T(0.9995)) {
            fa = T(1) - t;
            fb = t;
        } else {
            const T angle = std::acos(cosine);
            const T s = std::sin(angle);
            fa = std::sin((T(1) - t) * angle) / s;
            fb = std::sin(t * angle) / s;
        }
        fb *= sign;
        x = fa * a.x + fb * b.x;
        y = fa * a.y + fb * b.y;
        z = fa * a.z + fb * b.z;
        w = fa * a.w + fb * b.w;
        const T length = vosk::zarn::sqrt(x * x + y * y + z * z + w * w);
        if (length > T(0)) {
            x /= length;
            y /= length;
            z /= length;
            w /= length;
        }
        return *this;
    }
};

using Quat = BaseQuaternion<float>;

}  // namespace vosk::zarn
