/*
 * Turns the view towards the direction a look statement asks for, one mouse look step for each
 * call. The shared turret opening comes first and may end the statement; after that the direction
 * is fetched, normalised and given to the mouse control with the current camera transformation.
 */
#include "AIPlanInterpreter/Main/Entries/EntryMouseTurretLookAt.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPALook.h"
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/MouseControl.h"
#include "AIPlanInterpreter/Main/TurretEntryOpening.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

bool EntryMouseTurretLookAt::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    constexpr float kPi = 3.1415927f;
    checkpointPassed("AIPlanInterpreter/EntryMouseTurretLookAt", __LINE__);
    auto* look = cachedCast<BAPALook>(statement);
    if (look == nullptr || bot == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    Information* vehicle = nullptr;
    if (turretEntryEnds({"AIPlanInterpreter/EntryMouseTurretLookAt", nullptr, "No Eqipment."}, bot,
                        look->getBreakCondition(), success, finished, vehicle)) {
        look->setLastRollAngle(kPi);
        return true;
    }
    bool valid = false;
    const zarn::Vec3 wanted = look->getLookDirection(valid);
    // Without a valid direction the step fails and no mouse input is made, but finished stays as
    // the opening left it.
    success = valid;
    if (!valid) {
        look->setLastRollAngle(kPi);
        return true;
    }
    // This copy is taken before the steering and serves both the mouse control and the direction
    // stored at the end.
    const zarn::Mat4 view = bot->getCameraTransformation();
    float vertical = 0.0f, horizontal = 0.0f;
    mouseControlLookAtDirection(normaliseForCondition(wanted), view, vertical, horizontal, look->getAllowedDeviation(),
                                static_cast<IPIControlInfo*>(vehicle->getPlugIn(IPTControlInfo)), bot->getPlayerInput(),
                                nullptr);
    look->setLastRollAngle(horizontal);
    // Stores the forward direction the view had at the start of this step, not the one it is
    // turning to.
    look->setLastDir(zarn::Vec3(view[8], view[9], view[10]));
    return true;
}

}  // namespace vosk::qv::ai
