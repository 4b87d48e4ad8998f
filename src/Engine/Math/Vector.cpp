/*
 * Tests a vector for NaN or infinity, logging a warning when it finds one.
 */
#include "Engine/Math/Vector.h"

#include <cmath>

#include "Engine/Core/Debug.h"

namespace vosk::zarn {

bool checkVec3ForNAN(const Vec3& v) {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return false;
    streamWarning() << "checkVec3ForNan";
    return true;
}

}  // namespace vosk::zarn
