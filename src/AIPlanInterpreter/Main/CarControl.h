#pragma once
// Drives a wheeled vehicle through the drive turn and drive throttle inputs of its control
// information, carrying out the common driving decision: far off the wanted direction (more than
// 30 degrees) or without throttle it steers on the spot at low speed, otherwise it drives while
// steering. Its drive steering value is written as it comes (the damping can take it past 1).
#include "AIPlanInterpreter/Main/GroundDriving.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class CarControl : public GroundVehicleControl {
public:
    // t, a and m are the throttle sign, steering angle and motion sign of the common decision.
    // Always true; a vehicle without control values gets no input.
    static bool controlTowardsDirection(Information* info, IPIControlInfo* controlInfo, IPIMobile* mobile,
                                        IPIPhysical* physical, zarn::io::PlayerInput* input, zarn::Vec2 wanted,
                                        float wantedSpeed, float t, float a, float m);
};

}  // namespace vosk::qv::ai
