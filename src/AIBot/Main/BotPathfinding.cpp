// The bot's path following: its cached routes, the searches that fill them a leg at a time within
// the path-finding budget, the points it reaches on the way, the point it steers at and the test
// that it is stuck.
#include <algorithm>
#include <cmath>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/Main/BotPathfinding.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/Random.h"

namespace vosk::qv::ai {

using namespace pathfollowing;

namespace {
constexpr const char* kPathSource = "AIBot/BotMain";

Information* pathInformation(unsigned int handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

IPIPhysical* physicalOf(Information* info) {
    return info != nullptr ? static_cast<IPIPhysical*>(info->getPlugIn(IPTPhysical)) : nullptr;
}

// Null information gives a null plug-in, so callers may ask for the plug-in first and check both
// results afterwards.
IPIMobile* mobileOf(Information* info) {
    return info != nullptr ? static_cast<IPIMobile*>(info->getPlugIn(IPTMobile)) : nullptr;
}

// The centre of the object's contact sphere in the world.
zarn::Pos3 sphereCentre(Information& info, const IPIPhysical& physical) {
    // rotateOffset only turns the offset into the world's axes; the object's position still has to
    // be added.
    const zarn::Vec3 o = rotateOffset(physical.getSphereLocalOffset(), info.getTransformation());
    const zarn::Pos3& p = info.getPosition();
    return zarn::Pos3(p.x + o.x, p.y + o.y, p.z + o.z);
}

// The start points every bot's route starts from, refilled by each start of a route.
std::vector<zarn::Pos3>& sharedStartPoints() {
    // One list serves all bots, so its content holds only until the next bot resolves its start
    // points. Callers copy the points into their route at once.
    static std::vector<zarn::Pos3> points;
    return points;
}

// Hands the condition back, so that a check can guard a return. In a chain joined by || the first
// failing check reports and the later ones are not evaluated.
bool report(bool holds, int line, const char* expression, const char* text = "") {
    if (!holds) reportAIAssertion(kPathSource, line, expression, text);
    return holds;
}

// The y of a Pos2 is the world's z. The result stays squared, so limits compared with it must be
// squared too.
float distanceSqrXZ(const zarn::Pos2& a, const zarn::Pos2& b) {
    const float dx = a.x - b.x, dz = a.y - b.y;
    return dx * dx + dz * dz;
}

// Returned by reference for an index out of range, so it has to outlive the call.
const MapPos kNoMapPos;
const zarn::Pos3 kZeroPosition(0.0f, 0.0f, 0.0f);
}  // namespace

// ---- the active record --------------------------------------------------------------------------

void BotMain::releaseHeldAStar() {
    // The handle is forgotten even when there is no path-finding to give it back to. -1 means that
    // no search is held, and the update methods take any other value as a search to resume.
    if (mAStarHandle != -1 && IAIPathfinding::instance != nullptr) IAIPathfinding::instance->releaseAStar(mAStarHandle);
    mAStarHandle = -1;
}

void BotMain::setActiveCache(PathCache cache) {
    // Indexed by the cache value: 0 and 1 have records of their own, 2 and 3 share record 2, and 4
    // uses record 3.
    static constexpr int kRecord[] = {0, 1, 2, 2, 3};
    if (int(cache) < 0 || int(cache) > int(PCAvoid)) return;
    // A search under way for another route is abandoned; its record starts it afresh.
    if (cache != mActiveCache && mAStarHandle != -1) releaseHeldAStar();
    // Switching to the avoid cache reports an assertion but is still carried out. The cache it
    // overrides is kept for updatePathfinding to return to; a repeated switch must not overwrite
    // it with PCAvoid itself.
    if (cache == PCAvoid) {
        reportAIAssertion(kPathSource, __LINE__, "false", "");
        if (mActiveCache != PCAvoid) mAvoidOveriddenCache = mActiveCache;
    }
    mActiveCachePath = mPaths[kRecord[cache]];
    mActiveCache = cache;
}

void BotMain::resetPathfinding() {
    for (Path* path : mPaths)
        if (path != nullptr) path->clear();
    releaseHeldAStar();
    setActiveCache(PCPrimary);
    if (m_obstructionDetection != nullptr) *m_obstructionDetection = ObstructionDetection();
}

// stepInPath never removes the last point, so a single point left in a complete route is its end.
// A blocked bot does not count as having arrived.
bool BotMain::internalReachedEndOfPath() const {
    const Path& path = *mActiveCachePath;
    return path.mState == Path::PSComplete && path.mLocal.size() == 1 && (path.mFlags & Path::PFBlocked) == 0;
}

const MapPos& BotMain::getStrategicPathCoord(int index) const {
    const auto& points = mActiveCachePath->mStrategic;
    if (!report(index >= 0 && index < getStrategicPathLength(), __LINE__,
                "iPosition >= 0 && iPosition < getStrategicPathLength()"))
        return kNoMapPos;
    return points[size_t(index)];
}

const MapPos& BotMain::getLocalPathCoord(int index) const {
    const auto& points = mActiveCachePath->mLocal;
    if (!report(index >= 0 && index < getLocalPathLength(), __LINE__,
                "iPosition >= 0 && iPosition < getLocalPathLength()"))
        return kNoMapPos;
    return points[size_t(index)];
}

const zarn::Pos3& BotMain::getFirstHeading(const zarn::Pos3&, bool&) {
    reportAIAssertion(kPathSource, __LINE__, "false", "Why use this????");
    return kZeroPosition;
}

const zarn::Pos3& BotMain::getSecondHeading(const zarn::Pos3&, const zarn::Pos2&, const zarn::Pos2&, bool&, bool&) {
    reportAIAssertion(kPathSource, __LINE__, "false", "Why use this????");
    return kZeroPosition;
}

float BotMain::getMaxPathPosRemovalDistance() const {
    // The stored distance is never below 0.495, so a positive value means it is known. The 0
    // returned without a physical plug-in is not stored, and the next call tries again.
    if (mMaxPathPosRemovalDistance > 0.0f) return mMaxPathPosRemovalDistance;
    Information* info = equipmentInformation();
    IPIPhysical* physical = physicalOf(info);
    if (physical == nullptr) return 0.0f;
    const zarn::Vec3 o = rotateOffset(physical->getSphereLocalOffset(), info->getTransformation());
    const float offset = std::sqrt(o.dot(o));
    // A radius of 3 with an offset of 1 gives 2 * 0.99 = 1.98. A radius of 1 with an offset of 0.8
    // leaves 0.2, which is raised to 0.5 and gives 0.495.
    mMaxPathPosRemovalDistance = std::max(physical->getSmallestRadius() - offset, 0.5f) * 0.99f;
    return mMaxPathPosRemovalDistance;
}

// ---- the searches -------------------------------------------------------------------------------

bool BotMain::updatePathfinding(const double& budget, bool& notFinished, bool* noResource) {
    notFinished = false;
    bool noResourceHere = false;
    // The searches always get a flag to write to, whether or not the caller passed one.
    bool& noFree = noResource != nullptr ? *noResource : noResourceHere;
    noFree = false;
    // The obstacles are aged before the search step, so that a local search gets the circles as
    // they are now.
    updatePotentialObstacles();
    mActiveCachePath->mTimeBudget = budget;
    switch (mActiveCachePath->mState) {
        case Path::PSStrategic:
            report(mActiveCache != PCAvoid, __LINE__, "mActiveCache != PCAvoid");
            return updateStrategicPath(notFinished, noFree);
        case Path::PSLocal: return updateLocalPath(notFinished, noFree);
        case Path::PSComplete:
            // An avoid route that has been followed to its end hands control back to the route it
            // had overridden, which goes on from its own state.
            if (mActiveCache == PCAvoid && internalReachedEndOfPath()) {
                report(mAvoidOveriddenCache != PCAvoid, __LINE__, "mAvoidOveriddenCache != PCAvoid");
                setActiveCache(mAvoidOveriddenCache);
            }
            return true;
        case Path::PSNone:
        default:
            if (mActiveCache == PCAvoid) {
                report(mAvoidOveriddenCache != PCAvoid, __LINE__, "mAvoidOveriddenCache != PCAvoid");
                setActiveCache(mAvoidOveriddenCache);
                // An avoid route that was lost takes the overridden route with it: that one is
                // marked as having no path, so a new initPathfinding is needed before the bot can
                // be led again.
                mActiveCachePath->mState = Path::PSNone;
            }
            return false;
    }
}

// Runs one slice of the strategic search. True with notFinished set means call again, and true
// with noResource set means no search could be had in this step and the state is unchanged. False
// after a failed search means the route has been dropped.
bool BotMain::updateStrategicPath(bool& notFinished, bool& noResource) {
    IAIPathfinding* pathfinding = IAIPathfinding::instance;
    Information* info = equipmentInformation();
    IPIMobile* mobile = mobileOf(info);
    if (!report(pathfinding != nullptr, __LINE__, "pathfinding", "No active pathfinding") ||
        !report(info != nullptr, __LINE__, "info", "Information not available") ||
        !report(mobile != nullptr, __LINE__, "mobile"))
        return false;
    const int vehicle = mobile->getVehicleNumber();
    Path& path = *mActiveCachePath;
    bool resume = true;
    if (mAStarHandle == -1) {
        // Within one strategic area there is nothing to plan at this level. The list of strategic
        // points stays empty, so the local search heads straight for the goal.
        if (pathfinding->isInSameStrategicArea(vehicle, path.mEncodedStart, path.mEncodedGoal)) {
            path.mState = Path::PSLocal;
            return true;
        }
        int handle = -1;
        if (!pathfinding->requireAStar(handle)) {
            noResource = true;
            return true;
        }
        mAStarHandle = handle;
        // A handle just obtained has no search to continue; one held from an earlier step does.
        resume = false;
    }
    if (!pathfinding->strategicSearch(mAStarHandle, vehicle, path.mEncodedStart, path.mEncodedGoal, 0.01f,
                                      path.mTimeBudget, path, notFinished, resume)) {
        zarn::streamDebug() << "Strategic search failed";
        path.mState = Path::PSNone;
        releaseHeldAStar();
        return false;
    }
    // The handle stays held between the steps, which is how the next call knows that it must
    // resume.
    if (notFinished) return true;
    releaseHeldAStar();
    // The start's own strategic point, and a goal's point standing alone, are no legs.
    if (!path.mStrategic.empty()) path.mStrategic.pop_front();
    // The points S, A, G become A, G and give two legs. The points S, G become G and then nothing,
    // so the only leg is the one to the exact goal.
    if (path.mStrategic.size() == 1) path.mStrategic.pop_front();
    path.mState = Path::PSLocal;
    return true;
}

// Searches one leg, from the last buffered point to the next strategic point or, when none is
// left, to the goal. The state stays PSLocal from leg to leg and turns to PSComplete after the
// last one.
bool BotMain::updateLocalPath(bool& notFinished, bool& noResource) {
    IAIPathfinding* pathfinding = IAIPathfinding::instance;
    Information* info = equipmentInformation();
    IPIMobile* mobile = mobileOf(info);
    if (!report(pathfinding != nullptr, __LINE__, "pathfinding", "No active pathfinding") ||
        !report(info != nullptr, __LINE__, "info", "Information not available"))
        return false;
    if (mobile == nullptr) {
        AIObject* object = info->getAIObject();
        const std::string text = (object != nullptr ? object->getObjectTypeName() : std::string()) + " has no mobile.";
        reportAIAssertion(kPathSource, __LINE__, "mobile", text.c_str());
        return false;
    }
    const int vehicle = mobile->getVehicleNumber();
    Path& path = *mActiveCachePath;
    noResource = false;
    bool resume = true;
    if (mAStarHandle == -1) {
        // Legs are searched only while fewer points than the look-ahead are buffered.
        if (path.mLocal.size() >= pathfinding->getSmoothing(vehicle)) return true;
        int handle = -1;
        if (!pathfinding->requireAStar(handle)) {
            noResource = true;
            return true;
        }
        mAStarHandle = handle;
        resume = false;
        // A new search is given the current circles, so from here on the flag stands for changes
        // that come after its start.
        path.mFlags &= ~uint32_t(Path::PFObstaclesChanged);
    }
    // The end of the leg is chosen only when a search begins. The radius is partly random, so
    // choosing again on a resumed search would move its target while it runs.
    if (!resume) {
        if (path.mStrategic.empty()) {
            path.mLegRadius = path.mGoalRadius;
            path.mLegGoal = path.mGoal;
        } else {
            // The leg ends anywhere near the next strategic point, clear of every circle.
            path.mLegRadius = 10.0f + 14.0f * zarn::Rand.getUniform();
            // A draw of 0.5 gives a radius of 17. With a circle of radius 20 in the way it grows
            // to 20, and the step below makes it 21.
            for (const auto& [centre, radius] : mAvoidObstacles) path.mLegRadius = std::max(path.mLegRadius, radius);
            path.mLegRadius += 1.0f;
            pathfinding->getStrategicPositionFromEncMapPos(vehicle, path.mStrategic.front(), path.mLegGoal);
        }
    }
    // The last buffered point is the start of the leg, so the buffer must not be empty.
    if (!report(!path.mLocal.empty(), __LINE__, "!mActiveCachePath->mLocal.empty()")) return false;
    // The deque keeps references to its points while points are appended.
    if (!pathfinding->localSearch(mAStarHandle, vehicle, path.mLocal.back(), path.mLegGoal, path.mLegRadius,
                                  path.mTimeBudget, path, notFinished, resume,
                                  mAvoidObstacles.empty() ? nullptr : &mAvoidObstacles)) {
        zarn::streamDebug() << "Local search really failed";
        path.mState = Path::PSNone;
        releaseHeldAStar();
        return false;
    }
    if (notFinished) return true;
    releaseHeldAStar();
    // No strategic point was left to aim for, so the leg just found was the one to the goal.
    if (path.mStrategic.empty()) {
        path.mState = Path::PSComplete;
        // Only a goal radius of zero demands the exact goal square. The goal is cut to whole
        // numbers for the comparison, so 12.7 is compared as 12.
        if (path.mGoalRadius == 0.0f) {
            const MapPos& tmp = path.mLocal.back();
            report(tmp.getX() == int32_t(path.mGoalXZ.x) && tmp.getZ() == int32_t(path.mGoalXZ.y), __LINE__,
                   "tmp.getX() == x && tmp.getZ() == z");
        }
    } else {
        // The point leaves the list as soon as its leg is found, long before the bot need have
        // walked there. It is remembered so that getNewIntermediatePathPos can put it back when
        // the leg has to be searched again.
        path.mLastStrategicPos = path.mStrategic.front();
        path.mFlags |= Path::PFPassedStrategic;
        path.mStrategic.pop_front();
    }
    report(pathfinding->isValidPosition(vehicle, path.mLocal.back()), __LINE__,
           "pathfinding->isValidPosition(mobile->getVehicleNumber(), mActiveCachePath->mLocal.back())");
    return true;
}

// ---- the points reached -------------------------------------------------------------------------

bool BotMain::updatePath() {
    Information* info = equipmentInformation();
    if (!report(info != nullptr, __LINE__, "botInfo")) return false;
    IPIPhysical* physical = physicalOf(info);
    if (!report(physical != nullptr, __LINE__, "botPhysical")) return false;
    const zarn::Vec3 o = rotateOffset(physical->getSphereLocalOffset(), info->getTransformation());
    const zarn::Pos3& p = info->getPosition();
    const zarn::Pos3 c(p.x + o.x, p.y + o.y, p.z + o.z);
    const float r = physical->getSmallestRadius();
    // Refreshed in every step, because the offset is taken from the bot's current transformation.
    // getMaxPathPosRemovalDistance computes the same value itself only while none is stored.
    mMaxPathPosRemovalDistance = std::max(r - std::sqrt(o.dot(o)), 0.5f) * 0.99f;
    // The inactive records are checked as well, so that a cached route also loses the points the
    // bot happens to reach or pass while it follows another one.
    for (Path* path : mPaths) path->mStepRequest = checkAgainstPath(*path, c, r);
    // Read before stepInPath, which clears the request. The caller is therefore told of a point
    // even when stepInPath decides to keep it.
    const bool reached = mActiveCachePath->mStepRequest != 0;
    stepInPath();
    return reached;
}

// Answers 1 when the first point lies within the radius on the ground plane, 2 when the bot has
// merely passed it, and 0 otherwise. stepInPath treats the two kinds differently.
int BotMain::checkAgainstPath(const Path& path, const zarn::Pos3& c, float r) const {
    if (path.mState == Path::PSNone || path.mLocal.empty()) return 0;
    const MapPos& a = path.mLocal.front();
    const float ax = float(a.getX()), az = float(a.getZ());
    if (r * r > (c.x - ax) * (c.x - ax) + (c.z - az) * (c.z - az)) return 1;
    size_t k = size_t(std::max(path.mAimingPos, 0));
    // A bot aiming at the first point has no later point to give a direction, so the second one is
    // used. With a single point there is no direction and nothing can be passed.
    if (k == 0) {
        if (path.mLocal.size() <= 1) return 0;
        k = 1;
    }
    if (k >= path.mLocal.size()) k = path.mLocal.size() - 1;
    const MapPos& q = path.mLocal[k];
    // The sign of the dot product tells on which side of the first point the bot is, seen towards
    // the later point. With the first point at (10, 10) and the later one at (20, 10), a bot at
    // (12, 15) gives 20 and has passed it, while one at (8, 10) gives -20 and has not.
    const float passed = (c.x - ax) * (float(q.getX()) - ax) + (c.z - az) * (float(q.getZ()) - az);
    return passed >= 0.0f ? 2 : 0;
}

void BotMain::stepInPath() {
    for (Path* path : mPaths) stepInPath(*path);
}

void BotMain::stepInPath(Path& path) {
    if (path.mStepRequest == 0) return;
    // The last point always stays: the local search starts from the back of the buffer and the
    // steering reads its front.
    if (path.mLocal.size() > 1) {
        if (path.mStepRequest == 2 && &path == mActiveCachePath && path.mAimingPos == 0) {
            // A bot that steers at the first point must reach it, not just pass it.
            path.mStepRequest = 0;
        } else {
            path.mLocal.pop_front();
            // The index moves down with the removal, so that it still names the same point.
            if (path.mAimingPos > 0) --path.mAimingPos;
            path.mStepRequest = 0;
        }
    }
    report(!path.mLocal.empty(), __LINE__, "!path->mLocal.empty()", "Local list is empty");
}

// ---- starting a route ---------------------------------------------------------------------------

bool BotMain::initPathfinding(const zarn::Pos3& goal, PathCache cache, float radius) {
    switch (cache) {
        case PCPrimary: return initPathfinding(mPaths[0], goal, cache, radius);
        case PCSecondary: return initPathfinding(mPaths[1], goal, cache, radius);
        // Both object caches share one record: switching between them keeps its search.
        case PCObjectPrimary:
        case PCObjectSecondary: return initPathfinding(mPaths[2], goal, PCObjectPrimary, radius);
        // PCAvoid ends up here too; no avoid route can be started through this method.
        default:
            zarn::Debug::constdebug(zarn::DTAssert, kPathSource, __LINE__, "false")
                << "Invalid pathfindingcache is used: " << int(cache);
            return false;
    }
}

bool BotMain::initPathfinding(Path* path, const zarn::Pos3& goal, PathCache cache, float radius) {
    Information* info = equipmentInformation();
    if (!report(info != nullptr, __LINE__, "info", "Information not available")) return false;
    // A spawner that still holds the bot's object stands in the route's way.
    if (AIObject* object = info->getAIObject(); object != nullptr && object->getObjectSpawnerHolding())
        if (AIObject* spawner = object->getObjectSpawner()) {
            const unsigned int handle = spawner->getInformation(getSide());
            // Added before the route is started, so that a new obstacle has already marked the
            // records as changed when the cached route is judged.
            if (handle != kNoHandle) addPotentialObstacle(handle);
        }
    std::vector<zarn::Pos3>& startPoints = sharedStartPoints();
    // The result is not looked at here, because the overload called next refuses an empty list.
    resolveAvoidStartingPoint(startPoints);
    return initPathfinding(path, startPoints, goal, cache, radius);
}

// Every check that can fail comes before the record's route is replaced, so a refused goal leaves
// the old route in place. Afterwards the route is either kept with a new goal or started again
// from PSStrategic.
bool BotMain::initPathfinding(Path* path, std::vector<zarn::Pos3>& startPoints, const zarn::Pos3& goal, PathCache cache,
                              float radius) {
    IAIPathfinding* pathfinding = IAIPathfinding::instance;
    Information* info = equipmentInformation();
    IPIMobile* mobile = mobileOf(info);
    if (!report(pathfinding != nullptr, __LINE__, "pathfinding", "No active pathfinding") ||
        !report(info != nullptr, __LINE__, "info", "Information not available") ||
        !report(mobile != nullptr, __LINE__, "mobile"))
        return false;
    const int vehicle = mobile->getVehicleNumber();
    if (!pathfinding->isValidPosition(vehicle, zarn::Pos2(goal.x, goal.z))) return false;
    const MapPos g = toMapPos(goal);
    MapPos e;
    if (!pathfinding->getEncodedMapPos(vehicle, g, e)) return false;
    if (startPoints.empty()) return false;
    // The last start point is the one that counts, since the local search goes on from the end of
    // the buffer. The encoded start is taken from it as well.
    zarn::Pos3& s = startPoints.back();
    if (!pathfinding->isValidPosition(vehicle, toMapPos(s)) && !mobile->getValidPosition(s)) {
        AIObject* object = info->getAIObject();
        const zarn::Pos3& at = info->getPosition();
        std::ostringstream text;
        text << "Bot: " << getName() << " with object " << (object != nullptr ? object->getName() : std::string())
             << "(" << (object != nullptr ? object->getAIName() : std::string()) << ")"
             << " is spawn on a invalid pathfinding position " << at.x << "/" << at.y << "/" << at.z;
        if (pathfinding->getDebugLevel() != 0)
            zarn::Debug::constdebug(zarn::DTAssert, kPathSource, __LINE__,
                                    "IAIPathfinding::getInstance()->getDebugLevel() == 0")
                << text.str();
        zarn::streamDebug() << text.str();
        return false;
    }
    MapPos b;
    if (!pathfinding->getEncodedMapPos(vehicle, toMapPos(s), b)) return false;
    // A change among the obstacles rules out reuse, as the cached points may lead through a new
    // circle.
    if ((path->mFlags & Path::PFObstaclesChanged) == 0 && validateCachedPath(path, e, goal)) {
        // The cached route serves: only its goal is brought up to date.
        setActiveCache(cache);
        path->mGoal = g;
        path->mEncodedGoal = e;
        path->mGoalXZ = zarn::Pos2(goal.x, goal.z);
        path->mGoalRadius = radius;
        return true;
    }
    // setActiveCache gives up a running search only when the cache changes. Without this release,
    // a restart on the same cache would resume the search for the old goal.
    releaseHeldAStar();
    // Only the count for this route starts again. The obstruction count runs on across routes, so
    // isObstructed can still notice a bot that stays stuck through several new starts.
    m_obstructionDetection->pathStuckCount = 0;
    setActiveCache(cache);
    path->mStrategic.clear();
    path->mLocal.clear();
    path->mState = Path::PSStrategic;
    path->mAimingPos = 0;
    path->mStepRequest = 0;
    // All start points become the first points to walk, in their order, and the search adds its
    // legs behind them.
    for (const zarn::Pos3& start : startPoints) path->mLocal.push_back(toMapPos(start));
    path->mGoal = g;
    path->mEncodedStart = b;
    path->mEncodedGoal = e;
    path->mGoalXZ = zarn::Pos2(goal.x, goal.z);
    path->mGoalRadius = radius;
    path->mFlags = 0;
    report(pathfinding->isValidPosition(vehicle, path->mLocal.back()), __LINE__,
           "pathfinding->isValidPosition(vehicleId,path->mLocal.back())");
    return true;
}

// Decides whether the cached route can serve a new goal. While the strategic search is still to be
// done, a goal in the same strategic area is enough. Once there are local points, the encoded goal
// must match and the bot must be able to rejoin the route at its first point.
bool BotMain::validateCachedPath(Path* path, const MapPos& encodedGoal, const zarn::Pos3&) {
    if (path->mState == Path::PSNone) return false;
    IAIPathfinding* pathfinding = IAIPathfinding::instance;
    if (!report(pathfinding != nullptr, __LINE__, "pathfinding", "No pathfinding active")) return false;
    Information* info = equipmentInformation();
    IPIMobile* mobile = mobileOf(info);
    if (mobile == nullptr) return false;
    const int vehicle = mobile->getVehicleNumber();
    const bool same =
        path->mEncodedGoal.getX() == encodedGoal.getX() && path->mEncodedGoal.getZ() == encodedGoal.getZ();
    if (!same && !pathfinding->isInSameStrategicArea(vehicle, encodedGoal, path->mEncodedGoal)) return false;
    // A route still searched strategically has no local points of the old goal yet.
    if (path->mState == Path::PSStrategic) return true;
    // The buffered points lead to the old goal, so from here on a goal that is merely in the same
    // area is not enough.
    if (!same) return false;
    if (path->mAimingPos < 0 || size_t(path->mAimingPos) >= path->mLocal.size())
        zarn::Debug::constdebug(zarn::DTAssert, kPathSource, __LINE__,
                                "path->mAimingPos >= 0 && path->mAimingPos < path->mLocal.size()")
            << path->mAimingPos;
    const zarn::Pos3& p = info->getPosition();
    const zarn::Pos2 at(p.x, p.z);
    if (!pathfinding->isValidPosition(vehicle, at) || path->mLocal.empty()) return false;
    const zarn::Pos2 first = planeOf(path->mLocal.front());
    // The bot may have wandered off while another route was active, so a route whose first point
    // is too far away is not taken up again.
    if (distanceSqrXZ(first, at) > kCacheReuseDistanceSqr) return false;
    // The trace below checks only the way to the first point, so that is the point the bot has to
    // aim at.
    path->mAimingPos = 0;
    return pathfinding->trace(vehicle, at, first, nullptr);
}

// ---- the point to steer at ----------------------------------------------------------------------

bool BotMain::getNewIntermediatePathPos(bool& endReached, MapPos& point) {
    // Picks the point to steer at and keeps the stuck counters. False means there is no usable
    // route or a check failed; in the first case initPathfinding has to be called again. The order
    // matters: a route with changed obstacles is reset first, then the aim is chosen, and then the
    // bot is judged to be stuck or not.
    endReached = false;
    Path& path = *mActiveCachePath;
    if (path.mState == Path::PSNone) return false;
    // Bots at a reduced level of detail steer point by point.
    if (m_lodLevel != BLLFull) {
        path.mAimingPos = 0;
        endReached = reachedEndOfPath();
        // With an empty buffer the caller's point is left as it was, although the answer is still
        // true.
        if (!path.mLocal.empty()) point = path.mLocal.front();
        return true;
    }
    IAIPathfinding* pathfinding = IAIPathfinding::instance;
    if (!report(pathfinding != nullptr, __LINE__, "pathfinding", "Pathfinding is not instanciated")) return false;
    // The potential obstacles changed: the legs are searched again from fresh start points.
    if ((path.mState == Path::PSLocal || path.mState == Path::PSComplete) && !m_potentialObstacles.empty() &&
        (path.mFlags & Path::PFObstaclesChanged) != 0) {
        std::vector<zarn::Pos3>& startPoints = sharedStartPoints();
        if (!resolveAvoidStartingPoint(startPoints)) {
            path.mState = Path::PSNone;
            zarn::streamDebug() << "Failed to resolve starting point";
            return false;
        }
        // The buffered points up to the last strategic point are about to be thrown away, so that
        // point must become a leg again. If A was taken off the list A, B, then B is left and
        // putting A back restores A, B. The comparison keeps A from being entered twice.
        if (path.mState == Path::PSLocal && (path.mFlags & Path::PFPassedStrategic) != 0) {
            const MapPos& last = path.mLastStrategicPos;
            if (path.mStrategic.empty() || path.mStrategic.front().getX() != last.getX() ||
                path.mStrategic.front().getY() != last.getY() || path.mStrategic.front().getZ() != last.getZ())
                path.mStrategic.push_front(last);
        }
        // A complete route has no strategic points left, so going back to PSLocal makes the next
        // search run from the new start points straight to the goal.
        if (path.mState == Path::PSComplete) path.mState = Path::PSLocal;
        path.mLocal.clear();
        for (const zarn::Pos3& start : startPoints) path.mLocal.emplace_back(int32_t(start.x), 0, int32_t(start.z));
        path.mFlags &= ~uint32_t(Path::PFObstaclesChanged);
        // A search in progress started from points that have just been removed and must not be
        // resumed.
        releaseHeldAStar();
    }
    if (!report(!path.mLocal.empty(), __LINE__, "!mActiveCachePath->mLocal.empty()")) return false;
    Information* info = equipmentInformation();
    IPIMobile* mobile = mobileOf(info);
    IPIPhysical* physical = physicalOf(info);
    if (!report(info != nullptr, __LINE__, "info", "Failed to get information about bot") ||
        !report(mobile != nullptr, __LINE__, "mobile", "Failed to get mobile plugin for bot") ||
        !report(physical != nullptr, __LINE__, "physical", "Failed to get physical plugin for bot"))
        return false;
    const int vehicle = mobile->getVehicleNumber();
    const zarn::Pos3 p = info->getPosition();
    const zarn::Pos2 at(p.x, p.z);
    const bool avoiding = !m_potentialObstacles.empty();
    zarn::Pos2 centre = at;
    if (avoiding) {
        // The circles were widened for the contact sphere, so the test against them starts from
        // its centre, while the traces start from the object's position.
        const zarn::Pos3 c = sphereCentre(*info, *physical);
        centre = zarn::Pos2(c.x, c.z);
    }
    // The farthest point within the look-ahead that the bot can reach in a straight line.
    path.mAimingPos = 0;
    bool blocked = false;
    // On an invalid position no candidate is tried: the aim stays at the first point and this
    // block counts nothing.
    if (pathfinding->isValidPosition(vehicle, toMapPos(p))) {
        const unsigned smoothing = pathfinding->getSmoothing(vehicle);
        // With 12 buffered points and a smoothing of 8, n is 8 and the candidates start at index 7
        // at most.
        const int n = int(std::min<size_t>(path.mLocal.size(), smoothing));
        const int lookAhead = n - 1;
        if (lookAhead < 0)
            zarn::Debug::constdebug(zarn::DTAssert, kPathSource, __LINE__, "lookAhead >= 0")
                << "Smoothing error: " << smoothing;
        const unsigned level = pathfinding->getSmoothingLevel(vehicle);
        bool accepted = false;
        // Goes from the farthest candidate to the nearest, so the first one accepted cuts off the
        // most corners.
        for (int i = std::min(lookAhead, kMaxLookAheadCandidates - 1); i >= 0 && !accepted; --i) {
            const zarn::Pos2 candidate = planeOf(path.mLocal[size_t(i)]);
            if (!pathfinding->trace(vehicle, at, candidate, level, nullptr)) continue;
            // Candidates very near the centre skip the circle test, so a bot already standing
            // inside a circle can still be given a close point to leave by.
            if (avoiding && distanceSqrXZ(candidate, centre) >= kMinObstacleSegment * kMinObstacleSegment) {
                bool inTheWay = false;
                // Each radius already includes the bot's own, so the bot can be tested as a point
                // moving along a line.
                for (const auto& [circle, radius] : mAvoidObstacles)
                    if (circleBlocksSegment(centre, candidate, circle, radius)) {
                        inTheWay = true;
                        break;
                    }
                if (inTheWay) continue;
            }
            path.mAimingPos = i;
            accepted = true;
        }
        // No point in reach counts as stuck only while no search is held; during a search the
        // counters stay as they are.
        if (!accepted && mAStarHandle == -1) {
            ++m_obstructionDetection->pathStuckCount;
            ++m_obstructionDetection->obstructionCount;
            blocked = true;
        }
    }
    if (path.mAimingPos < 0 || size_t(path.mAimingPos) >= path.mLocal.size()) path.mAimingPos = 0;
    point = path.mLocal[size_t(path.mAimingPos)];
    // Resting near the goal without getting there counts as stuck.
    if (!blocked && mAStarHandle == -1) {
        Information* equipment = pathInformation(m_currentEquipment);
        IPIMobile* moving = mobileOf(equipment);
        if (report(equipment != nullptr, __LINE__, "info") && report(moving != nullptr, __LINE__, "mobile")) {
            const float removal = getMaxPathPosRemovalDistance();
            // The counters rise only near the goal; a step with a reachable point elsewhere sets
            // both back to zero. They therefore measure an unbroken run of stuck steps, apart from
            // the steps in which a search is held.
            if (removal * removal > distanceSqrXZ(at, path.mGoalXZ) &&
                (moving->getSpeedMagnitude() < kSlowSpeed || moving->getRotationalSpeed().y < kSlowTurnRate)) {
                ++m_obstructionDetection->pathStuckCount;
                ++m_obstructionDetection->obstructionCount;
            } else {
                *m_obstructionDetection = ObstructionDetection();
            }
            blocked = m_obstructionDetection->pathStuckCount > kStuckBlockedLimit;
        }
    }
    // Set or cleared in every full step that gets this far. While it is set,
    // internalReachedEndOfPath does not report the end of the route.
    if (blocked)
        path.mFlags |= Path::PFBlocked;
    else
        path.mFlags &= ~uint32_t(Path::PFBlocked);
    // After too many stuck steps the route is dropped. The count itself stays above the limit
    // until initPathfinding starts a route afresh or the counters are reset.
    if (m_obstructionDetection->pathStuckCount > kStuckGiveUpLimit) {
        path.mState = Path::PSNone;
        releaseHeldAStar();
        return false;
    }
    endReached = reachedEndOfPath();
    return true;
}

}  // namespace vosk::qv::ai
