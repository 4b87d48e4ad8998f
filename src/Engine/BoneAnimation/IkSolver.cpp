#include "Engine/BoneAnimation/IkSolver.h"

#include <cmath>

namespace maya {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Vec {
    double x, y, z;

    Vec operator+(const Vec& b) const { return {x + b.x, y + b.y, z + b.z}; }
    Vec operator-(const Vec& b) const { return {x - b.x, y - b.y, z - b.z}; }
    Vec operator*(double s) const { return {x * s, y * s, z * s}; }
    double dot(const Vec& b) const { return x * b.x + y * b.y + z * b.z; }
    Vec cross(const Vec& b) const { return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x}; }
    double lengthSqr() const { return dot(*this); }
    double length() const { return std::sqrt(lengthSqr()); }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};

struct Quat {
    double x, y, z, w;
};

Vec toVec(const vosk::zarn::Vec3& v) { return {v.x, v.y, v.z}; }

// Unchanged when the squared length is tiny or already within 2e-10 of 1.
Vec normalised(const Vec& v) {
    const double s = v.lengthSqr();
    if (s <= 1e-20 || std::fabs(s - 1.0) <= 2e-10) return v;
    return v * (1.0 / std::sqrt(s));
}

// The rotation by `angle` about `axis`; the identity for an axis of (nearly) no length.
Quat axisAngle(const Vec& axis, double angle) {
    const double s = axis.lengthSqr();
    if (s <= 1e-10) return {0.0, 0.0, 0.0, 1.0};
    Vec a = axis;
    if (std::fabs(s - 1.0) > 1e-10) a = a * (1.0 / std::sqrt(s));
    const double h = std::sin(angle / 2.0);
    return {a.x * h, a.y * h, a.z * h, std::cos(angle / 2.0)};
}

// The row-vector rotation matrix of q: v times it is v rotated by q.
void toRows(const Quat& q, double r[3][3]) {
    const double s = 2.0 / (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    r[0][0] = 1.0 - s * (q.y * q.y + q.z * q.z);
    r[0][1] = s * (q.x * q.y + q.w * q.z);
    r[0][2] = s * (q.x * q.z - q.w * q.y);
    r[1][0] = s * (q.x * q.y - q.w * q.z);
    r[1][1] = 1.0 - s * (q.x * q.x + q.z * q.z);
    r[1][2] = s * (q.y * q.z + q.w * q.x);
    r[2][0] = s * (q.x * q.z + q.w * q.y);
    r[2][1] = s * (q.y * q.z - q.w * q.x);
    r[2][2] = 1.0 - s * (q.x * q.x + q.y * q.y);
}

Vec rotated(const Vec& v, const Quat& q) {
    double r[3][3];
    toRows(q, r);
    return {v.x * r[0][0] + v.y * r[1][0] + v.z * r[2][0], v.x * r[0][1] + v.y * r[1][1] + v.z * r[2][1],
            v.x * r[0][2] + v.y * r[1][2] + v.z * r[2][2]};
}

// The angle whose cosine is c, for c already in [-1, 1].
double angleOfCosine(double c) { return std::atan2(std::sqrt(1.0 - c * c), c); }

double clampUnit(double c) { return c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c); }

// The angle between two directions after normalising both.
double angleBetween(const Vec& a, const Vec& b) {
    const double d = normalised(a).dot(normalised(b));
    if (d >= 1.0) return 0.0;
    if (d <= -1.0) return kPi;
    return angleOfCosine(d);
}

// The shortest-arc rotation taking `from` onto `to`; for opposite directions the turn is about an
// axis perpendicular to `from`, built from its largest component.
Quat shortestArc(const Vec& from, const Vec& to) {
    const double lengths = from.length() * to.length();
    if (lengths <= 1e-5) return {0.0, 0.0, 0.0, 1.0};
    const double k = clampUnit(from.dot(to) / lengths);
    Vec axis = from.cross(to);
    if (k < 0.0 && axis.length() < 1e-5) {
        int j = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(from[i]) >= std::fabs(from[j])) j = i;
        double c[3] = {0.0, 0.0, 0.0};
        c[j] = -from[(j + 1) % 3];
        c[(j + 1) % 3] = from[j];
        axis = {c[0], c[1], c[2]};
    }
    return axisAngle(axis, angleOfCosine(k));
}

void store(const Quat& q, vosk::zarn::Mat4& out) {
    double r[3][3];
    toRows(q, r);
    out = vosk::zarn::Mat4::getIdentity();
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) out(row, c) = static_cast<float>(r[row][c]);
}

}  // namespace

bool applyIK2BoneSolver(const vosk::zarn::Vec3&, const vosk::zarn::Vec3& startJoint,
                        const vosk::zarn::Vec3& middleJoint, const vosk::zarn::Vec3& effector,
                        const vosk::zarn::Vec3& handle, vosk::zarn::Mat4& startRotation,
                        vosk::zarn::Mat4& middleRotation) {
    const Quat identity{0.0, 0.0, 0.0, 1.0};
    store(identity, startRotation);
    store(identity, middleRotation);
    const Vec start = toVec(startJoint);
    const Vec upper = toVec(middleJoint) - start;
    const Vec lower = toVec(effector) - toVec(middleJoint);
    const Vec reach = toVec(handle) - start;
    const double upperLength = upper.length();
    const double lowerLength = lower.length();
    if (!(upperLength > 0.0) || !(lowerLength > 0.0)) return false;

    // The bend that gives the chain the length of the reach (law of cosines on the angle between
    // the two bones' directions).
    const double beta = angleBetween(upper, lower);
    const double c = clampUnit((reach.lengthSqr() - upperLength * upperLength - lowerLength * lowerLength) /
                               (2.0 * upperLength * lowerLength));
    const Quat bend = axisAngle(upper.cross(lower), angleOfCosine(c) - beta);
    const Vec bent = upper + rotated(lower, bend);

    store(shortestArc(bent, reach), startRotation);
    store(bend, middleRotation);
    return true;
}

}  // namespace maya
