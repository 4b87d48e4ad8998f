/*
 * Narrows the shared aiming check to pitch; evaluate is inherited, so changes to the base's
 * direction or shooter lookup apply here too.
 */
#pragma once
#include "AIBotActionPlan/BAPConObjectValidAiming.h"

namespace vosk::qv::ai {

// The pitch limit alone of valid aiming.
class BAPConObjectValidPitchAiming final : public BAPConAimingLimits,
                                           public AIPooled<BAPConObjectValidPitchAiming, 10> {
public:
    // The shooter must be given; kOwnEquipment selects the bot's own.
    BAPConObjectValidPitchAiming(unsigned int target, unsigned int shooter, BAPVariable<bool>* aimValid,
                                 BAPVariable<zarn::Vec3>* aimDirection)
        : BAPConAimingLimits(ALPitch, target, shooter, aimValid, aimDirection) {}
    int getConditionType() const override { return 27; }
};

}  // namespace vosk::qv::ai
