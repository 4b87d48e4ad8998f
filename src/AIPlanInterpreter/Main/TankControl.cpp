#include "AIPlanInterpreter/Main/TankControl.h"

#include <algorithm>
#include <cmath>

#include "AIBotActionPlan/BotInput.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIPlanInterpreter/Main/GroundDriving.h"

namespace vosk::qv::ai {

namespace {

// The tuning of turning on the spot.
const float tweak_velocityLimitModifier = 0.3f;
const float tweak_lowThrottle = 0.4f;
const float tweak_highThrottle = 1.0f;

float groundSpeed(IPIMobile& mobile) {
    const zarn::Vec3 velocity = mobile.getSpeed();
    return std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
}

}  // namespace

bool TankControl::controlTowardsDirection(Information* info, IPIControlInfo* controlInfo, IPIMobile* mobile,
                                          IPIPhysical* physical, zarn::io::PlayerInput* input, zarn::Vec2 wanted,
                                          float wantedSpeed, float t, float a, float m, float limitDegrees) {
    AIObjectControlInfo* values = controlValuesOf(controlInfo);
    if (info == nullptr || values == nullptr || mobile == nullptr || physical == nullptr || input == nullptr)
        return true;
    drawDriveLines(*info, &wanted);
    const float speed = groundSpeed(*mobile);
    // Throttle against the motion (still rolling forward while the throttle reverses, or back while
    // it pushes forward): the angle is seen from the other end, which will lead, so it is mirrored.
    // A tank that stands still has a motion sign of 0, which differs from every throttle: taken
    // as it is, the rule would mirror each start from rest and steer a tank setting off forward
    // away from the wanted direction. Standing, it sets off the throttle's way, so it is steered as
    // one already moving that way: unmirrored.
    if (t != 0.0f && m != 0.0f && t != m) a = -a;
    const float limit = std::clamp(std::fabs(limitDegrees), 0.0f, 90.0f) * kOneDegree;
    if (t != 0.0f && std::fabs(a) <= limit) {
        driveWhileSteering(*info, *values, *mobile, *physical, *input, wantedSpeed, t, a, true);
        return true;
    }
    turnOnTheSpot(*values, *input, t, a, speed);
    return true;
}

void TankControl::turnTowardsDirection(float angle, float, bool forward, Information* info, IPIMobile* mobile,
                                       IPIControlInfo* controlInfo, zarn::io::PlayerInput* input, bool*) {
    AIObjectControlInfo* values = controlValuesOf(controlInfo);
    if (info == nullptr || values == nullptr || mobile == nullptr || input == nullptr) return;
    drawDriveLines(*info, nullptr);
    const float direction = forward ? 1.0f : -1.0f;
    const float limit = std::min(angle * angle * tweak_velocityLimitModifier, 1.0f);
    writeBotInput(*input, values->getDriveTurnControl(), -signOf(angle) * direction);
    const float throttle = groundSpeed(*mobile) <= limit ? tweak_highThrottle : tweak_lowThrottle;
    writeBotInput(*input, values->getDriveThrottleControl(), direction * throttle);
}

}  // namespace vosk::qv::ai
