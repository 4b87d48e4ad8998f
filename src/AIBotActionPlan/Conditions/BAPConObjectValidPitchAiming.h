/*
 * Narrows the inherited evaluation by overriding its last step alone.
 */
#pragma once
// The aim-limit test of the camera's pitch alone.
#include "AIBotActionPlan/Conditions/BAPConObjectValidAiming.h"

namespace vosk::qv::ai {

// Both pooled bases supply operator new and delete; the using lines settle the ambiguity in favour
// of this class's own pool of 10.
class BAPConObjectValidPitchAiming final : public BAPConObjectValidAiming,
                                           public AIPooled<BAPConObjectValidPitchAiming, 10> {
public:
    using BAPConObjectValidAiming::BAPConObjectValidAiming;
    using AIPooled<BAPConObjectValidPitchAiming, 10>::operator new;
    using AIPooled<BAPConObjectValidPitchAiming, 10>::operator delete;

protected:
    bool withinLimits(const AIObjectControlInfo& control, const zarn::Vec3& direction) const override;
};

}  // namespace vosk::qv::ai
