/*
 * Feeds the turn action a direction that is worked out afresh from the bot and the target handle
 * at each request. The constructor also compares the bot's equipment with the target, both
 * resolved to their whole objects, to catch a bot told to turn towards itself.
 */
#include "AIBotActionPlan/Actions/BAPATurnTowardsObject.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPALookAtObject.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {

// The whole object a record stands for: a part's primary object.
AIObject* wholeOf(unsigned int handle) {
    // Each lookup may come back empty, and a gap anywhere in the chain gives null.
    Information* information = informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
    AIObject* object = information != nullptr ? information->getAIObject() : nullptr;
    return object != nullptr ? object->getPrimaryObject() : nullptr;
}

}  // namespace

BAPATurnTowardsObject::BAPATurnTowardsObject(Bot* bot, unsigned int target, float allowedDeviation,
                                             BAPCondition* breakCondition, unsigned long long controls, int creatorId)
    : BAPATurn(allowedDeviation, breakCondition, controls, creatorId), mBot(bot), mTarget(target) {
    adoptBreakCondition();
    AIObject* own = bot != nullptr ? wholeOf(bot->getCurrentEquipment()) : nullptr;
    // Without the null test, two handles that both resolve to nothing would count as the same
    // object.
    if (own != nullptr && own == wholeOf(target))
        reportAIAssertion("AIBotActionPlan/BAPATurnTowardsObject", 61,
                          "botInfo->getObject() != targetInfo->getObject()", "");
}

zarn::Vec3 BAPATurnTowardsObject::getDirection(bool& valid) {
    checkpointPassed("AIBotActionPlan/BAPATurnTowardsObject", 79);
    return directionToTarget(mBot, mTarget, valid);
}

}  // namespace vosk::qv::ai
