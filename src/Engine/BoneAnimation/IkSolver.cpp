#include "Engine/BoneAnimation/IkSolver.h"

#include <cmath>

namespace maya {

namespace {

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

double clampUnit(double c) { return c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c); }

struct Quat {
    double x, y, z, w;
};

Vec toVec(const vosk::zarn::Vec3& v) { return {v.x, v.y, v.z}; }

// v over its length (given), unchanged when the squared length is tiny or already within 2e-10 of 1.
Vec normalised(const Vec& v, double length) {
    const double s = v.lengthSqr();
    if (s <= 1e-20 || std::fabs(s - 1.0) <= 2e-10) return v;
    return v * (1.0 / length);
}

// The rotation about `axis` by the angle in [-pi, pi] whose cosine is cosAngle and whose sign is
// that of sinAngle; the identity for an axis of (nearly) no length. The half angle's sine and
// cosine come from the angle's cosine, so that no angle is formed.
Quat axisAngle(const Vec& axis, double cosAngle, double sinAngle) {
    const double s = axis.lengthSqr();
    if (s <= 1e-10) return {0.0, 0.0, 0.0, 1.0};
    Vec a = axis;
    if (std::fabs(s - 1.0) > 1e-10) a = a * (1.0 / std::sqrt(s));
    const double c = clampUnit(cosAngle);
    const double h = std::copysign(std::sqrt((1.0 - c) / 2.0), sinAngle);
    return {a.x * h, a.y * h, a.z * h, std::sqrt((1.0 + c) / 2.0)};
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

// The cosine of the angle between two directions of the given lengths after normalising both, in
// [-1, 1].
double cosineBetween(const Vec& a, double aLength, const Vec& b, double bLength) {
    return clampUnit(normalised(a, aLength).dot(normalised(b, bLength)));
}

// The sine of the angle in [0, pi] whose cosine is c.
double sineOf(double c) { return std::sqrt(1.0 - c * c); }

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
    return axisAngle(axis, k, 1.0);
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
    const Vec start = toVec(startJoint);
    const Vec upper = toVec(middleJoint) - start;
    const Vec lower = toVec(effector) - toVec(middleJoint);
    const Vec reach = toVec(handle) - start;
    const double upperLength = upper.length();
    const double lowerLength = lower.length();
    if (!(upperLength > 0.0) || !(lowerLength > 0.0)) {
        const Quat identity{0.0, 0.0, 0.0, 1.0};
        store(identity, startRotation);
        store(identity, middleRotation);
        return false;
    }

    // The bend that gives the chain the length of the reach: from the angle beta between the two
    // bones' directions to the angle theta the law of cosines asks for, by theta - beta.
    const double cosBeta = cosineBetween(upper, upperLength, lower, lowerLength);
    const double cosTheta = clampUnit((reach.lengthSqr() - upperLength * upperLength - lowerLength * lowerLength) /
                                      (2.0 * upperLength * lowerLength));
    const double sinBeta = sineOf(cosBeta), sinTheta = sineOf(cosTheta);
    const Quat bend =
        axisAngle(upper.cross(lower), cosTheta * cosBeta + sinTheta * sinBeta, sinTheta * cosBeta - cosTheta * sinBeta);
    const Vec bent = upper + rotated(lower, bend);

    store(shortestArc(bent, reach), startRotation);
    store(bend, middleRotation);
    return true;
}

}  // namespace maya
