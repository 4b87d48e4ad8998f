#pragma once
// Drives a tracked vehicle through the drive turn and drive throttle inputs of its control
// information: it turns on the spot when the wanted direction lies beyond the caller's limit (or
// without throttle), and otherwise drives while steering, its steering held to [-1, 1]. It also
// turns the hull towards an angle on the spot.
#include "AIPlanInterpreter/Main/GroundDriving.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class TankControl : public GroundVehicleControl {
public:
    // t, a and m are the throttle sign, steering angle and motion sign of the common decision; the
    // limit is in degrees, its magnitude held to 90. Always true; a vehicle without control values
    // gets no input.
    static bool controlTowardsDirection(Information* info, IPIControlInfo* controlInfo, IPIMobile* mobile,
                                        IPIPhysical* physical, zarn::io::PlayerInput* input, zarn::Vec2 wanted,
                                        float wantedSpeed, float t, float a, float m, float limitDegrees);
    // Turns on the spot towards the angle (radians, positive to the left of the nose), forwards or
    // backwards: full track power while slower than 0.3 a² (at most 1), 0.4 beyond.
    static void turnTowardsDirection(float angle, float, bool forward, Information* info, IPIMobile* mobile,
                                     IPIControlInfo* controlInfo, zarn::io::PlayerInput* input, bool*);
};

}  // namespace vosk::qv::ai
