/*
 * Builds the one movement statement that takes a ground vehicle towards its target and settles how
 * near it goes. The target's ground position decides between two forms: one that follows the
 * target object and carries a condition for searching again, and one that drives to a fixed point.
 * The conditions are made first and belong to this code until a movement node has taken them over.
 */
#include "AIBotBehaviourPattern/BBPFire2dApproach.h"

#include <algorithm>
#include <new>

#include "AI/IAIPathfinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConObjectMoved.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/PlaneTools.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

// At 100 from the target with a maximum range of 200 the values are 75 and 190, so 75 wins; at 400
// they are 300 and 190, so the range decides.
float approachStopDistance(float distance, float maxRange) {
    const float near = 0.75f * distance, reach = 0.95f * maxRange;
    return near < reach ? near : reach;
}

BAPStatement* moveTowardsTarget(Bot* bot, const GroundApproach& a) {
    const auto* mobile =
        a.equipment != nullptr ? static_cast<const IPIMobile*>(a.equipment->getPlugIn(IPTMobile)) : nullptr;
    const int vehicle = mobile != nullptr ? mobile->getVehicleNumber() : 0;
    const float speed = mobile != nullptr ? mobile->getMaxSpeed() : 0.0f;
    const zarn::Pos2 goal = zarn::pos3ToPos2XZ(a.targetInfo->getPosition());
    IAIPathfinding* paths = IAIPathfinding::instance;
    BAPStatement* move = nullptr;
    if (paths != nullptr && paths->isValidPosition(vehicle, goal)) {
        auto* stop = new (std::nothrow) BAPConFalse();
        auto* moved = new (std::nothrow) BAPConObjectMoved(a.target, 10.0f);
        if (stop != nullptr && moved != nullptr)
            move = new (std::nothrow)
                BAPAMoveToObjectFinding(bot, a.target, approachStopDistance(a.distance, a.maxRange), speed, speed, stop,
                                        a.driveControls, a.id, false, moved, 0.0f);
        // No movement node took the conditions, so they are freed here; either may be null, which
        // delete allows.
        if (move == nullptr) {
            delete stop;
            delete moved;
        }
    } else {
        // A failed search leaves the target's own place as the goal, never an undefined point.
        zarn::Pos2 point = goal;
        // With no pathfinder the trace is skipped and the goal is used as it stands.
        if (paths != nullptr)
            paths->traceValidPoint(vehicle, goal, zarn::pos3ToPos2XZ(a.equipment->getPosition()), point);
        auto* stop = new (std::nothrow) BAPConFalse();
        if (stop != nullptr)
            move = new (std::nothrow)
                BAPAMoveToFinding(bot, zarn::pos2ToPos3XZ(point), speed, speed, stop, a.driveControls, a.id, false,
                                  a.minRange + 0.1f * (a.maxRange - a.minRange));
        if (move == nullptr) delete stop;
    }
    if (move == nullptr) zarn::streamError() << "AI::Allocation failed";
    return move;
}

}  // namespace vosk::qv::ai
