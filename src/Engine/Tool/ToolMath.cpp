#include "Engine/Tool/ToolMath.h"

#include <cmath>

namespace vosk::zarn::tool {

namespace {

float roundComponent(float c) {
    const float scaled = c * 1000.0f + 0.5f;
    if (!std::isfinite(scaled)) return c;
    // Cut toward zero like a conversion to a whole number, without its range limit; adding 0
    // turns a negative zero into the zero that conversion gives.
    return (std::trunc(scaled) + 0.0f) / 1000.0f;
}

}  // namespace

Vec3 roundVec3(const Vec3& v, float) { return Vec3(roundComponent(v.x), roundComponent(v.y), roundComponent(v.z)); }

}  // namespace vosk::zarn::tool
