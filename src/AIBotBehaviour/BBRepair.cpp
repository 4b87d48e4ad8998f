/*
 * A full update gathers friendly objects around the bot's own equipment, filters out what cannot
 * be repaired and rates the rest, while a short one returns the stored urgency.
 */
#include "AIBotBehaviour/BBRepair.h"

#include <vector>

#include "AIBot/Bot.h"
#include "AIBotBehaviour/OrderWeighting.h"
#include "AIBotBehaviour/SupportRating.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIUtils/ResponseCurves.h"

namespace vosk::qv::ai {

float BBRepair::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    if (slot(bot) < 0) return 0.0f;
    if (!fullUpdate) return getUrgency(bot);
    Information* own = support::equipmentOf(bot);
    std::vector<unsigned int> handles;
    // Without an own record the list stays empty, so the loop below can use own without a check of
    // its own.
    if (own != nullptr && IAIEnvironment::instance != nullptr)
        IAIEnvironment::instance->getFriendlyObjects(handles, own->getPosition(), bot);
    OrderWeighting order(bot, getId());
    support::Candidates candidates;
    for (unsigned int h : handles) {
        Information* r = support::recordOf(h);
        if (r == nullptr || r->isOfType(ITUnit) || r->isOfType(ITStructure) || r->isOfType(ITLowPriority) ||
            r->isOfType(ITBiological))
            continue;
        const IPIPhysical* physical = support::physicalOf(*r);
        if (physical == nullptr || !(physical->getHealth() < 1.0f)) continue;
        const float distance = support::distanceBetween(own->getPosition(), r->getPosition());
        // With temperature 10, a curve value of 0.5 and distance 20, the value before orders is 10
        // / (0.5 * 20) = 1; at distance 10 it is 2.
        const float v =
            order.weigh(h, support::quotient(r->getTemperature(), SCurve::calculate(physical->getHealth()) * distance));
        candidates.add(h, v);
    }
    if (candidates.found) setObject(bot, candidates.chosen);
    setUrgency(bot, order.general(candidates.total) * weight);
    return getUrgency(bot);
}

}  // namespace vosk::qv::ai
