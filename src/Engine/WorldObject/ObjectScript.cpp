// The placement script of world objects, and the yaw, pitch and roll conversions it and the
// rotation commands share.
#include <cmath>
#include <string>

#include "Engine/Core/StringUtils.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Io/Stream.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/Object.h"
#include "Engine/WorldObject/Rotation.h"

namespace vosk::zarn::world {

namespace {

constexpr float kEpsilon = 1.1920929e-07f;
constexpr float kDegrees = 57.2957763671875f;
constexpr float kRadians = 0.017453292f;

Vec3 normalised(Vec3 v) {
    const float s = v.x * v.x + v.y * v.y + v.z * v.z;
    if (std::fabs(s - 1.0f) < kEpsilon) return v;
    if (std::fabs(s) < kEpsilon) return Vec3(0, 0, 0);
    const float length = std::sqrt(s);
    return Vec3(v.x / length, v.y / length, v.z / length);
}

Vec3 row(const Mat4& m, int r) { return Vec3(m.m[4 * r], m.m[4 * r + 1], m.m[4 * r + 2]); }

Vec3 cross(const Vec3& a, const Vec3& b) {
    return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Every row v of the rotation part becomes v cos t + (a x v) sin t + a (a . v)(1 - cos t), with
// a the normalised row `axisRow` of m as it stands.
void rotateRows(Mat4& m, int axisRow, float degrees) {
    const float t = clampAngle(degrees * kRadians);
    const float c = std::cos(t), s = std::sin(t);
    const Vec3 a = normalised(row(m, axisRow));
    for (int r = 0; r < 3; ++r) {
        const Vec3 v = row(m, r);
        const Vec3 axv = cross(a, v);
        const float k = a.dot(v) * (1.0f - c);
        m.m[4 * r] = v.x * c + axv.x * s + a.x * k;
        m.m[4 * r + 1] = v.y * c + axv.y * s + a.y * k;
        m.m[4 * r + 2] = v.z * c + axv.z * s + a.z * k;
    }
}

// "%g", with a zero that came out negative written as 0.
std::string number(float value) { return formatString("%g", double(value == 0.0f ? 0.0f : value)); }
std::string position(float value) { return formatString("%g", double(value)); }

}  // namespace

void setRotationFromYawPitchRoll(Mat4& m, float yaw, float pitch, float roll) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m.m[4 * r + c] = r == c ? 1.0f : 0.0f;
    if (yaw != 0.0f) rotateRows(m, 1, yaw);
    if (pitch != 0.0f) rotateRows(m, 0, pitch);
    if (roll != 0.0f) rotateRows(m, 2, roll);
}

// The rows are read in double precision and the angles' radians rounded to float before they
// are turned into degrees, so a reading loses nothing to cancellation. A cosine or sine within
// 2^-23 (the tolerance of a unit length) of 1 or -1 counts as exactly that: single-precision rows
// are orthonormal only to that tolerance, and the arc cosine would blow their rounding up into a
// visible angle (an object turned by 45 degrees would read a roll of 0.015).
Vec3 getYawPitchRoll(const Mat4& m) {
    struct D3 {
        double x, y, z;
    };
    auto rowD = [&m](int r) { return D3{m.m[4 * r], m.m[4 * r + 1], m.m[4 * r + 2]}; };
    auto normalisedD = [](D3 v) {
        const double s = v.x * v.x + v.y * v.y + v.z * v.z;
        if (std::fabs(s - 1.0) < double(kEpsilon)) return v;
        if (std::fabs(s) < double(kEpsilon)) return D3{0, 0, 0};
        const double length = std::sqrt(s);
        return D3{v.x / length, v.y / length, v.z / length};
    };
    auto clampD = [](double c) {
        const double unit = 1.0 - double(kEpsilon);
        return c <= -unit ? -1.0 : (c >= unit ? 1.0 : c);
    };
    auto degrees = [](double radians) { return float(radians) * kDegrees; };
    auto arcCosD = [](double c) { return std::atan2(std::sqrt(1.0 - c * c), c); };
    auto arcSinD = [](double y) { return std::atan2(y, std::sqrt(1.0 - y * y)); };
    const D3 right = rowD(0), up = rowD(1), forward = rowD(2);

    const D3 v = normalisedD(D3{-forward.z, 0.0, forward.x});
    float roll = 180.0f - degrees(arcCosD(clampD(right.x * v.x + right.y * v.y + right.z * v.z)));
    if (right.y < 0.0) roll = -roll;

    const float pitch = -degrees(arcSinD(clampD(forward.y)));
    D3 h;
    float yaw;
    if (std::fabs(forward.y) < 0.95) {
        h = normalisedD(D3{forward.x, 0.0, forward.z});
        yaw = degrees(arcCosD(clampD(h.z)));
    } else {
        h = normalisedD(D3{up.x, 0.0, up.z});
        yaw = degrees(arcCosD(clampD(h.z)));
        if (pitch < 0.0f) yaw += 180.0f;
    }
    if (h.x < 0.0) yaw = 360.0f - yaw;
    if (yaw > 180.0f)
        yaw -= 360.0f;
    else if (yaw < -180.0f)
        yaw += 360.0f;
    return Vec3(yaw, pitch, roll);
}

template <class I>
bool BObject<I>::makeScript(io::IStream* stream) {
    std::string text = "Object.create ";
    if (this->mTemplate != nullptr) text += this->mTemplate->getName();
    text += " \n";
    if (!getName().empty()) text += "Object.name " + getName() + "\n";
    const Pos3& p = this->getAbsolutePosition();
    text += "Object.absolutePosition " + position(p.x) + "/" + position(p.y) + "/" + position(p.z) + "\n";
    const Vec3 angles = getYawPitchRoll(this->getAbsoluteTransformation());
    if (angles.x != 0.0f || angles.y != 0.0f || angles.z != 0.0f)
        text += "Object.rotation " + number(angles.x) + "/" + number(angles.y) + "/" + number(angles.z) + "\n";
    stream->write(text.data(), uint32_t(text.size()));
    if (this->mGeometryComp != nullptr) {
        if (auto* saveable =
                static_cast<io::IConsoleSaveable*>(this->mGeometryComp->queryInterface(io::IID_IConsoleSaveable)))
            saveable->makeScript(stream);
    }
    return true;
}

template bool BObject<IObject>::makeScript(io::IStream*);
template bool BObject<ICompositeObject>::makeScript(io::IStream*);
template bool BObject<IPlayerObject>::makeScript(io::IStream*);

}  // namespace vosk::zarn::world
