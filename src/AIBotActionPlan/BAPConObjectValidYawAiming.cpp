/*
 * Checks the plan's aim direction against the yaw limits of the shooter's camera.
 */
#include "AIBotActionPlan/BAPConObjectValidYawAiming.h"

#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/Information.h"

namespace vosk::qv::ai {

bool BAPConObjectValidYawAiming::evaluate(Bot* bot) {
    // There is no fallback to a straight line as in BAPConAimingLimits: until the plan marks its
    // direction valid, this fails. The target handle plays no part in the test.
    if (mAimValid == nullptr || mAimDirection == nullptr || !mAimValid->value) return false;
    Information* shooter = nullptr;
    if (mShooter == kOwnVehicle)
        shooter = equipmentOf(bot);
    else if (informationManager != nullptr)
        shooter = informationManager->getInformation(mShooter);
    AIObject* object = shooter != nullptr ? shooter->getAIObject() : nullptr;
    const auto* control = object != nullptr ? dynamic_cast<const AIObjectControlInfo*>(object->getPlugIn(AOKControlInfo))
                                            : nullptr;
    return control != nullptr && control->validateCameraDirectionYaw(mAimDirection->value);
}

}  // namespace vosk::qv::ai
