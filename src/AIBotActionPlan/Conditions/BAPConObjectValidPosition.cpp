/*
 * Fixes the vehicle number at construction and asks path-finding about the object's current
 * position at each evaluation. Missing data lets the condition hold.
 */
#include "AIBotActionPlan/Conditions/BAPConObjectValidPosition.h"

#include "AI/IAIPathfinding.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"

namespace vosk::qv::ai {

BAPConObjectValidPosition::BAPConObjectValidPosition(unsigned int handle) : BAPConObject(handle) {
    Information* info = resolve();
    const AIObject* object = info != nullptr && info->isMobile() ? info->getAIObject() : nullptr;
    const auto* mobile = object != nullptr ? static_cast<const AIObjectMobile*>(object->getPlugIn(AOKMobile)) : nullptr;
    // This is stricter than the report below: a mobile record without an AIObject or its mobile
    // plug-in raises no report, yet still makes evaluation skip the query.
    mProper = mobile != nullptr;
    assertHandle("AIBotActionPlan/BAPConObjectValidPosition", __LINE__, "info != __null && info->isMobile()",
                 info != nullptr && info->isMobile(), " is an inproper handle");
    if (mobile != nullptr) mVehicleNumber = mobile->getVehicleNumber();
}

bool BAPConObjectValidPosition::evaluate(Bot*) {
    Information* object = resolve();
    IAIPathfinding* paths = IAIPathfinding::getInstance();
    if (object == nullptr || !mProper || paths == nullptr) return true;
    const zarn::Pos3& at = object->getPosition();
    // Height is dropped: an object at (12, 3, 40) is asked about as (12, 40).
    return paths->isValidPosition(mVehicleNumber, zarn::Pos2(at.x, at.z));
}

}  // namespace vosk::qv::ai
