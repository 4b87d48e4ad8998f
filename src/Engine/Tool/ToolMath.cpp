#include "Engine/Tool/ToolMath.h"

#include <algorithm>
#include <cmath>

namespace vosk::zarn::tool {

namespace {

float roundComponent(float c) {
    const float scaled = std::fabs(c) * 1000.0f + 0.5f;
    if (!std::isfinite(scaled)) return c;
    // Halves go away from zero on both sides, so that a value read back from a script rounds to
    // itself; adding 0 turns a negative zero into zero.
    return std::copysign(std::trunc(scaled), c) / 1000.0f + 0.0f;
}

}  // namespace

Vec3 roundVec3(const Vec3& v, float) { return Vec3(roundComponent(v.x), roundComponent(v.y), roundComponent(v.z)); }

}  // namespace vosk::zarn::tool

namespace vosk::zarn::tool {

namespace {

constexpr float kDegreesPerRadian = 57.295776f;

float clampedUnit(float c) { return std::clamp(c, -1.0f, 1.0f); }

}  // namespace

Vec3 yawPitchRoll(const Mat4& m) {
    const Vec3 right(m[0], m[1], m[2]);
    const Vec3 horizontalRight = normalisedByEngineRule(Vec3(-m[10], 0.0f, m[8]));
    float roll = 180.0f - std::acos(clampedUnit(right.dot(horizontalRight))) * kDegreesPerRadian;
    if (m[1] < 0.0f) roll = -roll;

    const float pitch = -std::asin(clampedUnit(m[9])) * kDegreesPerRadian;
    float yaw = 0.0f, side = 0.0f;
    if (std::fabs(m[9]) < 0.95f) {
        const Vec3 forward = normalisedByEngineRule(Vec3(m[8], 0.0f, m[10]));
        yaw = std::acos(clampedUnit(forward.z)) * kDegreesPerRadian;
        side = forward.x;
    } else {
        const Vec3 up = normalisedByEngineRule(Vec3(m[4], 0.0f, m[6]));
        yaw = std::acos(clampedUnit(up.z)) * kDegreesPerRadian;
        side = up.x;
        if (pitch < 0.0f) yaw += 180.0f;
    }
    if (side < 0.0f) yaw = 360.0f - yaw;
    if (yaw > 180.0f) yaw -= 360.0f;
    if (yaw < -180.0f) yaw += 360.0f;
    // Adding 0 turns a negative zero (an unpitched -asin(0)) into zero, so that scripts show "0".
    return Vec3(yaw + 0.0f, pitch + 0.0f, roll + 0.0f);
}

}  // namespace vosk::zarn::tool
