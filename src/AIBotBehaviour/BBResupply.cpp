/*
 * A full update rates the supply points the environment offers and keeps the best as the bot's
 * object, while a short one returns the stored urgency.
 */
#include "AIBotBehaviour/BBResupply.h"

#include <vector>

#include "AIBot/Bot.h"
#include "AIBotBehaviour/OrderWeighting.h"
#include "AIBotBehaviour/SupportRating.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIUtils/ResponseCurves.h"

namespace vosk::qv::ai {

namespace {
// One bit per information type, laid out to be tested against the masks from getTypes().
constexpr uint32_t kServedKinds = (1u << ITAir) | (1u << ITGround) | (1u << ITNaval) | (1u << ITBiological);
}  // namespace

float BBResupply::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    if (slot(bot) < 0) return 0.0f;
    if (!fullUpdate) return getUrgency(bot);
    Information* own = support::equipmentOf(bot);
    std::vector<unsigned int> handles;
    if (own != nullptr && IAIEnvironment::instance != nullptr)
        IAIEnvironment::instance->getSuppliesNRepairs(handles, bot);
    OrderWeighting order(bot, getId());
    support::Candidates candidates;
    for (unsigned int h : handles) {
        Information* r = support::recordOf(h);
        // Both masks must share a served kind: a ground vehicle skips a point marked only naval.
        // Reading own here relies on the list being empty when own is null.
        if (r == nullptr || (r->getTypes() & own->getTypes() & kServedKinds) == 0) continue;
        const IPIPhysical* physical = support::physicalOf(*r);
        const IPIUnit* unit = support::unitOf(*r);
        if (physical == nullptr || unit == nullptr) continue;
        const float lack = SCurve::calculate(physical->getHealth()) *
                           SCurve::calculate(unit->getAmmo(support::gameTime())) *
                           support::distanceBetween(own->getPosition(), r->getPosition());
        const float v = order.weigh(h, support::quotient(1.0f, lack));
        candidates.add(h, v);
    }
    if (candidates.found) setObject(bot, candidates.chosen);
    // The best value counts, not the total as in repairing, so several points within reach do not
    // add up to a higher urgency.
    setUrgency(bot, order.general(candidates.best) * weight);
    return getUrgency(bot);
}

}  // namespace vosk::qv::ai
