#pragma once
#include "AIBotActionPlan/BAPConObjectValidAiming.h"

namespace vosk::qv::ai {

// The yaw limit alone of valid aiming.
class BAPConObjectValidYawAiming final : public BAPConAimingLimits, public AIPooled<BAPConObjectValidYawAiming, 10> {
public:
    BAPConObjectValidYawAiming(unsigned int target, unsigned int shooter, BAPVariable<bool>* aimValid,
                               BAPVariable<zarn::Vec3>* aimDirection)
        : BAPConAimingLimits(ALYaw, target, shooter, aimValid, aimDirection) {}
    int getConditionType() const override { return 28; }
};

}  // namespace vosk::qv::ai
