#pragma once
#include "AIBotActionPlan/BAPStatement.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

// Keeps the plan's aim variables filled with the direction in which the shooter's active weapon
// would fire at the target (its sighted point, or its position) and whether there is one. Until the
// weapons' aimer gives arcs it is the straight line from the weapon. It succeeds and ends after each
// run unless it keeps running; a shooter without control information or armament fails it at once.
// It drives no input.
class BAPWrapperAiming final : public BAPStatement, public AIPooled<BAPWrapperAiming, 10> {
public:
    BAPWrapperAiming(BAPVariable<zarn::Vec3>* aimDirection, BAPVariable<bool>* aimValid, unsigned int shooter,
                     unsigned int target, bool keepRunning)
        : mDirection(aimDirection), mValid(aimValid), mShooter(shooter), mTarget(target), mKeepRunning(keepRunning) {}

    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTAimingWrapper; }
    bool hasDefault() const override { return true; }

    BAPVariable<zarn::Vec3>* getDirection() const { return mDirection; }
    BAPVariable<bool>* getValid() const { return mValid; }
    unsigned int getShooter() const { return mShooter; }
    unsigned int getTarget() const { return mTarget; }
    bool keepsRunning() const { return mKeepRunning; }

private:
    BAPVariable<zarn::Vec3>* mDirection;
    BAPVariable<bool>* mValid;
    unsigned int mShooter;
    unsigned int mTarget;
    bool mKeepRunning;
};

// The straight direction from the shooter's active weapon (or the shooter) to the target's sighted
// point (or its position), as the bot knows the target; false when either is not known or they meet.
bool straightAimDirection(Bot* bot, unsigned int shooter, unsigned int target, zarn::Vec3& direction);

}  // namespace vosk::qv::ai
