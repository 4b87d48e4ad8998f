#include "AIBotBehaviour/BBMine.h"

#include "AIBot/Bot.h"
#include "AIBotBehaviour/SupportRating.h"

namespace vosk::qv::ai {

float BBMine::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    if (slot(bot) < 0) return 0.0f;
    float total = 0.0f;
    // An order to lay mines names places, each of which adds nothing yet.
    if (fullUpdate && bot->isOrderedBehaviour(getId()) && bot->isTakingOrders())
        for (unsigned int h : bot->getOrderList(getId()))
            if (support::recordOf(h) != nullptr) total += 0.0f;
    setUrgency(bot, total * weight);
    return getUrgency(bot);
}

}  // namespace vosk::qv::ai
