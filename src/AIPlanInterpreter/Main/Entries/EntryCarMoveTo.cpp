/*
 * Runs one step of a wheeled vehicle's path-following move. The entry checks the vehicle's parts
 * and enables its physics, followPoint supplies the direction to the next point, and
 * driveCarTowards turns that direction into drive inputs. The drive step checks the parts again
 * itself, because the move to an object calls it without having ruled out missing control
 * information.
 */
#include "AIPlanInterpreter/Main/Entries/EntryCarMoveTo.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/CarControl.h"
#include "AIPlanInterpreter/Main/CommonControls.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"

namespace vosk::qv::ai {

bool driveCarTowards(Bot* bot, Information& info, BAPAMoveTo& move, zarn::Vec2 direction) {
    auto* mobile = static_cast<IPIMobile*>(info.getPlugIn(IPTMobile));
    auto* physical = static_cast<IPIPhysical*>(info.getPlugIn(IPTPhysical));
    auto* control = static_cast<IPIControlInfo*>(info.getPlugIn(IPTControlInfo));
    if (mobile == nullptr || physical == nullptr || control == nullptr) return false;
    float throttle = 0.0f, angle = 0.0f, motion = 0.0f;
    // The decision fills throttle, angle and motion, which the car control then takes over, so it
    // has to come first; without a decision no input is written by the car control.
    if (!CommonControls::actionStatusDecision(bot, &info, direction, &move, throttle, angle, motion)) return false;
    AIObject* object = info.getAIObject();
    const auto* mobileObject =
        object != nullptr ? cachedCast<const AIObjectMobile>(object->getPlugIn(AOKMobile)) : nullptr;
    // Without a mobile object the car control gets a top speed of 0.
    const float topSpeed = mobileObject != nullptr ? mobileObject->getMaxSpeed() : 0.0f;
    return CarControl::controlTowardsDirection(&info, control, mobile, physical, bot->getPlayerInput(), direction,
                                               topSpeed, throttle, angle, motion);
}

bool EntryCarMoveTo::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    auto* move = cachedCast<BAPAMoveTo>(statement);
    if (const MoveStart start = startVehicleMove(move, bot, success, finished); start != MoveStart::Go)
        return start == MoveStart::Done;
    Information* info = vehicleInformationOf(bot);
    if (info == nullptr) {
        finished = true;
        success = false;
        return true;
    }
    // An object without a physical part is only reported; the step goes on to the plug-in checks
    // below, which look at the information record instead.
    if (AIObjectPlugIn* physics = physicalObjectOf(*info))
        enableVehiclePhysics(*info, *physics);
    else
        reportAIAssertion("AIPlanInterpreter/EntryCarMoveTo", __LINE__, "botObjPhysical", "Object is not physical");
    if (info->getPlugIn(IPTMobile) == nullptr || info->getPlugIn(IPTControlInfo) == nullptr ||
        info->getPlugIn(IPTPhysical) == nullptr) {
        finished = true;
        success = false;
        return true;
    }
    zarn::Vec2 direction;
    // A false result means there is nothing to drive towards in this step, and success and
    // finished stand as followPoint left them.
    if (!followPoint(*move, bot, *info, false, true, success, finished, direction)) return true;
    // A failed drive step clears success only; finished keeps its value.
    success = driveCarTowards(bot, *info, *move, direction);
    return true;
}

}  // namespace vosk::qv::ai
