/*
 * Bundles a button with its start, stop and abort conditions for the entry that works the button,
 * and manages the conditions' lifetime. Construction claims them for this action and destruction
 * gives them up again; execute only passes a checkpoint and returns what notRunDirectly makes of
 * the two flags.
 */
#include "AIBotActionPlan/Actions/BAPATriggerContinously.h"

#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPATriggerContinously::BAPATriggerContinously(zarn::io::PlayerInputMap button, BAPCondition* start, BAPCondition* stop,
                                               BAPCondition* abort, unsigned long long controls, int creatorId)
    : BAPAction(creatorId, controls), mButton(button), mStartCondition(start), mStopCondition(stop),
      mAbortCondition(abort) {
    // The owner set here is the pointer the destructor later hands to destroyOwned, so the two
    // must stay the same.
    if (mStartCondition != nullptr) mStartCondition->setOwner(this);
    if (mStopCondition != nullptr) mStopCondition->setOwner(this);
    if (mAbortCondition != nullptr) mAbortCondition->setOwner(this);
}

BAPATriggerContinously::~BAPATriggerContinously() {
    destroyOwned(mStartCondition, this);
    if (mStopCondition != nullptr) destroyOwned(mStopCondition, this);
    destroyOwned(mAbortCondition, this);
}

bool BAPATriggerContinously::execute(Bot*, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPATriggerContinously", 74);
    return notRunDirectly(success, finished);
}

}  // namespace vosk::qv::ai
