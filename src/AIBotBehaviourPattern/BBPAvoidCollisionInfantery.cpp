// A soldier's evasive walk, after standing up: 45 degrees off its walk, to the side away from the
// threat's path and far enough to leave it, when that point lies in its path-finding box; else,
// when a sidestep would leave the box too, towards its waypoint goal; else two steps back (first
// setting off towards the goal when there is one and the step back is free).
#include <cmath>
#include <new>

#include "AI/IAIPathfinding.h"
#include "AIBot/Bot.h"
#include "AIBot/Waypoints.h"
#include "AIBotActionPlan/Actions/BAPAMoveToDirect.h"
#include "AIBotActionPlan/Actions/BAPASoldierPose.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConObjectSpeed.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/Conditions/BAPConTime.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/PlanList.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/BBPAvoidCollision.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kInfantryAvoidPath = "AIBotBehaviourPattern/BBPAvoidCollisionInfantery";
// The largest map level whose power of two the sidestep takes.
constexpr int kLargestSidestepLevel = 30;

// Builds a plan's nodes, remembering each so that a failed allocation frees what was made.
class Nodes {
public:
    template <class Node, class... Args>
    Node* make(Args&&... args) {
        Node* node = new (std::nothrow) Node(std::forward<Args>(args)...);
        if (node == nullptr) mFailed = true;
        return node;
    }
    bool failed() const { return mFailed; }

private:
    bool mFailed = false;
};

zarn::Vec2 turnedFarEnough(const zarn::Vec2& turn, float clearance) {
    // One second of a walk is a step or two, too short to clear a vehicle's sphere: the point goes
    // on along the turn until its side-on part (0.7071 of it) reaches the two radii together. A
    // standing soldier has no turn to lengthen.
    const float length = std::sqrt(turn.x * turn.x + turn.y * turn.y);
    const float needed = clearance / 0.7071f;
    if (!(length > 0.0f) || length >= needed) return turn;
    const float scale = needed / length;
    return zarn::Vec2(turn.x * scale, turn.y * scale);
}

// The soldier's turn off the path of a threat at `toThreat` heading along `threatDirection`. A new
// plan is made at every evaluation while the threat lasts, each turned from the walk the last one
// set off on; always turning to the side the threat is on would walk the soldier round in a circle
// and back onto the threat's path. So of the two turns the one whose point lies farther from that
// path is taken, the usual one when both lie as far (a threat coming head-on, or a still one).
zarn::Vec2 turnOffThePath(const avoid_plans::Turn& turn, const zarn::Vec2& threatDirection,
                          const zarn::Vec2& toThreat) {
    const auto fromPath = [&](const zarn::Vec2& step) {
        const zarn::Vec2 q(step.x - toThreat.x, step.y - toThreat.y);
        return std::fabs(q.x * threatDirection.y - q.y * threatDirection.x);
    };
    const float usual = fromPath(turn.turn), other = fromPath(turn.other);
    return other > usual + 1e-3f * (1.0f + usual) ? turn.other : turn.turn;
}

}  // namespace

BBPAvoidCollisionInfantery::BBPAvoidCollisionInfantery(int id)
    : BBPAvoidCollisionAt(id), mDodged(slots().table(kNoInformation)) {}

BotScript* BBPAvoidCollisionInfantery::createPlan(Bot* bot) {
    if (bot != nullptr) checkBotKind(bot, kInfantryAvoidPath);
    const int slot = slots().index(bot);
    if (bot != nullptr && slot >= 0 && isInitiated(bot)) {
        BotScript* running = bot->getPlan();
        if (running != nullptr && running->getCreatorId() == getId() && mDodged[size_t(slot)] == getThreat(bot))
            return running;
    }
    if (slot >= 0) mDodged[size_t(slot)] = kNoInformation;
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    freshStart(bot);

    Information* threat = informationManager != nullptr ? informationManager->getInformation(getThreat(bot)) : nullptr;
    if (threat == nullptr) return nullptr;
    Information* own = vehicleOf(bot);
    const auto* ownMobile = own != nullptr ? static_cast<const IPIMobile*>(own->getPlugIn(IPTMobile)) : nullptr;
    const auto* ownPhysical = own != nullptr ? static_cast<const IPIPhysical*>(own->getPlugIn(IPTPhysical)) : nullptr;
    const auto* threatMobile = static_cast<const IPIMobile*>(threat->getPlugIn(IPTMobile));
    // Without the soldier's motion and size, or the threat's motion, there is nothing to dodge by.
    if (ownMobile == nullptr || ownPhysical == nullptr || threatMobile == nullptr) return nullptr;
    const float t = getContactTime(bot);

    const zarn::Pos3 at = own->getPosition();
    const zarn::Pos2 pb(at.x, at.z);
    const zarn::Vec3 ownSpeed = ownMobile->getSpeed();
    const zarn::Vec3 threatSpeed = threatMobile->getSpeed();
    const zarn::Vec2 toThreat(threat->getPosition().x - at.x, threat->getPosition().z - at.z);
    const zarn::Vec2 threatDirection = avoid_plans::normalised(zarn::Vec2(threatSpeed.x, threatSpeed.z));
    const avoid_plans::Turn turn = avoid_plans::turnAway(zarn::Vec2(ownSpeed.x, ownSpeed.z), threatDirection, toThreat);

    // The box around the soldier; where none holds it, the box is its own place.
    IAIPathfinding* pathfinding = IAIPathfinding::instance;
    const int vehicle = ownMobile->getVehicleNumber();
    zarn::Pos2 low = pb, high = pb, centre = pb;
    if (pathfinding != nullptr) pathfinding->getBox(vehicle, pb, low, high, centre);
    const unsigned long long controls = driveControlsOf(own);
    const float v = maxSpeedOf(own);
    int level = pathfinding != nullptr ? pathfinding->getVehicleMinLevel(vehicle) : 0;
    if (level < 0 || level > kLargestSidestepLevel) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            zarn::streamWarning() << "Map level " << level << " of path-finding vehicle " << vehicle
                                  << " is no level a sidestep scales by: it counts as 0";
        }
        level = 0;
    }

    const int id = getId();
    Nodes nodes;
    PlanList<BAPStatement*> steps;
    steps.push_back(nodes.make<BAPASoldierPose>(SPStanding, nodes.make<BAPConTrue>(), id));
    const float q = 2.0f * ownPhysical->getRadius();
    const auto* threatPhysical = static_cast<const IPIPhysical*>(threat->getPlugIn(IPTPhysical));
    const zarn::Vec2 away =
        turnedFarEnough(turnOffThePath(turn, threatDirection, toThreat),
                        ownPhysical->getRadius() + (threatPhysical != nullptr ? threatPhysical->getRadius() : 0.0f));
    const zarn::Pos2 turned(pb.x + away.x, pb.y + away.y);
    zarn::Pos3 goal;
    WaypointList* list = bot->getWaypoints();
    const bool hasGoal = list != nullptr && list->getGoalPoint(goal);
    const float towardsGoal = turn.behind ? v : 0.0f;
    const auto within = [&](const zarn::Pos3& point, float radius) {
        return nodes.make<BAPConPosition>(zarn::Pos2(point.x, point.z), radius);
    };
    const auto time = [&](float factor) { return nodes.make<BAPConTime>(factor * t, false, false); };
    const auto either = [&](BAPCondition* first, BAPCondition* second) {
        PlanList<BAPCondition*> conditions;
        for (BAPCondition* c : {first, second})
            if (c != nullptr) conditions.push_back(c);
        return nodes.make<BAPConOr>(conditions);
    };
    const auto walk = [&](const zarn::Pos3& point, float speed, BAPCondition* stop) {
        return nodes.make<BAPAMoveToDirect>(bot, point, speed, speed, stop, controls, id, false);
    };

    if (isInBox(turned, low, high)) {
        const zarn::Pos3 point(turned.x, 0.0f, turned.y);
        const float speed = turn.behind ? v : 0.3f * v;
        // Within twice its radius of the point: a wider circle would hold the soldier from the start.
        steps.push_back(walk(point, speed, either(time(1.1f), within(point, q))));
    } else {
        const float k = std::ldexp(1.0f, level) * 3.0f * signOf(turn.side);
        const zarn::Pos2 sidestep(turned.x - k * turn.normal.x, turned.y - k * turn.normal.y);
        if (!isInBox(sidestep, low, high)) {
            // Nothing free to the side: on towards the goal (the soldier's own place without one).
            const zarn::Pos3 aim = hasGoal ? goal : at;
            BAPCondition* stop = hasGoal ? static_cast<BAPCondition*>(either(time(1.1f), within(goal, q))) : time(1.1f);
            steps.push_back(walk(aim, towardsGoal, stop));
        } else {
            const zarn::Vec3 facing = own->getFaceing();
            const zarn::Pos3 back(at.x - 2.0f * facing.x, at.y - 2.0f * facing.y, at.z - 2.0f * facing.z);
            if (!hasGoal) {
                steps.push_back(walk(back, 0.5f * v, within(back, q)));
            } else if (!isInBox(zarn::Pos2(back.x, back.z), low, high)) {
                steps.push_back(walk(goal, towardsGoal, within(goal, q)));
            } else {
                PlanList<BAPStatement*> away;
                auto* standing = nodes.make<BAPConNot>(nodes.make<BAPConObjectSpeed>(bot->getCurrentEquipment(), 0.1f));
                away.push_back(walk(goal, 0.0f, standing));
                away.push_back(walk(back, 0.5f * v, within(back, q)));
                away.remove(nullptr);
                steps.push_back(nodes.make<BAPCombinerSerial>(away, id));
            }
        }
    }
    steps.remove(nullptr);
    auto* root = nodes.make<BAPCombinerSerial>(steps, id);
    if (nodes.failed()) {
        allocationFailed();
        if (root != nullptr) {
            root->destroyByOwner(nullptr);
        } else {
            for (BAPStatement* step : steps) step->destroyByOwner(nullptr);
        }
        return nullptr;
    }
    if (slot >= 0) mDodged[size_t(slot)] = getThreat(bot);
    return adopt(root);
}

}  // namespace vosk::qv::ai
