// The behaviours that move a bot along its waypoint list.
#include "AIBot/Bot.h"
#include "AIBot/WaypointList.h"
#include "AIBotBehaviour/Behaviours.h"
#include "AIKnowledge/Information.h"

namespace vosk::qv::ai {

float BBMoveTo::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    if (bot == nullptr || slot(bot) < 0) return 0.0f;
    PlanGenerator* generator = getPlanGenerator();
    auto* waypoints = static_cast<BBPGotoWaypoint*>(generator);
    if (!fullUpdate) {
        setChangedTarget(bot, false);
        if (generator == nullptr || !generator->isInitiated(bot)) setUrgency(bot, 0.0f);
        bot->addToMoveInclination(getUrgency(bot));
        return getUrgency(bot);
    }
    // The radio's go, hold and wait orders and the memory's order factor come with the radio's
    // and the memory's own work; until then they leave the rating as it is.
    const float radio = 1.0f;
    WaypointList* list = bot->getWaypoints();
    Information* vehicle =
        informationManager != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
    const float u = list != nullptr && vehicle != nullptr ? list->getUrgency(vehicle->getPosition(), bot) : 0.0f;
    const float urgency = (radio * weight) * u;
    if (urgency > 0.0f && waypoints != nullptr) {
        setUrgency(bot, urgency);
        setChangedTarget(bot, list->getGoalChanged());
        waypoints->init(bot);
        bot->addToMoveInclination(urgency);
        return urgency;
    }
    setChangedTarget(bot, generator != nullptr && generator->isInitiated(bot));
    if (generator != nullptr) generator->unInit(bot);
    setUrgency(bot, 0.0f);
    return 0.0f;
}

}  // namespace vosk::qv::ai
