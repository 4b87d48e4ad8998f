/*
 * Follows the bot's equipment handle to its record, object and physical plug-in, and switches the
 * physics there only if its state differs from the wanted one.
 */
#include "AIBotActionPlan/Actions/BAPAPhysicsEnable.h"

#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

bool BAPAPhysicsEnable::execute(Bot* bot, bool& success, bool& finished) {
    // Each lookup passes null on, so a missing bot, manager or record skips the switching.
    Information* equipment = bot != nullptr && informationManager != nullptr
                                 ? informationManager->getInformation(bot->getCurrentEquipment())
                                 : nullptr;
    AIObject* object = equipment != nullptr ? equipment->getAIObject() : nullptr;
    if (object != nullptr && object->isPrimary()) {
        AIObjectPlugIn* physical = object->getPlugIn(AOKPhysical);
        if (physical == nullptr)
            reportAIAssertion("AIBotActionPlan/BAPAPhysicsEnable", 34, "physical", "");
        else if (mEnable && !physical->hasPhysicsEnabled())
            physical->enablePhysics(bot->getSide());
        else if (!mEnable && physical->hasPhysicsEnabled())
            physical->disablePhysics(bot->getSide());
    }
    // The answer is the same whether or not anything was switched.
    success = true;
    finished = true;
    return true;
}

}  // namespace vosk::qv::ai
