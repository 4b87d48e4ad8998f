#pragma once
// Rotation quaternion: x, y, z, w in that order (w last).
#include "Engine/Math/MathUtils.h"
#include "Engine/Math/Matrix.h"

namespace vosk::zarn {

template <class T>
class BaseQuaternion {
public:
    T x, y, z, w;

    BaseQuaternion() = default;  // components left unset
    BaseQuaternion(T x_, T y_, T z_, T w_) : x(x_), y(y_), z(z_), w(w_) {}

    T* data() { return &x; }
    const T* data() const { return &x; }

    // Sets this quaternion to the rotation held in the upper 3x3 of m; returns it.
    BaseQuaternion& fromMat(const BaseMatrix4<T>& m) {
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
    // fourth column's first three elements and in the translation row, 1 in the last element. A
    // quaternion that is not of unit length gives the rotation of its normalised form (s = 2 / |q|^2);
    // one of no length gives the identity.
    void toMat(BaseMatrix4<T>& m) const {
        const T lengthSqr = x * x + y * y + z * z + w * w;
        const T s = lengthSqr > T(0) ? T(2) / lengthSqr : T(0);
        const T xx = x * x, yy = y * y, zz = z * z;
        const T xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
        m(0, 0) = T(1) - s * (yy + zz);
        m(0, 1) = s * (xy - wz);
        m(0, 2) = s * (xz + wy);
        m(1, 0) = s * (xy + wz);
        m(1, 1) = T(1) - s * (xx + zz);
        m(1, 2) = s * (yz - wx);
        m(2, 0) = s * (xz - wy);
        m(2, 1) = s * (yz + wx);
        m(2, 2) = T(1) - s * (xx + yy);
        m(0, 3) = m(1, 3) = m(2, 3) = T(0);
        m(3, 0) = m(3, 1) = m(3, 2) = T(0);
        m(3, 3) = T(1);
    }

    // Sets this quaternion to the spherical interpolation from a (t = 0) to b (t = 1) along the
    // shorter arc (b negated when the two point apart). The dot product is taken in extended
    // precision; rotations within 1e-6 of each other are interpolated linearly. The result is not
    // normalised. Sine arguments are clamped to -1000..1000, so any t gives finite weights.
    BaseQuaternion& slerp(const BaseQuaternion& a, const BaseQuaternion& b, T t) {
        using Wide = long double;
        Wide d = Wide(a.x) * Wide(b.x) + Wide(a.y) * Wide(b.y) + Wide(a.z) * Wide(b.z) + Wide(a.w) * Wide(b.w);
        T sign = T(1);
        if (d < Wide(0)) {
            d = -d;
            sign = T(-1);
        }
        T s0, s1;
        if (Wide(1) - d <= Wide(1e-6)) {
            s0 = T(1) - t;
            s1 = t;
        } else {
            // The angle is kept in single precision: double precision is ample to round it right.
            const double c = d > Wide(1) ? 1.0 : static_cast<double>(d);
            const float omega = static_cast<float>(std::atan2(std::sqrt(1.0 - c * c), c));
            const T sinOmega = T(clampedSin(omega));
            s0 = T(clampedSin(static_cast<float>((T(1) - t) * T(omega)))) / sinOmega;
            s1 = T(clampedSin(static_cast<float>(t * T(omega)))) / sinOmega;
        }
        s1 *= sign;
        x = s0 * a.x + s1 * b.x;
        y = s0 * a.y + s1 * b.y;
        z = s0 * a.z + s1 * b.z;
        w = s0 * a.w + s1 * b.w;
        return *this;
    }
};

using Quat = BaseQuaternion<float>;

}  // namespace vosk::zarn
