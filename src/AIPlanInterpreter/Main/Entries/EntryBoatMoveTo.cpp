/*
 * Runs one step of a boat's path-following move and holds the two helpers that the boat's move to
 * an object reuses. The step passes a chain of checks (start, boat record, tracked vehicle,
 * control information), and a failing check settles it before any steering. Only then does
 * boatFollowsPoint choose between failing, braking and steering.
 */
#include "AIPlanInterpreter/Main/Entries/EntryBoatMoveTo.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/BoatControl.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kBoatMoveToPath = "AIPlanInterpreter/EntryBoatMoveTo";
// No speed of the statement's own: the control's table alone limits it.
constexpr float kAnySpeed = 1.0e9f;
}  // namespace

Information* boatRecordOf(Bot* bot, bool& success, bool& finished) {
    Information* info = vehicleInformationOf(bot);
    if (info != nullptr && hasPlugInFlags(*info, kPlugInPhysical | kPlugInMobile)) return info;
    success = false;
    finished = true;
    return nullptr;
}

void boatFollowsPoint(BAPAMoveTo& move, Bot* bot, Information& info, bool endsOnArrival, bool& success,
                      bool& finished) {
    zarn::Vec2 direction;
    float distance = 0.0f;
    if (!nextPointFrom(move, bot, info, success, direction, distance)) {
        finished = true;
        zarn::streamDebug() << "Step out!";
        return;
    }
    if (arrivedAt(move, distance)) {
        success = BoatControl::resetControls(bot, true, false, false, finished);
        // resetControls must run first: it reports through finished whether the reset is done, and
        // this line narrows that answer. A reset completed at a middle point of the path gives
        // true && true && false, so the move runs on.
        finished = endsOnArrival && finished && bot->reachedEndOfPath();
        return;
    }
    success = BoatControl::towardsDirection(bot, &info, direction, &move, bot->getPlayerInput(), kAnySpeed);
}

bool EntryBoatMoveTo::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed(kBoatMoveToPath, __LINE__);
    auto* move = cachedCast<BAPAMoveTo>(statement);
    if (const MoveStart start = startVehicleMove(move, bot, success, finished); start != MoveStart::Go)
        return start == MoveStart::Done;
    // Called for its check alone; the record used for steering comes from prepareTrackedVehicle.
    if (boatRecordOf(bot, success, finished) == nullptr) return true;
    Information* info = prepareTrackedVehicle(bot, kBoatMoveToPath, __LINE__, success, finished);
    if (info == nullptr) return true;
    // boatRecordOf did not ask for control information, so it is tested here, before steering.
    if (!hasPlugInFlags(*info, kPlugInMobile | kPlugInControlInfo)) {
        success = false;
        finished = true;
        return true;
    }
    boatFollowsPoint(*move, bot, *info, true, success, finished);
    return true;
}

}  // namespace vosk::qv::ai
