/*
 * Turns a tracked vehicle on the spot through its player inputs, with one control decision a call.
 * The statement supplies the wanted direction and the allowed deviation, the vehicle's
 * transformation supplies the nose, and the signed angle between them on the ground plane chooses
 * between turning and standing. The nose and the speed are then stored on the statement. Lining up
 * does not write finished.
 */
#include "AIPlanInterpreter/Main/Entries/EntryTankTurnTo.h"

#include <algorithm>
#include <cmath>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPALook.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIPlanInterpreter/Main/TankControl.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kTankTurnPath = "AIPlanInterpreter/EntryTankTurnTo";

}  // namespace

bool EntryTankTurnTo::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed(kTankTurnPath, __LINE__);
    auto* turn = cachedCast<BAPATurn>(statement);
    if (const MoveStart start = startVehicleMove(turn, bot, success, finished); start != MoveStart::Go)
        return start == MoveStart::Done;
    Information* info = prepareTrackedVehicle(bot, kTankTurnPath, __LINE__, success, finished);
    if (info == nullptr) return true;
    if (!hasDriveParts(*info)) {
        success = false;
        finished = true;
        return true;
    }
    const zarn::Vec3 wanted = turn->getDirection(success);
    if (!success) {
        finished = true;
        return true;
    }
    // The angle from the nose to the direction, positive to the left, from -pi to pi.
    const zarn::Vec2 w = normalised2d(zarn::Vec2(wanted.x, wanted.z));
    const zarn::Mat4& m = info->getTransformation();
    const zarn::Vec2 forward = normalised2d(zarn::Vec2(m[8], m[10])), right = normalised2d(zarn::Vec2(m[0], m[2]));
    // The dot product with the right axis tells the side: for a direction 30 degrees to the left
    // it is -0.5, acos gives 120 degrees, and taking off 90 leaves +30. The inner clamp is needed
    // because rounding can push the product just past 1, where acos returns NaN.
    float a =
        std::clamp(std::acos(std::clamp(dot2d(w, right), -1.0f, 1.0f)) - kHalfPiFloat, -kHalfPiFloat, kHalfPiFloat);
    // Straight behind, a is 0 just as it is straight ahead; pi keeps that case from passing as
    // lined up.
    if (dot2d(w, forward) < 0.0f) a = a == 0.0f ? kPiFloat : a + signOf(a) * kHalfPiFloat;
    auto* mobile = static_cast<IPIMobile*>(info->getPlugIn(IPTMobile));
    auto* control = static_cast<IPIControlInfo*>(info->getPlugIn(IPTControlInfo));
    // An angle of exactly the allowed deviation already counts as lined up.
    if (std::fabs(a) > turn->getAllowedDeviation())
        TankControl::turnTowardsDirection(a, turn->getAllowedDeviation(), true, info, mobile, control,
                                          bot->getPlayerInput(), &success);
    else
        TankControl::resetControls(bot->getPlayerInput(), true, false, false);
    turn->setLastDir(zarn::Vec3(m[8], m[9], m[10]));
    turn->setLastSpeed(mobile->getSpeedMagnitude());
    return true;
}

void EntryTankTurnTo::getCentreOfFacingSide(const zarn::Pos2& from, const zarn::Pos2& cornerA,
                                            const zarn::Pos2& cornerB, const zarn::Pos2& towards,
                                            zarn::Vec2& out) const {
    centreOfFacingSide(from, cornerA, cornerB, towards, out);
}

}  // namespace vosk::qv::ai
