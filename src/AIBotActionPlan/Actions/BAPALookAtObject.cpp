/*
 * Subtracts the recorded position of the bot's current equipment from the target's, both looked up
 * on each call, so the direction follows either one as its record changes.
 */
#include "AIBotActionPlan/Actions/BAPALookAtObject.h"

#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

zarn::Vec3 directionToTarget(Bot* bot, unsigned int target, bool& valid) {
    Information* aim = informationManager != nullptr ? informationManager->getInformation(target) : nullptr;
    // The manager needs no second null test, because aim is only non-null when it exists. In turn
    // from is only non-null when aim is, so valid covers both records.
    Information* from =
        aim != nullptr && bot != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
    valid = from != nullptr;
    if (!valid) return zarn::Vec3(1.0f, 0.0f, 0.0f);
    const zarn::Pos3& a = aim->getPosition();
    const zarn::Pos3& b = from->getPosition();
    // A target at (10, 0, 5) and a vehicle at (4, 0, 5) give (6, 0, 0).
    return zarn::Vec3(a.x - b.x, a.y - b.y, a.z - b.z);
}

zarn::Vec3 BAPALookAtObject::getLookDirection(bool& valid) {
    checkpointPassed("AIBotActionPlan/BAPALookAtObject", 79);
    return directionToTarget(mBot, mTarget, valid);
}

}  // namespace vosk::qv::ai
