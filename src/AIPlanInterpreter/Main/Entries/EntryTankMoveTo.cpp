/*
 * Drives a tracked vehicle along its path, one step per call. The start checks and the preparation
 * come first, then followPoint yields a direction, driveTankTowards turns it into drive inputs,
 * and rememberTankMotion stores heading and speed in the statement. The two helpers are free
 * functions so that the move to an object can use the same step.
 */
#include "AIPlanInterpreter/Main/Entries/EntryTankMoveTo.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/CommonControls.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIPlanInterpreter/Main/TankControl.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kTankMoveToPath = "AIPlanInterpreter/EntryTankMoveTo";
}  // namespace

// The return value and `success` answer different questions: true means the control was run, and
// its own result is in `success`, so a caller that cares must test both.
bool driveTankTowards(Bot* bot, Information& info, BAPAMoveTo& move, zarn::Vec2 direction, float limitDegrees,
                      bool& success) {
    auto* mobile = static_cast<IPIMobile*>(info.getPlugIn(IPTMobile));
    auto* physical = static_cast<IPIPhysical*>(info.getPlugIn(IPTPhysical));
    auto* control = static_cast<IPIControlInfo*>(info.getPlugIn(IPTControlInfo));
    float throttle = 0.0f, angle = 0.0f, motion = 0.0f;
    // The order matters: the decision is reached only when all three parts exist, and the control
    // below uses them without another check.
    success = mobile != nullptr && physical != nullptr && control != nullptr &&
              CommonControls::actionStatusDecision(bot, &info, direction, &move, throttle, angle, motion);
    if (!success) return false;
    AIObject* object = info.getAIObject();
    const auto* mobileObject =
        object != nullptr ? cachedCast<const AIObjectMobile>(object->getPlugIn(AOKMobile)) : nullptr;
    // Falls to 0 when the object or its mobile part is unknown.
    const float topSpeed = mobileObject != nullptr ? mobileObject->getMaxSpeed() : 0.0f;
    success = TankControl::controlTowardsDirection(&info, control, mobile, physical, bot->getPlayerInput(), direction,
                                                   topSpeed, throttle, angle, motion, limitDegrees);
    return true;
}

void rememberTankMotion(Information& info, BAPAMoveTo& move) {
    const zarn::Vec3 facing = info.getFaceing();
    // The ground plane is x and z, so the facing's z becomes the vector's y; height is dropped
    // before normalising.
    move.setLastDir(normalised2d(zarn::Vec2(facing.x, facing.z)));
    const auto* mobile = static_cast<IPIMobile*>(info.getPlugIn(IPTMobile));
    move.setLastSpeed(mobile != nullptr ? mobile->getSpeedMagnitude() : 0.0f);
}

bool EntryTankMoveTo::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed(kTankMoveToPath, __LINE__);
    auto* move = cachedCast<BAPAMoveTo>(statement);
    // Anything but Go ends the call here: Done returns true, any other outcome false, with the
    // flags left as startVehicleMove set them.
    if (const MoveStart start = startVehicleMove(move, bot, success, finished); start != MoveStart::Go)
        return start == MoveStart::Done;
    Information* info = prepareTrackedVehicle(bot, kTankMoveToPath, __LINE__, success, finished);
    if (info == nullptr) return true;
    // Checked after the preparation, so the vehicle has already been prepared when the move fails
    // here.
    if (!hasDriveParts(*info)) {
        success = false;
        finished = true;
        return true;
    }
    zarn::Vec2 direction;
    // False means there is nothing to drive towards in this step; followPoint has the flags by
    // reference, and they are passed on untouched.
    if (!followPoint(*move, bot, *info, false, true, success, finished, direction)) return true;
    if (!driveTankTowards(bot, *info, *move, direction, move->getIsEmergencyMove() ? 60.0f : 30.0f, success))
        return true;
    // Also reached when the control ran but reported failure, so heading and speed stay current
    // for the next step.
    rememberTankMotion(*info, *move);
    return true;
}

void EntryTankMoveTo::getCentreOfFacingSide(const zarn::Pos2& from, const zarn::Pos2& cornerA,
                                            const zarn::Pos2& cornerB, const zarn::Pos2& towards,
                                            zarn::Vec2& out) const {
    centreOfFacingSide(from, cornerA, cornerB, towards, out);
}

}  // namespace vosk::qv::ai
