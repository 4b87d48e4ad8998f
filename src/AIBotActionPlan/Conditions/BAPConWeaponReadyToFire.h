#pragma once
// Holds while the weapon is ready to fire; without a weapon it does not.
#include "AIBotActionPlan/Conditions/BAPConWeapon.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConWeaponReadyToFire final : public BAPConWeapon, public AIPooled<BAPConWeaponReadyToFire, 10> {
public:
    using BAPConWeapon::BAPConWeapon;
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 37; }
};

}  // namespace vosk::qv::ai
