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

    // What the bot's shots did to the object: hits counted by the collision handler, and per
    // weapon id (0 to 7) the damage fired at it and the damage dealt to it.
    static constexpr int kWeaponIds = 8;
    int hitCount = 0;
    float firedDamage[kWeaponIds] = {};
    float dealtDamage[kWeaponIds] = {};

    AI_POOLED_CLASS;

private:
    unsigned int mHandle;
};

}  // namespace vosk::qv::ai
