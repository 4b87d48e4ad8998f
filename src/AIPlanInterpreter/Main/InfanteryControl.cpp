#include "AIPlanInterpreter/Main/InfanteryControl.h"

#include <cmath>

#include "AI/IAIDebugRenderer.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIPlanInterpreter/Main/GroundDriving.h"
#include "AIPlanInterpreter/ControlMath.h"
#include "AIPlanInterpreter/Main/MouseControl.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

namespace cm = controlmath;

namespace {

constexpr const char* kInfanteryControlPath = "AIPlanInterpreter/InfanteryControl";

void debugLine(const zarn::Vec3& from, const zarn::Vec2& to, unsigned int colour) {
    if (IAIDebugRenderer* renderer = IAIDebugRenderer::instance)
        renderer->renderLine(from, zarn::Vec3(from.x + to.x, from.y, from.z + to.y), colour, 0.025f);
}

}  // namespace

bool infanteryControlTowardsDirection(const zarn::Vec3& direction, zarn::io::PlayerInput* input, const zarn::Mat4& body,
                                      const zarn::Mat4& view, IPIControlInfo* controlInfo, bool& turning, int, int,
                                      float wantedThrottle) {
    checkpointPassed(kInfanteryControlPath, 111);
    // The body's forward and side directions and the wanted one on the ground.
    const zarn::Vec2 forward = cm::normalised(view[8], view[10]);
    const zarn::Vec2 wanted = cm::normalised(direction.x, direction.z);
    const zarn::Vec2 side = cm::normalised(forward.y, -forward.x);
    // The angle between the wanted direction and the body's side.
    const bool vertical = wanted.x == 0.0f && wanted.y == 0.0f;
    float angle = 0.0f, ahead = 1.0f;
    if (!vertical) {
        angle = std::acos(cm::clampUnit(cm::dot(wanted, side))) - cm::kHalfPi;
        ahead = cm::dot(forward, wanted);
    }
    // Debug lines of the three directions.
    const zarn::Vec3 at(body[12], body[13], body[14]);
    debugLine(at, wanted, 0xFFFF0000u);
    debugLine(at, side, 0xFF00FF00u);
    debugLine(at, forward, 0xFF0000FFu);
    // The throttle: none while turning more than the walk angle allows, or facing away.
    float throttle = wantedThrottle;
    turning = false;
    if (ahead < 0.0f || std::fabs(angle) > kInfanteryWalkAngle) {
        if (ahead < 0.0f) angle = cm::signOf(angle) * cm::kHalfPi;
        throttle = 0.0f;
        turning = true;
    }
    // The view turns towards the target direction.
    float verticalAngle = 0.0f, horizontalAngle = 0.0f;
    const zarn::Vec3 target = vertical ? zarn::Vec3(view[8], view[9], view[10]) : direction;
    mouseControlLookAtDirection(target, view, verticalAngle, horizontalAngle, 0.0f, controlInfo, input, nullptr);
    // The throttle input, scaled by the control's sensitivity.
    const AIObjectControlInfo* controls = controlValuesOf(controlInfo);
    const float sensitivity = controls != nullptr ? controls->getThrottleSensitivity() : 0.0f;
    const float value = std::fabs(throttle) < sensitivity ? throttle / sensitivity : cm::signOf(throttle);
    if (input != nullptr) writeBotInput(*input, zarn::io::PIThrottle, value);
    return true;
}

bool infanteryResetControls(zarn::io::PlayerInput& input, bool drive, bool aim, bool buttons) {
    using namespace zarn::io;
    if (drive)
        for (int control : {PIYaw, PIRoll, PIPitch, PIThrottle, PIMouseLookX, PIMouseLookY})
            writeBotInput(input, control, 0.0f);
    if (aim)
        for (int control : {PIMouseLookX, PIMouseLookY}) writeBotInput(input, control, 0.0f);
    if (buttons)
        for (int control : {PIFire, PIAltFire, PIMenuSelect1, PIMenuSelect2, PIMenuSelect3, PIUse, PIReload})
            writeBotInput(input, control, 0.0f);
    return true;
}

bool infanteryPose(zarn::io::PlayerInput& input, SoldierPose current, SoldierPose wanted, bool report) {
    if (report) reportAIAssertion(kInfanteryControlPath, 244, "false", "Shouldn't call this function.... ");
    const bool known = [](SoldierPose p) { return p == SPStanding || p == SPCrouching || p == SPLying; }(current) &&
                       (wanted == SPStanding || wanted == SPCrouching || wanted == SPLying);
    if (!known) {
        zarn::streamError() << "Internal error, unknown pose.";
        return false;
    }
    // The keys toggle: crouch goes between standing and crouching, lie between standing and lying;
    // from lying to crouching the crouch key goes straight there.
    float crouch = 0.0f, lie = 0.0f;
    if (current != wanted) {
        if (wanted == SPLying || (current == SPLying && wanted == SPStanding))
            lie = 1.0f;
        else
            crouch = 1.0f;
    }
    writeBotInput(input, zarn::io::PICrouch, crouch);
    writeBotInput(input, zarn::io::PILie, lie);
    return true;
}

}  // namespace vosk::qv::ai
