/*
 * Joins an occupancy query on the handle with a comparison of sides, both taken from the bot's
 * side.
 */
#include "AIBotActionPlan/Conditions/BAPConObjectEnemyOccupied.h"

#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIKnowledge/Knowledge/VehicleOccupied.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

bool BAPConObjectEnemyOccupied::evaluate(Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPConObjectEnemyOccupied");
    if (bot == nullptr) return false;
    const int side = bot->getSide();
    Information* object = resolve();
    // The query takes the handle, not the record, so null matters just before getSide.
    return vehicleOccupied(mHandle, side) && object != nullptr && object->getSide() != side;
}

}  // namespace vosk::qv::ai
