/*
 * Finds the shooter's control information, settles on an aim direction and lets the control check
 * it against the chosen camera limits. A missing link on the way makes the condition fail.
 */
#include "AIBotActionPlan/BAPConObjectValidAiming.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPWrapperAiming.h"
#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/Information.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool BAPConAimingLimits::evaluate(Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPConObjectValidAiming");
    // The target must be known even when the plan variables supply the direction.
    if (resolve() == nullptr || informationManager == nullptr) return false;
    const unsigned int shooter =
        mShooter == kOwnEquipment ? (bot != nullptr ? bot->getCurrentEquipment() : kOwnEquipment) : mShooter;
    Information* record = informationManager->getInformation(shooter);
    AIObject* object = record != nullptr ? record->getAIObject() : nullptr;
    // The cast also gives null for a plug-in of another type, which then fails below.
    const auto* control = object != nullptr ? dynamic_cast<const AIObjectControlInfo*>(object->getPlugIn(AOKControlInfo))
                                            : nullptr;
    if (control == nullptr) return false;
    zarn::Vec3 direction(0.0f, 0.0f, 0.0f);
    // The straight line is worked out only when the variables give no valid direction; if that
    // fails too, there is nothing to test.
    if (mAimValid != nullptr && mAimValid->value && mAimDirection != nullptr)
        direction = mAimDirection->value;
    else if (!straightAimDirection(bot, shooter, mHandle, direction))
        return false;
    switch (mLimits) {
    case ALPitch: return control->validateCameraDirectionPitch(direction);
    case ALYaw: return control->validateCameraDirectionYaw(direction);
    default: return control->validateCameraDirection(direction);
    }
}

}  // namespace vosk::qv::ai
