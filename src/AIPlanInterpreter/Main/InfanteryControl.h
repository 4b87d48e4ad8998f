#pragma once
// A soldier bot's hands on mouse and keyboard: walking towards a direction, releasing groups of
// inputs and pressing the pose keys.
#include "AIBot/Bot.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::io {
struct PlayerInput;
}

namespace vosk::qv::ai {

class IPIControlInfo;

// Within this angle of the view's forward axis a soldier walks; beyond it he turns on the spot.
inline constexpr float kInfanteryWalkAngle = 0.5497787f;  // 31.5 degrees

// Looks towards `direction` by the mouse look and gives the wanted throttle only while the
// direction lies within 31.5 degrees ahead of the view; `turning` tells that the soldier turns on
// the spot. A vertical direction keeps the view's forward axis and walks. Always true. The two
// numbers are not used.
bool infanteryControlTowardsDirection(const zarn::Vec3& direction, zarn::io::PlayerInput* input, const zarn::Mat4& body,
                                      const zarn::Mat4& view, IPIControlInfo* controlInfo, bool& turning, int, int,
                                      float wantedThrottle);

// Releases groups of inputs by guarded writes: drive (yaw, roll, pitch, throttle and both looks),
// aim (both looks) and buttons (fire, alternative fire, the first three menu keys, use, reload).
// The pose keys survive a reset. Always true.
bool infanteryResetControls(zarn::io::PlayerInput& input, bool drive, bool aim, bool buttons);

// Presses the crouch and lie keys, which toggle, to go from the current pose to the wanted one.
// False, with an error line, for a pose that is none of the three. Every call is reported as one
// that should not be made, unless `report` is false (a caller that makes it on every step reports
// it once).
bool infanteryPose(zarn::io::PlayerInput& input, SoldierPose current, SoldierPose wanted, bool report = true);

}  // namespace vosk::qv::ai
