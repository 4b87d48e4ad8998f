/*
 * Picks a standing place near a known object and keeps the bot's path search running towards it.
 * The constructor and, on a re-plan, update call initObjectFinding, which compares the vehicle's
 * distance with the radius and either approaches the object or backs away from it, leaving the
 * goal in mCoordinate. The search itself runs in the bot; nextPathPoint then fetches the point to
 * steer for. mPathValid links the steps: once it is false, update does nothing more until a
 * re-plan sets it again.
 */
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPathFinding/MapPos.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kPath = "AIBotActionPlan/BAPAMoveToObjectFinding";

// Null covers both a missing manager and a handle without a record, so callers need only one test.
Information* knownInformation(unsigned int handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

IPIMobile* mobileOf(const Information* info) {
    return info != nullptr ? static_cast<IPIMobile*>(info->getPlugIn(IPTMobile)) : nullptr;
}

// The map cell a point of the ground plane lies in, on the lowest level; a point beyond every map
// (or no number) is held to a cell far outside them.
int32_t cellOf(float v) { return std::fabs(v) < 1e9f ? int32_t(v) : (v < 0.0f ? -1000000000 : 1000000000); }
// The point's y is the map's z here. The conversion cuts fractions towards zero, so 12.7 becomes
// cell 12.
MapPos cell(const zarn::Pos2& q) { return MapPos(cellOf(q.x), 0, cellOf(q.y)); }

float lengthSquared(const zarn::Pos2& a, const zarn::Pos2& b) {
    const float dx = a.x - b.x, dz = a.y - b.y;
    return dx * dx + dz * dz;
}
}  // namespace

// The radius is held to the minimum distance (12 with a minimum of 10 becomes 10). Otherwise a
// goal accepted at the minimum distance could itself count as too close and make the next plan
// back away again.
BAPAMoveToObjectFinding::BAPAMoveToObjectFinding(Bot* bot, unsigned int object, float minDistance, float maxSpeed,
                                                 float maxArriveSpeed, BAPCondition* breakCondition,
                                                 unsigned long long controls, int creatorId, bool cache,
                                                 BAPCondition* replanCondition, float radius)
    : BAPAMoveToObject(object, minDistance, maxSpeed, maxArriveSpeed, breakCondition, controls, creatorId),
      mCache(cache), mBot(bot), mReplanCondition(replanCondition), mRadius(std::min(radius, minDistance)) {
    checkpointPassed(kPath, __LINE__);
    // Marks the condition as this action's own; the destructor hands the same pointer to
    // destroyOwned.
    if (mReplanCondition != nullptr) mReplanCondition->setOwner(this);
    if (botVehicleInformation(bot) != nullptr && knownInformation(mObject) != nullptr) {
        initObjectFinding();
        if (mPathValid) mPathValid = nextPathPoint(bot, mEndOfPath, mSecondPoint);
    } else {
        mPathValid = false;
    }
}

BAPAMoveToObjectFinding::~BAPAMoveToObjectFinding() {
    if (mReplanCondition != nullptr) destroyOwned(mReplanCondition, this);
}

const zarn::Pos2* BAPAMoveToObjectFinding::getFirstPointAndBox(zarn::Pos2& corner1, zarn::Pos2& corner2, Bot*) {
    corner1 = mBoxCorner1;
    corner2 = mBoxCorner2;
    return &mFirstPoint;
}

float BAPAMoveToObjectFinding::getMaxPointRemovalDistance() const {
    return mBot != nullptr ? mBot->getMaxPathPosRemovalDistance() : 0.0f;
}

void BAPAMoveToObjectFinding::initObjectFinding() {
    checkpointPassed(kPath, __LINE__);
    // Both records are looked up again on each plan and no pointer to them is kept, because a
    // handle may no longer have a record by then.
    Information* own = botVehicleInformation(mBot);
    Information* target = knownInformation(mObject);
    IAIPathfinding* paths = IAIPathfinding::getInstance();
    if (own == nullptr || target == nullptr || paths == nullptr) {
        mPathValid = false;
        return;
    }
    // How the object moves: its own mobile part, or that of what the bot's side knows of the
    // object it is a part of.
    IPIMobile* objectMobile = mobileOf(target);
    if (objectMobile == nullptr) {
        AIObject* object = target->getAIObject();
        if (object != nullptr && !object->isPrimary())
            if (AIObject* primary = object->getPrimaryObject())
                objectMobile = mobileOf(knownInformation(primary->getInformation(mBot->getSide())));
    }
    // Without a physical part the limit stays at the largest float, so the minimum distance alone
    // decides below. With a radius of 5 and a minimum distance of 10, the search gets 5.5.
    float searchRadius = 3.4028235e38f;
    if (auto* physical = static_cast<IPIPhysical*>(target->getPlugIn(IPTPhysical)))
        searchRadius = physical->getRadius() * 1.1f;

    IPIMobile* botMobile = mobileOf(own);
    if (botMobile == nullptr) {
        // Without its mobile part the bot's vehicle has no map to search on.
        reportAIAssertion(kPath, 171, "botMobile", "");
        mPathValid = false;
        return;
    }
    const int vehicle = botMobile->getVehicleNumber();
    auto valid = [&](const zarn::Pos2& q) { return paths->isValidPosition(vehicle, q); };

    // A vehicle standing on an invalid spot is measured from its last valid position instead;
    // without one there is no start to plan from.
    zarn::Pos2 p(own->getPosition().x, own->getPosition().z);
    if (!valid(p)) {
        zarn::Pos3 remembered;
        if (!botMobile->getValidPosition(remembered)) {
            mPathValid = false;
            return;
        }
        p = zarn::Pos2(remembered.x, remembered.z);
    }
    const zarn::Pos3& objectPosition = target->getPosition();
    const zarn::Pos2 q(objectPosition.x, objectPosition.z);
    const float distance = std::sqrt(lengthSquared(q, p));
    const float minSquared = mMinDistance * mMinDistance;

    if (distance > mRadius) {
        // Not there yet: the object's place, else the nearest place beside it the vehicle can
        // stand on.
        zarn::Pos2 x;
        MapPos strategic;
        // The order matters: the object's exact place comes first, then its own last valid
        // position, then a trace from the object towards the bot, and last a trace towards a
        // nearby strategic position. Each substitute must lie within the minimum distance of the
        // object. The second test writes mCoordinate itself, which is why its branch is empty; if
        // it then fails, a later branch overwrites the value or the plan is given up.
        if (valid(q)) {
            mCoordinate = objectPosition;
        } else if (objectMobile != nullptr && objectMobile->getValidPosition(mCoordinate) &&
                   valid(zarn::Pos2(mCoordinate.x, mCoordinate.z)) &&
                   lengthSquared(q, zarn::Pos2(mCoordinate.x, mCoordinate.z)) <= minSquared) {
        } else if (paths->traceValidPoint(vehicle, q, p, x) && lengthSquared(x, q) <= minSquared) {
            mCoordinate = zarn::Pos3(x.x, 0.0f, x.y);
        } else if (paths->getNearStrategicPosition(vehicle, cell(q), strategic) &&
                   paths->traceValidPoint(vehicle, q, zarn::Pos2(float(strategic.getX()), float(strategic.getZ())),
                                          x) &&
                   lengthSquared(x, q) <= minSquared) {
            mCoordinate = zarn::Pos3(x.x, 0.0f, x.y);
        } else {
            mPathValid = false;
            return;
        }
    } else {
        // Too close: back off along the way the vehicle came, else to the strategic position that
        // lies best behind it as seen from the object.
        const zarn::Mat4& m = own->getTransformation();
        // Elements 8 and 10 give the x and z of the vehicle's facing, so this point lies the
        // minimum distance straight behind it. It is used only if the traced place is at least the
        // radius away from the object, since reversing may also lead towards it.
        const zarn::Pos2 back(p.x - mMinDistance * m[8], p.y - mMinDistance * m[10]);
        zarn::Pos2 x(p.x, p.y);
        if (paths->trace(vehicle, p, back, &x) && std::sqrt(lengthSquared(q, x)) >= mRadius) {
            mCoordinate = zarn::Pos3(x.x, 0.0f, x.y);
        } else {
            const zarn::Pos2 d(q.x - p.x, q.y - p.y);
            const float dLength = std::sqrt(d.x * d.x + d.y * d.y);
            std::vector<MapPos> around;
            paths->getStrategicPositionsWithInRadius(vehicle, cell(p), mMinDistance, around);
            // With bot and object practically on one spot there is no direction to flee from. This
            // also keeps the divisions below sound: this branch has distance <= mRadius, so a
            // radius near zero ends here.
            if (dLength < 0.001f || around.empty()) {
                mPathValid = false;
                return;
            }
            const zarn::Pos2 u(d.x / dLength, d.y / dLength);
            const float radiusSquared = mRadius * mRadius;
            float best = 0.0f;
            const MapPos* chosen = nullptr;
            for (const MapPos& s : around) {
                const zarn::Pos2 y(float(s.getX()), float(s.getZ()));
                const float e = lengthSquared(q, y);
                if (e <= radiusSquared) continue;
                const float away = std::sqrt(lengthSquared(y, p));
                if (away == 0.0f) continue;  // the bot's own place shows no direction
                const zarn::Pos2 v((y.x - p.x) / away, (y.y - p.y) / away);
                // The first factor grows with the squared distance from the object and is full at
                // about 2.24 radii; the second runs from 0 towards the object to 2 directly away
                // from it. With radius 10, a position 20 from the object gives 400 / 500 = 0.8, so
                // 1.6 straight behind the bot but 0.8 at a right angle.
                const float score =
                    std::clamp(e / (5.0f * radiusSquared), 0.0f, 1.0f) * std::fabs(1.0f - (v.x * u.x + v.y * u.y));
                // Strictly greater, so the first of equal positions wins and one scoring 0,
                // straight towards the object, is never chosen.
                if (score > best) {
                    best = score;
                    chosen = &s;
                }
            }
            if (chosen == nullptr) {
                mPathValid = false;
                return;
            }
            mCoordinate = zarn::Pos3(float(chosen->getX()), 0.0f, float(chosen->getZ()));
        }
    }
    if (!valid(zarn::Pos2(mCoordinate.x, mCoordinate.z)))
        reportAIAssertion(kPath, 341,
                          "IAIPathfinding::getInstance()->isValidPosition(botMobile->getVehicleNumber(), "
                          "Pos2(mCoordinate[X], mCoordinate[Z]))",
                          "");
    // A new path starts with fresh speed and end-of-path state, whatever the previous one left.
    mLastSpeed = 0.0f;
    mEndOfPath = false;
    mPathValid = mBot->initPathfinding(mCoordinate, mCache ? PCObjectPrimary : PCObjectSecondary,
                                       std::min(mMinDistance, searchRadius));
}

bool BAPAMoveToObjectFinding::update(Bot*, int) {
    checkpointPassed(kPath, __LINE__);
    // Losing either record invalidates the path. Its return alone does not revive it; that takes a
    // re-plan.
    if (botVehicleInformation(mBot) == nullptr || knownInformation(mObject) == nullptr) {
        mPathValid = false;
        return false;
    }
    if (mReplanCondition != nullptr && mReplanCondition->evaluate(mBot)) {
        // The flag starts out true because the constructor has already planned, so a condition
        // that holds from the start does not search twice. After that, a change from false to true
        // plans at once, while a lasting true plans only at the end of the path.
        if (!mReplanConditionWasTrue || mBot->reachedEndOfPath()) {
            mReplanConditionWasTrue = true;
            initObjectFinding();
        }
    } else {
        mReplanConditionWasTrue = false;
    }
    if (!mPathValid) return false;
    // The path is advanced before the next point is read, so the point belongs to the bot's new
    // step. The result is taken from the advance, even if no further point follows.
    const bool reached = mBot->updatePath();
    mPathValid = nextPathPoint(mBot, mEndOfPath, mSecondPoint);
    return reached;
}

}  // namespace vosk::qv::ai
