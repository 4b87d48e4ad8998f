/*
 * Keeps the ground aim actions' shared state: the constructor claims the break condition, the
 * destructor gives it up, and setSolution replaces the whole last solution in one call, so that
 * its readers get values of the same step.
 */
#include "AIBotActionPlan/Actions/BAPAAimAt.h"

#include "AIBotActionPlan/BAPCondition.h"
#include "AIBotActionPlan/BotScript.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPAAimAt::BAPAAimAt(const zarn::Vec3& offset, BAPCondition* breakCondition, unsigned long long controls, int creatorId,
                     BAPVariable<bool>* validOut, BAPVariable<zarn::Vec3>* directionOut)
    : BAPAction(creatorId, controls), mOffset(offset), mBreakCondition(breakCondition), mValidOut(validOut),
      mDirectionOut(directionOut) {
    if (mBreakCondition != nullptr) mBreakCondition->setOwner(this);
}

BAPAAimAt::~BAPAAimAt() { destroyOwned(mBreakCondition, this); }

bool BAPAAimAt::execute(Bot*, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPAAimAt", 44);
    return notRunDirectly(success, finished);
}

// An invalid solution is stored too: copyWhenValid then leaves the caller's output untouched,
// while getImpactPosition and getAimerTransform hand out the new values regardless.
void BAPAAimAt::setSolution(bool valid, const zarn::Vec3& aimVec, const zarn::Vec3& predicted, float impactTime,
                            const zarn::Vec3& impactPosition, const zarn::Mat4& aimerTransform) {
    mAimingValid = valid;
    mLastAimVec = aimVec;
    mPredictedPosition = predicted;
    mImpactTime = impactTime;
    mImpactPosition = impactPosition;
    mAimerTransform = aimerTransform;
}

}  // namespace vosk::qv::ai
