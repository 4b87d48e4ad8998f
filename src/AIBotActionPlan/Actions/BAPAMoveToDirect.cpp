/*
 * Steers at a single ground point that serves as both first and second point, so there is no route
 * to advance. Only the free box comes from the path finding, asked on each call with the vehicle
 * number from the bot's mobile plug-in.
 */
#include "AIBotActionPlan/Actions/BAPAMoveToDirect.h"

#include "AI/IAIPathfinding.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

// The ground plane is x and z: a goal of (10, 3, 20) gives the target (10, 20), while the base
// keeps the full goal with its height.
BAPAMoveToDirect::BAPAMoveToDirect(Bot*, const zarn::Pos3& goal, float maxSpeed, float maxArriveSpeed,
                                   BAPCondition* breakCondition, unsigned long long controls, int creatorId,
                                   bool emergencyMove)
    : BAPAMoveTo(goal, maxSpeed, maxArriveSpeed, breakCondition, controls, creatorId), mTarget(goal.x, goal.z),
      mEmergencyMove(emergencyMove) {}

const zarn::Pos2* BAPAMoveToDirect::getFirstPointAndBox(zarn::Pos2& corner1, zarn::Pos2& corner2, Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPAMoveToDirect", __LINE__);
    Information* info = botVehicleInformation(bot);
    auto* mobile = info != nullptr ? static_cast<IPIMobile*>(info->getPlugIn(IPTMobile)) : nullptr;
    IAIPathfinding* paths = IAIPathfinding::getInstance();
    if (mobile != nullptr && paths != nullptr) {
        // Needed only to complete the getBox call; its value is not used here.
        zarn::Pos2 third;
        paths->getBox(mobile->getVehicleNumber(), mTarget, mTarget, corner1, corner2, third);
    } else {
        // No vehicle to ask for: the box is the target itself.
        corner1 = corner2 = mTarget;
    }
    return &mTarget;
}

}  // namespace vosk::qv::ai
