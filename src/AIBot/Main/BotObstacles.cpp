// The bot's potential obstacles: the standing and slow objects near it that its local searches
// steer around. Each is kept as the circles that cover it on the ground plane, widened by the
// bot's own contact radius so that a search can take the bot as a point. The set ages out in
// every path-finding step; the bot's stuck counter and the immobile objects under it are asked
// here too.
#include <cmath>
#include <new>
#include <vector>

#include "AI/IAIPathfindingSetup.h"
#include "AI/IAITimer.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/Main/BotPathfinding.h"
#include "AIBot/Main/WaypointList.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kObstacleSource = "AIBot/BotMain";
constexpr unsigned int kNoObstacle = 0xFFFFFFFFu;
// A bot counts as obstructed once its stuck counter is above this.
constexpr unsigned int kObstructedCount = 3000;

Information* lookUpInformation(unsigned int handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

template <class PlugIn>
PlugIn* plugInOf(Information* info, int type) {
    return info != nullptr ? static_cast<PlugIn*>(info->getPlugIn(type)) : nullptr;
}

// A point of an object's own frame in the world (row vector times the transformation).
zarn::Pos3 toWorld(const zarn::Vec3& local, const zarn::Mat4& m) {
    const zarn::Vec3 r = pathfollowing::rotateOffset(local, m);
    return zarn::Pos3(r.x + m[12], r.y + m[13], r.z + m[14]);
}

// The information handle, for the side, of an object's primary object; none without one.
unsigned int primaryHandle(AIObject* object, int side) {
    AIObject* primary = object != nullptr ? object->getPrimaryObject() : nullptr;
    return primary != nullptr ? primary->getInformation(side) : kNoObstacle;
}

// The handle, for the side, of the spawner that still holds the object; none when none does.
unsigned int holdingSpawner(AIObject* object, int side) {
    if (object == nullptr || !object->getObjectSpawnerHolding()) return kNoObstacle;
    AIObject* spawner = object->getObjectSpawner();
    return spawner != nullptr ? spawner->getInformation(side) : kNoObstacle;
}

// The objects that may stand under a bot: those that cannot move.
class BelowObjPredicate final : public IAIInformationGridPredicate {
public:
    bool includeInformation(Information* information) const override {
        return information != nullptr && information->getPlugIn(IPTMobile) == nullptr;
    }
};
}  // namespace

unsigned int BotMain::resolveChangeTarget() const {
    Information* target = lookUpInformation(m_changeTarget);
    AIObject* object = target != nullptr ? target->getAIObject() : nullptr;
    if (object == nullptr || object->isPrimary()) return m_changeTarget;
    return primaryHandle(object, m_side);
}

void BotMain::markObstaclesChanged() {
    for (int i = 0; i < 3; ++i) mPaths[i]->mFlags |= Path::PFObstaclesChanged;
}

bool BotMain::addPotentialObstacle(unsigned int handle) {
    checkpointPassed("->addPotentialObstacle");
    const unsigned int target = resolveChangeTarget();
    Information* info = lookUpInformation(handle);
    if (info == nullptr) return false;
    AIObject* object = info->getAIObject();
    // What the bot's own vehicle carries is no obstacle to it.
    if (object != nullptr && object->getObjectSpawnerHolding() && holdingSpawner(object, m_side) == m_currentEquipment)
        return false;
    const bool primary = object == nullptr || object->isPrimary();
    if (!primary)
        reportAIAssertion(kObstacleSource, __LINE__, "info->isPrimary()", "ObstacleInfo isn't a primary object");
    auto* physical = plugInOf<IPIPhysical>(info, IPTPhysical);
    if (physical == nullptr) return false;
    // The object the bot means to enter, or a part of it, stands in no way.
    if (primary ? handle == target : primaryHandle(object, m_side) == target) return false;
    zarn::world::IObject* root = object != nullptr ? object->getObject() : nullptr;
    if (root == nullptr) return false;
    if (root->queryInterface(zarn::world::IID_ICompositeObject) != nullptr) root = zarn::world::getRootParent(root);
    Information* own = equipmentInformation();
    auto* ownPhysical = plugInOf<IPIPhysical>(own, IPTPhysical);
    zarn::world::IObject* ownObject =
        own != nullptr && own->getAIObject() != nullptr ? own->getAIObject()->getObject() : nullptr;
    if (ownPhysical == nullptr || ownObject == nullptr || ownObject == root) return false;
    const float rb = ownPhysical->getSmallestRadius();
    auto [entry, inserted] = m_potentialObstacles.emplace(handle, nullptr);
    if (inserted) {
        auto* record = new (std::nothrow) PotentialObstacle;
        if (record == nullptr) {
            // Without its record the obstacle is not entered.
            m_potentialObstacles.erase(entry);
            zarn::streamError() << "AI::Allocation failed";
            return false;
        }
        entry->second = record;
        const zarn::Mat4& m = info->getTransformation();
        record->mTime = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
        record->mRadius = physical->getSmallestRadius();
        record->mCentre = toWorld(physical->getSphereLocalOffset(), m);
        markObstaclesChanged();
        std::vector<zarn::Pos2> centres;
        record->mSubSphereRadius = physical->getSubSpheres2d(centres);
        record->mSubSphereCentres.reserve(centres.size());
        for (const zarn::Pos2& local : centres) {
            const zarn::Pos3 world = toWorld(zarn::Vec3(local.x, 0.0f, local.y), m);
            record->mSubSphereCentres.emplace_back(world.x, world.z);
            mAvoidObstacles.emplace_back(record->mSubSphereCentres.back(), rb + record->mSubSphereRadius);
        }
    }
    checkpointPassed("<-addPotentialObstacle");
    return true;
}

void BotMain::updatePotentialObstacles() {
    checkpointPassed("->updatePotentialObstacles");
    if (m_potentialObstacles.empty()) {
        mAvoidObstacles.clear();
        return;
    }
    Information* own = equipmentInformation();
    auto* ownPhysical = plugInOf<IPIPhysical>(own, IPTPhysical);
    auto* ownMobile = plugInOf<IPIMobile>(own, IPTMobile);
    if (ownPhysical == nullptr || ownMobile == nullptr) return;
    const unsigned int spawner = holdingSpawner(own->getAIObject(), m_side);
    if (m_waypoints != nullptr) m_waypoints->setWayPointError(false);
    const unsigned int target = resolveChangeTarget();
    const zarn::Pos3& position = own->getPosition();
    const zarn::Vec3 o = pathfollowing::rotateOffset(ownPhysical->getSphereLocalOffset(), own->getTransformation());
    const zarn::Pos3 sphere(position.x + o.x, position.y + o.y, position.z + o.z);
    const float rb = ownPhysical->getSmallestRadius();
    IAIPathfindingSetup* setup = IAIPathfindingSetup::instance;
    const float maxAge = setup != nullptr ? setup->getPotentialObstacleMaxAge() : 10.0f;
    const float speedLimit = 1.2f * (setup != nullptr ? setup->getPotentialObstacleMaxSpeed() : 1.0f);
    const float farLimit = rb + 5.0f * ownMobile->getMaxSpeed();
    const float now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
    const bool airborne = own->isOfType(ITAir);

    // The circles are rewritten in place, in the order of the handles.
    auto circle = mAvoidObstacles.begin();
    for (auto it = m_potentialObstacles.begin(); it != m_potentialObstacles.end();) {
        const unsigned int handle = it->first;
        PotentialObstacle& obstacle = *it->second;
        Information* info = lookUpInformation(handle);
        float speed = 0.0f;
        if (info != nullptr) {
            if (AIObject* object = info->getAIObject(); object != nullptr && !object->isPrimary())
                reportAIAssertion(kObstacleSource, __LINE__, "info->isPrimary()", "Obstacle isn't primary object");
            if (auto* mobile = plugInOf<IPIMobile>(info, IPTMobile)) {
                const zarn::Vec3 v = mobile->getSpeed();
                speed = std::sqrt(v.dot(v));
            }
        }
        bool keep = spawner != kNoObstacle && handle == spawner;
        if (!keep) {
            const float dx = obstacle.mCentre.x - sphere.x, dy = obstacle.mCentre.y - sphere.y,
                        dz = obstacle.mCentre.z - sphere.z;
            const bool oldAndFar = now - obstacle.mTime > maxAge && dx * dx + dy * dy + dz * dz > farLimit * farLimit;
            keep = info != nullptr && handle != target && !(speed > speedLimit) && !oldAndFar;
        }
        if (!keep) {
            if (handle == m_changeTarget) markObstaclesChanged();
            delete it->second;
            it = m_potentialObstacles.erase(it);
            continue;
        }
        for (const zarn::Pos2& centre : obstacle.mSubSphereCentres) {
            const float radius = rb + obstacle.mSubSphereRadius;
            if (circle != mAvoidObstacles.end()) {
                *circle = {centre, radius};
                ++circle;
            } else {
                mAvoidObstacles.emplace_back(centre, radius);
            }
            if (airborne || m_waypoints == nullptr || m_waypoints->getWayPointError()) continue;
            // A goal whose whole disc lies inside the circle cannot be reached.
            zarn::Pos3 goal(0.0f, 0.0f, 0.0f);
            if (!m_waypoints->getGoalPoint(goal)) {
                m_waypoints->setWayPointError(true);
                continue;
            }
            const float margin = radius - m_waypoints->getWayPointRadius();
            const float gx = goal.x - centre.x, gz = goal.z - centre.y;
            if (margin >= 0.0f && gx * gx + gz * gz < margin * margin) m_waypoints->setWayPointError(true);
        }
        ++it;
    }
    mAvoidObstacles.erase(circle, mAvoidObstacles.end());
    checkpointPassed("<-updatePotentialObstacles");
}

void BotMain::getPotentialObstacles(std::list<unsigned int>& handles) const {
    checkpointPassed("->getPotentialObstacles");
    for (const auto& [handle, obstacle] : m_potentialObstacles) handles.push_back(handle);
    checkpointPassed("<-getPotentialObstacles");
}

bool BotMain::isObstructed(unsigned int& count) const {
    if (m_obstructionDetection == nullptr) {
        reportAIAssertion(kObstacleSource, __LINE__, "m_obstructionDetection", "");
        count = 0;
        return false;
    }
    count = m_obstructionDetection->obstructionCount;
    return count > kObstructedCount;
}

Bot::HandleList& BotMain::getObjectsPotentiallyBelowBot() {
    m_objectsBelowBot.clear();
    Information* own = equipmentInformation();
    if (own == nullptr) {
        reportAIAssertion(kObstacleSource, __LINE__, "eqInfo", "Info missing");
        return m_objectsBelowBot;
    }
    auto* physical = plugInOf<IPIPhysical>(own, IPTPhysical);
    if (physical == nullptr) {
        reportAIAssertion(kObstacleSource, __LINE__, "eqPhys", "Physical info plugin missing");
        return m_objectsBelowBot;
    }
    IAIEnvironment* environment = IAIEnvironment::instance;
    if (environment == nullptr) return m_objectsBelowBot;
    const BelowObjPredicate immobile;
    const zarn::Pos3& p = own->getPosition();
    const zarn::Pos3 footprint(p.x, 0.0f, p.z);
    const float r = physical->getRadius();
    std::vector<unsigned int> found;
    // The bot's own side and the neutral side; units first, then the other objects.
    for (const int side : {m_side, 0})
        for (const bool units : {true, false})
            environment->getObjectsWithinRadius(found, footprint, r, side, units, &immobile);
    m_objectsBelowBot.assign(found.begin(), found.end());
    return m_objectsBelowBot;
}

}  // namespace vosk::qv::ai
