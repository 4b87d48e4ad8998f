/*
 * Stores the handle of the bot's equipment at construction and looks its record up anew on each
 * call, so the direction follows that vehicle's facing even after the bot has changed to another.
 */
#include "AIBotActionPlan/Actions/BAPALookAhead.h"

#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPALookAhead::BAPALookAhead(Bot* bot, float allowedDeviation, BAPCondition* breakCondition,
                             unsigned long long controls, int creatorId)
    : BAPALook(allowedDeviation, breakCondition, controls, creatorId),
      mEquipment(bot != nullptr ? bot->getCurrentEquipment() : kNoInformation) {
    adoptBreakCondition();
}

zarn::Vec3 BAPALookAhead::getLookDirection(bool& valid) {
    checkpointPassed("AIBotActionPlan/BAPALookAhead", 56);
    Information* equipment = informationManager != nullptr ? informationManager->getInformation(mEquipment) : nullptr;
    // When the record is not found the result is a zero vector, so the caller must test valid
    // before using it.
    valid = equipment != nullptr;
    return equipment != nullptr ? equipment->getFaceing() : zarn::Vec3(0.0f, 0.0f, 0.0f);
}

}  // namespace vosk::qv::ai
