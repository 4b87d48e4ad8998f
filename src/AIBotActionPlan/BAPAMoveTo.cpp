/*
 * Holds what every steered move shares: goal, speed limits, break condition and manoeuvre status.
 * The break condition is claimed at construction and passed to destroyOwned at the end, so derived
 * moves need not handle it.
 */
#include "AIBotActionPlan/BAPAMoveTo.h"

#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

BAPAMoveTo::BAPAMoveTo(const zarn::Pos3& goal, float maxSpeed, float maxArriveSpeed, BAPCondition* breakCondition,
                       unsigned long long controls, int id)
    : BAPAction(id, controls), mCoordinate(goal), mMaxSpeed(maxSpeed), mMaxArriveSpeed(maxArriveSpeed),
      mBreakCondition(breakCondition) {
    if (mBreakCondition != nullptr) mBreakCondition->setOwner(this);
}

BAPAMoveTo::~BAPAMoveTo() { destroyOwned(mBreakCondition, this); }

void BAPAMoveTo::setStatus(int status) {
    // Both 0 and 12 are accepted; 13 or -1 triggers the report.
    if (status < 0 || status > 12)
        reportAIAssertion("AIBotActionPlan/BAPAMoveTo", __LINE__, "newStatus >= MTForward && newStatus <= MTSecondCircle",
                          "");
    mStatus = status;
}

}  // namespace vosk::qv::ai
