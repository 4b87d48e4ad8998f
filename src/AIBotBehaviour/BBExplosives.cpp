/*
 * Picks an enemy unit or structure as the object for explosives and derives the urgency from all
 * suitable ones together. Full updates rate and store, while short updates return the stored
 * urgency.
 */
#include "AIBotBehaviour/BBExplosives.h"

#include "AIBot/Bot.h"
#include "AIBotBehaviour/OrderWeighting.h"
#include "AIBotBehaviour/SupportRating.h"
#include "AIUtils/ResponseCurves.h"

namespace vosk::qv::ai {

float BBExplosives::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    if (slot(bot) < 0) return 0.0f;
    if (!fullUpdate) return getUrgency(bot);
    Information* own = support::equipmentOf(bot);
    OrderWeighting order(bot, getId());
    support::Candidates candidates;
    if (own != nullptr)
        for (unsigned int h : support::spottedEnemies(bot)) {
            Information* r = support::recordOf(h);
            if (r == nullptr || !(r->isOfType(ITUnit) || r->isOfType(ITStructure)) || r->isOfType(ITLowPriority) ||
                r->isOfType(ITBiological))
                continue;
            const IPIPhysical* physical = support::physicalOf(*r);
            const IPIUnit* unit = support::unitOf(*r);
            if (physical == nullptr || unit == nullptr) continue;
            const float worth = r->getTemperature() * SCurve::calculate(physical->getHealth()) *
                                SCurve::calculate(unit->getAmmo(support::gameTime()));
            // Nearness counts in proportion: a worth of 0.6 gives 0.02 at distance 30 and 0.01 at
            // 60, before the orders are weighed in.
            const float v = order.weigh(
                h, support::quotient(worth, support::distanceBetween(own->getPosition(), r->getPosition())));
            candidates.add(h, v);
        }
    if (candidates.found) setObject(bot, candidates.chosen);
    // The total is used here, not the best, so several modest targets raise the urgency although
    // one object is stored.
    setUrgency(bot, order.general(candidates.total) * weight);
    return getUrgency(bot);
}

}  // namespace vosk::qv::ai
