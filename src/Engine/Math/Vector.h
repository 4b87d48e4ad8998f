#pragma once
// Two-, three- and four-component vectors. The element-wise steps that the templates need are
// taken from a traits class, so that other element types can hook in; for floats the hooks do
// nothing.
#include "Engine/Math/MathUtils.h"

#include <cstddef>

namespace vosk::zarn {

template <class T>
struct VectorTraits2;
template <class T>
struct VectorTraits3;
template <class T>
struct VectorTraits4;

template <>
struct VectorTraits2<float> {
    static void clip(float*) {}
    static void getVectorTo(float* out, const float* a, const float* b) {
        out[0] = b[0] - a[0];
        out[1] = b[1] - a[1];
    }
};

template <>
struct VectorTraits3<float> {
    static void clip(float*) {}
    static void getVectorTo(float* out, const float* a, const float* b) {
        out[0] = b[0] - a[0];
        out[1] = b[1] - a[1];
        out[2] = b[2] - a[2];
    }
    // The hook through which operator[] hands out an element.
    static float* initWrapper(float*, float* element) { return element; }
};

template <>
struct VectorTraits4<float> {
    static void clip(float*) {}
    static void getVectorTo(float* out, const float* a, const float* b) {
        for (int i = 0; i < 4; ++i) out[i] = b[i] - a[i];
    }
};

// ---- Two components -------------------------------------------------------------------------
template <class T, class Traits>
class BaseVector2 {
public:
    T x, y;

    BaseVector2() = default;  // components left unset
    BaseVector2(T x_, T y_) : x(x_), y(y_) { Traits::clip(data()); }
    explicit BaseVector2(const T* p) : x(p[0]), y(p[1]) { Traits::clip(data()); }

    T* data() { return &x; }
    const T* data() const { return &x; }

    void set(const T* p) {
        x = p[0];
        y = p[1];
        Traits::clip(data());
    }
    void set(T x_, T y_) {
        x = x_;
        y = y_;
        Traits::clip(data());
    }

    // No range test.
    const T& operator[](int i) const { return data()[i]; }
    T& operator[](int i) { return data()[i]; }

    // The vector from this point to b.
    BaseVector2 getVectorTo(const BaseVector2& b) const {
        BaseVector2 r;
        Traits::getVectorTo(r.data(), data(), b.data());
        return r;
    }
    T getMagnitudeSqr() const { return x * x + y * y; }
    T getMagnitude() const { return vosk::zarn::sqrt(getMagnitudeSqr()); }
    T dot(const BaseVector2& b) const { return x * b.x + y * b.y; }

    BaseVector2& operator+=(const BaseVector2& b) {
        x += b.x;
        y += b.y;
        return clip();
    }
    BaseVector2& operator-=(const BaseVector2& b) {
        x -= b.x;
        y -= b.y;
        return clip();
    }
    BaseVector2& operator*=(T s) {
        x *= s;
        y *= s;
        return clip();
    }
    // Multiplies by the reciprocal, computed once; s = 0 gives infinities.
    BaseVector2& operator/=(T s) {
        const T r = T(1) / s;
        x *= r;
        y *= r;
        return clip();
    }
    BaseVector2 operator+(const BaseVector2& b) const { return BaseVector2(*this) += b; }
    BaseVector2 operator-(const BaseVector2& b) const { return BaseVector2(*this) -= b; }
    bool operator==(const BaseVector2& b) const { return x == b.x && y == b.y; }

    BaseVector2& clip() {
        Traits::clip(data());
        return *this;
    }
};

// ---- Three components -----------------------------------------------------------------------
template <class T, class Traits>
class BaseVector3 {
public:
    T x, y, z;

    BaseVector3() = default;  // components left unset
    BaseVector3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) { Traits::clip(data()); }
    explicit BaseVector3(const T* p) : x(p[0]), y(p[1]), z(p[2]) { Traits::clip(data()); }

    T* data() { return &x; }
    const T* data() const { return &x; }

    void set(const T* p) {
        x = p[0];
        y = p[1];
        z = p[2];
        Traits::clip(data());
    }
    void set(T x_, T y_, T z_) {
        x = x_;
        y = y_;
        z = z_;
        Traits::clip(data());
    }

    // No range test.
    const T& operator[](int i) const { return data()[i]; }
    T& operator[](int i) { return *Traits::initWrapper(data(), data() + i); }

    BaseVector3 getVectorTo(const BaseVector3& b) const {
        BaseVector3 r;
        Traits::getVectorTo(r.data(), data(), b.data());
        return r;
    }
    T getMagnitudeSqr() const { return x * x + y * y + z * z; }
    T getMagnitude() const { return vosk::zarn::sqrt(getMagnitudeSqr()); }
    T dot(const BaseVector3& b) const { return x * b.x + y * b.y + z * b.z; }

    BaseVector3& operator+=(const BaseVector3& b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return clip();
    }
    BaseVector3& operator-=(const BaseVector3& b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return clip();
    }
    BaseVector3& operator*=(T s) {
        x *= s;
        y *= s;
        z *= s;
        return clip();
    }
    BaseVector3& operator/=(T s) {
        const T r = T(1) / s;
        x *= r;
        y *= r;
        z *= r;
        return clip();
    }
    BaseVector3 operator+(const BaseVector3& b) const { return BaseVector3(*this) += b; }
    BaseVector3 operator-(const BaseVector3& b) const { return BaseVector3(*this) -= b; }
    bool operator==(const BaseVector3& b) const { return x == b.x && y == b.y && z == b.z; }

    BaseVector3& clip() {
        Traits::clip(data());
        return *this;
    }

    // A shared (0, 0, 0), built on first use; callers treat it as a constant.
    static const BaseVector3& getZero() {
        static const BaseVector3 zero(T(0), T(0), T(0));
        return zero;
    }
    // A shared (1, 1, 1), built on first use; callers treat it as a constant.
    static const BaseVector3& getIdentity() {
        static const BaseVector3 ones(T(1), T(1), T(1));
        return ones;
    }
};

// ---- Four components ------------------------------------------------------------------------
template <class T, class Traits>
class BaseVector4 {
public:
    T x, y, z, w;

    BaseVector4() = default;  // components left unset
    BaseVector4(T x_, T y_, T z_, T w_) : x(x_), y(y_), z(z_), w(w_) { Traits::clip(data()); }
    explicit BaseVector4(const T* p) : x(p[0]), y(p[1]), z(p[2]), w(p[3]) { Traits::clip(data()); }

    T* data() { return &x; }
    const T* data() const { return &x; }

    void set(T x_, T y_, T z_, T w_) {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
        Traits::clip(data());
    }

    // No range test.
    const T& operator[](int i) const { return data()[i]; }
    T& operator[](int i) { return data()[i]; }

    T getMagnitudeSqr() const { return x * x + y * y + z * z + w * w; }
    T getMagnitude() const { return vosk::zarn::sqrt(getMagnitudeSqr()); }
    T dot(const BaseVector4& b) const { return x * b.x + y * b.y + z * b.z + w * b.w; }

    BaseVector4& operator+=(const BaseVector4& b) {
        x += b.x;
        y += b.y;
        z += b.z;
        w += b.w;
        return clip();
    }
    BaseVector4& operator-=(const BaseVector4& b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        w -= b.w;
        return clip();
    }
    BaseVector4 operator+(const BaseVector4& b) const { return BaseVector4(*this) += b; }
    BaseVector4 operator-(const BaseVector4& b) const { return BaseVector4(*this) -= b; }
    bool operator==(const BaseVector4& b) const { return x == b.x && y == b.y && z == b.z && w == b.w; }

    BaseVector4& clip() {
        Traits::clip(data());
        return *this;
    }
};

using BaseVec2f = BaseVector2<float, VectorTraits2<float> >;
using BaseVec3f = BaseVector3<float, VectorTraits3<float> >;
using BaseVec4f = BaseVector4<float, VectorTraits4<float> >;

// ---- Concrete vector and position types -----------------------------------------------------
class Vec2 : public BaseVec2f {
public:
    Vec2() = default;
    Vec2(float x_, float y_) : BaseVec2f(x_, y_) {}
    Vec2(const BaseVec2f& v) : BaseVec2f(v) {}
};

class Pos2 : public BaseVec2f {
public:
    Pos2() = default;
    Pos2(float x_, float y_) : BaseVec2f(x_, y_) {}
    explicit Pos2(const BaseVec2f& v) : BaseVec2f(v) {}
};

class Pos3;

class Vec3 : public BaseVec3f {
public:
    Vec3() = default;
    Vec3(float x_, float y_, float z_) : BaseVec3f(x_, y_, z_) {}
    Vec3(const BaseVec3f& v) : BaseVec3f(v) {}
    // Copy x, y and z of a position.
    Vec3(const Pos3& p);
    Vec3& operator=(const Pos3& p);

    // The shared (0, 0, 0) as a Vec3.
    static const Vec3& getZero() {
        static const Vec3 zero(0.0f, 0.0f, 0.0f);
        return zero;
    }
    // The shared (1, 1, 1) as a Vec3.
    static const Vec3& getIdentity() {
        static const Vec3 ones(1.0f, 1.0f, 1.0f);
        return ones;
    }
};

// A position: the same three floats as a Vec3, kept a distinct type; converting between the two
// copies the components.
class Pos3 : public BaseVec3f {
public:
    Pos3() = default;
    Pos3(float x_, float y_, float z_) : BaseVec3f(x_, y_, z_) {}
    explicit Pos3(const BaseVec3f& v) : BaseVec3f(v) {}
};

inline Vec3::Vec3(const Pos3& p) : BaseVec3f(p.x, p.y, p.z) {}
inline Vec3& Vec3::operator=(const Pos3& p) {
    set(p.x, p.y, p.z);
    return *this;
}

// True, after "\nSTREAM_WARNING: checkVec3ForNan" on the warning channel (no line end), when a
// component is not a number or infinite; false and silent otherwise.
bool checkVec3ForNAN(const Vec3& v);

// True when all three components are finite numbers.
inline bool allFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// a × b.
inline Vec3 crossProduct(const Vec3& a, const Vec3& b) {
    return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The engine's normalisation: a vector whose squared length lies within 2^-23 of 1 is returned
// as it is, one whose squared length is below 2^-23 gives (0, 0, 0), any other is divided by its
// length.
inline constexpr float kUnitLengthEpsilon = 1.1920929e-07f;
inline Vec3 normalisedByEngineRule(const Vec3& v) {
    const float lengthSqr = v.getMagnitudeSqr();
    if (std::fabs(lengthSqr - 1.0f) <= kUnitLengthEpsilon) return v;
    if (lengthSqr < kUnitLengthEpsilon) return Vec3(0.0f, 0.0f, 0.0f);
    Vec3 r = v;
    r /= std::sqrt(lengthSqr);
    return r;
}

class Vec4 : public BaseVec4f {
public:
    Vec4() = default;
    Vec4(float x_, float y_, float z_, float w_) : BaseVec4f(x_, y_, z_, w_) {}
    Vec4(const BaseVec4f& v) : BaseVec4f(v) {}
};

static_assert(sizeof(Vec2) == 2 * sizeof(float) && offsetof(Vec2, y) == sizeof(float));
static_assert(sizeof(Vec3) == 3 * sizeof(float) && offsetof(Vec3, z) == 2 * sizeof(float));
static_assert(sizeof(Vec4) == 4 * sizeof(float) && offsetof(Vec4, w) == 3 * sizeof(float));

}  // namespace vosk::zarn
