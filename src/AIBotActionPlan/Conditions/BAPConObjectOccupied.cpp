/*
 * Asks the object's unit plug-in whether it is occupied.
 */
#include "AIBotActionPlan/Conditions/BAPConObjectOccupied.h"

#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool BAPConObjectOccupied::evaluate(Bot*) {
    checkpointPassed("AIBotActionPlan/BAPConObjectOccupied");
    Information* object = resolve();
    // A forgotten object and one that is no unit both end as null here, and so do not hold.
    const auto* unit = object != nullptr ? static_cast<const IPIUnit*>(object->getPlugIn(IPTUnit)) : nullptr;
    return unit != nullptr && unit->isOccupied();
}

}  // namespace vosk::qv::ai
