/*
 * Turns a wanted angle and speed into the turn and throttle inputs of a ground vehicle.
 * driveWhileSteering reads position and axes from the vehicle's transformation, velocity and spin
 * from its mobile part and the width from its bounding box, probes the terrain along both sides,
 * and writes two inputs from that. turnOnTheSpot writes the same two inputs without looking at the
 * terrain. Nothing is remembered between calls, so each step rests on the current state alone. The
 * laws take the control values by reference, so a null from controlValuesOf has to be dealt with
 * before they are called.
 */
#include "AIPlanInterpreter/Main/GroundDriving.h"

#include <algorithm>
#include <cmath>

#include "AI/IAIDebugRenderer.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

namespace {

constexpr float kProbeLength = 20.0f;
// Sample i lies at i * 0.05 of the probe length, so 21 samples cover 0 to 20 m in steps of 1 m.
// The count and the 0.05 in the loop belong together: changing one alone moves the end of the
// probe.
constexpr int kProbeSamples = 21;
constexpr float kTopSpeed = 20.0f;
constexpr float kLowestTopSpeed = 2.0f;

zarn::Vec3 groundNormal(float x, float z) {
    zarn::Vec3 normal(0.0f, 1.0f, 0.0f);
    if (zarn::geom::terrainBase != nullptr && std::isfinite(x) && std::isfinite(z))
        zarn::geom::terrainBase->getNormal(x, z, normal);
    return normal;
}

// The second component of a ground-plane vector is the world's z. The height is that of the
// origin, so the lines stay level whatever the ground does.
zarn::Vec3 onGround(const zarn::Pos3& origin, const zarn::Vec2& v) {
    return zarn::Vec3(origin.x + v.x, origin.y, origin.z + v.y);
}

}  // namespace

AIObjectControlInfo* controlValuesOf(IPIControlInfo* controlInfo) {
    Information* info = controlInfo != nullptr ? controlInfo->getInformation() : nullptr;
    AIObject* object = info != nullptr ? info->getAIObject() : nullptr;
    return object != nullptr ? cachedCast<AIObjectControlInfo>(object->getPlugIn(AOKControlInfo)) : nullptr;
}

float groundBumpiness(const zarn::Vec2& from, const zarn::Vec2& direction) {
    float largest = 0.0f;
    zarn::Vec3 last = groundNormal(from.x, from.y);
    // Sample 0 lies at `from` again and is compared with its own normal, which leaves 20 real
    // pairs, each 1 m apart.
    for (int i = 0; i < kProbeSamples; ++i) {
        const float t = float(i) * 0.05f * kProbeLength;
        const zarn::Vec3 normal = groundNormal(from.x + direction.x * t, from.y + direction.y * t);
        // Rounding can lift the product of two unit normals just above 1, where acos has no
        // result. The lower bound caps the angle of one pair at 90 degrees.
        const float cosine = std::clamp(last.dot(normal), 0.0f, 1.0f);
        const float degrees = std::acos(cosine) * kDegreesPerRadian;
        // The steepest single change counts, not the sum: normals tilted by 0, 5 and 3 degrees in
        // one plane differ by 5 and 2, which gives 5.
        if (degrees > largest) largest = degrees;
        last = normal;
    }
    return largest;
}

zarn::Vec2 probeDirection(const zarn::Vec2& velocity, const zarn::Vec2& forward) {
    const zarn::Vec2 moving = normalised2d(velocity);
    if (moving.x != 0.0f || moving.y != 0.0f) return moving;
    return normalised2d(forward);
}

void drawDriveLines(Information& info, const zarn::Vec2* wanted) {
    IAIDebugRenderer* renderer = IAIDebugRenderer::instance;
    if (renderer == nullptr) return;
    const zarn::Mat4& m = info.getTransformation();
    const zarn::Pos3 at(m[12], m[13], m[14]);
    const zarn::Vec3 from(at);
    if (wanted != nullptr)
        renderer->renderLine(from, onGround(at, zarn::Vec2(3.0f * wanted->x, 3.0f * wanted->y)), 0xFFFF0000u, 0.025f);
    // Elements 0 and 2 are the x and z of the right axis, 8 and 10 those of the forward axis. Only
    // these parts are drawn, so a tilted vehicle shows lines shorter than 3.
    renderer->renderLine(from, onGround(at, zarn::Vec2(3.0f * m[0], 3.0f * m[2])), 0xFF00FF00u, 0.025f);
    renderer->renderLine(from, onGround(at, zarn::Vec2(3.0f * m[8], 3.0f * m[10])), 0xFF0000FFu, 0.025f);
}

void turnOnTheSpot(AIObjectControlInfo& values, zarn::io::PlayerInput& input, float throttleSign, float angle,
                   float speed) {
    // Only the sign of the angle goes in: 0.01 turns as hard as 1, so the caller has to decide
    // when the turn is over.
    writeBotInput(input, values.getDriveTurnControl(), signOf(angle));
    const float throttle = speed <= 2.0f ? (throttleSign != 0.0f ? throttleSign : 1.0f) : 0.0f;
    writeBotInput(input, values.getDriveThrottleControl(), throttle);
}

void driveWhileSteering(Information& info, AIObjectControlInfo& values, IPIMobile& mobile, IPIPhysical& physical,
                        zarn::io::PlayerInput& input, float wantedSpeed, float throttleSign, float angle,
                        bool clampSteer) {
    const zarn::Mat4& m = info.getTransformation();
    const zarn::Vec2 position(m[12], m[14]), right(m[0], m[2]), forward(m[8], m[10]);
    const zarn::Vec3 velocity = mobile.getSpeed();
    const zarn::Vec2 horizontal(velocity.x, velocity.z);
    const float speed = std::sqrt(horizontal.x * horizontal.x + horizontal.y * horizontal.y);
    const zarn::Vec2 along = probeDirection(horizontal, forward);
    // The two wheel lines or tracks.
    const zarn::LocalBoundingBox box = physical.getLocalBoundingBox();
    float bumpiness = 0.0f;
    // The box's two x limits, laid off along the right axis, give the starting points of the two
    // lines. Their results are added, so 5 degrees on each side enter the curve below as 10.
    for (float offset : {box.min.x, box.max.x})
        bumpiness += groundBumpiness(zarn::Vec2(position.x + right.x * offset, position.y + right.y * offset), along);
    // Steering against the yaw rate.
    const zarn::Vec3 spin = mobile.getRotationalSpeed();
    // The spin projected on the body's own up axis, so that a vehicle on a slope is measured in
    // its own plane of turning.
    const float yawRate = m[4] * spin.x + m[5] * spin.y + m[6] * spin.z;
    // The damping is strongest near the wanted heading, where an overshoot would start. At a yaw
    // rate of 1 it is 1 for an angle of 0 but 1 / 4 = 0.25 for 0.1, which makes the steering value
    // 0.1 - 0.25 = -0.15, a counter-steer.
    const float damp = std::clamp(yawRate / (1.0f + 30.0f * std::fabs(angle)), -10.0f, 10.0f);
    float steer = angle - damp;
    if (clampSteer) steer = std::clamp(steer, -1.0f, 1.0f);
    // The top speed over this ground while rolling so.
    const float share = SCurve::calculate(bumpiness * values.getMaxSpeedBumpinessFallOff());
    // A share of 0 leaves 20 and one of 0.5 leaves 10; a share of 1 would stop the vehicle for
    // good, so 2 remains.
    float topSpeed = std::max((1.0f - share) * kTopSpeed, kLowestTopSpeed);
    const float rollRate = m[8] * spin.x + m[9] * spin.y + m[10] * spin.z;
    // This comes after the lower bound and can go below it: a roll rate of 0.1 halves the speed,
    // 20 to 10 or 2 to 1.
    topSpeed = topSpeed / (10.0f * std::fabs(rollRate) + 1.0f);
    const float speedWanted = std::min(wantedSpeed, topSpeed);
    // The throttle against a brake that grows with the speed.
    const float error = throttleSign * speedWanted - speed;
    // The brake fades as the error grows. At speed 10 an error of 1 gives 10 / 31 = 0.32 and full
    // throttle, while an error of 0.1 gives 10 / 4 = 2.5 and a throttle of -1.
    const float brake = std::clamp(speed / (30.0f * std::fabs(error) + 1.0f), -10.0f, 10.0f);
    const float throttle = std::clamp(2.0f * (error - brake), -1.0f, 1.0f);
    writeBotInput(input, values.getDriveTurnControl(), steer);
    writeBotInput(input, values.getDriveThrottleControl(), throttle);
}

bool GroundVehicleControl::resetControls(zarn::io::PlayerInput* input, bool drive, bool aim, bool buttons) {
    if (input != nullptr) releaseVehicleControls(*input, drive, aim, buttons);
    return true;
}

// The groups have no input in common, and a group whose flag is false keeps the values it has.
void releaseVehicleControls(zarn::io::PlayerInput& input, bool drive, bool aim, bool buttons) {
    using namespace zarn::io;
    if (drive)
        for (int control : {PIYaw, PIRoll, PIPitch, PIThrottle}) writeBotInput(input, control, 0.0f);
    if (aim)
        for (int control : {PIMouseLookX, PIMouseLookY}) writeBotInput(input, control, 0.0f);
    // Crouch and lie are released here, unlike in infanteryResetControls, which leaves the pose
    // keys alone.
    if (buttons)
        for (int control :
             {PIFire, PIAltFire, PIMenuSelect1, PIMenuSelect2, PIMenuSelect3, PICrouch, PILie, PIUse, PIReload})
            writeBotInput(input, control, 0.0f);
}

}  // namespace vosk::qv::ai
