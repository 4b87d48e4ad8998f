/*
 * Compares the speed magnitude, so direction of travel does not matter. A forgotten object fails,
 * unlike one without the mobile plug-in.
 */
#include "AIBotActionPlan/Conditions/BAPConObjectSpeed.h"

#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

bool BAPConObjectSpeed::evaluate(Bot*) {
    checkpointPassed("AIBotActionPlan/BAPConObjectSpeed");
    Information* object = resolve();
    if (object == nullptr) return false;
    const auto* mobile = static_cast<const IPIMobile*>(object->getPlugIn(IPTMobile));
    if (mobile == nullptr) return true;
    const float speed = mobile->getSpeedMagnitude();
    zarn::streamDebug() << "Speed: " << speed;
    // Strictly less: with a threshold of 2, a speed of 2 fails and 1.9 holds.
    return speed < mThreshold;
}

}  // namespace vosk::qv::ai
