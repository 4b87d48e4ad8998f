// The driver's plans for a target its gun position can fire at: holding the vehicle where the gun
// reaches and can aim (turning it when only the gun's sideways limit is in the way), and backing
// off to a circle around a target that came too close.
#include <cmath>

#include "AIBot/TraceUtils.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPATurnTowardsObject.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConObjectDistance.h"
#include "AIBotActionPlan/Conditions/BAPConObjectHealth.h"
#include "AIBotActionPlan/Conditions/BAPConObjectOccupied.h"
#include "AIBotActionPlan/Conditions/BAPConObjectValidAiming.h"
#include "AIBotActionPlan/Conditions/BAPConObjectValidPitchAiming.h"
#include "AIBotActionPlan/Conditions/BAPConObjectValidYawAiming.h"
#include "AIBotActionPlan/Flow/BAPFlowCIf.h"
#include "AIBotActionPlan/Flow/BAPFlowCWhile.h"
#include "AIBotActionPlan/Wrappers/BAPWrapperAiming.h"
#include "AIBotActionPlan/PlanList.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/BBPFire2dApproach.h"
#include "AIBotBehaviourPattern/BBPFire2dDriver.h"
#include "AIBotBehaviourPattern/ControlMask.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/PlaneTools.h"

namespace vosk::qv::ai {

namespace {
// Not within `distance` of the vehicle (3-D, the target's estimated place).
BAPCondition* beyond(unsigned int target, float distance) {
    return groundFireNode<BAPConNot>(groundFireNode<BAPConObjectDistance>(target, distance, true, false));
}
}  // namespace

// Builds a tree whose conditions are tested while the plan runs, so one plan can switch between
// driving, turning and standing without being made again. The aiming wrapper runs beside the
// movement branch, and the wrapper and the aiming conditions are given the same two variables;
// handing one side different variables would cut the conditions off from the aiming result.
BAPStatement* BBPFire2dDriver::firePositionPlan(Bot* bot, const Situation& s) const {
    const int id = getId();
    groundFireVariable<Weapon*>(bot, s.weapon);
    groundFireVariable<unsigned int>(bot, s.target);
    BAPVariable<bool>* aimValid = groundFireVariable<bool>(bot, false);
    BAPVariable<zarn::Vec3>* aimDirection = groundFireVariable<zarn::Vec3>(bot, zarn::Vec3(0.0f, 1.0f, 0.0f));

    // The vehicle stands, its inputs released, while the target is outside the minimum range, alive
    // and the gun position manned.
    PlanList<BAPCondition*> lost{groundFireNode<BAPConObjectHealth>(s.target, 0.0f),
                                 groundFireNode<BAPConNot>(groundFireNode<BAPConObjectOccupied>(s.gun))};
    PlanList<BAPCondition*> over{groundFireNode<BAPConOr>(lost)};
    lost.clear();
    auto* keepHolding = groundFireNode<BAPConAnd>();
    if (keepHolding != nullptr) {
        // This is the same limit as the too-close test in createPlan, so holding ends where
        // backing off begins.
        keepHolding->addCondition(beyond(s.target, s.minRange + 0.5f));
        keepHolding->addCondition(groundFireNode<BAPConNot>(over));
    }
    over.clear();
    BAPStatement* hold =
        groundFireNode<BAPFlowCWhile>(keepHolding, groundFireNode<BAPAResetControls>(true, true, true, id), id != 0, 0);
    // A vehicle that can turn gets a choice inside the holding branch: it stands while the gun's
    // sideways limits allow the aim and turns otherwise. The turn is given only the turning
    // control, not all the driving controls, and its tolerance of 0.0872665 radians is 5 degrees.
    if (s.turnable) {
        auto* turn = groundFireNode<BAPATurnTowardsObject>(bot, s.target, 0.0872665f, groundFireNode<BAPConFalse>(),
                                                           widenedControls(s.driveTurnControl), id);
        hold = groundFireNode<BAPFlowCIf>(
            groundFireNode<BAPConObjectValidYawAiming>(s.target, s.gun, aimValid, aimDirection), hold, turn, id, true);
    }

    // A turnable vehicle is tested for pitch alone, because the holding branch already deals with
    // a sideways miss by turning. With the full test here, a target off to the side would send the
    // vehicle driving instead. A vehicle that cannot turn has only driving left, so both
    // directions count.
    BAPCondition* aimable = nullptr;
    if (s.turnable)
        aimable = groundFireNode<BAPConObjectValidPitchAiming>(s.target, s.gun, aimValid, aimDirection);
    else
        aimable = groundFireNode<BAPConObjectValidAiming>(s.target, s.gun, aimValid, aimDirection);
    auto* cannotFire = groundFireNode<BAPConOr>();
    if (cannotFire != nullptr) {
        // With a maximum range of 200 the vehicle drives closer from beyond 180, which keeps a
        // margin before the target slips out of reach.
        cannotFire->addCondition(beyond(s.target, 0.9f * s.maxRange));
        cannotFire->addCondition(groundFireNode<BAPConNot>(aimable));
    }
    const GroundApproach a{s.target,   s.equipment, s.targetInfo,    s.distance,
                           s.minRange, s.maxRange,  s.driveControls, id};
    // The drive is made even if the target is in range now, since the condition may change while
    // the plan runs. Its stopping distance comes from the distance measured when the plan was
    // made.
    auto* moveOrHold = groundFireNode<BAPFlowCIf>(cannotFire, moveTowardsTarget(bot, a), hold, id, true);

    auto* body = groundFireNode<BAPCombinerParallel>(id);
    if (body == nullptr) return nullptr;
    if (auto* aiming = groundFireNode<BAPWrapperAiming>(aimDirection, aimValid, s.gun, s.target, false))
        body->addStatement(aiming);
    // Inside the minimum range this branch does nothing; the next createPlan sees the changed
    // too-close flag and builds the back-off plan instead.
    auto* inMinimumRange = groundFireNode<BAPConObjectDistance>(s.target, s.minRange + 0.5f, true, false);
    if (auto* range = groundFireNode<BAPFlowCIf>(inMinimumRange, nullptr, moveOrHold, id, true))
        body->addStatement(range);
    return body;
}

zarn::Pos2 BBPFire2dDriver::backOffPoint(const zarn::Pos2& target, const zarn::Pos2& vehicle, int vehicleNumber,
                                         float minRange, int* traces) {
    // A minimum range of 20 gives a radius of 45, and a point counts as far enough beyond 44.
    const float radius = 2.0f * minRange + 5.0f;
    zarn::Vec2 direction(vehicle.x - target.x, vehicle.y - target.y);
    const float squared = direction.x * direction.x + direction.y * direction.y;
    // Closer than about 0.32 units the direction is too short to normalise reliably, and zero
    // would divide by zero, so the x axis stands in.
    if (squared <= 0.1f) {
        direction = zarn::Vec2(1.0f, 0.0f);
    } else {
        const float length = std::sqrt(squared);
        direction = zarn::Vec2(direction.x / length, direction.y / length);
    }
    // Starting from the vehicle's own place with a distance of zero gives the fallback when no
    // probe succeeds, and lets the first point reached replace it.
    zarn::Pos2 best = vehicle;
    float bestSquared = 0.0f;
    const float enough = (radius - 1.0f) * (radius - 1.0f);
    float angle = 0.0f;
    int made = 0;
    // 0, +15, -15 ... +90, -90 degrees: each next angle the negation of the last, 15 degrees on
    // when that is not negative.
    for (int probe = 0; probe < 13 && !(bestSquared > enough); ++probe) {
        zarn::Pos2 reached(0.0f, 0.0f);
        ++made;
        if (TraceUtils::tracePointOnCircle(direction, zarn::Vec2(target.x, target.y), zarn::Vec2(vehicle.x, vehicle.y),
                                           vehicleNumber, angle, radius, reached)) {
            // A trace that got through reached the probe point itself; the map's trace names only
            // the cell it lies in.
            const float c = std::cos(angle), s = std::sin(angle);
            // The direction is turned by the angle and scaled to the radius: from a target at the
            // origin, direction (1, 0) and radius 45 give (45, 0) at 0 degrees and about (0, 45)
            // at 90. Such a point lies on the circle itself, so its squared distance of about 2025
            // passes the 1936 needed and ends the loop.
            reached = zarn::Pos2(target.x + radius * (c * direction.x - s * direction.y),
                                 target.y + radius * (s * direction.x + c * direction.y));
            const float dx = reached.x - target.x, dz = reached.y - target.y;
            if (dx * dx + dz * dz > bestSquared) {
                best = reached;
                bestSquared = dx * dx + dz * dz;
            }
        }
        // Negated zero still counts as not negative, so the first step goes from 0 to 15 degrees;
        // then come -15, 30 and -30. Thirteen probes are the straight one and six pairs, which
        // stay on the vehicle's side of the target.
        angle = -angle;
        if (angle >= 0.0f) angle += 0.2617994f;
    }
    if (traces != nullptr) *traces = made;
    return best;
}

// The goal is fixed when the plan is made, while the stop condition follows the target. For a
// minimum range of 20 the vehicle counts as too close below 20.5 but drives on until beyond 21;
// the gap keeps it from stopping right at the limit and being sent off again by a small movement.
// The goal at radius 45 lies well past that, so the condition normally ends the drive first.
BAPStatement* BBPFire2dDriver::backOffPlan(Bot* bot, const Situation& s) const {
    const zarn::Pos2 to = backOffPoint(zarn::pos3ToPos2XZ(s.targetInfo->getPosition()),
                                       zarn::pos3ToPos2XZ(s.equipment->getPosition()), s.vehicleNumber, s.minRange);
    return groundFireNode<BAPAMoveToFinding>(bot, zarn::pos2ToPos3XZ(to), s.speed, s.speed,
                                             beyond(s.target, s.minRange + 1.0f), s.driveControls, getId(), false,
                                             0.0f);
}

}  // namespace vosk::qv::ai
