// The waypoint plans of boats.
#include <algorithm>
#include <new>

#include "AIBot/Bot.h"
#include "AIBot/Waypoints.h"
#include "AIBotActionPlan/Actions/BAPAMoveToDirect.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPATriggerContinously.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/Flow/BAPFlowCWhile.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/BBPGotoWaypoint.h"
#include "AIBotBehaviourPattern/BBPGotoWaypointParts.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

using waypoint_plans::allocationFailed;
using waypoint_plans::discard;
using waypoint_plans::VehiclePlanParts;

namespace {

// A serial combiner holding one statement (null when either is).
BAPStatement* serialOf(BAPStatement* statement, int id) {
    // Takes over the statement: it ends up in the combiner or is freed here, so the caller must
    // not touch it after a null result.
    if (statement == nullptr) return nullptr;
    auto* serial = new (std::nothrow) BAPCombinerSerial(id);
    if (serial == nullptr) {
        allocationFailed();
        discard(statement);
        return nullptr;
    }
    serial->addStatement(statement);
    return serial;
}

// A patrol leg: the drive (beside the look-ahead when the look is separate), then every control
// released.
BAPStatement* patrolLeg(const VehiclePlanParts& parts, const zarn::Pos3& goal, float r) {
    // The drive breaks off at the larger of four boat radii and the list radius, while the path's
    // goal radius stays the list's own. With boat radius 5 and list radius 10 it stops 20 from the
    // goal.
    BAPStatement* drive = parts.move(
        goal, new (std::nothrow) BAPConPosition(zarn::Pos2(goal.x, goal.z), std::max(parts.minimumDistance(), r)), r);
    if (drive == nullptr) return nullptr;
    auto* both = new (std::nothrow) BAPCombinerParallel(parts.id, false);
    auto* leg = new (std::nothrow) BAPCombinerSerial(parts.id);
    auto* release = new (std::nothrow) BAPAResetControls(true, true, true, parts.id);
    // Nothing has been linked yet, so each node is still on its own and is freed separately.
    // Linking earlier would make these calls free a node twice.
    if (both == nullptr || leg == nullptr || release == nullptr) {
        allocationFailed();
        discard(both);
        discard(leg);
        discard(release);
        discard(drive);
        return nullptr;
    }
    both->addStatement(drive);
    // The look-ahead is optional: when it cannot be made, the leg is still driven without it.
    if (parts.separateLook)
        if (BAPStatement* ahead = parts.lookAhead()) both->addStatement(ahead);
    leg->addStatement(both);
    // The order matters: the controls are released after the drive, not beside it, where the
    // release would work against the steering.
    leg->addStatement(release);
    return leg;
}

// Inside the landing zone: straight at the goal holding the pitch input, over and over.
BAPStatement* beachRun(const VehiclePlanParts& parts, const zarn::Pos3& goal) {
    // Each statement owns its conditions, so every one gets its own object even where several of
    // them are the same constant true or false. Sharing one would free it more than once.
    auto* never = new (std::nothrow) BAPConFalse;
    BAPStatement* straight = never != nullptr ? new (std::nothrow)
                                                    BAPAMoveToDirect(parts.bot, goal, parts.maxSpeed, parts.maxSpeed,
                                                                     never, parts.drive, parts.id, false)
                                              : nullptr;
    if (straight == nullptr) discard(never);
    auto* start = new (std::nothrow) BAPConTrue;
    auto* stop = new (std::nothrow) BAPConFalse;
    auto* abort = new (std::nothrow) BAPConFalse;
    BAPStatement* pitch = start != nullptr && stop != nullptr && abort != nullptr
                              ? new (std::nothrow) BAPATriggerContinously(zarn::io::PIPitch, start, stop, abort,
                                                                          1ull << zarn::io::PIPitch, parts.id)
                              : nullptr;
    // The trigger needs all three conditions. If one is missing or the trigger itself fails,
    // whichever exist are freed here, as no statement has taken them.
    if (pitch == nullptr) {
        discard(start);
        discard(stop);
        discard(abort);
    }
    auto* both = new (std::nothrow) BAPCombinerParallel(parts.id, false);
    auto* always = new (std::nothrow) BAPConTrue;
    // Every required piece is checked before the first is linked, so a failure can free them one
    // by one. The pieces that were made release the conditions they own.
    if (straight == nullptr || pitch == nullptr || both == nullptr || always == nullptr) {
        allocationFailed();
        discard(straight);
        discard(pitch);
        discard(both);
        discard(always);
        return nullptr;
    }
    both->addStatement(straight);
    if (parts.separateLook)
        if (BAPStatement* ahead = parts.lookAhead()) both->addStatement(ahead);
    both->addStatement(pitch);
    auto* loop = new (std::nothrow) BAPFlowCWhile(always, both, false, parts.id);
    if (loop == nullptr) {
        // By now the parallel combiner owns the run, the look-ahead and the pitch trigger, so
        // freeing it frees them too. Only the loop's condition is still separate.
        allocationFailed();
        discard(always);
        discard(both);
        return nullptr;
    }
    return serialOf(loop, parts.id);
}

}  // namespace

// There is one form for first and later plans, so following always keeps the larger of the
// computed distance and the list radius: 14 and 20 give 20, and the search is repeated after a
// move of more than 14.
BotScript* BBPGotoWaypointBoat::buildPlan(WaypointList& list, const VehiclePlanParts& parts) {
    const float r = list.getWayPointRadius();
    const int kind = list.getId();
    if (kind == 0) {
        const uint32_t object = list.getFollowedObject();
        Information* target = waypoint_plans::followedTarget(list);
        if (target == nullptr) return nullptr;
        const float distance = parts.distanceTo(target);
        return adopt(parts.moveToRoot(target->getPosition(), parts.follow(object, std::max(distance, r), distance)));
    }
    // Kinds 1 to 4 all need a goal point, so the unknown ones are turned away before it is asked
    // for.
    if (kind < 1 || kind > 4) {
        zarn::streamDebug() << "Unknown waypoint.";
        return nullptr;
    }
    zarn::Pos3 goal;
    if (!waypoint_plans::goalPoint(list, goal)) return nullptr;
    if (kind == 2) return adopt(parts.moveToRoot(goal, patrolLeg(parts, goal, r)));
    // Kinds 3 and 4 drive like kind 1 until the boat is inside the zone. The zone is asked about
    // only here, while a plan is being built, and never for kind 1.
    if (kind == 1 || !list.insideZone())
        return adopt(parts.moveToRoot(goal, parts.body(parts.move(goal, new (std::nothrow) BAPConFalse, r))));
    // A beach list without its zone has no beach to run onto.
    const AILandingZone* zone = list.getLandingZone();
    if (zone == nullptr) return nullptr;
    const zarn::Pos2& low = zone->getMinCorner();
    const zarn::Pos2& high = zone->getMaxCorner();
    // The corners are flat points whose y is the world's z. Corners (100, 200) and (300, 260) give
    // the centre (200, 0, 230). The root records this centre as its target, although the run
    // itself heads for the list's goal.
    const zarn::Pos3 centre((low.x + high.x) * 0.5f, 0.0f, (low.y + high.y) * 0.5f);
    return adopt(parts.moveToRoot(centre, beachRun(parts, goal)));
}

BotScript* BBPGotoWaypointBoat::createPlan(Bot* bot) {
    VehiclePlanParts parts;
    WaypointList* list = vehicleWaypoints(bot, "AIBotBehaviourPattern/BBPGotoWaypointsBoat", parts);
    if (list == nullptr) return nullptr;
    // Kept only while the list's goal stays where it was.
    if (BotScript* running = reusablePlan(bot); running != nullptr && !list->getGoalChanged()) return running;
    // The flag is cleared whether or not a plan was running, since the build below reads the
    // current goal anyway.
    list->setGoalChanged(false);
    if (!clearForNewPlan(bot, *list)) return nullptr;
    return buildPlan(*list, parts);
}

}  // namespace vosk::qv::ai
