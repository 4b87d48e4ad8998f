/*
 * Rates the unmanned fixed weapons around the bot's equipment in one pass and stores the resulting
 * object and urgency. Orders act twice: on each listed weapon's value and, through the general
 * factor, on the final total.
 */
#include "AIBotBehaviour/BBManWpn.h"

#include <algorithm>
#include <vector>

#include "AIBot/Bot.h"
#include "AIBot/BotMemory.h"
#include "AIBotBehaviour/OrderWeighting.h"
#include "AIBotBehaviour/SupportRating.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIUtils/ResponseCurves.h"

namespace vosk::qv::ai {

float BBManWpn::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    if (slot(bot) < 0) return 0.0f;
    if (!fullUpdate) {
        setUrgency(bot, 0.0f);
        return 0.0f;
    }
    Information* own = support::equipmentOf(bot);
    std::vector<unsigned int> handles;
    // Without equipment the handle list stays empty, which is what lets the loop below use own
    // without a test.
    if (own != nullptr && IAIEnvironment::instance != nullptr)
        IAIEnvironment::instance->getFixedWeapons(handles, own->getPosition(), bot);
    OrderWeighting order(bot, getId());
    // Every listed weapon counts as ordered, however many there are.
    const bool ordered = bot->isOrderedBehaviour(getId()) && bot->isTakingOrders();
    const Bot::HandleList* list = ordered ? &bot->getOrderList(getId()) : nullptr;
    float running = 0.0f, best = 0.0f;
    for (unsigned int h : handles) {
        Information* r = support::recordOf(h);
        if (r == nullptr || !r->isOfType(ITFixed) || !r->isOfType(ITUnmanned) || r->isOfType(ITUnit)) continue;
        const IPIPhysical* physical = support::physicalOf(*r);
        if (physical == nullptr) continue;
        float v = support::quotient(r->getTemperature() * SCurve::calculate(physical->getHealth()),
                                    support::distanceBetween(own->getPosition(), r->getPosition()));
        if (list != nullptr && std::find(list->begin(), list->end(), h) != list->end()) v *= order.factor();
        running += v;
        // The running total is compared, not the single value: weapons worth 3 and then 2 give
        // totals of 3 and 5, so the second becomes the object and 5 the basis of the urgency.
        if (running > best) {
            best = running;
            setObject(bot, h);
        }
    }
    setUrgency(bot, order.general(best) * weight);
    return getUrgency(bot);
}

}  // namespace vosk::qv::ai
