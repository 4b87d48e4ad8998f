#pragma once
// Holds while the object is among the bot's spotted objects, seen now or remembered.
#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConObjectVisible final : public BAPCondition, public AIPooled<BAPConObjectVisible, 10> {
public:
    explicit BAPConObjectVisible(unsigned int handle) : mHandle(handle) {}
    bool evaluate(Bot* bot) override { return bot != nullptr && bot->getSpottedObjectFromHandle(mHandle) != nullptr; }
    int getConditionType() const override { return 29; }
    unsigned int getHandle() const { return mHandle; }

private:
    unsigned int mHandle;
};

}  // namespace vosk::qv::ai
