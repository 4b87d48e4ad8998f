#pragma once
// Publishes the shooter's firing direction towards the target, solved by its own aim computer
// (AimSolution.h), and whether the aim computer found one, in two plan variables, once or
// (repeating) every step; the aim-limit conditions read them. An invalid solution is published,
// not failed: only a missing shooter, control-info or armament plug-in, active weapon or target
// fails the plan and ends it. It claims no inputs.
#include "AIBotActionPlan/BAPStatement.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "AIUtils/Aimer.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPWrapperAiming final : public BAPStatement, public AIPooled<BAPWrapperAiming, 10> {
public:
    BAPWrapperAiming(BAPVariable<zarn::Vec3>* aimDirection, BAPVariable<bool>* aimValid, unsigned int shooter,
                     unsigned int target, bool repeat)
        : mAimDirection(aimDirection), mAimValid(aimValid), mShooter(shooter), mTarget(target), mRepeat(repeat) {}
    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTAimingWrapper; }
    bool hasDefault() const override { return true; }
    BAPVariable<zarn::Vec3>* getAimDirection() const { return mAimDirection; }
    BAPVariable<bool>* getAimValid() const { return mAimValid; }
    unsigned int getShooter() const { return mShooter; }
    unsigned int getTarget() const { return mTarget; }
    bool getRepeat() const { return mRepeat; }
    const Aimer& getAimer() const { return mAimer; }

private:
    Aimer mAimer;
    BAPVariable<zarn::Vec3>* mAimDirection;
    BAPVariable<bool>* mAimValid;
    unsigned int mShooter;
    unsigned int mTarget;
    bool mRepeat;
};

}  // namespace vosk::qv::ai
