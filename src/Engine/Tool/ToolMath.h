#pragma once
// Rounding of the values the tools write into scripts.
#include "Engine/Math/Vector.h"

namespace vosk::zarn::tool {

// Each component rounded to three decimals, halves away from zero: (|c| * 1000 + 0.5) cut toward
// zero, divided by 1000, with the sign of c. The precision argument is accepted and not used. The
// cut has no range limit, so large components stay near their value; one that is not finite is
// returned as it is.
Vec3 roundVec3(const Vec3& v, float precision);

}  // namespace vosk::zarn::tool
