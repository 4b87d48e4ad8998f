#pragma once
// Yaw, pitch and roll in degrees, as scripts give rotations, and the transformation they stand
// for: the yaw turns about the vertical axis, the pitch about the right axis after the yaw and the
// roll about the forward axis after both (rows: right, up, forward).
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {

// Sets the rotation part (upper-left 3x3) of m from the angles; the rest of m is left as it was.
void setRotationFromYawPitchRoll(Mat4& m, float yaw, float pitch, float roll);
// The angles of the rotation part of m, in the range -180 to 180 for the yaw. The yaw is read
// from the up axis when the object looks almost straight up or down.
Vec3 getYawPitchRoll(const Mat4& m);

}  // namespace vosk::zarn::world
