/*
 * Checks for a unit at construction, but evaluation relies on the physical plug-in instead.
 */
#include "AIBotActionPlan/Conditions/BAPConObjectTouchingLand.h"

#include "AIKnowledge/Knowledge/Information.h"

namespace vosk::qv::ai {

// The check runs once, here; evaluation does not repeat it.
BAPConObjectTouchingLand::BAPConObjectTouchingLand(unsigned int handle) : BAPConObject(handle) {
    Information* info = resolve();
    assertHandle("AIBotActionPlan/BAPConObjectTouchingLand", __LINE__, "info != __null && info->isUnit()",
                 info != nullptr && info->getPlugIn(IPTUnit) != nullptr, " is an improper handle");
}

bool BAPConObjectTouchingLand::evaluate(Bot*) {
    Information* object = resolve();
    // Both a lost object and a missing plug-in become null, so one test covers them.
    const auto* physical =
        object != nullptr ? static_cast<const IPIPhysical*>(object->getPlugIn(IPTPhysical)) : nullptr;
    if (physical == nullptr) return false;
    // The call requires a normal; its value is not used afterwards.
    zarn::Vec3 normal(0.0f, 0.0f, 0.0f);
    return physical->isTouchingLand(normal);
}

}  // namespace vosk::qv::ai
