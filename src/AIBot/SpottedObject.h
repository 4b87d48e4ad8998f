#pragma once
// What a bot remembers of an object it has seen: the object's information handle and the game
// time it was filed under. Its sightings, confirmations and forgetting come with the bot's memory.
#include "AIBot/Bot.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class Bot::SpottedObject {
public:
    explicit SpottedObject(unsigned int handle) : mHandle(handle) {}
    unsigned int getHandle() const { return mHandle; }

    AI_POOLED_CLASS;

private:
    unsigned int mHandle;
};

}  // namespace vosk::qv::ai
