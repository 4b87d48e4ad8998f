#pragma once
// What the fire behaviours share when they rate the enemies a bot has spotted: the radio's fire
// orders, the area the bot's commander has ordered it to, the order list's matches, where an
// enemy is expected and how long it has been out of view, and the armour value of a strength type.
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

}  // namespace fire
}  // namespace vosk::qv::ai
