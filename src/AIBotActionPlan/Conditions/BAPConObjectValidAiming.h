#pragma once
// Holds when the firing direction towards the target lies within the turning limits of the
// shooter's camera (its turret or gun). The direction comes from the two plan variables an aiming
// wrapper fills when both are given (the target handle is then not used), else from the shooter's
// own aim solution through the condition's aim computer (AimSolution.h). A
// shooter handle with all bits set is the bot's current equipment. Without a valid direction, or
// without the shooter's control information, it does not hold.
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "AIUtils/Aimer.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class AIObjectControlInfo;

class BAPConObjectValidAiming : public BAPConObject, public AIPooled<BAPConObjectValidAiming, 10> {
public:
    static constexpr unsigned int kOwnVehicle = 0xFFFFFFFFu;
    BAPConObjectValidAiming(unsigned int target, BAPVariable<bool>* aimValid, BAPVariable<zarn::Vec3>* aimDirection)
        : BAPConObjectValidAiming(target, kOwnVehicle, aimValid, aimDirection) {}
    BAPConObjectValidAiming(unsigned int target, unsigned int shooter, BAPVariable<bool>* aimValid,
                            BAPVariable<zarn::Vec3>* aimDirection)
        : BAPConObject(target), mShooter(shooter), mAimValid(aimValid), mAimDirection(aimDirection) {}
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 27; }
    unsigned int getShooter() const { return mShooter; }
    BAPVariable<bool>* getAimValid() const { return mAimValid; }
    BAPVariable<zarn::Vec3>* getAimDirection() const { return mAimDirection; }

protected:
    // The limits this form tests: yaw and pitch.
    virtual bool withinLimits(const AIObjectControlInfo& control, const zarn::Vec3& direction) const;

private:
    unsigned int mShooter;
    Aimer mAimer;
    BAPVariable<bool>* mAimValid;
    BAPVariable<zarn::Vec3>* mAimDirection;
};

}  // namespace vosk::qv::ai
