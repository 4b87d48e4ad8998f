/*
 * Picks the weak enemy most worth manoeuvring against and turns its worth into an urgency. A full
 * update filters the spotted enemies, weighs the rest against the bot's orders and stores the
 * chosen object and urgency, which short updates then hand back unchanged.
 */
#include "AIBotBehaviour/BBCombatMovement.h"

#include "AIBot/Bot.h"
#include "AIBotBehaviour/OrderWeighting.h"
#include "AIBotBehaviour/SupportRating.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

float BBCombatMovement::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    if (slot(bot) < 0) return 0.0f;
    if (!fullUpdate) return getUrgency(bot);
    if (bot->getBotType() != 0)
        reportAIAssertion("AIBotBehaviour/BBCombatMovement", __LINE__, "pRawBot->getBotType() == Bot::BotMain",
                          "Bot has not BotMain.h implementation");
    Information* own = support::equipmentOf(bot);
    const IPIPhysical* ownPhysical = own != nullptr ? support::physicalOf(*own) : nullptr;
    OrderWeighting order(bot, getId());
    support::Candidates candidates;
    // Without a physical record of its own the bot has no strength type to compare, so no enemy is
    // rated and the urgency comes from empty candidates.
    if (ownPhysical != nullptr)
        for (unsigned int h : support::spottedEnemies(bot)) {
            const Information* r = support::recordOf(h);
            if (r == nullptr || !r->isOfType(ITUnit)) continue;
            const IPIPhysical* physical = support::physicalOf(*r);
            const IPIUnit* unit = support::unitOf(*r);
            if (physical == nullptr || unit == nullptr) continue;
            // Only enemies too weak to harm the bot.
            if (!(float(bot->getHarmlessThrsh()) > unit->getBattleStrength(ownPhysical->getStrengthType()))) continue;
            const float v = order.weigh(
                h, r->getTemperature() *
                       (support::quotient(physical->getArmour(own->getPosition()), physical->getBestArmour()) - 1.0f));
            candidates.add(h, v);
        }
    // With no candidate the stored object is left as it was; the urgency is still rewritten below.
    if (candidates.found) setObject(bot, candidates.chosen);
    setUrgency(bot, order.general(candidates.best) * weight);
    return getUrgency(bot);
}

}  // namespace vosk::qv::ai
