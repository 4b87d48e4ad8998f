/*
 * Claims the run and break conditions on construction and gives them up under the same owner
 * pointer on destruction.
 */
#include "AIBotActionPlan/BAPATrigger.h"

#include "AIBotActionPlan/BAPCondition.h"

namespace vosk::qv::ai {

BAPATrigger::BAPATrigger(zarn::io::PlayerInputMap input, BAPCondition* runCondition, BAPCondition* breakCondition,
                         unsigned long long controls, int creatorId)
    : BAPAction(creatorId, controls), mInput(input), mRunCondition(runCondition), mBreakCondition(breakCondition) {
    // The two must be separate conditions without an owner, since setOwner reports a second claim.
    if (mRunCondition != nullptr) mRunCondition->setOwner(this);
    if (mBreakCondition != nullptr) mBreakCondition->setOwner(this);
}

BAPATrigger::~BAPATrigger() {
    destroyOwned(mRunCondition, this);
    destroyOwned(mBreakCondition, this);
}

}  // namespace vosk::qv::ai
