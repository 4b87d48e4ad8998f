/*
 * Reads health through the object's physical plug-in, afresh at each evaluation.
 */
#include "AIBotActionPlan/Conditions/BAPConObjectHealth.h"

#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

bool BAPConObjectHealth::evaluate(Bot*) {
    checkpointPassed("AIBotActionPlan/BAPConObjectHealth");
    Information* object = resolve();
    if (object == nullptr) {
        zarn::streamDebug() << "No target";
        return false;
    }
    const auto* physical = static_cast<const IPIPhysical*>(object->getPlugIn(IPTPhysical));
    // The null test must come first. Equality counts: with a threshold of 0.5, health of exactly
    // 0.5 holds.
    return physical != nullptr && physical->getHealth() <= mThreshold;
}

}  // namespace vosk::qv::ai
