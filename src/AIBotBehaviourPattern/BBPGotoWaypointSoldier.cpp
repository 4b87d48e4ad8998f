// The waypoint plans of soldiers.
#include <algorithm>
#include <new>

#include "AIBot/Bot.h"
#include "AIBot/Waypoints.h"
#include "AIBotActionPlan/Wrappers/BAPIWMoveTo.h"
#include "AIBotActionPlan/Actions/BAPASoldierPose.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConObjectMoved.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/BBPGotoWaypoint.h"
#include "AIBotBehaviourPattern/BBPGotoWaypointParts.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

using waypoint_plans::discard;
using waypoint_plans::find;
using waypoint_plans::kKeepSpeeds;
using waypoint_plans::kPatrolBreakRadius;

namespace {
// Makes a soldier's walking plan from the inside out: a condition, the path-finding move that owns
// it, a serial combiner that puts the standing pose first, and a root that records the target.
// Each step takes over what it is given and frees it or passes it on when an allocation fails, so
// no caller cleans up after a step it has called. The recorded target is what a later call
// compares with the list's goal to choose between keeping the plan and rebuilding it. Radius and
// top speed are read from the soldier's record on each call that gets as far as that choice.
constexpr const char* kSoldierSourcePath = "AIBotBehaviourPattern/BBPGotoWaypointsInfantery";
// The following distance, in the soldier's radii.
constexpr float kFollowRadii = 4.0f;
// The inputs a walking soldier drives.
constexpr unsigned long long kWalkControls = 1ull << zarn::io::PIYaw | 1ull << zarn::io::PIThrottle |
                                             1ull << zarn::io::PIMouseLookX | 1ull << zarn::io::PIMouseLookY;

}  // namespace

// What a plan is made of, read afresh for every plan from the soldier's record.
struct BBPGotoWaypointSoldier::Soldier {
    float radius = 0.0f;    // R
    float maxSpeed = 0.0f;  // V
    // Nothing here overrides this default, so every soldier plan drives the same four inputs.
    unsigned long long controls = kWalkControls;
    float following() const { return kFollowRadii * radius; }
    // Squared to suit a comparison of squared distances without a root: top speed 5 allows a move
    // of 20, given here as 400.
    float keepSquared() const { return (kKeepSpeeds * maxSpeed) * (kKeepSpeeds * maxSpeed); }
};

BAPASoldierPose* BBPGotoWaypointSoldier::createPosePlan(Bot*) {
    auto* always = new (std::nothrow) BAPConTrue;
    auto* pose = always != nullptr ? new (std::nothrow) BAPASoldierPose(SPStanding, always, getId()) : nullptr;
    // Covers both failures: with no condition there is nothing to free and the discard passes
    // null, and with no pose the condition is still unowned.
    if (pose == nullptr) {
        discard(always);
        allocationFailed();
    }
    return pose;
}

// Takes over the statement. Null in gives null out, so the builders can pass their result straight
// in without a check of their own.
BotScript* BBPGotoWaypointSoldier::root(const zarn::Pos3& target, BAPStatement* statement) {
    if (statement == nullptr) return nullptr;
    auto* wrapper = new (std::nothrow) BAPIWMoveTo(target, statement, getId());
    if (wrapper == nullptr) {
        allocationFailed();
        discard(statement);
    }
    return adopt(wrapper);
}

// Prefers a lesser plan to none. Without a pose the move goes on alone, or alone in the combiner
// when `always` is set; without a combiner the pose is dropped and the bare move returned. Only a
// null move gives null.
BAPStatement* BBPGotoWaypointSoldier::afterStandingUp(Bot* bot, BAPStatement* move, bool always) {
    if (move == nullptr) return nullptr;
    BAPASoldierPose* pose = createPosePlan(bot);
    if (pose == nullptr && !always) return move;
    auto* serial = new (std::nothrow) BAPCombinerSerial(getId());
    if (serial == nullptr) {
        allocationFailed();
        discard(pose);
        return move;
    }
    // A serial combiner takes its statements in the order they are added, so the pose has to go in
    // before the move.
    if (pose != nullptr) serial->addStatement(pose);
    serial->addStatement(move);
    return serial;
}

BotScript* BBPGotoWaypointSoldier::walkPlan(Bot* bot, const zarn::Pos3& goal, BAPCondition* stop,
                                            const Soldier& soldier, float radius) {
    // The caller makes the condition without checking it, so a failed allocation is reported here.
    // From this point the condition belongs to this method, which hands it to the move or frees
    // it.
    if (stop == nullptr) {
        allocationFailed();
        return nullptr;
    }
    auto* move = new (std::nothrow)
        BAPAMoveToFinding(bot, goal, soldier.maxSpeed, soldier.maxSpeed, stop, soldier.controls, getId(), true, radius);
    if (move == nullptr) {
        allocationFailed();
        discard(stop);
        return nullptr;
    }
    return root(goal, afterStandingUp(bot, move, false));
}

BotScript* BBPGotoWaypointSoldier::followPlan(Bot* bot, uint32_t object, const zarn::Pos3& at, const Soldier& soldier,
                                              float radius) {
    Information* target = find(object);
    // The object is looked up again only for its size; if it is gone or has no physical part, four
    // soldier radii remain. A soldier of radius 0.5 and an object of radius 3 give 4 * 0.5 + 3 =
    // 5.
    float distance = soldier.following();
    if (target != nullptr && target->getPlugIn(IPTPhysical) != nullptr)
        distance += static_cast<IPIPhysical*>(target->getPlugIn(IPTPhysical))->getRadius();
    auto* stop = new (std::nothrow) BAPConFalse;
    // The distance serves twice: as the move of the object that triggers a new search, and as the
    // least gap to it. With a distance of 5 and a list radius of 8 the soldier stays 8 away but
    // searches again after a move of more than 5.
    auto* repath = new (std::nothrow) BAPConObjectMoved(object, distance);
    BAPStatement* follow = nullptr;
    if (stop != nullptr && repath != nullptr)
        follow = new (std::nothrow)
            BAPAMoveToObjectFinding(bot, object, std::max(distance, radius), soldier.maxSpeed, soldier.maxSpeed, stop,
                                    soldier.controls, getId(), true, repath, 0.0f);
    // Reached when a condition or the move is missing. The move would have owned both conditions,
    // so without it each is freed here.
    if (follow == nullptr) {
        allocationFailed();
        discard(stop);
        discard(repath);
        return nullptr;
    }
    return root(at, afterStandingUp(bot, follow, true));
}

// `rebuilt` matters only for list 2; the other kinds get the same plan either way.
BotScript* BBPGotoWaypointSoldier::buildPlan(Bot* bot, WaypointList& list, const Soldier& soldier, bool rebuilt) {
    const float r = list.getWayPointRadius();
    switch (list.getId()) {
        case 0: {
            const uint32_t object = list.getFollowedObject();
            Information* target = waypoint_plans::followedTarget(list);
            if (target == nullptr) return nullptr;
            return followPlan(bot, object, target->getPosition(), soldier, r);
        }
        case 1:
        case 2: {
            zarn::Pos3 goal;
            if (!waypoint_plans::goalPoint(list, goal)) return nullptr;
            BAPCondition* stop = nullptr;
            // List 1 has no break condition that can hold. For list 2 the limit of 50 caps a first
            // plan and is the floor of a rebuilt one: radius 20 breaks off at 20, then at 50, and
            // radius 80 at 50, then at 80.
            if (list.getId() == 1)
                stop = new (std::nothrow) BAPConFalse;
            else
                stop = new (std::nothrow)
                    BAPConPosition(zarn::Pos2(goal.x, goal.z),
                                   rebuilt ? std::max(r, kPatrolBreakRadius) : std::min(r, kPatrolBreakRadius));
            return walkPlan(bot, goal, stop, soldier, r);
        }
        default: zarn::streamDebug() << "Unknown waypoint."; return nullptr;
    }
}

BotScript* BBPGotoWaypointSoldier::createPlan(Bot* bot) {
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    checkBotKind(bot, kSoldierSourcePath);
    WaypointList* list = bot->getWaypoints();
    Information* record = find(bot->getCurrentEquipment());
    auto* physical = record != nullptr ? static_cast<IPIPhysical*>(record->getPlugIn(IPTPhysical)) : nullptr;
    auto* mobile = record != nullptr ? static_cast<IPIMobile*>(record->getPlugIn(IPTMobile)) : nullptr;
    // Without a list, or a soldier to read its radius and speed from, there is nothing to walk.
    if (list == nullptr || physical == nullptr || mobile == nullptr) {
        // The old plan is dropped as well, so a soldier that lost its list or record does not go
        // on walking to the last goal.
        destroyPlan(bot);
        freshContext(bot);
        return nullptr;
    }
    Soldier soldier;
    soldier.radius = physical->getRadius();
    soldier.maxSpeed = mobile->getMaxSpeed();

    if (BotScript* running = reusablePlan(bot)) {
        // An error leaves the change flag set, so the new goal is weighed on a later call, once
        // the error is gone.
        if (!list->getGoalChanged() || list->getWayPointError()) return running;
        list->setGoalChanged(false);
        // A running plan with no recorded target cannot be compared, so it falls through to the
        // clearing below and is replaced by a first-form plan.
        if (const zarn::Pos3* target = movedToTarget(running)) {
            switch (compareMovedGoal(bot, *list, *target, soldier.keepSquared())) {
                // Keeping the plan does not update its recorded target, so later goal moves are
                // still measured from where this plan is heading.
                case GoalMove::Keep: return running;
                case GoalMove::None: return nullptr;
                case GoalMove::Rebuild: return buildPlan(bot, *list, soldier, true);
            }
        }
    }
    if (!clearForNewPlan(bot, *list)) return nullptr;
    return buildPlan(bot, *list, soldier, false);
}

}  // namespace vosk::qv::ai
