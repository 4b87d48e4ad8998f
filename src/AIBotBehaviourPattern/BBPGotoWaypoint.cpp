// The waypoint generators' base and the parts of the land vehicles' and boats' plans.
#include <new>

#include "AIBotActionPlan/Wrappers/BAPIWMoveTo.h"
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIBotActionPlan/Actions/BAPALookAhead.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConObjectMoved.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBot/Waypoints.h"
#include "AIBotBehaviourPattern/BBPGotoWaypoint.h"
#include "AIBotBehaviourPattern/BBPGotoWaypointParts.h"
#include "AIBotBehaviourPattern/ControlMask.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

BBPGotoWaypoint::~BBPGotoWaypoint() = default;

// Tells the caller which position the running plan drives to, or null when there is no plan or its
// root is not a move wrapper, so null also means there is nothing to compare a new goal against.
const zarn::Pos3* BBPGotoWaypoint::movedToTarget(BotScript* running) {
    // A script with a generator's id is one of its statements.
    auto* root = static_cast<BAPStatement*>(running);
    // The tests run left to right and each makes the next one legal: the id has to match before
    // the cast to the wrapper, and the info type before the cast to BAPIWMoveTo below.
    if (root == nullptr || root->getId() != BAPSTInfoWrapper || static_cast<BAPInfoWrapper*>(root)->getInfoType() != 1)
        return nullptr;
    // This is an address, not a copy, so read it before the plan is destroyed.
    return &static_cast<BAPIWMoveTo*>(root)->getTargetPos();
}

// Decides whether the running plan still fits the list's goal. Keep leaves the plan alone, Rebuild
// has already destroyed it and renewed the context, and None means there is no goal to drive to.
// The limit is a squared distance and inclusive: with keepSquared 25, a goal exactly 5 away from
// target still gives Keep.
BBPGotoWaypoint::GoalMove BBPGotoWaypoint::compareMovedGoal(Bot* bot, WaypointList& list, const zarn::Pos3& target,
                                                            float keepSquared) {
    switch (list.getId()) {
        case 0: {
            Information* followed = waypoint_plans::find(list.getFollowedObject());
            if (followed == nullptr) {
                destroyPlan(bot);
                zarn::streamDebug() << "No target to follow.";
                return GoalMove::None;
            }
            // A followed object is measured in space, so a change of height counts too; the point
            // goals below are measured horizontally.
            if (waypoint_plans::spatialSquared(followed->getPosition(), target) <= keepSquared) return GoalMove::Keep;
            break;
        }
        case 1:
        case 2: {
            zarn::Pos3 goal;
            // Without a readable goal the running plan is left in place, whereas a lost followed
            // object or an unknown list id destroys it.
            if (!waypoint_plans::goalPoint(list, goal)) return GoalMove::None;
            if (waypoint_plans::horizontalSquared(goal, target) <= keepSquared) return GoalMove::Keep;
            break;
        }
        default:
            destroyPlan(bot);
            zarn::streamDebug() << "Unknown waypoint.";
            return GoalMove::None;
    }
    // Nothing reads target from here on, which matters because it may lie inside the plan being
    // destroyed.
    destroyPlan(bot);
    freshContext(bot);
    return GoalMove::Rebuild;
}

// Common start of the vehicle plans: a non-null result means that parts is completely filled in.
// On null the caller must not build anything, as parts may then hold just the bot and the id.
WaypointList* BBPGotoWaypoint::vehicleWaypoints(Bot* bot, const char* sourcePath,
                                                waypoint_plans::VehiclePlanParts& parts) {
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    checkBotKind(bot, sourcePath);
    WaypointList* list = bot->getWaypoints();
    parts.bot = bot;
    parts.id = getId();
    // Without a list, or a vehicle to read its radius, speed and controls from, there is nothing to
    // drive.
    if (list == nullptr || !parts.read(vehicleOf(bot))) {
        destroyPlan(bot);
        freshContext(bot);
        return nullptr;
    }
    return list;
}

// The old plan and context are gone even when this returns false, so a list with a waypoint error
// leaves the bot without a plan.
bool BBPGotoWaypoint::clearForNewPlan(Bot* bot, WaypointList& list) {
    destroyPlan(bot);
    freshContext(bot);
    return !list.getWayPointError();
}

namespace waypoint_plans {

namespace {
// The look-ahead's allowed deviation: five degrees.
constexpr float kLookAheadDeviation = 0.08726646f;

}  // namespace

Information* find(uint32_t handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

Information* followedTarget(const WaypointList& list) {
    Information* target = find(list.getFollowedObject());
    if (target == nullptr) zarn::streamDebug() << "No target to follow.";
    return target;
}

bool goalPoint(WaypointList& list, zarn::Pos3& goal) {
    if (list.getGoalPoint(goal)) return true;
    zarn::streamDebug() << "Unable to extract coordinate.";
    return false;
}

void allocationFailed() { zarn::streamError() << "AI::Allocation failed"; }

// All lookups come before the first assignment, so a false result leaves the members as they were.
bool VehiclePlanParts::read(const Information* vehicle) {
    const auto* physical =
        vehicle != nullptr ? static_cast<const IPIPhysical*>(vehicle->getPlugIn(IPTPhysical)) : nullptr;
    const auto* mobile = vehicle != nullptr ? static_cast<const IPIMobile*>(vehicle->getPlugIn(IPTMobile)) : nullptr;
    AIObject* object = vehicle != nullptr ? vehicle->getAIObject() : nullptr;
    AITemplate* aiTemplate = object != nullptr ? object->getTemplate() : nullptr;
    const auto* control = aiTemplate != nullptr
                              ? dynamic_cast<const AITemplateControlInfo*>(aiTemplate->getPlugIn(AOKControlInfo))
                              : nullptr;
    if (physical == nullptr || mobile == nullptr || control == nullptr) return false;
    radius = physical->getRadius();
    maxSpeed = mobile->getMaxSpeed();
    drive = widenedControls(control->getDriveControls());
    look = widenedControls(control->getLookControls());
    // When looking sideways and steering share one control, a look statement of its own would
    // compete with the drive for it; body() then leaves it out.
    separateLook = control->lookHorizontalControl != control->driveTurnControl;
    return true;
}

// Adds the object's radius to the minimum distance, so a minimum of 6 and a radius of 4 give 10. A
// null object or one without a physical plug-in adds nothing.
float VehiclePlanParts::distanceTo(const Information* object) const {
    float distance = minimumDistance();
    if (object != nullptr && object->getPlugIn(IPTPhysical) != nullptr)
        distance += static_cast<const IPIPhysical*>(object->getPlugIn(IPTPhysical))->getRadius();
    return distance;
}

// Takes over stop in every case: the statement receives it, or it is discarded here. A null stop
// is treated as a failed allocation, so callers can pass the result of a nothrow new unchecked.
BAPStatement* VehiclePlanParts::move(const zarn::Pos3& goal, BAPCondition* stop, float goalRadius) const {
    BAPStatement* drive_ = stop != nullptr
                               ? new (std::nothrow)
                                     BAPAMoveToFinding(bot, goal, maxSpeed, maxSpeed, stop, drive, id, true, goalRadius)
                               : nullptr;
    if (drive_ == nullptr) {
        allocationFailed();
        discard(stop);
    }
    return drive_;
}

BAPStatement* VehiclePlanParts::lookAhead() const {
    auto* never = new (std::nothrow) BAPConFalse;
    BAPStatement* ahead =
        never != nullptr ? new (std::nothrow) BAPALookAhead(bot, kLookAheadDeviation, never, look, id) : nullptr;
    // Covers both failures; if the second allocation fails, the constructor never ran and the
    // condition still belongs to this method.
    if (ahead == nullptr) {
        allocationFailed();
        discard(never);
    }
    return ahead;
}

// Gives back a usable statement whenever it was given one: if the combiner or the look cannot be
// allocated, the vehicle still drives, just without looking ahead. A null drive passes through.
BAPStatement* VehiclePlanParts::body(BAPStatement* drive_) const {
    if (drive_ == nullptr || !separateLook) return drive_;
    auto* both = new (std::nothrow) BAPCombinerParallel(id, false);
    if (both == nullptr) {
        allocationFailed();
        return drive_;
    }
    both->addStatement(drive_);
    if (BAPStatement* ahead = lookAhead()) both->addStatement(ahead);
    return both;
}

BAPStatement* VehiclePlanParts::follow(uint32_t object, float minimum, float moved) const {
    auto* never = new (std::nothrow) BAPConFalse;
    auto* repath = new (std::nothrow) BAPConObjectMoved(object, moved);
    BAPStatement* after = nullptr;
    // The statement is built only with both conditions present; otherwise the one that was
    // allocated is discarded below along with the null one.
    if (never != nullptr && repath != nullptr)
        after = new (std::nothrow)
            BAPAMoveToObjectFinding(bot, object, minimum, maxSpeed, maxSpeed, never, drive, id, true, repath, 0.0f);
    if (after == nullptr) {
        allocationFailed();
        discard(never);
        discard(repath);
    }
    return after;
}

// Wraps the finished statement together with its target, which is what movedToTarget() later reads
// back from the running plan. The statement is consumed either way, so the caller must not use it
// after a null result.
BotScript* VehiclePlanParts::moveToRoot(const zarn::Pos3& target, BAPStatement* statement) const {
    if (statement == nullptr) return nullptr;
    auto* root = new (std::nothrow) BAPIWMoveTo(target, statement, id);
    if (root == nullptr) {
        allocationFailed();
        discard(statement);
    }
    return root;
}

}  // namespace waypoint_plans
}  // namespace vosk::qv::ai
