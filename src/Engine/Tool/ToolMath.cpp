#include "Engine/Tool/ToolMath.h"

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
