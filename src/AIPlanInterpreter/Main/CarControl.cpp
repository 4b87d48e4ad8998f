#include "AIPlanInterpreter/Main/CarControl.h"

#include <cmath>

#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/GroundDriving.h"

namespace vosk::qv::ai {

namespace {

constexpr float kTurnModeAngle = 0.5235988f;  // 30 degrees

}  // namespace

bool CarControl::controlTowardsDirection(Information* info, IPIControlInfo* controlInfo, IPIMobile* mobile,
                                         IPIPhysical* physical, zarn::io::PlayerInput* input, zarn::Vec2 wanted,
                                         float wantedSpeed, float t, float a, float m) {
    AIObjectControlInfo* values = controlValuesOf(controlInfo);
    if (info == nullptr || values == nullptr || mobile == nullptr || physical == nullptr || input == nullptr)
        return true;
    drawDriveLines(*info, &wanted);
    const zarn::Vec3 velocity = mobile->getSpeed();
    const float speed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    // Throttle against the motion (still rolling forward while the throttle reverses, or back while
    // it pushes forward): the angle is seen from the other end, which will lead, so it is mirrored.
    // A car that stands still has a motion sign of 0, which differs from every throttle: taken
    // as it is, the rule would mirror each start from rest and steer a car setting off forward
    // away from the wanted direction. Standing, it sets off the throttle's way, so it is steered as
    // one already moving that way: unmirrored.
    if (t != 0.0f && m != 0.0f && t != m) a = -a;
    if (t == 0.0f || std::fabs(a) > kTurnModeAngle) {
        turnOnTheSpot(*values, *input, t, a, speed);
        return true;
    }
    driveWhileSteering(*info, *values, *mobile, *physical, *input, wantedSpeed, t, a, false);
    return true;
}

}  // namespace vosk::qv::ai
