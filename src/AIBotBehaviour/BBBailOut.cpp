#include "AIBotBehaviour/BBBailOut.h"

#include <algorithm>

#include "AIBot/Bot.h"
#include "AIBot/BotMemory.h"
#include "AIBotBehaviourPattern/PlaceRecords.h"
#include "AIUtils/ResponseCurves.h"

namespace vosk::qv::ai {

float BBBailOut::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    if (slot(bot) < 0) return 0.0f;
    auto* generator = static_cast<BBPBailOut*>(getPlanGenerator());
    if (generator == nullptr) {
        setUrgency(bot, 0.0f);
        return 0.0f;
    }
    // A bot that has just got in does not think of getting out yet (the last stay's urgency
    // does not count either).
    if (settlingIn(bot)) {
        setUrgency(bot, 0.0f);
        return 0.0f;
    }
    if (!fullUpdate) return getUrgency(bot);
    float order = 1.0f;
    if (bot->isOrderedBehaviour(getId()) && bot->isTakingOrders()) {
        BotMemory* memory = bot->getMemory();
        order = memory != nullptr ? memory->getUrgencyFactor() : 1.0f;
    }
    const Information* own = place::recordOf(bot->getCurrentEquipment());
    const auto* physical = own != nullptr ? static_cast<const IPIPhysical*>(own->getPlugIn(IPTPhysical)) : nullptr;
    float urgency = 0.0f;
    if (physical != nullptr) {
        // The damage the bot weighs is what its place has taken since the bot chose it: the
        // change behaviour took the place as it was, harm and all, so only new harm argues for
        // getting out again.
        const float damage = SCurve::calculate(std::max(0.0f, bot->getHealthWhenTaken() - physical->getHealth()));
        urgency = JCurve::calculate(damage * order * 100.0f) * weight;
    }
    setUrgency(bot, urgency);
    generator->init(bot);
    return urgency;
}

}  // namespace vosk::qv::ai
