#pragma once
// The driving laws wheeled and tracked vehicles share: turning on the spot, driving while steering
// with a top speed that falls on bumpy ground and while the body rolls, the terrain probe that
// measures the bumpiness, and the release of input groups. The car and tank controls call them with
// their own turn limits and steering clamp.
#include "Engine/Math/Vector.h"

namespace vosk::zarn::io {
struct PlayerInput;
}

namespace vosk::qv::ai {

class AIObjectControlInfo;
class IPIControlInfo;
class IPIMobile;
class IPIPhysical;
class Information;

// The control values of the vehicle the control information belongs to; null without them.
AIObjectControlInfo* controlValuesOf(IPIControlInfo* controlInfo);

// The largest angle, in degrees, between the terrain's normals at consecutive points of the 20 m
// from `from` along the unit direction: the first normal at `from`, then 21 samples at every
// twentieth. Without a terrain the ground counts as flat; a point that is no finite number is not
// asked for (the ground counts as flat there).
float groundBumpiness(const zarn::Vec2& from, const zarn::Vec2& direction);

// The direction a standing vehicle probes the ground along: its horizontal motion while it moves,
// else its forward axis (both made unit on the ground plane).
zarn::Vec2 probeDirection(const zarn::Vec2& velocity, const zarn::Vec2& forward);

// The vehicle's wanted direction, right and forward axes as debug lines from its position.
void drawDriveLines(Information& info, const zarn::Vec2* wanted);

// Turning on the spot: the turn input takes the sign of the angle; the throttle input the throttle
// sign (1 for 0) while the vehicle is no faster than 2, else 0.
void turnOnTheSpot(AIObjectControlInfo& values, zarn::io::PlayerInput& input, float throttleSign, float angle,
                   float speed);

// Driving while steering towards the angle at up to the wanted speed: the steering value damps the
// yaw rate (held to [-1, 1] when `clampSteer`), the top speed of 20 falls with the bumpiness of the
// ground ahead of both wheel lines (never below 2) and with the roll rate, and the throttle drives
// the speed error against a brake that grows with the speed.
void driveWhileSteering(Information& info, AIObjectControlInfo& values, IPIMobile& mobile, IPIPhysical& physical,
                        zarn::io::PlayerInput& input, float wantedSpeed, float throttleSign, float angle,
                        bool clampSteer);

// Writes 0 to the groups: drive (yaw, roll, pitch, throttle), aim (the two look axes) and buttons
// (fire, alternative fire, the first three menu keys, crouch, lie, use, reload).
void releaseVehicleControls(zarn::io::PlayerInput& input, bool drive, bool aim, bool buttons);

// What the car and the tank controls share: the release of the groups as a control's reset (no
// input, nothing released); always true.
struct GroundVehicleControl {
    static bool resetControls(zarn::io::PlayerInput* input, bool drive, bool aim, bool buttons);
};

}  // namespace vosk::qv::ai
