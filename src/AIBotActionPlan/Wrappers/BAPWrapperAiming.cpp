#include "AIBotActionPlan/Wrappers/BAPWrapperAiming.h"

#include "AIBotActionPlan/AimSolution.h"

namespace vosk::qv::ai {

bool BAPWrapperAiming::execute(Bot* bot, bool& success, bool& finished) {
    zarn::Vec3 direction(0.0f, 0.0f, 0.0f);
    bool valid = false;
    // The wrapper's shooter is the handle's own object: all bits set names none.
    if (mShooter == 0xFFFFFFFFu ||
        !aimSolution(bot, mAimer, mShooter, mTarget, {"AIBotActionPlan/BAPWrapperAiming", "primaryInfo", 76, 96},
                     direction, valid)) {
        success = false;
        finished = true;
        return true;
    }
    if (mAimDirection != nullptr) mAimDirection->value = direction;
    if (mAimValid != nullptr) mAimValid->value = valid;
    success = true;
    finished = !mRepeat;
    return true;
}

}  // namespace vosk::qv::ai
