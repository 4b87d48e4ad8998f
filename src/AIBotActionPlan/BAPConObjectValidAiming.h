#pragma once
// Whether a shooter's gun can be pointed at the target within its camera's limits: both yaw and
// pitch (valid aiming), or only one of them. The direction comes from the plan's aim variables
// while they hold a valid one, else straight from the shooter's active weapon to the target. The
// short form's shooter, and a shooter handle with every bit set, is the bot's own equipment. A
// shooter or target that is not known, or a shooter without control information, fails.
#include "AIBotActionPlan/BAPConObject.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConAimingLimits : public BAPConObject {
public:
    enum Limits { ALBoth, ALPitch, ALYaw };
    BAPConAimingLimits(Limits limits, unsigned int target, unsigned int shooter, BAPVariable<bool>* aimValid,
                       BAPVariable<zarn::Vec3>* aimDirection)
        : BAPConObject(target), mLimits(limits), mShooter(shooter), mAimValid(aimValid), mAimDirection(aimDirection) {}
    bool evaluate(Bot* bot) override;

    Limits getLimits() const { return mLimits; }
    unsigned int getShooter() const { return mShooter; }
    BAPVariable<bool>* getAimValid() const { return mAimValid; }
    BAPVariable<zarn::Vec3>* getAimDirection() const { return mAimDirection; }

    static constexpr unsigned int kOwnEquipment = 0xFFFFFFFFu;

private:
    Limits mLimits;
    unsigned int mShooter;
    BAPVariable<bool>* mAimValid;
    BAPVariable<zarn::Vec3>* mAimDirection;
};

class BAPConObjectValidAiming final : public BAPConAimingLimits, public AIPooled<BAPConObjectValidAiming, 10> {
public:
    BAPConObjectValidAiming(unsigned int target, BAPVariable<bool>* aimValid, BAPVariable<zarn::Vec3>* aimDirection)
        : BAPConAimingLimits(ALBoth, target, kOwnEquipment, aimValid, aimDirection) {}
    BAPConObjectValidAiming(unsigned int target, unsigned int shooter, BAPVariable<bool>* aimValid,
                            BAPVariable<zarn::Vec3>* aimDirection)
        : BAPConAimingLimits(ALBoth, target, shooter, aimValid, aimDirection) {}
    int getConditionType() const override { return 26; }
};

}  // namespace vosk::qv::ai
