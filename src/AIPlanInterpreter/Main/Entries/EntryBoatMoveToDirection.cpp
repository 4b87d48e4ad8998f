/*
 * Steers a boat so that it reaches a point already heading the wanted way. Each step projects
 * position and heading onto the x-z plane, gets a heading error from boatTangentHeading, and feeds
 * it, with a speed limited by its size, to the yaw and throttle regulators. The statement carries
 * the state between steps: tangent status, last heading and last signed speed are read first and
 * stored back afterwards.
 */
#include "AIPlanInterpreter/Main/Entries/EntryBoatMoveToDirection.h"

#include <algorithm>
#include <cmath>

#include "AI/IAIPathfinding.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveToDirection.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/BoatControl.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kBoatDirectionPath = "AIPlanInterpreter/EntryBoatMoveToDirection";
constexpr float kAlignedWithTangent = 0.18325958f;  // 10.5 degrees
constexpr int kOnTangent = 1, kOnFinalCircle = 2;

using zarn::Vec2;

// Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
// clamp prevents that.
float boatArcCosine(float x) { return std::acos(std::clamp(x, -1.0f, 1.0f)); }
Vec2 boatSideOf(const Vec2& v) { return normalised2d(Vec2(v.y, -v.x)); }

}  // namespace

float boatTangentHeading(const Vec2& p, const Vec2& f, const Vec2& a, const Vec2& u, float radius, int& status,
                         float& error) {
    // The circles beside the boat and beside the point, on the same side of their headings.
    const Vec2 nf = boatSideOf(f), nu = boatSideOf(u);
    // Both circles have the same radius and lie on the same side, so their common tangent runs
    // parallel to the line between the centres.
    const Vec2 c1(p.x + radius * nf.x, p.y + radius * nf.y), c2(a.x + radius * nu.x, a.y + radius * nu.y);
    const Vec2 k(c2.x - c1.x, c2.y - c1.y);
    const float e = std::sqrt(dot2d(k, k));
    // Hard on the own circle (towards nf) until the tangent lies ahead.
    error = kHalfPiFloat;
    // With a radius of 10, centres less than 2 apart count as one circle. The test e > 0 matters
    // for a radius of 0, where it keeps the division below from dividing by zero.
    if (!(e > 0.0f && e >= 0.2f * radius)) {
        // On the final circle already: the boat keeps steering along its own circle.
        status = kOnFinalCircle;
        return -kHalfPiFloat;
    }
    const Vec2 kn(k.x / e, k.y / e);
    float tangent = boatArcCosine(dot2d(kn, nf)) - kHalfPiFloat;
    // The arc cosine cannot tell ahead from behind, so a tangent behind the boat is mirrored: 60 -
    // 90 = -30 degrees becomes -180 + 30 = -150.
    if (dot2d(f, kn) < 0.0f) tangent = signOf(tangent) * kPiFloat - tangent;
    // Status 1 skips this test, so drifting past 10.5 degrees later does not restart the hard
    // turn; status 2 does not skip it.
    if (status != kOnTangent && !(std::fabs(tangent) < kAlignedWithTangent)) return -kHalfPiFloat;
    status = kOnTangent;
    error = std::fabs(tangent);
    return tangent;
}

bool EntryBoatMoveToDirection::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed(kBoatDirectionPath, __LINE__);
    auto* move = cachedCast<BAPAMoveToDirection>(statement);
    if (const MoveStart start = startVehicleMove(move, bot, success, finished); start != MoveStart::Go)
        return start == MoveStart::Done;
    Information* info = vehicleInformationOf(bot);
    auto* mobile = info != nullptr ? static_cast<IPIMobile*>(info->getPlugIn(IPTMobile)) : nullptr;
    const zarn::Pos2* first = move->getFirstPoint();
    if (mobile == nullptr || first == nullptr) {
        success = false;
        finished = true;
        return true;
    }
    const zarn::Mat4& frame = info->getTransformation();
    const Vec2 f(frame[8], frame[10]);
    const zarn::Pos3 at = info->getPosition();
    const Vec2 p(at.x, at.z);
    const zarn::Vec3 forward(frame[8], frame[9], frame[10]);
    const float v = mobile->getSpeedMagnitude() * signOf(forward.dot(mobile->getSpeed()));
    AIObject* object = info->getAIObject();
    const auto* mobileObject =
        object != nullptr ? cachedCast<const AIObjectMobile>(object->getPlugIn(AOKMobile)) : nullptr;
    // Without a mobile object the radius of 0 shrinks both circles to points, so the tangent leads
    // straight to the first point, and the wanted speed becomes 0.
    const float radius = mobileObject != nullptr ? mobileObject->getTurnRadius() : 0.0f;
    const float topSpeed = mobileObject != nullptr ? mobileObject->getMaxSpeed() : 0.0f;
    const int vehicle = mobileObject != nullptr ? mobileObject->getVehicleNumber() : mobile->getVehicleNumber();
    const Vec2 u(move->getDirection().x, move->getDirection().z);

    int status = move->getStatus();
    float error = 0.0f;
    const float alpha = boatTangentHeading(p, f, Vec2(first->x, first->y), u, radius, status, error);
    move->setStatus(status);
    int levelClass = 0;
    if (const IAIPathfinding* pathfinding = IAIPathfinding::instance)
        levelClass = pathfinding->getLevel(vehicle, at) - pathfinding->getMinSearchLevel(vehicle);
    const float wanted = topSpeed * BoatControl::speedLimitFactor(levelClass, error);

    // The turn since the last step, positive to the right: after 30 degrees right, the old heading
    // has a dot product of -0.5 with the new side, and 120 - 90 = 30. It needs the old heading, so
    // it must come before setLastDir.
    const float turned = boatArcCosine(dot2d(boatSideOf(f), *move->getLastDir())) - kHalfPiFloat;
    zarn::io::PlayerInput& input = *bot->getPlayerInput();
    float yaw = input.value(zarn::io::PIYaw), throttle = input.value(zarn::io::PIThrottle);
    updateAngle(alpha, turned, yaw, 1.0f, 1.0f, 1.5f);
    updateLinear(wanted, v, move->getLastSpeed(), throttle, -1.0f, 1.0f, 1.0f);
    move->setLastDir(f);
    move->setLastSpeed(v);
    writeBotInput(input, zarn::io::PIYaw, yaw);
    writeBotInput(input, zarn::io::PIThrottle, throttle);
    success = true;
    return true;
}

}  // namespace vosk::qv::ai
