/*
 * Sets up and tears down what the moves derived from it share: goal, speed limits, pose policy and
 * break condition, which gets the move as its owner. botVehicleInformation looks up the bot's
 * current equipment on each call, so its result can change when the bot changes vehicle.
 */
#include "AIBotActionPlan/Actions/BAPAMoveTo.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Math/Random.h"

namespace vosk::qv::ai {

Information* botVehicleInformation(const Bot* bot) {
    return bot != nullptr && informationManager != nullptr
               ? informationManager->getInformation(bot->getCurrentEquipment())
               : nullptr;
}

// A uniform draw of 0.5 gives the threshold a base of 1 + 14 * 0.5 = 8. The generator is shared,
// so making a move also shifts the numbers that later users draw.
BAPAMoveTo::BAPAMoveTo(const zarn::Pos3& goal, float maxSpeed, float maxArriveSpeed, BAPCondition* breakCondition,
                       unsigned long long controls, int creatorId)
    : BAPAction(creatorId, controls),
      BAPAComponentSoldierPose(SPStanding, SPLying, 1.0f + 14.0f * zarn::Rand.getUniform(), SPCrouching, 0.0f, 10.0f),
      mCoordinate(goal), mMaxSpeed(maxSpeed), mMaxArriveSpeed(maxArriveSpeed), mBreakCondition(breakCondition) {
    if (mBreakCondition != nullptr) mBreakCondition->setOwner(this);
}

BAPAMoveTo::~BAPAMoveTo() { destroyOwned(mBreakCondition, this); }

bool BAPAMoveTo::execute(Bot*, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPAMoveTo", __LINE__);
    return notRunDirectly(success, finished);
}

void BAPAMoveTo::setStatus(int status) {
    if (status < 0 || status > 12)
        reportAIAssertion("AIBotActionPlan/BAPAMoveTo", 106, "newStatus >= MTForward && newStatus <= MTSecondCircle",
                          "");
    mStatus = status;
}

}  // namespace vosk::qv::ai
