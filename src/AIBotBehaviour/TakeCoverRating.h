#pragma once
// The pieces the take-cover and scout behaviours rate danger and cover with.
#include <cstdint>

#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/FireObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Math/Vector.h"
#include "AI/IAIRadio.h"

namespace vosk::qv::ai {

class OrderWeighting;

namespace takecover {

// The record of the handle; null when it does not resolve or there is no table.
Information* record(uint32_t handle);
// The fire that came in at the bot, through the environment when there is one.
Bot::IncomingFire& incomingFire(Bot* bot);
float gameTime();
// How strongly the bot has heard the radio message, 0 without a radio.
float radio(menu::RadioMessage message, Bot* bot);
// The shot's strength against the type, decayed by its age: s / (1 + age x decay).
float decayed(const FireObject& shot, int type, float now);
// The unit's battle strength against the type; 0 without a unit plug-in.
float battleStrength(const Information& record, int type);
// The record of the sector object the record's object is inside, or null.
Information* sectorOf(Information* record);
// Both records about one object.
bool sameObject(const Information* a, const Information* b);
// The object's width (the larger horizontal extent of its box) and height; 0 without a box.
void footprint(const IPIPhysical& physical, float& width, float& height);
// How the cover's size weighs against the bot's: 0.25 of the width share (cover width over bot
// width x 0.2) and 0.75 of the height share (x 0.5), each clamped to [0, 1]; a bot without an
// extent counts the share whole.
float coverSize(const IPIPhysical& cover, float botWidth, float botHeight);
// The vector times the factor.
inline zarn::Vec3 scaled(zarn::Vec3 v, float factor) {
    v *= factor;
    return v;
}

// The bot's own record with the physical and mobile plug-ins a take-cover rating needs; each one
// missing is reported from the behaviour's source path (and `complete` is false).
struct OwnVehicle {
    Information* record = nullptr;
    IPIPhysical* physical = nullptr;
    IPIMobile* mobile = nullptr;
    bool complete() const { return physical != nullptr && mobile != nullptr; }
};
OwnVehicle ownVehicle(Bot* bot, const char* sourcePath);

// Calls `visit(record, handle)` for the enemy and then for each of its object's secondary objects
// as the side knows them, up to the first one that has no record.
template <class Visit>
void forEachInChain(Information* enemy, uint32_t handle, int side, Visit visit) {
    visit(*enemy, handle);
    int iterator = enemy->getFirstSecondaryObjectIterator();
    for (;;) {
        const uint32_t part = enemy->getSecondaryObject(iterator, side);
        Information* partRecord = record(part);
        if (partRecord == nullptr) break;
        visit(*partRecord, part);
    }
}

// The outcome of a cover search: the best object (none when none was usable), the point behind
// it, its rating and the multiplier the other usable objects built up.
struct CoverChoice {
    uint32_t handle = kNoInformation;
    zarn::Pos3 point{0.0f, 0.0f, 0.0f};
    float best = 0.0f;
    float multiplier = 1.0f;
    float dot = 0.0f;
};

// The vehicles' cover search: every cover object the environment offers the bot, but one that is
// the danger's own sector object, rated by cover value over distance times size (a tenth of that
// with portals), each with a cover point traced from 0.75 to 3 radii beyond it as seen from the
// danger.
CoverChoice chooseVehicleCover(Bot* bot, Information& own, const IPIPhysical& physical, const IPIMobile& mobile,
                               const zarn::Pos3& danger, Information* dangerSector, OrderWeighting& order);

}  // namespace takecover
}  // namespace vosk::qv::ai
