/*
 * Stores an aim's goal offset, its end condition and its latest solution, and publishes part of
 * that solution to the plan's variables. setAim is the one place where the solution and the output
 * variables are written, which keeps the two in step.
 */
#include "AIBotActionPlan/BAPAAimAt.h"

#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPAAimAt::BAPAAimAt(const zarn::Pos3& offset, BAPCondition* endCondition, unsigned long long controls,
                     int creatorId, BAPVariable<bool>* validOut, BAPVariable<zarn::Vec3>* directionOut)
    : BAPAction(creatorId, controls), mOffset(offset), mEndCondition(endCondition), mValidOut(validOut),
      mDirectionOut(directionOut) {
    if (mEndCondition != nullptr) mEndCondition->setOwner(this);
}

BAPAAimAt::~BAPAAimAt() { destroyOwned(mEndCondition, this); }

bool BAPAAimAt::execute(Bot*, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPAAimAt", __LINE__);
    return notRunDirectly(success, finished);
}

void BAPAAimAt::setAim(bool valid, const zarn::Vec3& aimVec, const zarn::Pos3& predicted, const zarn::Pos3& impact,
                       float impactTime, const zarn::Mat4& aimerTransform) {
    mValid = valid;
    mAimVec = aimVec;
    mPredicted = predicted;
    mImpact = impact;
    mImpactTime = impactTime;
    mAimerTransform = aimerTransform;
    if (mValidOut != nullptr) mValidOut->value = valid;
    // An invalid aim leaves the direction variable at its last valid value, while mAimVec above
    // takes the new vector regardless. Readers of the variable therefore need the valid flag to
    // tell a fresh direction from an old one.
    if (mDirectionOut != nullptr && valid) mDirectionOut->value = aimVec;
}

}  // namespace vosk::qv::ai
