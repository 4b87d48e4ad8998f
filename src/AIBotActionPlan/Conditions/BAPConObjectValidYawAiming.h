/*
 * Changes just the limit test; finding the direction and the shooter stays with the base.
 */
#pragma once
// The aim-limit test of the camera's yaw alone.
#include "AIBotActionPlan/Conditions/BAPConObjectValidAiming.h"

namespace vosk::qv::ai {

// The using lines choose this class's pool over the inherited one; without them, operator new
// would be ambiguous between the two bases.
class BAPConObjectValidYawAiming final : public BAPConObjectValidAiming,
                                         public AIPooled<BAPConObjectValidYawAiming, 10> {
public:
    using BAPConObjectValidAiming::BAPConObjectValidAiming;
    using AIPooled<BAPConObjectValidYawAiming, 10>::operator new;
    using AIPooled<BAPConObjectValidYawAiming, 10>::operator delete;

protected:
    bool withinLimits(const AIObjectControlInfo& control, const zarn::Vec3& direction) const override;
};

}  // namespace vosk::qv::ai
