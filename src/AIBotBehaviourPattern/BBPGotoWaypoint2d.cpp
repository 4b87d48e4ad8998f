// The waypoint plans of land vehicles.
#include <algorithm>
#include <new>

#include "AIBot/Bot.h"
#include "AIBot/Waypoints.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/BBPGotoWaypoint.h"
#include "AIBotBehaviourPattern/BBPGotoWaypointParts.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

using waypoint_plans::followedTarget;
using waypoint_plans::goalPoint;
using waypoint_plans::kPatrolBreakRadius;
using waypoint_plans::VehiclePlanParts;

namespace {
// A first drive to a point ends within this of it.
constexpr float kArrivedRadius = 1.0f;
}  // namespace

// List 0 follows an object, lists 1 and 2 drive to a point, and another id gives null after a
// debug message. A first and a rebuilt plan differ only in their distances and break conditions.
BotScript* BBPGotoWaypoint2d::buildPlan(WaypointList& list, const VehiclePlanParts& parts, bool rebuilt) {
    const float r = list.getWayPointRadius();
    switch (list.getId()) {
        case 0: {
            const uint32_t object = list.getFollowedObject();
            Information* target = followedTarget(list);
            if (target == nullptr) return nullptr;
            // With a vehicle radius of 3 and an object radius of 2 this is 4 * 3 + 2 = 14. For a
            // list radius of 20 a first plan keeps 20 away and a rebuilt one 14, while both search
            // again after the object moved more than 14.
            const float distance = parts.distanceTo(target);
            return adopt(parts.moveToRoot(target->getPosition(),
                                          parts.follow(object, rebuilt ? distance : std::max(distance, r), distance)));
        }
        case 1:
        case 2: {
            zarn::Pos3 goal;
            if (!goalPoint(list, goal)) return nullptr;
            const zarn::Pos2 flat(goal.x, goal.z);
            BAPCondition* stop = nullptr;
            // A rebuilt list 1 drive gets a condition that never holds. List 2 with radius 20 and
            // a vehicle radius of 3 breaks off at max(12, 20) = 20 at first and at max(20, 50) =
            // 50 once rebuilt.
            if (list.getId() == 1)
                stop = rebuilt ? static_cast<BAPCondition*>(new (std::nothrow) BAPConFalse)
                               : new (std::nothrow) BAPConPosition(flat, kArrivedRadius);
            else
                stop = new (std::nothrow) BAPConPosition(
                    flat, rebuilt ? std::max(r, kPatrolBreakRadius) : std::max(parts.minimumDistance(), r));
            const float goalRadius = list.getId() == 1 ? 0.5f * r : r;
            return adopt(parts.moveToRoot(goal, parts.body(parts.move(goal, stop, goalRadius))));
        }
        default: zarn::streamDebug() << "Unknown waypoint."; return nullptr;
    }
}

BotScript* BBPGotoWaypoint2d::createPlan(Bot* bot) {
    VehiclePlanParts parts;
    WaypointList* list = vehicleWaypoints(bot, "AIBotBehaviourPattern/BBPGotoWaypoints2d", parts);
    if (list == nullptr) return nullptr;

    if (BotScript* running = reusablePlan(bot)) {
        // On a waypoint error the change flag stays set, so a later call still sees the changed
        // goal.
        if (!list->getGoalChanged() || list->getWayPointError()) return running;
        list->setGoalChanged(false);
        if (const zarn::Pos3* target = movedToTarget(running)) {
            switch (compareMovedGoal(bot, *list, *target, parts.keepSquared())) {
                // The kept plan still records its old target, so small moves add up: at top speed
                // 10 the limit is 40, and two moves of 25 the same way force a rebuild.
                case GoalMove::Keep: return running;
                case GoalMove::None: return nullptr;
                case GoalMove::Rebuild: return buildPlan(*list, parts, true);
            }
        }
    }
    if (!clearForNewPlan(bot, *list)) return nullptr;
    return buildPlan(*list, parts, false);
}

}  // namespace vosk::qv::ai
