#pragma once
// The waypoint generators: each turns the bot's waypoint list into a plan for its kind of
// vehicle. Soldiers stand up and walk, land vehicles and boats drive along a searched path (looking
// ahead beside the drive when their look is not their steering), boats also run onto a landing
// zone's beach, and aircraft fly straight at their goal above the list's minimum altitude.
#include <cstdint>

#include "AIBotBehaviourPattern/PlanGenerator.h"

namespace vosk::zarn {
class Pos3;
}

namespace vosk::qv::ai {

class BAPASoldierPose;
class BAPCondition;
class BAPStatement;
class WaypointList;
namespace waypoint_plans {
struct VehiclePlanParts;
}

// A land vehicle drives to its list's goal, patrols, or follows the object the list names. The
// plan's root records its target; after the list's goal moved on, the running plan stays while the
// new goal lies within four top speeds of that target (in the plane, in space for an object),
// and is rebuilt beyond, in its update form.
class BBPGotoWaypoint2d final : public BBPGotoWaypoint {
public:
    explicit BBPGotoWaypoint2d(int id) : BBPGotoWaypoint(id) {}
    BotScript* createPlan(Bot* bot) override;

private:
    // A new plan for the list's kind; `rebuilt` gives the update path's form.
    BotScript* buildPlan(WaypointList& list, const waypoint_plans::VehiclePlanParts& parts, bool rebuilt);
};

// An aircraft flies one three-dimensional move: to the goal of an altitude list until within four
// radii of it in space, or after the object of an altitude close-to list. A new move at every
// change of the list's goal.
class BBPGotoWaypoint3d final : public BBPGotoWaypoint {
public:
    explicit BBPGotoWaypoint3d(int id) : BBPGotoWaypoint(id) {}
    BotScript* createPlan(Bot* bot) override;
};

// A boat drives as a land vehicle does but never keeps a plan once the list's goal has moved on,
// releases its controls at the end of a patrol leg, and inside a beach landing's zone runs straight
// at the goal holding its pitch input, for as long as the plan stands.
class BBPGotoWaypointBoat final : public BBPGotoWaypoint {
public:
    explicit BBPGotoWaypointBoat(int id) : BBPGotoWaypoint(id) {}
    BotScript* createPlan(Bot* bot) override;

private:
    BotScript* buildPlan(WaypointList& list, const waypoint_plans::VehiclePlanParts& parts);
};

// A soldier stands up and walks along the path its path finding searches to its waypoint list's
// goal, or after the object the list names. The plan's root records its target; the running plan
// stays while the list's goal moves no farther than four times the soldier's top speed from it.
class BBPGotoWaypointSoldier final : public BBPGotoWaypoint {
public:
    explicit BBPGotoWaypointSoldier(int id) : BBPGotoWaypoint(id) {}
    BotScript* createPlan(Bot* bot) override;
    // Standing up, while always true; null when it cannot be made.
    BAPASoldierPose* createPosePlan(Bot* bot);

private:
    struct Soldier;
    // A new plan for the list's kind; `rebuilt` tells a replaced plan from a first one.
    BotScript* buildPlan(Bot* bot, WaypointList& list, const Soldier& soldier, bool rebuilt);
    BotScript* walkPlan(Bot* bot, const zarn::Pos3& goal, BAPCondition* stop, const Soldier& soldier, float radius);
    BotScript* followPlan(Bot* bot, uint32_t object, const zarn::Pos3& at, const Soldier& soldier, float radius);
    // The statement under the root, with the pose first when it could be made; `always` keeps
    // the combiner without one.
    BAPStatement* afterStandingUp(Bot* bot, BAPStatement* move, bool always);
    BotScript* root(const zarn::Pos3& target, BAPStatement* statement);
};

}  // namespace vosk::qv::ai
