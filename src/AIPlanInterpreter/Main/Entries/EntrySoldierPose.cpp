/*
 * Brings a soldier's body into the pose chosen from the statement. Each call chooses the pose
 * again and compares it with the one the body has, so the statement follows a choice that changes
 * while it runs. The run condition governs the request, the break condition the ending.
 */
#include "AIPlanInterpreter/Main/Entries/EntrySoldierPose.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPASoldierPose.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/InfanteryMoveSteps.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kSoldierPosePath = "AIPlanInterpreter/EntrySoldierPose";
}

bool EntrySoldierPose::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed(kSoldierPosePath, __LINE__);
    auto* pose = cachedCast<BAPASoldierPose>(statement);
    if (pose == nullptr || bot == nullptr) {
        reportAIAssertion(kSoldierPosePath, __LINE__, "static_cast<BAPStatement*>(script)->getId() == BAPSTSoldierPose",
                          "Wrong type of BAPStatement");
        success = false;
        finished = true;
        return false;
    }
    Information* body =
        informationManager != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
    // Without a body record the step fails but the statement is not finished, unlike the
    // wrong-type case above, which ends it.
    if (body == nullptr) {
        success = false;
        finished = false;
        return false;
    }
    const int wanted = chooseInfanteryPose(*pose, bot, *body, true);
    const AIObject* object = body->getAIObject();
    success = true;
    // A body without an object cannot confirm its pose, so it takes the request path below and the
    // statement goes on.
    if (object != nullptr && wanted == object->getSoldierPose()) {
        BAPCondition* stop = pose->getBreakCondition();
        // No break condition means the statement ends as soon as the pose is reached; with one, it
        // stays in the pose until that holds.
        finished = stop == nullptr || stop->evaluate(bot);
        return true;
    }
    // A null run condition counts as not holding: no pose is requested, and the statement goes on
    // unless the body already stands in the wanted pose.
    if (BAPCondition* run = pose->getRunCondition(); run != nullptr && run->evaluate(bot))
        bot->requestSoldierPose(static_cast<SoldierPose>(wanted));
    finished = false;
    return true;
}

}  // namespace vosk::qv::ai
