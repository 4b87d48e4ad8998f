#pragma once
// What the fire behaviours share when they rate the enemies a bot has spotted: the radio's fire
// orders, the area the bot's commander has ordered it to, the order list's matches, where an
// enemy is expected and how long it has been out of view, the armour value of a strength type, and
// the books every fire behaviour keeps besides its targets.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIStrategicArea;
class Bot;
class Information;

namespace fire {

// (1 + fire) x (1 + cover me) x (1 - hold fire) of the radio messages the bot has received.
float radioFactor(Bot* bot);

// The strategic area the bot's side commander has ordered the bot to; null without a commander,
// an order or an area of that index.
AIStrategicArea* orderedArea(Bot* bot);

// The memory's order factor (1 without a memory).
float memoryOrderFactor(Bot* bot);

// Whether the bot was ordered to the behaviour, takes orders and has an empty order list.
bool generallyOrdered(Bot* bot, unsigned char behaviour);

// Counts the handles of an evaluation that its order list names: a handle counts while fewer
// have been matched than the list holds.
class OrderMatch {
public:
    OrderMatch(Bot* bot, unsigned char behaviour);
    // True (and one more matched) when the handle is one the bot was ordered at.
    bool matches(unsigned int handle);

private:
    Bot* mBot;
    unsigned char mBehaviour;
    bool mOrdered;
    unsigned int mMatched = 0;
};

// Where the enemy is expected: its mobile record's estimate, else where the bot last saw it.
zarn::Pos3 expectedPosition(Information& enemy, const zarn::Vec3& lastSeen);

// The armour value of a strength type; a type outside the settings' values reads 0.
float armourValue(int strengthType);

// The battle strength a record's unit has against a strength type; 0 without a unit.
float battleStrength(const Information& record, int strengthType);

// The urgency of the best rating a bot chose: with the general order factor when the bot was ordered
// to the behaviour, the declining slope of twice the rating x radio x weight, added to the bot's
// fire inclination.
float chosenUrgency(Bot* bot, unsigned char behaviour, float best, float radio, float weight);

// What a fire behaviour keeps besides its targets: per bot the weapon slot it hands over with a new
// target (-1, no preference: no behaviour writes another value), and per object the game time of
// the last failed aim a fire plan generator reported against it.
class FireBooks {
public:
    // What a fire plan generator reports against an object: the game time of its last failed aim
    // (-10000 until one is reported).
    struct Feedback {
        float time = -10000.0f;
    };

    explicit FireBooks(size_t bots) : mWeaponSlots(bots, -1) {}
    // The bot slot's weapon slot; -1 for a slot outside the table.
    int weaponSlot(int botSlot) const;
    // The object's record, made at the first request; null (after "AI::Allocation failed") when
    // it cannot be had.
    Feedback* feedback(unsigned int handle);
    // Forgets the records of objects no longer known, at most once a minute of game time.
    void purge(float now);
    size_t feedbackCount() const { return mFeedback.size(); }
    float lastPurge() const { return mLastPurge; }

private:
    std::vector<int> mWeaponSlots;
    float mLastPurge = 0.0f;
    std::map<uint32_t, std::unique_ptr<Feedback>> mFeedback;
};

}  // namespace fire
}  // namespace vosk::qv::ai
