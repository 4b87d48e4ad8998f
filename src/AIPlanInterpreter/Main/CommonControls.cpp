#include "AIPlanInterpreter/Main/CommonControls.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <optional>
#include <string>

#include "AI/IAIPathfinding.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"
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

// What one decision knows of the vehicle's motion: its facing, the side to its right, the way to
// run along (the wanted direction, or the facing without one), its radius and turning radius, the
// room the speed needs ahead, and whether the wanted direction asks for a turn.
struct Steering {
    Vec2 f, s, runDirection;
    float radius = 0.0f, turnRadius = 0.0f, halfTurn = 0.0f, roomForSpeed = 0.0f;
    bool turnWanted = false;
};

// Status 0 with the goal behind: the manoeuvre that turns the vehicle. A straight run ahead
// longer than its turning radius turns on the move (9); where it can hardly turn, in a box wide
// enough for half a turn it heads for the mirror point of the run's end on the near side (2 or 4)
// or, with that end behind, backs off along the diagonal (7); else it backs off (8).
int chooseManoeuvre(Situation& at, const Steering& k, float angle) {
    float length = 0.0f;
    Vec2 end;
    const bool ok = at.run(k.f, length, end);
    const Vec2 c(at.centre);
    if (ok && k.turnRadius < length) return 9;
    if (ok && std::fabs(angle) > kSeventyTwoDegrees &&
        std::min(at.upper.x - at.lower.x, at.upper.y - at.lower.y) >= k.halfTurn) {
        const Vec2 e = minus(end, c), d0 = minus(at.p, c);
        if (!(dot2d(e, d0) > 0.0f)) return 7;
        const Vec2 p1(c.x + e.x, c.y - e.y), p2(c.x - e.x, c.y + e.y);
        const float s1 = std::fabs(dot2d(minus(p1, at.p), k.s)), s2 = std::fabs(dot2d(minus(p2, at.p), k.s));
        return s1 < s2 ? 2 : 4;
    }
    return 8;
}

// The steps of a manoeuvre: each sets the throttle and the angle and answers nothing while it
// goes on this step, or the status that comes next (the angle is then that of the wanted way).

// Backing off (8): backwards while there is no room ahead to turn and room behind, else over.
std::optional<int> reverseOutOfCorner(Situation& at, const Steering& k, float& throttle, float& angle) {
    float ahead = 0.0f, behind = 0.0f;
    Vec2 end;
    if (!at.run(k.f, ahead, end)) ahead = 0.0f;
    if (!at.run(times(k.f, -1.0f), behind, end)) behind = 0.0f;
    if (k.turnWanted && at.boxFound && ahead < k.turnRadius && behind > 1.1f * k.radius) {
        throttle = -1.0f;
        angle = -angle;
        return std::nullopt;
    }
    return 0;
}

// Heading for the mirror point (2 or 4) of the run's end about the box's centre; once it lies
// behind or the room is too small, backing from it (3 or 5).
std::optional<int> turnToMirrorPoint(Situation& at, const Steering& k, int status, float& throttle, float& angle) {
    float length = 0.0f;
    Vec2 end;
    if (!at.run(k.runDirection, length, end)) return 0;
    const Vec2 c(at.centre);
    const Vec2 e = minus(end, c);
    const Vec2 y = status == 2 ? Vec2(c.x + e.x, c.y - e.y) : Vec2(c.x - e.x, c.y + e.y);
    const Vec2 d = minus(y, at.p);
    const Vec2 n = normalised2d(d);
    if (n.x == 0.0f && n.y == 0.0f) return 0;  // at the point already: the manoeuvre is over
    const float t = length * length + std::min(dot2d(d, d), k.halfTurn * k.halfTurn);
    const Vec2 toUpper = minus(Vec2(at.upper), c);
    if (dot2d(n, k.f) < 0.0f || t < dot2d(toUpper, toUpper) || t < k.roomForSpeed) return status == 2 ? 3 : 5;
    if (!k.turnWanted) return 0;
    throttle = 1.0f;
    angle = arcSineOf(dot2d(k.s, n));
    return std::nullopt;
}

// Backing from the mirror point (3 or 5) toward the far side of the box's centre while the box
// and the speed leave room.
std::optional<int> reverseFromMirrorPoint(Situation& at, const Steering& k, float& throttle, float& angle) {
    float length = 0.0f;
    Vec2 end;
    if (!at.run(k.runDirection, length, end)) return 0;
    const Vec2 c(at.centre);
    const Vec2 e = normalised2d(minus(end, c));
    if (e.x == 0.0f && e.y == 0.0f) return 0;
    const Vec2 z = minus(c, e), toZ = minus(z, at.p), diagonal = minus(Vec2(at.upper), Vec2(at.lower));
    const float t = length * length + std::min(dot2d(toZ, toZ), k.halfTurn * k.halfTurn);
    if (!(t >= dot2d(diagonal, diagonal) && t >= k.roomForSpeed && k.turnWanted)) return 0;
    throttle = -1.0f;
    angle = -arcSineOf(dot2d(k.s, e));
    return std::nullopt;
}

// Backing toward the point on the diagonal (6 or 7) of the run's end about the box's centre
// while it lies behind and there is room.
std::optional<int> reverseToDiagonalPoint(Situation& at, const Steering& k, int status, float& throttle, float& angle) {
    float length = 0.0f;
    Vec2 end;
    if (!at.run(k.runDirection, length, end)) return 0;
    const Vec2 c(at.centre);
    const Vec2 e = minus(end, c);
    const Vec2 y = status == 6 ? plus(c, times(Vec2(e.x + e.y, e.x - e.y), kHalfSqrt2))
                               : plus(c, times(Vec2(e.y - e.x, -e.x - e.y), kHalfSqrt2));
    const Vec2 d = minus(y, at.p);
    const Vec2 n = normalised2d(d);
    if (n.x == 0.0f && n.y == 0.0f) return 0;
    const float t = length * length + std::min(dot2d(d, d), k.halfTurn * k.halfTurn);
    if (!(dot2d(d, k.f) <= 0.0f && t >= k.roomForSpeed && k.turnWanted)) return 0;
    throttle = -1.0f;
    angle = arcSineOf(dot2d(k.s, n));
    return std::nullopt;
}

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

bool CommonControls::actionStatusDecision(Bot* bot, Information* info, Vec2& w, BAPAMoveTo* statement, float& throttle,
                                          float& angle, float& motionSign) {
    auto* mobile = info != nullptr ? static_cast<IPIMobile*>(info->getPlugIn(IPTMobile)) : nullptr;
    auto* physical = info != nullptr ? static_cast<IPIPhysical*>(info->getPlugIn(IPTPhysical)) : nullptr;
    if (mobile == nullptr || physical == nullptr || statement == nullptr) return false;

    Situation at(bot, info, physical, Vec2(info->getPosition().x, info->getPosition().z));
    const zarn::Vec3 facing = info->getFaceing();
    Steering k;
    k.f = Vec2(facing.x, facing.z);
    const Vec2& f = k.f;
    k.s = normalised2d(Vec2(f.y, -f.x));
    const bool noDirection = w.x == 0.0f && w.y == 0.0f;
    float q = 1.0f;
    if (noDirection) {
        angle = 1.0f;
    } else {
        q = dot2d(f, w);
        angle = arcSineOf(dot2d(k.s, w));
    }
    const float sigma = signOf(angle);
    const zarn::Vec3 velocity = mobile->getSpeed();
    motionSign = signOf(facing.dot(velocity));
    const float speed = mobile->getSpeedMagnitude() * motionSign;
    const Vec2 motion = motionSign != 0.0f ? times(f, motionSign) : f;
    const AIObject* object = info->getAIObject();
    const auto* mobileObject =
        object != nullptr ? cachedCast<const AIObjectMobile>(object->getPlugIn(AOKMobile)) : nullptr;
    k.turnRadius = mobileObject != nullptr ? mobileObject->getTurnRadius() : 0.0f;
    k.radius = physical->getRadius();
    k.runDirection = noDirection ? f : w;
    k.turnWanted = q <= 0.0f || std::fabs(angle) >= kThirtyDegrees;
    k.roomForSpeed = (speed + 1.0f) * (speed + 1.0f);
    k.halfTurn = k.turnRadius * 0.5f;

    throttle = 0.0f;
    std::optional<int> next;
    switch (statement->getStatus()) {
        case 0:
            if (q >= 0.0f) {
                throttle = 1.0f;
                return true;
            }
            next = chooseManoeuvre(at, k, angle);
            break;
        case 9: {
            float length = 0.0f;
            Vec2 end;
            const bool ok = at.run(motion, length, end);
            if (q < 0.0f) angle = sigma * kPiFloat - angle;
            if (ok && length >= k.turnRadius)
                throttle = 1.0f;
            else
                statement->setStatus(0);
            return true;
        }
        case 8: next = reverseOutOfCorner(at, k, throttle, angle); break;
        case 2:
        case 4: next = turnToMirrorPoint(at, k, statement->getStatus(), throttle, angle); break;
        case 3:
        case 5: next = reverseFromMirrorPoint(at, k, throttle, angle); break;
        case 6:
        case 7: next = reverseToDiagonalPoint(at, k, statement->getStatus(), throttle, angle); break;
        default:
            reportAIAssertion(kCommonControls, 819, "false",
                              ("Unknown status " + std::to_string(statement->getStatus())).c_str());
            return true;
    }
    if (!next) return true;
    statement->setStatus(*next);
    if (q < 0.0f) angle = sigma * kPiFloat - angle;
    return true;
}

}  // namespace vosk::qv::ai
