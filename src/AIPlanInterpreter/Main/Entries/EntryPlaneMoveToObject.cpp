/*
 * Looks up the statement, the aircraft's record and the object's record, works out a throttle from
 * distance and speeds, and hands the move's first point to PlaneControl::towardsPoint. The
 * aircraft's axes from the last step travel in the statement: the control takes them as input, and
 * the flight memory is stored after it. A lost record on either side ends the statement as failed.
 */
#include "AIPlanInterpreter/Main/Entries/EntryPlaneMoveToObject.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3dObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIPlanInterpreter/Main/FlightMath.h"
#include "AIPlanInterpreter/Main/PlaneControl.h"
#include "AIPlanInterpreter/Main/PlaneFlight.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

namespace {

// The throttle that would match an air target's speed near it: full beyond twice the minimum
// distance, regulated towards the target's speed within it. The flight law sets its own throttle,
// so this only keeps the aircraft's speed as the statement's last speed.
float speedMatchingThrottle(BAPAMoveTo3dObject& move, Information& info, Information& target,
                            const zarn::io::PlayerInput* input) {
    // Only air targets are matched. For any other the last speed is not written here.
    if (!target.isOfType(ITAir)) return 1.0f;
    float throttle = input != nullptr ? input->value(zarn::io::PIThrottle) : 0.0f;
    const IPIMobile* own = planeMobile(info);
    const float speed = own != nullptr ? own->getSpeedMagnitude() : 0.0f;
    const zarn::Vec3 apart = flight::sub(zarn::Vec3(info.getPosition()), zarn::Vec3(target.getPosition()));
    const float d2 = flight::dot(apart, apart);
    const float m = move.getMinDistance();
    const IPIMobile* theirs = planeMobile(target);
    // A target without a mobile part has no speed to read, so the statement's arrival speed stands
    // in for it.
    const float targetSpeed = theirs != nullptr ? theirs->getSpeedMagnitude() : move.getMaxArriveSpeed();
    // Squared distances are compared, which spares the root: with a minimum distance of 100 the
    // limit is 40000, so full throttle applies beyond 200.
    if (d2 > 4.0f * m * m) {
        throttle = 1.0f;
    } else {
        const float wanted = d2 <= m * m ? targetSpeed : d2 * targetSpeed / m;
        updateLinear(wanted, speed, move.getLastSpeed(), throttle, -1.0f, 1.0f, 1.0f);
    }
    move.setLastSpeed(speed);
    return throttle;
}

}  // namespace

bool EntryPlaneMoveToObject::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed("AIPlanInterpreter/EntryPlaneMoveToObject", __LINE__);
    auto* move = startFlight<BAPAMoveTo3dObject>(statement, bot, success, finished);
    if (move == nullptr) return false;
    Information* info = flyingRecord(bot, false, success, finished);
    Information* target = resolvedInformation(move->getObject());
    // A failure here still returns true, since the statement was valid and is now finished; only a
    // statement that could not start returns false.
    if (info == nullptr || target == nullptr) {
        success = false;
        finished = true;
        return true;
    }
    const float throttle = speedMatchingThrottle(*move, *info, *target, bot->getPlayerInput());
    success = PlaneControl::towardsPoint(bot, info, *move->getFirstPoint(), throttle, move->getLastDof(),
                                         move->getLastRight(), move->getLastUp(), move->getMinAltitude(),
                                         bot->getPlayerInput());
    // Has to follow the control call, which needs the axes of the step before.
    storeFlightMemory(*move, *info, true);
    return true;
}

}  // namespace vosk::qv::ai
