#pragma once
// What a bot remembers of an object it has seen: the object's information handle for the bot's
// side, the sighted point in the object's frame and in the world, the soldier body point that was
// sighted, whether the last check failed and since when, and what the bot fired at it and did to
// it. A new record has every flag, count and array zero.
#include "AIBot/Bot.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Bot::SpottedObject {
public:
    static constexpr int kWeapons = 8;
    static constexpr int kWeaponIds = kWeapons;
    static constexpr unsigned int kNoSensePoint = 0xFFFFFFFFu;

    explicit SpottedObject(unsigned int handle) : mHandle(handle) {}
    unsigned int getHandle() const { return mHandle; }

    zarn::Vec3 localOffset{0.0f, 0.0f, 0.0f};
    unsigned int sensePointIndex = kNoSensePoint;
    bool lost = false;
    float lostTime = 0.0f;
    zarn::Vec3 worldPosition{0.0f, 0.0f, 0.0f};
    // Set by the plan interpreter's firing entries; the firing plans count their bursts in the shot
    // count too.
    bool firedAt = false;
    int shotCount = 0;
    int hitCount = 0;
    // By weapon id: damage fired at the object, and damage dealt to it.
    float firedDamage[kWeapons] = {};
    float dealtDamage[kWeapons] = {};
    // A target the bot's gun cannot engage is blocked while the block counter is negative.
    bool engagementBlocked = false;
    int blockCounter = 0;
    // The fire behaviours pass over a target marked so: blocked by a plan generator that found no
    // weapon to engage it with, or fired at with a negative hit count.
    bool isPassedOverByFire() const { return (engagementBlocked && blockCounter < 0) || (firedAt && hitCount < 0); }

    AI_POOLED_CLASS;

private:
    unsigned int mHandle;
};

// What a bot remembers of an emitter it has heard: the emitter's handle for the bot's side, where
// it was when last heard, whether its last evaluation heard it, and since when (the time it was
// last heard, or first found silent after that).
class Bot::SoundEmittingObject {
public:
    SoundEmittingObject(unsigned int handle, const zarn::Vec3& position, bool heard, float time)
        : handle(handle), position(position), heard(heard), time(time) {}

    unsigned int handle;
    zarn::Vec3 position;
    bool heard;
    float time;

    AI_POOLED_CLASS;
};

}  // namespace vosk::qv::ai
