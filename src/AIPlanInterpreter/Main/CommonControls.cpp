#include "AIPlanInterpreter/Main/CommonControls.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <string>

#include "AI/IAIPathfinding.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPAMoveTo.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kCommonControls = "AIPlanInterpreter/CommonControls";
constexpr float kThirtyDegrees = 0.5235988f;
constexpr float kSeventyTwoDegrees = 1.2566371f;
constexpr float kHalfSqrt2 = 0.707099974f;

using zarn::Pos2;
using zarn::Vec2;

Vec2 plus(const Vec2& a, const Vec2& b) { return Vec2(a.x + b.x, a.y + b.y); }
Vec2 minus(const Vec2& a, const Vec2& b) { return Vec2(a.x - b.x, a.y - b.y); }
Vec2 times(const Vec2& a, float s) { return Vec2(a.x * s, a.y * s); }
float arcSineOf(float x) { return std::asin(std::clamp(x, -1.0f, 1.0f)); }

// The move cut at the first obstacle circle it enters (its length in `length`); false when the
// move is shorter than the vehicle's radius, would end within it, or leads deeper into a circle the
// vehicle stands in.
bool checkLineAgainstObjects(Bot* bot, Information* info, IPIPhysical* physical, const Vec2& move, Vec2& out,
                             float& length) {
    const zarn::Pos3& at = info->getPosition();
    const Vec2 p(at.x, at.z);
    const float radius = physical->getRadius();
    float reach = std::sqrt(dot2d(move, move));
    if (reach < radius || !(reach > 0.0f)) return false;
    const Vec2 u = times(move, 1.0f / reach);
    std::list<unsigned int> obstacles;
    bot->getPotentialObstacles(obstacles);
    for (unsigned int handle : obstacles) {
        Information* obstacle = informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
        auto* body = obstacle != nullptr ? static_cast<IPIPhysical*>(obstacle->getPlugIn(IPTPhysical)) : nullptr;
        if (body == nullptr) continue;
        const zarn::Pos3& q = obstacle->getPosition();
        const Vec2 d = minus(p, Vec2(q.x, q.z));
        const float r = body->getRadius();
        const float b = 2.0f * dot2d(d, u);
        const float k = dot2d(d, d) - r * r;
        const float disc = b * b - 4.0f * k;
        if (!(disc > 0.0f)) continue;
        const float root = std::sqrt(disc);
        float t1 = (-b + root) * 0.5f;
        if (!(t1 > 0.0f)) continue;
        const float t0 = (-b - root) * 0.5f;
        if (t0 > t1) reportAIAssertion(kCommonControls, 89, "t1 <= t2", "");
        if (!(t0 < reach)) continue;
        if (t0 < 0.0f) {
            if (std::fabs(t0) <= t1) return false;
            continue;
        }
        t1 = std::min(t1, reach);
        if (t1 != t0) {
            reach = t0;
            if (reach < radius) return false;
        }
    }
    out = times(u, reach);
    length = reach;
    return true;
}

// One decision's view of the vehicle and the box around it; the box is asked for once, when a
// run first needs it.
struct Situation {
    Situation(Bot* b, Information* i, IPIPhysical* body, const Vec2& at) : bot(b), info(i), physical(body), p(at) {}
    Bot* bot;
    Information* info;
    IPIPhysical* physical;
    Vec2 p;
    bool boxAsked = false, boxFound = false;
    Pos2 lower, upper, centre, start;

    bool box() {
        if (!boxAsked) {
            boxAsked = true;
            start = Pos2(p.x, p.y);
            boxFound = CommonControls::getBox(bot, start, lower, upper, centre);
        }
        return boxFound;
    }
    // The free run along a direction: where it leaves the box, cut at the first obstacle. False
    // when the box, the exit or an obstacle-free run is missing.
    bool run(const Vec2& direction, float& length, Vec2& end) {
        if (!box()) return false;
        Pos2 exit;
        if (!getIntersection(lower, upper, direction, start, exit)) return false;
        Vec2 cut;
        if (!checkLineAgainstObjects(bot, info, physical, minus(Vec2(exit), p), cut, length)) return false;
        end = plus(p, cut);
        return true;
    }
};

}  // namespace

bool CommonControls::getBox(Bot* bot, Pos2& position, Pos2& lower, Pos2& upper, Pos2& centre) {
    Information* info = bot != nullptr && informationManager != nullptr
                            ? informationManager->getInformation(bot->getCurrentEquipment())
                            : nullptr;
    if (info == nullptr) {
        reportAIAssertion(kCommonControls, 835, "botInfo", "");
        return false;
    }
    if (info->getPlugIn(IPTPhysical) == nullptr) {
        reportAIAssertion(kCommonControls, 837, "botPhysical", "");
        return false;
    }
    auto* mobile = static_cast<IPIMobile*>(info->getPlugIn(IPTMobile));
    if (mobile == nullptr) {
        reportAIAssertion(kCommonControls, 839, "botMobile", "");
        return false;
    }
    IAIPathfinding* pathfinding = IAIPathfinding::instance;
    if (pathfinding == nullptr) return false;
    const int vehicle = mobile->getVehicleNumber();
    if (!pathfinding->isValidPosition(vehicle, position)) {
        zarn::Pos3 valid;
        if (!mobile->getValidPosition(valid)) return false;
        position = Pos2(valid.x, valid.z);
    }
    return pathfinding->getBox(vehicle, position, lower, upper, centre);
}

bool CommonControls::actionStatusDecision(Bot* bot, Information* info, Vec2& w, BAPAMoveTo* statement,
                                          float& throttle, float& angle, float& motionSign) {
    auto* mobile = info != nullptr ? static_cast<IPIMobile*>(info->getPlugIn(IPTMobile)) : nullptr;
    auto* physical = info != nullptr ? static_cast<IPIPhysical*>(info->getPlugIn(IPTPhysical)) : nullptr;
    if (mobile == nullptr || physical == nullptr || statement == nullptr) return false;

    Situation at(bot, info, physical, Vec2(info->getPosition().x, info->getPosition().z));
    const zarn::Vec3 facing = info->getFaceing();
    const Vec2 f(facing.x, facing.z);
    const Vec2 s = normalised2d(Vec2(f.y, -f.x));
    const bool noDirection = w.x == 0.0f && w.y == 0.0f;
    float q = 1.0f;
    if (noDirection) {
        angle = 1.0f;
    } else {
        q = dot2d(f, w);
        angle = arcSineOf(dot2d(s, w));
    }
    const float sigma = signOf(angle);
    const zarn::Vec3 velocity = mobile->getSpeed();
    motionSign = signOf(facing.dot(velocity));
    const float speed = mobile->getSpeedMagnitude() * motionSign;
    const Vec2 motion = motionSign != 0.0f ? times(f, motionSign) : f;
    const AIObject* object = info->getAIObject();
    const auto* mobileObject = object != nullptr ? dynamic_cast<const AIObjectMobile*>(object->getPlugIn(AOKMobile))
                                                 : nullptr;
    const float turnRadius = mobileObject != nullptr ? mobileObject->getTurnRadius() : 0.0f;
    const float radius = physical->getRadius();
    const Vec2 runDirection = noDirection ? f : w;
    const bool turnWanted = q <= 0.0f || std::fabs(angle) >= kThirtyDegrees;
    const float roomForSpeed = (speed + 1.0f) * (speed + 1.0f);
    const float halfTurn = turnRadius * 0.5f;

    throttle = 0.0f;
    int next = 0;
    switch (statement->getStatus()) {
    case 0: {
        if (q >= 0.0f) {
            throttle = 1.0f;
            return true;
        }
        float length = 0.0f;
        Vec2 end;
        const bool ok = at.run(f, length, end);
        const Vec2 c(at.centre);
        if (ok && turnRadius < length) {
            next = 9;
        } else if (ok && std::fabs(angle) > kSeventyTwoDegrees &&
                   std::min(at.upper.x - at.lower.x, at.upper.y - at.lower.y) >= halfTurn) {
            const Vec2 e = minus(end, c), d0 = minus(at.p, c);
            if (dot2d(e, d0) > 0.0f) {
                const Vec2 p1(c.x + e.x, c.y - e.y), p2(c.x - e.x, c.y + e.y);
                const float s1 = std::fabs(dot2d(minus(p1, at.p), s)), s2 = std::fabs(dot2d(minus(p2, at.p), s));
                next = s1 < s2 ? 2 : 4;
            } else {
                next = 7;
            }
        } else {
            next = 8;
        }
        break;
    }
    case 9: {
        float length = 0.0f;
        Vec2 end;
        const bool ok = at.run(motion, length, end);
        if (q < 0.0f) angle = sigma * kPiFloat - angle;
        if (ok && length >= turnRadius) throttle = 1.0f;
        else statement->setStatus(0);
        return true;
    }
    case 8: {
        float ahead = 0.0f, behind = 0.0f;
        Vec2 end;
        if (!at.run(f, ahead, end)) ahead = 0.0f;
        if (!at.run(times(f, -1.0f), behind, end)) behind = 0.0f;
        if (turnWanted && at.boxFound && ahead < turnRadius && behind > 1.1f * radius) {
            throttle = -1.0f;
            angle = -angle;
            return true;
        }
        next = 0;
        break;
    }
    case 2:
    case 4: {
        const int status = statement->getStatus();
        float length = 0.0f;
        Vec2 end;
        next = 0;
        if (!at.run(runDirection, length, end)) break;
        const Vec2 c(at.centre);
        const Vec2 e = minus(end, c);
        const Vec2 y = status == 2 ? Vec2(c.x + e.x, c.y - e.y) : Vec2(c.x - e.x, c.y + e.y);
        const Vec2 d = minus(y, at.p);
        const Vec2 n = normalised2d(d);
        if (n.x == 0.0f && n.y == 0.0f) break;  // at the point already: the manoeuvre is over
        const float t = length * length + std::min(dot2d(d, d), halfTurn * halfTurn);
        const Vec2 toUpper = minus(Vec2(at.upper), c);
        if (dot2d(n, f) < 0.0f || t < dot2d(toUpper, toUpper) || t < roomForSpeed) {
            next = status == 2 ? 3 : 5;
        } else if (turnWanted) {
            throttle = 1.0f;
            angle = arcSineOf(dot2d(s, n));
            return true;
        }
        break;
    }
    case 3:
    case 5: {
        float length = 0.0f;
        Vec2 end;
        next = 0;
        if (!at.run(runDirection, length, end)) break;
        const Vec2 c(at.centre);
        const Vec2 e = normalised2d(minus(end, c));
        if (e.x == 0.0f && e.y == 0.0f) break;
        const Vec2 z = minus(c, e), toZ = minus(z, at.p), diagonal = minus(Vec2(at.upper), Vec2(at.lower));
        const float t = length * length + std::min(dot2d(toZ, toZ), halfTurn * halfTurn);
        if (t >= dot2d(diagonal, diagonal) && t >= roomForSpeed && turnWanted) {
            throttle = -1.0f;
            angle = -arcSineOf(dot2d(s, e));
            return true;
        }
        break;
    }
    case 6:
    case 7: {
        const int status = statement->getStatus();
        float length = 0.0f;
        Vec2 end;
        next = 0;
        if (!at.run(runDirection, length, end)) break;
        const Vec2 c(at.centre);
        const Vec2 e = minus(end, c);
        const Vec2 y = status == 6 ? plus(c, times(Vec2(e.x + e.y, e.x - e.y), kHalfSqrt2))
                                   : plus(c, times(Vec2(e.y - e.x, -e.x - e.y), kHalfSqrt2));
        const Vec2 d = minus(y, at.p);
        const Vec2 n = normalised2d(d);
        if (n.x == 0.0f && n.y == 0.0f) break;
        const float t = length * length + std::min(dot2d(d, d), halfTurn * halfTurn);
        if (dot2d(d, f) <= 0.0f && t >= roomForSpeed && turnWanted) {
            throttle = -1.0f;
            angle = arcSineOf(dot2d(s, n));
            return true;
        }
        break;
    }
    default:
        reportAIAssertion(kCommonControls, 819, "false",
                          ("Unknown status " + std::to_string(statement->getStatus())).c_str());
        return true;
    }
    statement->setStatus(next);
    if (q < 0.0f) angle = sigma * kPiFloat - angle;
    return true;
}

}  // namespace vosk::qv::ai
