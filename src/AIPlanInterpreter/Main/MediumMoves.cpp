/*
 * Carries vehicles, boats and soldiers by working out a new transformation for each step instead
 * of leaving the motion to physics. A step starts from a target point, taken from the move
 * statement or from the bot's route, gets a heading and a length, then a height from ground or
 * water. The resulting frame goes through writeCarriedFrame, which refuses one that is not finite,
 * so a place that could not be computed may travel on as NaN until then. No state is kept here
 * between steps: the heading comes from the body's last frame, and once-only reports are tracked
 * by the statement.
 */
#include "AIPlanInterpreter/Main/MediumMoves.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "AI/IAIPathfinding.h"
#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIObjectPhysical.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPathFinding/MapPos.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIUtils/AIAssert.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

namespace {

// About 0.225 degrees. As the floor of the turn limit it lets a vehicle go on turning even when
// its step length is 0.
constexpr float kSmallestTurn = 0.003926991f;  // pi / 800
constexpr float kWholeTurn = 6.2831855f;
// A soldier carried lying lies this much below the height it would stand at.
constexpr float kLyingDepth = 0.5f;
// Nearer than this to its point a vehicle is not set on it but creeps on along its nose.
constexpr float kCreepDistance = 0.5f;

// All sixteen elements count, the fourth column included, so a single NaN height is enough to have
// the whole frame refused.
bool finiteFrame(const zarn::Mat4& m) {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m[i])) return false;
    return true;
}

// A row is four floats and the fourth is left alone, which is how a frame built on a base keeps
// that base's fourth column. Rows 0 to 3 are right, up, forward and position, so elsewhere m[5] is
// the up axis' height and m[8], m[10] are the forward's x and z.
void setRow(zarn::Mat4& m, int row, const zarn::Vec3& v) {
    m[row * 4] = v.x;
    m[row * 4 + 1] = v.y;
    m[row * 4 + 2] = v.z;
}

// The object's mobile part: the plug-in of the mobile kind is always the mobile template's
// AIObjectMobile (its kind is the template's id), so no run-time cast is needed on every step.
const AIObjectMobile* mobileOf(const AIObject& object) {
    return static_cast<const AIObjectMobile*>(object.getPlugIn(AOKMobile));
}

// The path map the walker's vehicle is searched on, with the vehicle's number; null without the
// service, and for a vehicle the level has no maps for.
const IAIPathfinding* pathMapOf(const AIObject& object, int& vehicle) {
    const IAIPathfinding* pathfinding = IAIPathfinding::instance;
    const AIObjectMobile* mobile = mobileOf(object);
    vehicle = mobile != nullptr ? mobile->getVehicleNumber() : -1;
    // The range is tested before isVehicleUsed is asked, so the -1 of an object without a mobile
    // part never reaches the map as an index.
    if (pathfinding == nullptr || vehicle < 0 || vehicle >= pathfinding->getNVehicles() ||
        !pathfinding->isVehicleUsed(vehicle))
        return nullptr;
    return pathfinding;
}

// A step longer than this many grid steps is a fault of its own: it is traced in as many pieces.
constexpr int kMostTracePieces = 256;

// Whether every cell the segment from `from` to `to` crosses is free for the vehicle at its
// lowest map level. It is traced in pieces no longer than one grid step, so that the ends of each
// piece lie in one cell or in neighbouring ones: the trace then tests every cell the piece passes
// (at a diagonal, both cells beside it).
bool freeSegment(const IAIPathfinding& map, int vehicle, const zarn::Pos2& from, const zarn::Pos2& to) {
    // In the two-dimensional points and vectors y holds the world's z.
    const float dx = to.x - from.x, dz = to.y - from.y;
    const float length = std::sqrt(dx * dx + dz * dz);
    // A NaN or infinite length cannot be cut into pieces, so such a segment counts as blocked.
    if (!std::isfinite(length)) return false;
    // A length of 2.3 gives 3 pieces of about 0.77; a length of 0.2, or of 0, still gives one
    // piece, so the trace runs at least once.
    const int pieces = std::clamp(int(std::ceil(length)), 1, kMostTracePieces);
    zarn::Pos2 a = from;
    for (int i = 1; i <= pieces; ++i) {
        const float t = float(i) / float(pieces);
        // The last piece ends on `to` itself, so rounding in t * dx cannot leave the end cell
        // untested.
        const zarn::Pos2 b = i == pieces ? to : zarn::Pos2(from.x + t * dx, from.y + t * dz);
        if (!map.trace(vehicle, a, b, nullptr)) return false;
        a = b;
    }
    return true;
}

}  // namespace

AIObject* mediumVehicleOf(Bot* bot, zarn::world::IObject*& body, bool& success, bool& finished) {
    Information* info = vehicleInformationOf(bot);
    AIObject* object = info != nullptr ? info->getAIObject() : nullptr;
    body = object != nullptr ? object->getObject() : nullptr;
    // When a body is found, success and finished keep the values the caller gave them; they are
    // written only on failure. An AI object without a world object counts as a failure too.
    if (body != nullptr) return object;
    success = false;
    finished = true;
    return nullptr;
}

void reportUnlessMainBot(const Bot* bot, const char* path, int line) {
    // This only reports: the caller goes on with the bot, and a null bot passes without a report.
    if (bot != nullptr && bot->getBotType() != 0)
        reportAIAssertion(path, line, "pRawBot->getBotType() == Bot::BotMain", "Bot has not BotMain implementation");
}

void reportUnlessCapable(const AIObject& object, int kind, const char* path, int line, const char* expression,
                         const char* message) {
    // `kind` is a bit number, not a mask: kind 3 tests the flag value 8.
    if ((object.getFlags() & (1u << kind)) == 0) reportAIAssertion(path, line, expression, message);
}

bool nextMediumPoint(BAPAMoveTo& move, Bot* bot, const zarn::Vec2& p, zarn::Vec2& d, float& r, bool& success,
                     bool& finished) {
    move.update(bot, 0);
    const zarn::Pos2* point = move.getSecondPoint(success);
    // A null point fails the move even when getSecondPoint reported success, so the code below may
    // read it.
    if (!success || point == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    // From p = (10, 20) to a point at (13, 24), d is (3, 4) and r is 5. Standing on the point
    // gives r = 0 with success still true, and mediumStep divides by r, so a caller has to handle
    // that case first.
    d = zarn::Vec2(point->x - p.x, point->y - p.y);
    r = std::sqrt(dot2d(d, d));
    success = true;
    return true;
}

MediumStep mediumStep(const AIObject& object, const zarn::world::IObject& body, const zarn::Vec2& d, float r,
                      float share) {
    MediumStep step;
    const AIObjectMobile* mobile = mobileOf(object);
    const float topSpeed = mobile != nullptr ? mobile->getMaxSpeed() : 0.0f;
    const float radius = mobile != nullptr ? mobile->getTurnRadius() : 0.0f;
    step.clearance = mobile != nullptr ? mobile->getLodHeight() : 0.0f;
    step.frame = body.getAbsoluteTransformation();
    step.f = normalised2d(zarn::Vec2(step.frame[8], step.frame[10]));
    step.dn = zarn::Vec2(d.x / r, d.y / r);
    float c = 0.0f;
    // This call also fills c, the cosine between nose and direction, so it must come before the
    // speed that uses it.
    step.headingError = headingErrorTowards(step.f, step.dn, c);
    // With a top speed of 10, a share of 0.6 and level ground, a point straight ahead gives a
    // speed of 6, while one abeam or behind gives 1.2. A time step of 0.1 then makes steps of 0.6
    // and 0.12.
    const float speed = std::max(c, 0.2f) * step.frame[5] * share * topSpeed;
    step.length = aiTimeStep() * speed;
    step.turnLimit = turnLimitOfStep(step.length, radius);
    return step;
}

void carryLandVehicle(AIObject& object, const zarn::world::IObject& body, Bot* bot, BAPAMoveTo& move, zarn::Pos3 at,
                      const zarn::Vec2& d, float r, const zarn::Vec3& straight, bool creep) {
    const MediumStep step = mediumStep(object, body, d, r, 0.6f);
    const zarn::Vec3 heading =
        zarn::normalisedByEngineRule(turnedForward(step.f, straight, step.headingError, step.turnLimit));
    // The old height is kept because carriedHeight compares it with the ground at the new place,
    // after x and z have moved.
    const float y0 = at.y;
    if (r < step.length) {
        // With a step of 0.6 and `creep` set, a point 0.55 away is stepped onto, while one 0.3
        // away is not: the vehicle moves along its present nose, which may carry it beyond the
        // point.
        if (!creep || r > kCreepDistance) {
            at.x += d.x;
            at.z += d.y;
        } else {
            at.x += kCreepDistance * step.frame[8];
            at.z += kCreepDistance * step.frame[10];
        }
    } else {
        // The body moves along the direction to the point, not along its nose, so it gets nearer
        // even while the heading is still turning and cannot circle a point inside its turn
        // radius.
        at.x += step.length * step.dn.x;
        at.z += step.length * step.dn.y;
    }
    zarn::Vec3 normal;
    at.y = carriedHeight(bot, at.x, at.z, y0, step.clearance, normal);
    if (writeCarriedFrame(object, bot, tiltedFrame(step.frame, heading, normal, at), move, "vehicle"))
        move.setStatus(0);
}

float poseSpeedFactor(int pose) {
    switch (pose) {
        case SPStanding: return 1.0f;
        case SPCrouching: return 0.5f;
        case SPLying: return 0.25f;
        default: return 0.0f;
    }
}

void placeCarriedSoldier(AIObject& object, Bot* bot, BAPAMoveTo& move, const zarn::Mat4& base, zarn::Pos3 at, float y0,
                         const zarn::Vec3& f, int pose) {
    zarn::Vec3 normal;
    at.y = carriedHeight(bot, at.x, at.z, y0, lodHeightOf(object), normal);
    zarn::Mat4 frame;
    if (pose == SPLying) {
        // Lowered after carriedHeight has decided, so the 0.5 comes off a sinking height as well
        // as a standing one: ground at 10 and a lod height of 1 give 11, and 10.5 lying.
        at.y -= kLyingDepth;
        frame = tiltedFrame(base, f, normal, at);
    } else {
        frame = uprightFrame(base, f, at);
    }
    if (writeCarriedFrame(object, bot, frame, move, "soldier")) move.setStatus(0);
}

bool strategicPointOf(const Bot& bot, zarn::Vec2& point) {
    const int length = bot.getStrategicPathLength(), position = bot.getStrategicPathPosition();
    // The position is checked before it is used as an index. On false, `point` is left as it was.
    if (length <= 0 || position < 0 || position >= length) return false;
    const MapPos& coordinate = bot.getStrategicPathCoord(position);
    point = zarn::Vec2(float(coordinate.getX()), float(coordinate.getZ()));
    return true;
}

bool localPointOf(Bot& bot, zarn::Vec2& point) {
    if (bot.getLocalPathLength() <= 0) return false;
    bot.updatePath();
    bool endReached = false;
    MapPos next;
    // The length is tested again because the path may have run out during the update. `endReached`
    // is required by the call but plays no part in the result.
    if (!bot.getNewIntermediatePathPos(endReached, next) || bot.getLocalPathLength() <= 0) return false;
    point = zarn::Vec2(float(next.getX()), float(next.getZ()));
    return true;
}

bool lightTargetOf(Bot& bot, LightTarget& target) {
    target.local = localPointOf(bot, target.point);
    // The strategic point is looked up only when there is no local one, so it cannot overwrite a
    // local point already stored in the target.
    return target.local || strategicPointOf(bot, target.point);
}

zarn::Vec2 stepOnFreeGround(const AIObject& object, const zarn::Pos3& at, const zarn::Vec2& step,
                            const zarn::Vec2& toTarget, float pace) {
    int vehicle = -1;
    const IAIPathfinding* map = pathMapOf(object, vehicle);
    const zarn::Pos2 from(at.x, at.z);
    // The start cell is tested because from a blocked cell the traces could refuse each way out
    // and hold the walker there for good.
    if (map == nullptr || (step.x == 0.0f && step.y == 0.0f) || !map->isValidPosition(vehicle, from)) return step;
    const auto clear = [&](const zarn::Vec2& s) {
        return freeSegment(*map, vehicle, from, zarn::Pos2(from.x + s.x, from.y + s.y));
    };
    if (clear(step)) return step;
    // Along one axis at the pace, up to the target's line on it: a walker held at a corner slides
    // along the blocked side until the way round it is free.
    const auto along = [&](float part, float remaining) {
        // The sign comes from the blocked step, the size from the pace. For a step of (0.6, 0.8),
        // a pace of 1 and a target at (3, 4), the tries are (0, 1) and then (1, 0); were the
        // target only 0.2 away in x, the second would be (0.2, 0).
        return part == 0.0f ? 0.0f : std::copysign(std::min(pace, std::fabs(remaining)), part);
    };
    const zarn::Vec2 alongX(along(step.x, toTarget.x), 0.0f), alongZ(0.0f, along(step.y, toTarget.y));
    const bool xFirst = std::fabs(step.x) >= std::fabs(step.y);
    for (const zarn::Vec2& s : {xFirst ? alongX : alongZ, xFirst ? alongZ : alongX})
        if ((s.x != 0.0f || s.y != 0.0f) && clear(s)) return s;
    // A blocked step that already ran along one axis has no second axis to try, so the walker
    // usually ends here and stands still for this step.
    return zarn::Vec2(0.0f, 0.0f);
}

zarn::Vec2 lightWalkStep(Bot* bot, const AIObject& object, const zarn::Mat4& frame, const LightTarget& target,
                         float pace, zarn::Pos3& at, zarn::Vec3& normal) {
    const zarn::Vec2 d(target.point.x - at.x, target.point.y - at.z);
    zarn::Vec2 u = normalised2d(d);
    float length = pace;
    // A local point is stepped onto, never past: the leg beyond it turns.
    if (target.local) length = std::min(length, std::sqrt(dot2d(d, d)));
    if (u.x == 0.0f && u.y == 0.0f) {
        // On its point it stays, keeping its heading.
        u = normalised2d(zarn::Vec2(frame[8], frame[10]));
        length = 0.0f;
    }
    const zarn::Vec2 wanted(length * u.x, length * u.y);
    const zarn::Vec2 step = stepOnFreeGround(object, at, wanted, d, pace);
    float e = 0.0f;
    // The height is changed by the difference of two ground samples, so the walker keeps its
    // offset from the ground: ground rising from 12 to 12.3 lifts it from 13 to 13.3. The sample
    // at the new place must come second, since both write `normal`.
    const float before = groundBeneath(bot, at.x, at.z, normal, e);
    at.x += step.x;
    at.z += step.y;
    const float after = groundBeneath(bot, at.x, at.z, normal, e);
    at.y += after - before;
    // Only a step that slid along an axis turns the walker to the way it really went; a full step
    // or none leaves it facing the target.
    if ((step.x == wanted.x && step.y == wanted.y) || (step.x == 0.0f && step.y == 0.0f)) return u;
    return normalised2d(step);
}

void reportRoughLightMove(BAPAction& statement, const char* path, int line) {
    if (statement.firstReportOf(kFaultRoughLightMove))
        reportAIAssertion(path, line, "false", "NOT IMPLEMENTED CORRECTLY");
}

zarn::Vec3 rotate2d(const zarn::Vec3& in, float angle) {
    // A positive angle turns left: forward (0, 0, 1) turned by pi / 2 becomes (-1, 0, 0). This
    // matches the sign of headingErrorTowards, so the error can be passed on without a change of
    // sign.
    const float a = std::clamp(angle, -1000.0f, 1000.0f);
    const float c = std::cos(a), s = std::sin(a);
    return zarn::Vec3(in.x * c - in.z * s, 0.0f, in.x * s + in.z * c);
}

float headingErrorTowards(const zarn::Vec2& f, const zarn::Vec2& dn, float& c) {
    // n points to the right of f, and the arc cosine against it gives an angle between -pi / 2 and
    // pi / 2, which is then mirrored for points behind. For f = (0, 1) and dn = (0.6, -0.8) it
    // first gives -0.6435; c is -0.8, so the result is -pi + 0.6435, about -2.498. The clamp keeps
    // a rounded product just above 1 from turning into NaN.
    const zarn::Vec2 n(f.y, -f.x);
    c = dot2d(f, dn);
    float alpha = std::acos(std::clamp(dot2d(n, dn), -1.0f, 1.0f)) - kHalfPiFloat;
    // A point exactly behind is a half turn away (to the left), not straight ahead.
    if (c < 0.0f) alpha = alpha == 0.0f ? kPiFloat : signOf(alpha) * kPiFloat - alpha;
    return alpha;
}

float turnLimitOfStep(float step, float turnRadius) {
    // A step of 0.6 with a radius of 6 allows 0.1 radians. Taking radii below 1 as 1 also keeps a
    // missing radius of 0 from dividing by zero.
    return std::max(step / std::max(turnRadius, 1.0f), kSmallestTurn);
}

zarn::Vec3 turnedForward(const zarn::Vec2& f, const zarn::Vec3& straight, float headingError, float limit) {
    // With a limit of 0.1, an error of 0.05 snaps to `straight`, so the heading does not swing
    // about its goal, while an error of -0.5 turns f by -0.1. `straight` is returned as given,
    // without being made unit.
    if (limit >= kWholeTurn || std::fabs(headingError) <= limit) return straight;
    return rotate2d(zarn::Vec3(f.x, 0.0f, f.y), limit * signOf(headingError));
}

void stopPhysicsAtMediumDetail(AIObject& object, const char* path, int line, bool check) {
    stopPhysicsAtMediumDetail(object, object.getSide(), path, line, check);
}

void stopPhysicsAtMediumDetail(AIObject& object, int side, const char* path, int line, bool check) {
    AIObjectPlugIn* physical = object.getPlugIn(AOKPhysical);
    if (physical == nullptr) return;
    // Asked again below after the switch-off, so the report appears only when physics are still
    // running in spite of it.
    if (physical->hasPhysicsEnabled()) physical->disablePhysics(side);
    if (check && physical->hasPhysicsEnabled())
        reportAIAssertion(path, line, "!physical->hasPhysicsEnabled()", "Vehicle with medium LOD has physics enabled");
}

float aiTimeStep() { return IAITimer::instance != nullptr ? IAITimer::instance->getTimeIncrease() : 0.0f; }

float topSpeedOf(const AIObject& object) {
    const AIObjectMobile* mobile = mobileOf(object);
    return mobile != nullptr ? mobile->getMaxSpeed() : 0.0f;
}

float lodHeightOf(const AIObject& object) {
    const AIObjectMobile* mobile = mobileOf(object);
    return mobile != nullptr ? mobile->getLodHeight() : 0.0f;
}

float groundBeneath(Bot* bot, float x, float z, zarn::Vec3& normal, float& smallestRadius) {
    // The outputs get their defaults first, so they are defined on each way out, including the NaN
    // return for a place that is not finite.
    float height = 0.0f;
    normal = zarn::Vec3(0.0f, 1.0f, 0.0f);
    smallestRadius = 0.0f;
    // A step that led nowhere has no ground: its place is not written.
    if (!std::isfinite(x) || !std::isfinite(z)) return std::numeric_limits<float>::quiet_NaN();
    if (IAIEnvironment* environment = IAIEnvironment::instance)
        environment->getPathfindingHeightAndNormal(bot, x, z, height, normal, smallestRadius);
    return height;
}

float carriedHeight(Bot* bot, float x, float z, float y0, float lodHeight, zarn::Vec3& normal) {
    float e = 0.0f;
    const float h = groundBeneath(bot, x, z, normal, e);
    // With y0 = 20, ground at 10 and e = 1 the body sinks to 19, then by 1 on each call until it
    // is no more than 2 above the ground, where it is set to the lod height. A NaN h fails the
    // first comparison and is returned as NaN, which later stops the frame from being written.
    if (h < y0 && y0 - h > 2.0f * e) return y0 - e;
    return h + lodHeight;
}

zarn::Mat4 uprightFrame(const zarn::Mat4& base, const zarn::Vec3& f, const zarn::Pos3& at) {
    zarn::Mat4 m = base;
    // This is up cross f: for f = (0, 0, 1) it gives (1, 0, 0). Nothing is normalised here, so f
    // must already be level and of unit length.
    setRow(m, 0, zarn::Vec3(f.z, 0.0f, -f.x));
    setRow(m, 1, zarn::Vec3(0.0f, 1.0f, 0.0f));
    setRow(m, 2, f);
    setRow(m, 3, zarn::Vec3(at.x, at.y, at.z));
    return m;
}

zarn::Mat4 tiltedFrame(const zarn::Mat4& base, const zarn::Vec3& f, const zarn::Vec3& n, const zarn::Pos3& at) {
    // Forward is rebuilt from right and n so that it lies in the ground plane. For f = (0, 0, 1)
    // on ground with n = (0, 0.8, -0.6), right is (1, 0, 0) and forward (0, 0.6, 0.8), nose up the
    // slope. n itself is used as given and must be of unit length.
    const zarn::Vec3 right = zarn::normalisedByEngineRule(zarn::crossProduct(n, f));
    const zarn::Vec3 forward = zarn::normalisedByEngineRule(zarn::crossProduct(right, n));
    zarn::Mat4 m = base;
    setRow(m, 0, right);
    setRow(m, 1, n);
    setRow(m, 2, forward);
    setRow(m, 3, zarn::Vec3(at.x, at.y, at.z));
    return m;
}

bool writeCarriedFrame(AIObject& object, Bot* bot, const zarn::Mat4& frame, BAPAction& statement, const char* what) {
    if (!finiteFrame(frame)) {
        if (statement.firstReportOf(kFaultNoFinitePlace))
            zarn::streamWarning() << "A " << what
                                  << " moved at reduced detail got no finite place; it stays where it was.";
        return false;
    }
    // Without a bot the frame is written for side -1.
    object.setTransformation(frame, bot != nullptr ? bot->getSide() : -1);
    return true;
}

void placeBoatHull(AIObject& object, Bot* bot, const zarn::Mat4& frame, zarn::Pos3 at, zarn::Vec3 g, float clearance,
                   BAPAMoveTo& move) {
    g = zarn::normalisedByEngineRule(g);
    zarn::Vec3 normal(0.0f, 1.0f, 0.0f);
    // The water starts at the lowest float, so without an environment the test below chooses the
    // ground, at height 0.
    float ground = 0.0f, water = -3.4028235e38f;
    // A place that is not finite is not looked up; its x or z still lands in the frame's last row,
    // and writeCarriedFrame refuses it.
    if (!std::isfinite(at.x) || !std::isfinite(at.z)) {
        ground = std::numeric_limits<float>::quiet_NaN();
    } else if (const IAIEnvironment* environment = IAIEnvironment::instance) {
        ground = environment->getHeightAndNormal(at.x, at.z, normal);
        water = environment->getWaterLevel(at.x, at.z);
    }
    zarn::Mat4 placed;
    // With water at 5 and a clearance of 1, ground at 3 leaves the hull afloat at height 6, while
    // ground at 4.5 puts it aground.
    if (water - clearance <= ground) {
        // Too shallow: on the ground, tilted with it.
        zarn::Vec3 lower(0.0f, 0.0f, 0.0f), upper(0.0f, 0.0f, 0.0f);
        if (auto* physical = dynamic_cast<AIObjectPhysical*>(object.getPlugIn(AOKPhysical)))
            physical->getLocalBoundingBox(lower, upper);
        // Half the height of the hull's box is added to the ground's height; without a physical
        // part the box is empty and the hull is placed at the ground's height itself.
        at.y = ground + (upper.y - lower.y) * 0.5f;
        placed = tiltedFrame(frame, g, normal, at);
    } else {
        at.y = water + clearance;
        placed = uprightFrame(frame, g, at);
    }
    if (writeCarriedFrame(object, bot, placed, move, "boat")) move.setStatus(0);
}

}  // namespace vosk::qv::ai
