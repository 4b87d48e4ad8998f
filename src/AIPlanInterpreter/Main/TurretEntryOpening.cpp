/*
 * Decides whether a turret statement ends before its entry does any work. The break condition is
 * tested before the vehicle lookup, so a statement whose condition holds succeeds even for a bot
 * without a vehicle.
 */
#include "AIPlanInterpreter/Main/TurretEntryOpening.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

bool turretEntryEnds(const TurretEntryOpening& opening, Bot* bot, BAPCondition* breakCondition, bool& success,
                     bool& finished, Information*& vehicle) {
    // This only reports, and the entry carries on with such a bot. The bot must not be null, as it
    // is dereferenced at once.
    if (bot->getBotType() != 0)
        reportAIAssertion(opening.path, __LINE__, "pRawBot->getBotType() == Bot::BotMain",
                          "Bot has not BotMain implementation");
    if (breakCondition != nullptr && breakCondition->evaluate(bot)) {
        success = true;
        finished = true;
        if (opening.onBreak != nullptr) zarn::streamDebug() << opening.onBreak;
        return true;
    }
    finished = false;
    vehicle = informationManager != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
    if (vehicle != nullptr) return false;
    success = false;
    finished = true;
    if (opening.onNoVehicle != nullptr) zarn::streamDebug() << opening.onNoVehicle;
    return true;
}

}  // namespace vosk::qv::ai
