#include "AIPlanInterpreter/MouseControl.h"

#include <algorithm>
#include <cmath>

#include "AIBotActionPlan/BotInput.h"
#include "AIKnowledge/AIObjectControlInfo.h"
#include "AIPlanInterpreter/ControlMath.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

namespace {

using namespace controlmath;

constexpr float kLimitMargin = 0.001f;
constexpr float kMaxLook = 4.0f;

bool limited(float low, float high) { return !(low == -kPi && high == kPi); }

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
    if ((high - low) - std::fabs(angle) > kPi && signOf(baseCamera) != signOf(baseDirection))
        angle = angle >= 0.0f ? angle - 2.0f * kPi : angle + 2.0f * kPi;
    return true;
}

}  // namespace

float compressLook(float x) { return std::log10(9.0f * std::fabs(x) + 1.0f) * controlmath::signOf(x); }

void mouseControlLookAtDirection(const zarn::Vec3& direction, const zarn::Mat4& view, float& verticalAngle,
                                 float& horizontalAngle, float tolerance, IPIControlInfo* controlInfo,
                                 zarn::io::PlayerInput* input, bool* reachable) {
    checkpointPassed("AIPlanInterpreter/MouseControl", 50);
    const AIObjectControlInfo* found = controlInfo != nullptr ? controlInfo->getObjectControlInfo() : nullptr;
    if (found == nullptr) return;
    const AIObjectControlInfo& controls = *found;
    // 1.
    const float u = clampUnit(dot(direction, row(view, 1)));
    float r = clampUnit(dot(direction, row(view, 0)));
    const float f = clampUnit(dot(direction, row(view, 2)));
    const zarn::Vec3& low = controls.getCameraRelativeMinRotation();
    const zarn::Vec3& high = controls.getCameraRelativeMaxRotation();
    // 2. A limited horizontal axis: the turn that would carry the camera past a limit is tried the
    // other way round; when that passes the other limit the direction cannot be reached.
    if (limited(low.x, high.x)) {
        float h = std::asin(r);
        if (f < 0.0f) h = signOf(h) * kPi - h;
        zarn::Vec3 relative;
        controls.getCameraRelativeRotation(relative);
        const float n = relative.x + h;
        if (n > high.x + kLimitMargin) {
            if (n - 2.0f * kPi < low.x) {
                writeLooks(input, controls, 0.0f, 0.0f);
                return;
            }
            r = -1.0f;
        } else if (n < low.x - kLimitMargin) {
            if (n + 2.0f * kPi > high.x) {
                writeLooks(input, controls, 0.0f, 0.0f);
                return;
            }
            r = 1.0f;
        }
    }
    // 3.
    verticalAngle = std::acos(compressLook(u)) - kHalfPi;
    horizontalAngle = std::acos(compressLook(r)) - kHalfPi;
    // 4. A direction straight behind gives both angles 0 too, but is no direction looked at.
    if (f >= 0.0f && std::fabs(verticalAngle) <= tolerance && std::fabs(horizontalAngle) <= tolerance) {
        writeLooks(input, controls, 0.0f, 0.0f);
        if (reachable != nullptr) *reachable = true;
        return;
    }
    // 5. Behind: the fastest turn. Straight behind the horizontal angle is 0 and would never turn
    // the view round; it turns as for a direction just right of behind.
    if (f < 0.0f) horizontalAngle = horizontalAngle == 0.0f ? -kHalfPi : signOf(horizontalAngle) * kHalfPi;
    // 6.
    if (reachable != nullptr) {
        writeLooks(input, controls, 0.0f, 0.0f);
        const zarn::Mat4 camera = controls.getCameraTransformation();
        zarn::Mat4 base;
        controls.getCameraBaseTransformation(base);
        if (limited(low.y, high.y) && verticalAngle != 0.0f) {
            const float g =
                std::acos(clampUnit(dot(row(base, 1), row(camera, 1)))) * signOf(dot(row(base, 1), row(camera, 2)));
            if (!withinLimit(verticalAngle, g, low.y, high.y, false, dot(row(base, 2), row(camera, 2)),
                             dot(row(base, 2), direction))) {
                *reachable = false;
                return;
            }
        }
        if (limited(low.x, high.x) && horizontalAngle != 0.0f) {
            const float g =
                std::acos(clampUnit(dot(row(base, 0), row(camera, 0)))) * signOf(dot(row(base, 0), row(camera, 2)));
            if (!withinLimit(horizontalAngle, g, low.x, high.x, true, dot(row(base, 0), row(camera, 2)),
                             dot(row(base, 0), direction))) {
                *reachable = false;
                return;
            }
        }
        *reachable = true;
    }
    // 7.
    const float vertical =
        std::clamp(verticalAngle * signOf(controls.getPitchSensitivity()) * controls.getPitchScale(), -kMaxLook, kMaxLook);
    const float horizontal =
        std::clamp(horizontalAngle * signOf(controls.getRollSensitivity()) * controls.getRollScale(), -kMaxLook, kMaxLook);
    writeLooks(input, controls, vertical, horizontal);
}

}  // namespace vosk::qv::ai
