/*
 * Picks the radioed object of the best weighed temperature and turns that value and the number of
 * known reports into the urgency.
 */
#include "AIBotBehaviour/BBIndirect.h"

#include <algorithm>
#include <vector>

#include "AIBot/Bot.h"
#include "AIBotBehaviour/OrderWeighting.h"
#include "AIBotBehaviour/SupportRating.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"

namespace vosk::qv::ai {

float BBIndirect::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    if (slot(bot) < 0) return 0.0f;
    if (!fullUpdate) return getUrgency(bot);
    std::vector<unsigned int> handles;
    if (IAIEnvironment::instance != nullptr) IAIEnvironment::instance->getRadioedObjects(handles, bot);
    OrderWeighting order(bot, getId());
    support::Candidates candidates;
    float factor = 1.0f / 1.1f;
    for (unsigned int h : handles) {
        const Information* r = support::recordOf(h);
        if (r == nullptr) continue;
        // Handles without a record raise nothing: one known object gives a factor of 1, three give
        // 1.21.
        factor *= 1.1f;
        const float v = order.weigh(h, r->getTemperature());
        candidates.add(h, v);
    }
    const float maximum = mMaximum != nullptr ? *mMaximum : 0.0f;
    // Without a candidate the bot's former object stays.
    if (candidates.found) setObject(bot, candidates.chosen);
    setUrgency(bot, std::min(support::quotient(order.general(candidates.best) * factor, maximum), 1.0f) * weight);
    return getUrgency(bot);
}

}  // namespace vosk::qv::ai
