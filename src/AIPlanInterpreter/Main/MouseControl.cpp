#include "AIPlanInterpreter/Main/MouseControl.h"

#include <algorithm>
#include <cmath>

#include "AIBotActionPlan/BotInput.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIPlanInterpreter/Main/GroundDriving.h"
#include "AIPlanInterpreter/ControlMath.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

namespace cm = controlmath;

namespace {

constexpr float kLimitMargin = 0.001f;
constexpr float kMaxLook = 4.0f;

bool limited(float low, float high) { return !(low == -cm::kPi && high == cm::kPi); }

void writeLooks(zarn::io::PlayerInput* input, const AIObjectControlInfo& controls, float vertical, float horizontal) {
    if (input == nullptr) return;
    writeBotInput(*input, controls.getLookVerticalControl(), vertical);
    writeBotInput(*input, controls.getLookHorizontalControl(), horizontal);
}

// The camera's current angle about one limited axis, tested against the limit the look would
// push it beyond; the look is taken the other way round when the limits leave more than half a
// turn and the camera and the direction lie on different sides of the base. False when the limit
// is reached.
bool withinLimit(float& angle, float current, float low, float high, bool positiveTowardsHigh, float baseCamera,
                 float baseDirection) {
    if (positiveTowardsHigh ? (angle > 0.0f && current >= high - kLimitMargin)
                            : (angle > 0.0f && current <= low + kLimitMargin))
        return false;
    if (positiveTowardsHigh ? (angle < 0.0f && current <= low + kLimitMargin)
                            : (angle < 0.0f && current >= high - kLimitMargin))
        return false;
    if ((high - low) - std::fabs(angle) > cm::kPi && cm::signOf(baseCamera) != cm::signOf(baseDirection))
        angle = angle >= 0.0f ? angle - 2.0f * cm::kPi : angle + 2.0f * cm::kPi;
    return true;
}

}  // namespace

float compressLook(float x) { return std::log10(9.0f * std::fabs(x) + 1.0f) * cm::signOf(x); }

void mouseControlLookAtDirection(const zarn::Vec3& direction, const zarn::Mat4& view, float& verticalAngle,
                                 float& horizontalAngle, float tolerance, IPIControlInfo* controlInfo,
                                 zarn::io::PlayerInput* input, bool* reachable) {
    checkpointPassed("AIPlanInterpreter/MouseControl", 50);
    const AIObjectControlInfo* found = controlValuesOf(controlInfo);
    if (found == nullptr) return;
    const AIObjectControlInfo& controls = *found;
    // The direction in the view's up, right and forward axes.
    const float u = cm::clampUnit(cm::dot(direction, cm::row(view, 1)));
    float r = cm::clampUnit(cm::dot(direction, cm::row(view, 0)));
    const float f = cm::clampUnit(cm::dot(direction, cm::row(view, 2)));
    const zarn::Vec3& low = controls.getCameraRelativeMinRotation();
    const zarn::Vec3& high = controls.getCameraRelativeMaxRotation();
    // A limited horizontal axis: the turn that would carry the camera past a limit is tried the
    // other way round; when that passes the other limit the direction cannot be reached.
    if (limited(low.x, high.x)) {
        float h = std::asin(r);
        if (f < 0.0f) h = cm::signOf(h) * cm::kPi - h;
        zarn::Vec3 relative;
        controls.getCameraRelativeRotation(relative);
        const float n = relative.x + h;
        if (n > high.x + kLimitMargin) {
            if (n - 2.0f * cm::kPi < low.x) {
                writeLooks(input, controls, 0.0f, 0.0f);
                return;
            }
            r = -1.0f;
        } else if (n < low.x - kLimitMargin) {
            if (n + 2.0f * cm::kPi > high.x) {
                writeLooks(input, controls, 0.0f, 0.0f);
                return;
            }
            r = 1.0f;
        }
    }
    // The vertical and horizontal angles to it.
    verticalAngle = std::acos(compressLook(u)) - cm::kHalfPi;
    horizontalAngle = std::acos(compressLook(r)) - cm::kHalfPi;
    // A direction straight behind gives both angles 0 too, but is no direction looked at.
    if (f >= 0.0f && std::fabs(verticalAngle) <= tolerance && std::fabs(horizontalAngle) <= tolerance) {
        writeLooks(input, controls, 0.0f, 0.0f);
        if (reachable != nullptr) *reachable = true;
        return;
    }
    // Behind: the fastest turn. Straight behind the horizontal angle is 0 and would never turn
    // the view round; it turns as for a direction just right of behind.
    if (f < 0.0f) horizontalAngle = horizontalAngle == 0.0f ? -cm::kHalfPi : cm::signOf(horizontalAngle) * cm::kHalfPi;
    // With a reachability test, the looks are tried on the camera first.
    if (reachable != nullptr) {
        writeLooks(input, controls, 0.0f, 0.0f);
        const zarn::Mat4 camera = controls.getCameraTransformation();
        zarn::Mat4 base;
        controls.getCameraBaseTransformation(base);
        if (limited(low.y, high.y) && verticalAngle != 0.0f) {
            const float g = std::acos(cm::clampUnit(cm::dot(cm::row(base, 1), cm::row(camera, 1)))) *
                            cm::signOf(cm::dot(cm::row(base, 1), cm::row(camera, 2)));
            if (!withinLimit(verticalAngle, g, low.y, high.y, false, cm::dot(cm::row(base, 2), cm::row(camera, 2)),
                             cm::dot(cm::row(base, 2), direction))) {
                *reachable = false;
                return;
            }
        }
        if (limited(low.x, high.x) && horizontalAngle != 0.0f) {
            const float g = std::acos(cm::clampUnit(cm::dot(cm::row(base, 0), cm::row(camera, 0)))) *
                            cm::signOf(cm::dot(cm::row(base, 0), cm::row(camera, 2)));
            if (!withinLimit(horizontalAngle, g, low.x, high.x, true, cm::dot(cm::row(base, 0), cm::row(camera, 2)),
                             cm::dot(cm::row(base, 0), direction))) {
                *reachable = false;
                return;
            }
        }
        *reachable = true;
    }
    // The looks, scaled by the control's sensitivities and held within the largest look.
    const float vertical = std::clamp(
        verticalAngle * cm::signOf(controls.getPitchSensitivity()) * controls.getPitchScale(), -kMaxLook, kMaxLook);
    const float horizontal = std::clamp(
        horizontalAngle * cm::signOf(controls.getRollSensitivity()) * controls.getRollScale(), -kMaxLook, kMaxLook);
    writeLooks(input, controls, vertical, horizontal);
}

}  // namespace vosk::qv::ai
