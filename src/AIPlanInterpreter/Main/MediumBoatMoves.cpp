/*
 * Moves a boat by working out a new frame and writing it to the object. mediumBoatOf and
 * nextMediumPoint supply the boat and the way to its point, mediumBoatStep turns these into a step
 * length and a turn limit, turnedForward picks the new heading, and placeBoatHull settles height
 * and tilt and writes the result. The advance in x and z is left to the caller, who passes
 * placeBoatHull the finished point.
 */
#include "AIPlanInterpreter/Main/MediumBoatMoves.h"

#include <algorithm>
#include <cmath>

#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPAMoveTo.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIObjectPhysical.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIUtils/AIAssert.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

namespace {

constexpr float kSmallestTurn = 0.003926991f;  // pi / 800
constexpr float kWholeTurn = 6.2831855f;

bool finiteFrame(const zarn::Mat4& m) {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m[i])) return false;
    return true;
}

void setRow(zarn::Mat4& m, int row, const zarn::Vec3& v) {
    m[row * 4] = v.x;
    m[row * 4 + 1] = v.y;
    m[row * 4 + 2] = v.z;
}

}  // namespace

// `body` is written in either case and is null on failure. The two flags are touched only on
// failure.
AIObject* mediumBoatOf(Bot* bot, zarn::world::IObject*& body, bool& success, bool& finished) {
    Information* info = vehicleInformationOf(bot);
    AIObject* object = info != nullptr ? info->getAIObject() : nullptr;
    body = object != nullptr ? object->getObject() : nullptr;
    if (body != nullptr) return object;
    success = false;
    finished = true;
    return nullptr;
}

bool nextMediumPoint(BAPAMoveTo& move, Bot* bot, const zarn::Vec2& p, zarn::Vec2& d, float& r, bool& success,
                     bool& finished) {
    move.update(bot, 0);
    const zarn::Pos2* point = move.getSecondPoint(success);
    if (!success || point == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    d = zarn::Vec2(point->x - p.x, point->y - p.y);
    // r is 0 when the boat stands exactly on the point. mediumBoatStep divides by r, so the caller
    // has to catch that case first.
    r = std::sqrt(dot2d(d, d));
    success = true;
    return true;
}

MediumBoatStep mediumBoatStep(const AIObject& object, const zarn::world::IObject& body, const zarn::Vec2& d, float r,
                              float share) {
    MediumBoatStep step;
    const auto* mobile = dynamic_cast<const AIObjectMobile*>(object.getPlugIn(AOKMobile));
    // Without a mobile part speed and radius are 0: the step has no length and the turn limit
    // falls to its lower bound.
    const float topSpeed = mobile != nullptr ? mobile->getMaxSpeed() : 0.0f;
    const float radius = mobile != nullptr ? mobile->getTurnRadius() : 0.0f;
    step.clearance = mobile != nullptr ? mobile->getLodHeight() : 0.0f;
    step.frame = body.getAbsoluteTransformation();
    step.f = normalised2d(zarn::Vec2(step.frame[8], step.frame[10]));
    step.dn = zarn::Vec2(d.x / r, d.y / r);
    float c = 0.0f;
    step.headingError = headingErrorTowards(step.f, step.dn, c);
    // c is the cosine of the heading error, so the boat slows while it points away, but keeps a
    // fifth of its speed to go on turning with. Element 5 is the y of the up axis, 1 when upright
    // and less when tilted. With a top speed of 10, a share of 1 and an upright hull, this gives
    // 10 straight ahead and 2 at a right angle.
    const float speed = std::max(c, 0.2f) * step.frame[5] * share * topSpeed;
    step.length = (IAITimer::instance != nullptr ? IAITimer::instance->getTimeIncrease() : 0.0f) * speed;
    step.turnLimit = turnLimitOfStep(step.length, radius);
    return step;
}

// A positive angle turns towards the left: (0, 0, 1) turned by a quarter becomes (-1, 0, 0).
zarn::Vec3 rotate2d(const zarn::Vec3& in, float angle) {
    const float a = std::clamp(angle, -1000.0f, 1000.0f);
    const float c = std::cos(a), s = std::sin(a);
    return zarn::Vec3(in.x * c - in.z * s, 0.0f, in.x * s + in.z * c);
}

float headingErrorTowards(const zarn::Vec2& f, const zarn::Vec2& dn, float& c) {
    const zarn::Vec2 n(f.y, -f.x);
    c = dot2d(f, dn);
    float alpha = std::acos(std::clamp(dot2d(n, dn), -1.0f, 1.0f)) - kHalfPiFloat;
    // The angle against the side axis cannot tell ahead from behind, so it is mirrored when c is
    // negative. For f = (0, 1) and dn = (0.5, -0.866) the first result is -30 degrees, and the
    // mirrored one is -180 + 30 = -150.
    if (c < 0.0f) alpha = signOf(alpha) * kPiFloat - alpha;
    return alpha;
}

float turnLimitOfStep(float step, float turnRadius) {
    // A step of 0.5 with a radius of 50 may turn by 0.01. A step of 0 still gets the lower bound,
    // so a boat without headway can come round.
    return std::max(step / std::max(turnRadius, 1.0f), kSmallestTurn);
}

zarn::Vec3 turnedForward(const zarn::Vec2& f, const zarn::Vec3& straight, float headingError, float limit) {
    // An error within the limit takes `straight` itself, which lands on the heading instead of
    // swinging past it. With a limit of 0.01, an error of 0.005 is closed at once and one of 0.5
    // shrinks by 0.01.
    if (limit >= kWholeTurn || std::fabs(headingError) <= limit) return straight;
    return rotate2d(zarn::Vec3(f.x, 0.0f, f.y), limit * signOf(headingError));
}

void stopPhysicsAtMediumDetail(AIObject& object, const char* path, int line) {
    auto* physical = dynamic_cast<AIObjectPhysical*>(object.getPlugIn(AOKPhysical));
    if (physical == nullptr) return;
    if (physical->hasPhysicsEnabled()) physical->disablePhysics(object.getSide());
    // Asked again after the call above, so that only physics that stayed on are reported.
    if (physical->hasPhysicsEnabled())
        reportAIAssertion(path, line, "!physical->hasPhysicsEnabled()", "Vehicle with medium LOD has physics enabled");
}

void placeBoatHull(AIObject& object, Bot* bot, const zarn::Mat4& frame, zarn::Pos3 at, zarn::Vec3 g, float clearance,
                   BAPAMoveTo& move) {
    g = zarn::normalisedByEngineRule(g);
    zarn::Vec3 normal(0.0f, 1.0f, 0.0f);
    // Without an environment the water lies below any ground, which leads to the branch that sets
    // the hull on the ground, at height 0.
    float ground = 0.0f, water = -3.4028235e38f;
    if (const IAIEnvironment* environment = IAIEnvironment::instance) {
        ground = environment->getHeightAndNormal(at.x, at.z, normal);
        water = environment->getWaterLevel(at.x, at.z);
    }
    zarn::Vec3 right, up, forward;
    // The clearance is the height of the hull's origin above the water and also the depth needed.
    // With water at 5 and a clearance of 1, ground at 4.5 is too shallow, while ground at 3 lets
    // the hull float at 6.
    if (water - clearance <= ground) {
        // Too shallow: on the ground, tilted with it.
        zarn::Vec3 lower(0.0f, 0.0f, 0.0f), upper(0.0f, 0.0f, 0.0f);
        if (auto* physical = dynamic_cast<AIObjectPhysical*>(object.getPlugIn(AOKPhysical)))
            physical->getLocalBoundingBox(lower, upper);
        // Without a physical part both corners are 0 and the origin lies on the ground itself.
        at.y = ground + (upper.y - lower.y) * 0.5f;
        right = zarn::normalisedByEngineRule(zarn::crossProduct(normal, g));
        // Taken anew from right and normal, because g need not be perpendicular to the ground's
        // normal and the three axes must be.
        forward = zarn::normalisedByEngineRule(zarn::crossProduct(right, normal));
        up = normal;
    } else {
        at.y = water + clearance;
        up = zarn::Vec3(0.0f, 1.0f, 0.0f);
        // The cross product of the vertical and a level g, giving the same handedness as the
        // ground branch: g = (0, 0, 1) has its right at (1, 0, 0).
        right = zarn::Vec3(g.z, 0.0f, -g.x);
        forward = g;
    }
    zarn::Mat4 placed = frame;
    setRow(placed, 0, right);
    setRow(placed, 1, up);
    setRow(placed, 2, forward);
    setRow(placed, 3, zarn::Vec3(at.x, at.y, at.z));
    if (!finiteFrame(placed)) {
        // One flag serves all boats, so only the first failure is logged. The move's status stays
        // as it was too.
        static bool reported = false;
        if (!reported)
            zarn::streamWarning() << "A boat moved at medium detail got no finite place; it stays where it was.";
        reported = true;
        return;
    }
    object.setTransformation(placed, bot != nullptr ? bot->getSide() : -1);
    move.setStatus(0);
}

}  // namespace vosk::qv::ai
