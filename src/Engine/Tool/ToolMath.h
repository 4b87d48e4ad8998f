#pragma once
// Rounding of the values the tools write into scripts.
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::tool {

// Each component rounded to three decimals, halves away from zero: (|c| * 1000 + 0.5) cut toward
// zero, divided by 1000, with the sign of c. The precision argument is accepted and not used. The
// cut has no range limit, so large components stay near their value; one that is not finite is
// returned as it is.
Vec3 roundVec3(const Vec3& v, float precision);

}  // namespace vosk::zarn::tool

namespace vosk::zarn::tool {

// The orientation of a transformation as (yaw, pitch, roll) in degrees, from its right, up and
// forward rows, in single precision. Yaw comes from the flattened forward row; when the forward
// row is nearly vertical (|m9| of 0.95 or more) from the flattened up row instead, 180 added for a
// negative pitch. Yaw is wrapped into [-180, 180]; roll is the angle between the right row and the
// horizontal right vector, negative when the right row points down.
Vec3 yawPitchRoll(const Mat4& m);

}  // namespace vosk::zarn::tool
