/*
 * Builds a soldier's pose policy from either a single pose or a full set of thresholds, and holds
 * the run and break conditions that go with it. The constructors all claim both conditions through
 * one helper, and the destructor releases them under the same owner.
 */
#include "AIBotActionPlan/Actions/BAPASoldierPose.h"

#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {
// Claims a condition inside an initialiser list; null passes through, as both conditions are
// optional.
BAPCondition* take(BAPCondition* condition, const void* owner) {
    if (condition != nullptr) condition->setOwner(owner);
    return condition;
}
}  // namespace

BAPASoldierPose::BAPASoldierPose(SoldierPose pose, BAPCondition* runCondition, int creatorId)
    : BAPASoldierPose(pose, runCondition, nullptr, creatorId) {}

// The same pose fills the normal, fire and danger places, so the thresholds 2 and 0 cannot change
// which pose results.
BAPASoldierPose::BAPASoldierPose(SoldierPose pose, BAPCondition* runCondition, BAPCondition* breakCondition,
                                 int creatorId)
    : BAPAction(creatorId, kControls), BAPAComponentSoldierPose(pose, pose, 2.0f, pose, 0.0f, 5.0f),
      mRunCondition(take(runCondition, this)), mBreakCondition(take(breakCondition, this)) {}

BAPASoldierPose::BAPASoldierPose(SoldierPose normal, SoldierPose incommingFire, int fireObjectsThreshold,
                                 SoldierPose danger, float controlThreshold, BAPCondition* runCondition,
                                 BAPCondition* breakCondition, int creatorId)
    : BAPAction(creatorId, kControls),
      BAPAComponentSoldierPose(normal, incommingFire, float(fireObjectsThreshold), danger, controlThreshold, 5.0f),
      mRunCondition(take(runCondition, this)), mBreakCondition(take(breakCondition, this)) {}

BAPASoldierPose::~BAPASoldierPose() {
    destroyOwned(mRunCondition, this);
    destroyOwned(mBreakCondition, this);
}

// Running it directly moves no input; the result comes from notRunDirectly.
bool BAPASoldierPose::execute(Bot*, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPASoldierPose", 94);
    return notRunDirectly(success, finished);
}

}  // namespace vosk::qv::ai
