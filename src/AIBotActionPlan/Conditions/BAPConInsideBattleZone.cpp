/*
 * Checks the vehicle's x and z against a map that runs from 0 to its size on both axes; height
 * plays no part.
 */
#include "AIBotActionPlan/Conditions/BAPConInsideBattleZone.h"

#include "AI/IAISettings.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

bool BAPConInsideBattleZone::evaluate(Bot* bot) {
    Information* vehicle = bot != nullptr && informationManager != nullptr
                               ? informationManager->getInformation(bot->getCurrentEquipment())
                               : nullptr;
    if (vehicle == nullptr) {
        reportAIAssertion("AIBotActionPlan/BAPConInsideBattleZone", __LINE__, "botInfo", "");
        return false;
    }
    const IAISettings* settings = IAISettings::instance;
    // Without settings both sizes are 0, so with a margin of zero or more no position is inside.
    const float sizeX = settings != nullptr ? settings->getWorldMapSizeX() : 0.0f;
    const float sizeZ = settings != nullptr ? settings->getWorldMapSizeZ() : 0.0f;
    const zarn::Pos3& at = vehicle->getPosition();
    // A size of 1000 with a margin of 50 accepts 50 up to just below 950.
    return mMargin <= at.x && at.x < sizeX - mMargin && mMargin <= at.z && at.z < sizeZ - mMargin;
}

}  // namespace vosk::qv::ai
