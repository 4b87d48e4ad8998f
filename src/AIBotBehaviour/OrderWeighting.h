#pragma once
// How a bot's orders weigh what a behaviour rates: while the bot takes orders and its order names
// the behaviour, a value of an object the order lists is multiplied by the memory's order factor
// (each listed object once, as many as the list holds), and with an empty list the behaviour's
// whole total is.
#include <algorithm>
#include <cstddef>

#include "AIBot/Bot.h"
#include "AIBot/BotMemory.h"

namespace vosk::qv::ai {

class OrderWeighting {
public:
    OrderWeighting(Bot* bot, unsigned char behaviour)
        : mOrdered(bot->isOrderedBehaviour(behaviour) && bot->isTakingOrders()),
          mList(mOrdered ? &bot->getOrderList(behaviour) : nullptr),
          mFactor(bot->getMemory() != nullptr ? bot->getMemory()->getUrgencyFactor() : 1.0f) {}

    // Whether the object's value counts as ordered; counts the match when it does.
    bool ordered(unsigned int handle) {
        if (mList == nullptr || mMatches >= mList->size()) return false;
        if (std::find(mList->begin(), mList->end(), handle) == mList->end()) return false;
        ++mMatches;
        return true;
    }
    // The value of the object, weighed.
    float weigh(unsigned int handle, float value) { return ordered(handle) ? value * mFactor : value; }
    // The total, weighed by a general order.
    float general(float total) const { return mList != nullptr && mList->empty() ? total * mFactor : total; }
    float factor() const { return mFactor; }
    // Counts a match the caller found itself.
    void countMatch() { ++mMatches; }

private:
    bool mOrdered;
    const Bot::HandleList* mList;
    float mFactor;
    size_t mMatches = 0;
};

}  // namespace vosk::qv::ai
