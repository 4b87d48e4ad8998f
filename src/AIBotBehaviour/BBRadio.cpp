/*
 * On a full update each spotted enemy that still has a record passes its temperature through the
 * bot's order weighting, and the sum sets the urgency; a short update hands back the stored value.
 */
#include "AIBotBehaviour/BBRadio.h"

#include "AIBot/Bot.h"
#include "AIBotBehaviour/OrderWeighting.h"
#include "AIBotBehaviour/SupportRating.h"

namespace vosk::qv::ai {

float BBRadio::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    if (slot(bot) < 0) return 0.0f;
    if (!fullUpdate) return getUrgency(bot);
    OrderWeighting order(bot, getId());
    support::Candidates candidates;
    for (unsigned int h : support::spottedEnemies(bot)) {
        const Information* r = support::recordOf(h);
        if (r == nullptr) continue;
        const float v = order.weigh(h, r->getTemperature());
        candidates.add(h, v);
    }
    // When no candidate was found, the object already stored for the bot is left as it was.
    if (candidates.found) setObject(bot, candidates.chosen);
    setUrgency(bot, order.general(candidates.total) * weight);
    return getUrgency(bot);
}

}  // namespace vosk::qv::ai
