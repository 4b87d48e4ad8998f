#pragma once
#include "AIBotActionPlan/BAPConObject.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

// Holds while a direction lies within the yaw limits of the shooter's camera: the direction held in
// the two plan variables (not owned) when both are given and the first says it is valid. The
// shooter is the object of its handle, or, for the handle with every bit set, what the bot controls
// now. Without the variables there is no direction to test yet, and the condition does not hold.
class BAPConObjectValidYawAiming final : public BAPConObject, public AIPooled<BAPConObjectValidYawAiming, 10> {
public:
    static constexpr unsigned int kOwnVehicle = 0xFFFFFFFFu;

    BAPConObjectValidYawAiming(unsigned int target, BAPVariable<bool>* aimValid, BAPVariable<zarn::Vec3>* aimDirection)
        : BAPConObjectValidYawAiming(target, kOwnVehicle, aimValid, aimDirection) {}
    BAPConObjectValidYawAiming(unsigned int target, unsigned int shooter, BAPVariable<bool>* aimValid,
                               BAPVariable<zarn::Vec3>* aimDirection)
        : BAPConObject(target), mShooter(shooter), mAimValid(aimValid), mAimDirection(aimDirection) {}

    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 27; }

    unsigned int getShooter() const { return mShooter; }
    BAPVariable<bool>* getAimValid() const { return mAimValid; }
    BAPVariable<zarn::Vec3>* getAimDirection() const { return mAimDirection; }

private:
    unsigned int mShooter;
    BAPVariable<bool>* mAimValid;
    BAPVariable<zarn::Vec3>* mAimDirection;
};

}  // namespace vosk::qv::ai
