/*
 * Gets a firing direction, then puts it to the shooter's control information through the virtual
 * withinLimits. The evaluation is shared by the pitch and yaw forms, whose overrides are defined
 * here as well.
 */
#include "AIBotActionPlan/Conditions/BAPConObjectValidAiming.h"

#include "AIBotActionPlan/AimSolution.h"
#include "AIBotActionPlan/Conditions/BAPConObjectValidPitchAiming.h"
#include "AIBotActionPlan/Conditions/BAPConObjectValidYawAiming.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"

namespace vosk::qv::ai {

bool BAPConObjectValidAiming::evaluate(Bot* bot) {
    zarn::Vec3 direction(0.0f, 0.0f, 0.0f);
    bool valid = false;
    // Both variables are needed; with one null, the aim solution is computed instead. They are
    // read at each evaluation, so they must outlive the condition's use.
    if (mAimValid != nullptr && mAimDirection != nullptr) {
        valid = mAimValid->value;
        direction = mAimDirection->value;
    } else if (!aimSolution(bot, mAimer, mShooter, getHandle(),
                            {"AIBotActionPlan/BAPConObjectValidAiming", "botPrimInfo", 109, 129}, direction, valid)) {
        return false;
    }
    if (!valid) return false;
    // The shooter is needed even when the variables gave the direction, because the limits belong
    // to it.
    Information* shooter = aimShooter(bot, mShooter);
    AIObject* object = shooter != nullptr ? shooter->getAIObject() : nullptr;
    // A plug-in of another type casts to null and fails below.
    const auto* control =
        object != nullptr ? dynamic_cast<AIObjectControlInfo*>(object->getPlugIn(AOKControlInfo)) : nullptr;
    return control != nullptr && withinLimits(*control, direction);
}

// The base form asks for the whole direction to be valid.
bool BAPConObjectValidAiming::withinLimits(const AIObjectControlInfo& control, const zarn::Vec3& direction) const {
    return control.validateCameraDirection(direction);
}

// Yaw is left out, so a target far to the side can still pass.
bool BAPConObjectValidPitchAiming::withinLimits(const AIObjectControlInfo& control, const zarn::Vec3& direction) const {
    return control.validateCameraDirectionPitch(direction);
}

// Pitch is left out, so a target too high can still pass.
bool BAPConObjectValidYawAiming::withinLimits(const AIObjectControlInfo& control, const zarn::Vec3& direction) const {
    return control.validateCameraDirectionYaw(direction);
}

}  // namespace vosk::qv::ai
