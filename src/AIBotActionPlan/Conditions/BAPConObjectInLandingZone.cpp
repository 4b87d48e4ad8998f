/*
 * Checks the handle once at construction, then asks the bot's zone about the object's current
 * position at each evaluation.
 */
#include "AIBotActionPlan/Conditions/BAPConObjectInLandingZone.h"

#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIStrategicEntity/AILandingZone.h"

namespace vosk::qv::ai {

// The base is built first, so resolve() can already use the handle.
BAPConObjectInLandingZone::BAPConObjectInLandingZone(unsigned int handle) : BAPConObject(handle) {
    Information* info = resolve();
    assertHandle("AIBotActionPlan/BAPConObjectInLandingZone", __LINE__, "info != __null && info->isUnit()",
                 info != nullptr && info->getPlugIn(IPTUnit) != nullptr, " is an improper handle");
}

bool BAPConObjectInLandingZone::evaluate(Bot* bot) {
    Information* object = resolve();
    if (object == nullptr || bot == nullptr) return false;
    // The zone is fetched anew each time, so a change of the bot's zone takes effect at the next
    // evaluation.
    const AILandingZone* zone = bot->getLandingZone();
    return zone != nullptr && zone->isInZone(object->getPosition());
}

}  // namespace vosk::qv::ai
