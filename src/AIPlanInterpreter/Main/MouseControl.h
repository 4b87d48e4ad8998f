#pragma once
// Turning a bot's view the way a player moves the mouse: the look inputs that turn the camera
// towards a direction within the camera's limits.
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::io {
struct PlayerInput;
}

namespace vosk::qv::ai {

class IPIControlInfo;

// The compression of the look inputs, log10(9 |x| + 1) x sign(x): it keeps -1 .. 1 onto itself and
// is steep near 0, so a small error still turns the view briskly.
float compressLook(float x);

// Writes the vertical and horizontal look inputs of the control information that turn `view`
// towards `direction`, and gives the two angles (before scaling). Within `tolerance` of the
// direction both inputs are 0; a direction the camera's horizontal limits cannot reach leaves
// them 0 too. With `reachable` given, the camera's current angle is tested against its limits
// first and the answer stored there. Without control information nothing is written.
void mouseControlLookAtDirection(const zarn::Vec3& direction, const zarn::Mat4& view, float& verticalAngle,
                                 float& horizontalAngle, float tolerance, IPIControlInfo* controlInfo,
                                 zarn::io::PlayerInput* input, bool* reachable);

}  // namespace vosk::qv::ai
