#include "AIBotBehaviourPattern/PlanGenerator.h"

#include "AI/IAISettings.h"
#include "AIBot/Bot.h"

namespace vosk::qv::ai {

namespace {
size_t botTableSize() {
    const int count = IAISettings::instance != nullptr ? IAISettings::instance->getMaxNBots() : 0;
    return count > 0 ? size_t(count) : 0;
}
}  // namespace

PlanGenerator::PlanGenerator(int behaviourId) : mBehaviourId(behaviourId), mInitiated(botTableSize(), false) {}

void PlanGenerator::unInit(Bot* bot) {
    if (bot != nullptr && bot->getBotId() < mInitiated.size())
        mInitiated[bot->getBotId()] = false;
}

void PlanGenerator::forceInitiated(Bot* bot) {
    if (bot != nullptr && bot->getBotId() < mInitiated.size())
        mInitiated[bot->getBotId()] = true;
}

bool PlanGenerator::isInitiated(Bot* bot) const {
    return bot != nullptr && bot->getBotId() < mInitiated.size() &&
           mInitiated[bot->getBotId()];
}

}  // namespace vosk::qv::ai
