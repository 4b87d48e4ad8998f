/*
 * Aims by turning the view with the mouse look. The shared turret opening deals with the break
 * condition and finds the vehicle, the statement supplies the firing direction, and the mouse
 * control turns the view towards it. On the way the aim is noted for the bot's fire correction if
 * a shot is waiting for it.
 */
#include "AIPlanInterpreter/Main/Entries/EntryMouseTurretAimAt.h"

#include "AIBot/Bot.h"
#include "AIBot/FireCorrectionData.h"
#include "AIBotActionPlan/Actions/BAPAAimAt.h"
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/AimVector.h"
#include "AIPlanInterpreter/Main/MouseControl.h"
#include "AIPlanInterpreter/Main/TurretEntryOpening.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kMouseAimPath = "AIPlanInterpreter/EntryMouseTurretAimAt";
}

bool EntryMouseTurretAimAt::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    constexpr float kPi = 3.1415927f;
    checkpointPassed(kMouseAimPath, __LINE__);
    auto* aim = cachedCast<BAPAAimAt>(statement);
    if (aim == nullptr || bot == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    Information* vehicle = nullptr;
    if (turretEntryEnds({kMouseAimPath}, bot, aim->getBreakCondition(), success, finished, vehicle)) {
        aim->setLastRollAngle(kPi);
        return true;
    }
    auto* controls = static_cast<IPIControlInfo*>(vehicle->getPlugIn(IPTControlInfo));
    // Missing arms are only reported here and do not end the aim by themselves, while missing
    // controls also fail the statement just below.
    if (vehicle->getPlugIn(IPTArmament) == nullptr)
        reportAIAssertion(kMouseAimPath, __LINE__, "pArms", "Bot has no arms plugin");
    if (controls == nullptr) reportAIAssertion(kMouseAimPath, __LINE__, "pControls", "Bot has no controlinfo");
    zarn::Vec3 direction(0.0f, 0.0f, 0.0f);
    const Weapon* weapon = nullptr;
    // The controls are tested first, so no direction is solved for a vehicle that could not be
    // steered anyway.
    if (controls == nullptr || !turretFiringDirection(*aim, bot, vehicle, direction, weapon)) {
        success = false;
        finished = true;
        aim->setLastRollAngle(kPi);
        return true;
    }
    // Normalised before its two uses, so the fire correction and the mouse control get the same
    // unit direction.
    direction = normaliseForCondition(direction);
    zarn::Vec3 predicted(0.0f, 0.0f, 0.0f);
    aim->getPredictedPosition(predicted);
    // The record is filled only while its shotFired flag is set; otherwise its direction and aim
    // point keep their earlier values.
    if (FireCorrectionData* shot = bot->getFireCorrectionData(); shot != nullptr && shot->shotFired) {
        shot->shotDirection = direction;
        shot->aimedAt = predicted;
    }
    success = true;
    float vertical = 0.0f, horizontal = 0.0f;
    // The look statement passes its allowed deviation where this call has 0, so an aim grants no
    // tolerance. Both angles come back through the variables and are kept by the statement.
    mouseControlLookAtDirection(direction, bot->getCameraTransformation(), vertical, horizontal, 0.0f, controls,
                                bot->getPlayerInput(), nullptr);
    aim->setLastPitchAngle(vertical);
    aim->setLastRollAngle(horizontal);
    return true;
}

}  // namespace vosk::qv::ai
