/*
 * Ties the start and abort conditions to the action's lifetime: the constructor claims them and
 * the destructor gives them up.
 */
#include "AIBotActionPlan/Actions/BAPASense.h"

#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPASense::BAPASense(BAPCondition* start, BAPCondition* abort, int creatorId)
    : BAPAction(creatorId), mStart(start), mAbort(abort) {
    if (mStart != nullptr) mStart->setOwner(this);
    if (mAbort != nullptr) mAbort->setOwner(this);
}

BAPASense::~BAPASense() {
    // Passes the same owner that the constructor set on the conditions.
    destroyOwned(mStart, this);
    destroyOwned(mAbort, this);
}

bool BAPASense::execute(Bot*, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPASense", __LINE__);
    return notRunDirectly(success, finished);
}

}  // namespace vosk::qv::ai
