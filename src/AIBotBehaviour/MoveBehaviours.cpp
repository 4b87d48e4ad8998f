// The behaviours that move a bot along its waypoint list.
#include "AI/IAIRadio.h"
#include "AI/IAISettings.h"
#include "AIBot/Bot.h"
#include "AIBot/BotMemory.h"
#include "AIBot/Waypoints.h"
#include "AIBotBehaviour/Behaviours.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIStrategic/ISAI.h"

namespace vosk::qv::ai {

namespace {
// How the radio's local orders scale moving: a go order raises it, a hold-position or wait order
// of full strength cancels it.
float radioFactor(Bot* bot) {
    const IAIRadio* radio = IAIRadio::instance;
    if (radio == nullptr) return 1.0f;
    const int id = int(bot->getBotId());
    const float go = radio->getMessageStrength(menu::RMLocalGo, id);
    const float hold = radio->getMessageStrength(menu::RMLocalHoldPosition, id);
    const float wait = radio->getMessageStrength(menu::RMLocalWait, id);
    // With go 0.5, hold 0.2 and wait 0 the factor is 1.5 x 0.8 x 1 = 1.2.
    float factor = 1.0f + go;
    factor = factor * (1.0f - hold);
    factor = factor * (1.0f - wait);
    return factor;
}

// The memory's order factor when the bot was ordered to the behaviour and takes orders, else 1.
float orderFactor(Bot* bot, unsigned char behaviour) {
    if (!bot->isOrderedBehaviour(behaviour) || !bot->isTakingOrders()) return 1.0f;
    BotMemory* memory = bot->getMemory();
    return memory != nullptr ? memory->getUrgencyFactor() : 1.0f;
}

// The record of what the bot controls; null when its handle finds none.
Information* equipment(Bot* bot) {
    return informationManager != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
}
}  // namespace

// A full update rates the waypoint list anew and starts or ends the goto plan to suit; other
// updates reuse the stored urgency. Either way a urgency that stands is added to the move
// inclination, which is how it reaches the bot besides the return value.
float BBMoveTo::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    if (bot == nullptr || slot(bot) < 0) return 0.0f;
    auto* generator = static_cast<BBPGotoWaypoint*>(getPlanGenerator());
    if (!fullUpdate) {
        setChangedTarget(bot, false);
        // The stored urgency lasts only as long as the plan is initiated. It is cleared before the
        // inclination is raised, so an ended plan adds 0.
        if (generator == nullptr || !generator->isInitiated(bot)) setUrgency(bot, 0.0f);
        bot->addToMoveInclination(getUrgency(bot));
        return getUrgency(bot);
    }
    const float radio = radioFactor(bot);
    WaypointList* list = bot->getWaypoints();
    Information* vehicle = equipment(bot);
    // Without a waypoint list or an equipment record the rating is 0, which leads to the branch
    // that ends the plan.
    float u = list != nullptr && vehicle != nullptr ? list->getUrgency(vehicle->getPosition(), bot) : 0.0f;
    u = u * orderFactor(bot, getId());
    const float urgency = (radio * weight) * u;
    if (urgency > 0.0f && generator != nullptr) {
        setUrgency(bot, urgency);
        // The list cannot be null here: without one the rating is 0 and the urgency is not above
        // 0.
        setChangedTarget(bot, list->getGoalChanged());
        generator->init(bot);
        bot->addToMoveInclination(urgency);
        return urgency;
    }
    // Asked before `unInit`, so that ending a plan that was still initiated is reported as a
    // changed target.
    setChangedTarget(bot, generator != nullptr && generator->isInitiated(bot));
    if (generator != nullptr) generator->unInit(bot);
    setUrgency(bot, 0.0f);
    return 0.0f;
}

// One stored value per bot slot, 0 until a full update writes another.
BBMoveToFixed::BBMoveToFixed(unsigned char id, unsigned char priority)
    : BotBehaviour(id, priority), mFixedUrgency(botCapacity(), 0.0f) {}

float BBMoveToFixed::getFixedUrgency(Bot* bot) const {
    const int i = bot != nullptr ? slot(bot) : -1;
    return i >= 0 && size_t(i) < mFixedUrgency.size() ? mFixedUrgency[size_t(i)] : 0.0f;
}

// The return value is 0 on each path. The result goes out through the move inclination and stays
// readable through `getFixedUrgency`.
float BBMoveToFixed::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    const int i = bot != nullptr ? slot(bot) : -1;
    if (i < 0 || size_t(i) >= mFixedUrgency.size()) return 0.0f;
    // A reference into the table, so the assignment at the end of the full update is what later
    // updates and `getFixedUrgency` read.
    float& fixed = mFixedUrgency[size_t(i)];
    if (!fullUpdate) {
        setChangedTarget(bot, false);
        bot->addToMoveInclination(fixed);
        return 0.0f;
    }
    const float radio = radioFactor(bot);
    WaypointList* list = bot->getWaypoints();
    float f = fixed;
    // Only a bot that is ordered away gets a fresh rating from its waypoints; any other starts
    // from its stored value, so a stored 0 stays 0 until then.
    if (isOrderedAway(bot->getSide(), int(bot->getBotId()))) {
        Information* vehicle = equipment(bot);
        f = list != nullptr && vehicle != nullptr ? list->getUrgency(vehicle->getPosition(), bot) : 0.0f;
    }
    f = f * orderFactor(bot, getId());
    f = f * (radio * weight);
    // A result of 0 or less adds nothing to the inclination and reports no new target, but it is
    // still stored.
    if (f > 0.0f) {
        setChangedTarget(bot, list != nullptr && list->getGoalChanged());
        bot->addToMoveInclination(f);
    } else {
        setChangedTarget(bot, false);
    }
    fixed = f;
    return 0.0f;
}

}  // namespace vosk::qv::ai
