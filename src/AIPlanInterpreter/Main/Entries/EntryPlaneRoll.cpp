/*
 * Rolls an aircraft towards the statement's bank angle, one control step per call. The height
 * expected ahead is checked against the clearance first, and the result tells PlaneControl::roll
 * whether to level out instead. The statement carries the original axes and those of the last step
 * between calls, and its target angle is shifted when the roll wraps.
 */
#include "AIPlanInterpreter/Main/Entries/EntryPlaneRoll.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPARoll3d.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/FlightMath.h"
#include "AIPlanInterpreter/Main/PlaneControl.h"
#include "AIPlanInterpreter/Main/PlaneFlight.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

bool EntryPlaneRoll::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIPlanInterpreter/EntryPlaneRoll", __LINE__);
    auto* roll = startFlight<BAPARoll3d>(statement, bot, success, finished);
    if (roll == nullptr) return false;
    Information* info = flyingRecord(bot, true, success, finished);
    if (info == nullptr) return true;
    IPIMobile* mobile = planeMobile(*info);
    const zarn::Mat4 m = info->getTransformation();
    // Positive when the aircraft will be too low: a clearance of 100 with 80 ahead gives 20, and
    // any value above 0 asks for levelling out.
    const float deficit = roll->getMinAltitude() - planeHeightAhead(*info, *mobile);
    // The roll target leads the line.
    zarn::streamDebug() << roll->getRollAngle() << " " << deficit << " " << roll->getMinAltitude();
    bool wrapped = false;
    success = PlaneControl::roll(
        roll->getRollAngle(), 0.0f, bot->getPlayerInput(), m, roll->getLastY(), deficit > 0.0f, roll->getOriginalDof(),
        roll->getOriginalRight(), roll->getOriginalUp(), roll->getLastDof(), roll->getLastRight(), roll->getLastUp(),
        static_cast<IPIControlInfo*>(info->getPlugIn(IPTControlInfo)), 1.0f, roll->getRollDirection() == 1, wrapped);
    // Keeps the target in step with the wrapped bank angle: in direction 1 a target of 7.0 radians
    // becomes about 0.72, in the other direction a turn is added.
    if (wrapped)
        roll->setRollAngle(roll->getRollAngle() + (roll->getRollDirection() == 1 ? -flight::kTwoPi : flight::kTwoPi));
    storeFlightMemory(*roll, *info, true);
    return true;
}

}  // namespace vosk::qv::ai
