/*
 * Steers a bot along its orders, one class for each kind of order. getUrgency is the step that
 * moves a list on: it compares the bot's position with the current goal, drops or rotates points,
 * and raises mGoalChanged or mFinished. getGoalPoint then reads the goal that step left behind, so
 * it should be asked afterwards. mError marks the current goal as unreachable; the code here reads
 * and clears it but does not raise it. Distances are kept squared and compared with squared radii,
 * which spares the square roots.
 */
#include "AIBot/Main/WaypointList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "AIBot/Bot.h"
#include "AIBot/Main/BotMain.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "AIStrategicMap/StatusMap.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/PlaneTools.h"

namespace vosk::qv::ai {

namespace {
float squaredHorizontal(const zarn::Pos3& a, const zarn::Pos3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}
float squared3d(const zarn::Pos3& a, const zarn::Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}
// Objects are looked up by handle at each use and no pointer is kept, so a target that has gone
// shows up as null.
Information* resolve(uint32_t handle) {
    return informationManager ? informationManager->getInformation(handle) : nullptr;
}
AIStrategicArea* areaOf(int id) {
    // Route points without an area carry -1, which must not reach the manager as an id.
    if (id < 0) return nullptr;
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    return manager ? manager->getStrategicArea(id) : nullptr;
}
AILandingZone* zoneAt(int index) {
    AILandingZoneManager* manager = AILandingZoneManager::getInstance();
    return manager ? manager->getAILandingZone(index) : nullptr;
}
// The reach of a route point: (the minimum distance rounded up + the bot's removal distance)².
float reachOf(float minDistance, Bot* bot) {
    // A minimum distance of 5.5 and a removal distance of 2 give 6 + 2 = 8, so 64; without a bot
    // it is 36.
    const float r = std::ceil(minDistance) + (bot ? bot->getMaxPathPosRemovalDistance() : 0.0f);
    return r * r;
}
int sideOf(Bot* bot) { return bot ? bot->getSide() : 0; }
// A random point of the area's extent for the side (spread 0.9) in place of the point's x and z.
void scatter(const AIStrategicArea& area, int side, zarn::Pos3& point) {
    // The flat vector's y holds the world z. The point's height is left as it was.
    zarn::Vec2 xz;
    area.randomizePos(side, 0.9f, xz);
    point.x = xz.x;
    point.z = xz.y;
}

// A route point that is not the last (or any point of a beach route): dropped when reached or,
// while the goal is unreachable, when it has no area; moved within its area while unreachable.
void advanceRoutePoint(std::list<AreaPoint>& route, float e, float reach, const zarn::Pos3& position, Bot* bot,
                       bool& goalChanged, bool& error) {
    // This reference dies with pop_front, so nothing below may use it after a pop.
    AreaPoint& point = route.front();
    if (e < reach) {
        // The error belonged to the dropped point, so it is cleared for the next one to start
        // afresh.
        route.pop_front();
        goalChanged = true;
        error = false;
        return;
    }
    if (AIStrategicArea* area = areaOf(point.second)) {
        // Entering the area is enough to pass the point, however far off the point itself still
        // is.
        if (area->isInside(position)) {
            route.pop_front();
            goalChanged = true;
            error = false;
        } else if (error) {
            scatter(*area, sideOf(bot), point.first);
            error = false;
        }
    } else if (error) {
        // Without an area there is nowhere to draw a substitute point from, so the point is given
        // up.
        route.pop_front();
        goalChanged = true;
        error = false;
    }
}

// The beach kinds' goal: a beach position inside the zone, an approach position outside; y is 0.
bool beachGoal(const AILandingZone* zone, bool inside, int vehicleType, const char* path, const std::string& suffix,
               zarn::Pos3& goal) {
    if (!zone) return false;
    zarn::Pos2 at;
    const bool worked =
        inside ? zone->getBeachPosition(vehicleType, at) : zone->getApproachPosition(vehicleType, at, 10.0f);
    // On failure the goal is left untouched, so callers must check the result before using it.
    if (!worked) {
        const std::string text = std::string(inside ? "No beaching position found for vehicle "
                                                    : "No approach position found for vehicle ") +
                                 std::to_string(vehicleType) + (inside ? std::string() : suffix);
        reportAIAssertion(path, __LINE__, "worked", text.c_str());
        return false;
    }
    goal = zarn::pos2ToPos3XZ(at);
    return true;
}
}  // namespace

// ---- WPCloseTo

WPCloseTo::WPCloseTo(uint32_t target, float radius) : mTarget(target), mRadius(std::max(radius, 5.0f)) {
    // Fills the goal before the first getUrgency. If the target does not resolve, mGoal stays at
    // the origin.
    computeGoal(mGoal);
}

bool WPCloseTo::computeGoal(zarn::Vec3& goal) const {
    Information* information = resolve(mTarget);
    if (!information) return false;
    goal = zarn::Vec3(information->getPosition());
    return true;
}

float WPCloseTo::getUrgency(const zarn::Pos3& position, Bot*) {
    if (mError) return 0.0f;
    zarn::Vec3 goal;
    if (!computeGoal(goal)) {
        mFinished = true;
        return 0.0f;
    }
    const float d2 = squared3d(position, goal);
    mLastDistanceSqr = d2;
    const float r2 = mRadius * mRadius;
    // Arrival does not finish the list: the urgency drops to 0 and rises again if the target moves
    // off.
    if (d2 < r2) {
        mGoalChanged = true;
        return 0.0f;
    }
    // With a radius of 5, a distance of 6 gives 36 / 100 = 0.36; from 10, twice the radius, it is
    // 1.
    const float urgency = std::min(d2 / (4.0f * r2), 1.0f);
    const float dx = mGoal.x - goal.x, dy = mGoal.y - goal.y, dz = mGoal.z - goal.z;
    // The goal follows only once the target has strayed more than the radius from it, so small
    // movements do not change the goal at every call. With a radius of 5, a shift of 4 keeps it
    // and a shift of 6 replaces it.
    if (dx * dx + dy * dy + dz * dz > r2) {
        mGoal = goal;
        mGoalChanged = true;
    }
    return urgency;
}

bool WPCloseTo::getGoalPoint(zarn::Pos3& goal) {
    if (!resolve(mTarget)) return false;
    // Hands out the stored goal, which may lag behind the target's present position.
    goal = zarn::Pos3(mGoal.x, mGoal.y, mGoal.z);
    return true;
}

// ---- WPMoveTo

WPMoveTo::WPMoveTo(float minDistance, unsigned int value, const std::list<zarn::Pos3>& route, int lastAreaId)
    : mMinDistance(std::max(minDistance, 5.0f)), mValue(value) {
    for (const zarn::Pos3& p : route) mRoute.emplace_back(p, -1);
    // Only the last point gets an area; back() on an empty list would be undefined.
    if (!mRoute.empty()) mRoute.back().second = lastAreaId;
}

WPMoveTo::WPMoveTo(float minDistance, unsigned int value, const std::list<AreaPoint>& route)
    : mMinDistance(std::max(minDistance, 5.0f)), mValue(value), mRoute(route) {}

float WPMoveTo::getUrgency(const zarn::Pos3& position, Bot* bot) {
    if (mRoute.empty()) {
        mFinished = true;
        return 0.0f;
    }
    const float reach = reachOf(mMinDistance, bot);
    float e = squaredHorizontal(position, mRoute.front().first);
    // At most one point goes per call, and the last never goes here, so the final goal stays
    // readable after arrival.
    if (mRoute.size() > 1) {
        advanceRoutePoint(mRoute, e, reach, position, bot, mGoalChanged, mError);
        return 1.0f;
    }
    if (e < reach) {
        mFinished = true;
        mError = false;
        return 0.0f;
    }
    float w;
    if (AIStrategicArea* area = areaOf(mRoute.front().second)) {
        const int side = sideOf(bot);
        // An area the side does not own doubles the urgency, so the result can reach 2. In an
        // owned area, standing anywhere inside counts as arrival: e becomes 0 and the list
        // finishes below.
        if (area->getStatus(side) != StatusMap::Owned) {
            w = 2.0f;
        } else if (area->isInside(position)) {
            w = 0.0f;
            e = 0.0f;
        } else {
            w = 1.0f;
            // Measures roughly from the area's edge. The result may be negative, which the clamp
            // below lifts to 0.1.
            e -= area->getRadius(side) * area->getRadius(side);
        }
        if (mError) {
            // The point moves after e was measured, so this call's urgency still refers to the old
            // place.
            scatter(*area, side, mRoute.front().first);
            mError = false;
        }
    } else {
        w = mError ? 0.0f : 1.0f;
    }
    // Finishing is looser than the reach test above. With a reach of 25, e = 40 finishes with 0.4
    // * w, while e = 100 goes on with 1 * w.
    mFinished = 2.0f * reach > e;
    return w * std::clamp(e / (4.0f * reach), 0.1f, 1.0f);
}

bool WPMoveTo::getGoalPoint(zarn::Pos3& goal) {
    if (mRoute.empty()) return false;
    goal = mRoute.front().first;
    return true;
}

void WPMoveTo::getCoords(std::list<zarn::Pos3>& points) const {
    for (const AreaPoint& p : mRoute) points.push_back(p.first);
}

// ---- WPPatrol

WPPatrol::WPPatrol(float radius, unsigned int value, const std::list<zarn::Pos3>& route)
    : mRadius(std::max(radius, 5.0f)), mValue(value), mRoute(route) {}

float WPPatrol::getUrgency(const zarn::Pos3& position, Bot*) {
    if (mError) return 0.0f;
    if (mRoute.empty()) {
        mFinished = true;
        return 0.0f;
    }
    if (squared3d(position, zarn::Vec3(mRoute.front())) < mRadius * mRadius) {
        // Splicing relinks the front node at the end without copying it. A route of one point
        // keeps its order, but still reports a changed goal.
        mRoute.splice(mRoute.end(), mRoute, mRoute.begin());
        mGoalChanged = true;
    }
    return 1.0f;
}

bool WPPatrol::getGoalPoint(zarn::Pos3& goal) {
    if (mRoute.empty()) return false;
    goal = mRoute.front();
    return true;
}

// ---- WPBeachLanding

WPBeachLanding::WPBeachLanding(int zoneIndex, float minDistance, int vehicleType, BotMain* bot)
    : WPBeachLanding(zoneAt(zoneIndex), minDistance, vehicleType, bot) {}

WPBeachLanding::WPBeachLanding(AILandingZone* zone, float minDistance, int vehicleType, BotMain* bot)
    : mVehicleType(vehicleType), mMinDistance(minDistance), mZone(zone) {
    // The bot is told of the zone at construction, even when the lookup gave null.
    if (bot) bot->setLandingZone(zone);
}

float WPBeachLanding::getUrgency(const zarn::Pos3& position, Bot*) {
    if (mError) return 0.0f;
    if (!mZone) return 1.0f;
    const float d2 = mZone->getDistanceSqr(position);
    const bool inside = d2 == 0.0f;
    mDistanceSqr = inside ? 0.0f : d2;
    // Crossing the zone's border switches getGoalPoint between the approach and the beach
    // position, so the goal must be fetched again.
    if (inside != mInside) mGoalChanged = true;
    mInside = inside;
    return 1.0f;
}

bool WPBeachLanding::getGoalPoint(zarn::Pos3& goal) {
    // mInside comes from the last getUrgency; before the first call it is false and an approach
    // position is sought.
    return beachGoal(mZone, mInside, mVehicleType, "AIBot/WPBeachLanding", std::string(), goal);
}

// ---- WPMoveToBeachLanding

WPMoveToBeachLanding::WPMoveToBeachLanding(int zoneIndex, float minDistance, int vehicleType, int value,
                                           const std::list<AreaPoint>& route, BotMain* bot)
    : WPMoveToBeachLanding(zoneAt(zoneIndex), minDistance, vehicleType, value, route, bot) {}

WPMoveToBeachLanding::WPMoveToBeachLanding(AILandingZone* zone, float minDistance, int vehicleType, int value,
                                           const std::list<AreaPoint>& route, BotMain* bot)
    : mVehicleType(vehicleType), mMinDistance(std::max(minDistance, 5.0f)), mValue(value), mZone(zone), mRoute(route) {
    if (bot) bot->setLandingZone(zone);
}

float WPMoveToBeachLanding::getUrgency(const zarn::Pos3& position, Bot* bot) {
    // One route point per call: a point neither reached nor skipped waits for the next call.
    if (!mRoute.empty()) {
        const float e = squaredHorizontal(position, mRoute.front().first);
        // The last point is passed in too, unlike in WPMoveTo, because the landing still follows
        // it.
        advanceRoutePoint(mRoute, e, reachOf(mMinDistance, bot), position, bot, mGoalChanged, mError);
    }
    // When the call above dropped the last point, the zone is measured in this same call.
    if (!mRoute.empty()) return 1.0f;
    if (!mZone) return 1.0f;
    const float d2 = mZone->getDistanceSqr(position);
    // The limit is a squared distance, so the bot counts as inside from about 3.16 units away.
    const bool inside = d2 < 10.0f;
    // Zero makes closeToZone true for any distance, even 0.
    mDistanceSqr = inside ? 0.0f : d2;
    if (inside != mInside) mGoalChanged = true;
    mInside = inside;
    return 1.0f;
}

bool WPMoveToBeachLanding::getGoalPoint(zarn::Pos3& goal) {
    if (!mRoute.empty()) {
        goal = mRoute.front().first;
        return true;
    }
    // The name is read only when there is a zone; without one beachGoal returns false before using
    // the suffix.
    const std::string suffix = " in landing zone " + (mZone ? mZone->getName() : std::string());
    return beachGoal(mZone, mInside, mVehicleType, "AIBot/WPMoveToBeachLanding", suffix, goal);
}

void WPMoveToBeachLanding::getCoords(std::list<zarn::Pos3>& points) const {
    for (const AreaPoint& p : mRoute) points.push_back(p.first);
}

// ---- WPAltitudeCloseTo

float WPAltitudeCloseTo::getUrgency(const zarn::Pos3& position, Bot*) {
    if (mError) return 0.0f;
    Information* information = resolve(mTarget);
    if (!information) {
        mFinished = true;
        return 0.0f;
    }
    const zarn::Pos3& target = information->getPosition();
    // Both limits must hold: a bot right above the target but too high still gets full urgency.
    if (squaredHorizontal(position, target) < mRadius * mRadius && std::fabs(target.y - position.y) < mMinHeightDiff) {
        mGoalChanged = true;
        return 0.0f;
    }
    return 1.0f;
}

bool WPAltitudeCloseTo::getGoalPoint(zarn::Pos3& goal) {
    Information* information = resolve(mTarget);
    if (!information) return false;
    // Gives the target's live position, where WPCloseTo gives a stored one.
    goal = information->getPosition();
    return true;
}

// ---- WPAltitudeRoute

bool WPAltitudeRoute::getGoalPoint(zarn::Pos3& goal) {
    if (mRoute.empty()) return false;
    goal = mRoute.front();
    return true;
}

// ---- WPAltitudeMoveTo

float WPAltitudeMoveTo::getUrgency(const zarn::Pos3& position, Bot*) {
    if (mError) return 0.0f;
    if (mRoute.empty()) {
        mFinished = true;
        return 0.0f;
    }
    const float r2 = mRadius * mRadius;
    const float h2 = mMinHeightDiff * mMinHeightDiff;
    const zarn::Pos3& point = mRoute.front();
    const float b = squaredHorizontal(position, point);
    const float dy = position.y - point.y;
    const float e = dy * dy;
    // The last point is never dropped, so it stays the goal. With a radius of 10 and a height
    // difference of 5, b = 36 and e = 4 give 40 / 125 = 0.32.
    if (mRoute.size() == 1) return b < r2 && e < h2 ? (e + b) / (r2 + h2) : 1.0f;
    // A point is passed once reached, or once the bot draws away from it; the next point's
    // distance is measured afresh, so that the way to it does not count as drawing away.
    if ((b < r2 && e < h2) || b > mLastDistance) {
        mRoute.pop_front();
        mGoalChanged = true;
        mLastDistance = 1e9f;
        return 1.0f;
    }
    // Kept for the next call's comparison: squared distances of 400, 380 and then 390 pass the
    // point at 390.
    mLastDistance = b;
    // Over the point but at the wrong height, the urgency grows with the height error and may
    // exceed 1: 20 units off with the limits 10 and 5 gives 400 / 125 = 3.2.
    return b < r2 && e > h2 ? (e + b) / (r2 + h2) : 1.0f;
}

// ---- WPAltitudePatrol

float WPAltitudePatrol::getUrgency(const zarn::Pos3& position, Bot*) {
    if (mError) return 0.0f;
    if (mRoute.empty()) {
        mFinished = true;
        return 0.0f;
    }
    const zarn::Pos3& point = mRoute.front();
    if (squaredHorizontal(position, point) < mRadius * mRadius && std::fabs(position.y - point.y) < mMinHeightDiff) {
        // The reached point becomes the last one, so the route never shrinks and the loop does not
        // finish.
        mRoute.splice(mRoute.end(), mRoute, mRoute.begin());
        mGoalChanged = true;
    }
    return 1.0f;
}

// ---- WPEmpty

float WPEmpty::getUrgency(const zarn::Pos3& position, Bot*) {
    mPosition = position;
    // Raised at every call because the goal is the bot's own position, which may have moved since.
    mGoalChanged = true;
    return 0.0f;
}

}  // namespace vosk::qv::ai
