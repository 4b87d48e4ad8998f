#pragma once
// What the fire behaviours of vehicles and guns (aircraft, large-bore guns) share: the per-bot
// weapon slots, the table of the fire generators' aiming failures with its purge, the short
// update that keeps a known target, the checks every rated object passes, the rating of the
// weapons, the range factor with its rules for aircraft, how squarely the vehicle points at a
// target, the walk over a target's parts, and the selection that keeps the current target unless
// another is clearly better.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "AIBot/Bot.h"
#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviour/FireRatings.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIStrategicArea;
class Weapon;
class BBPFire;
class IPIArmament;
class IPIMobile;
class IPIUnit;
class Information;
class WeaponTemplate;

namespace fire {
class OrderMatch;

// The weapons' scores against one strength type: the first slot of the greatest score above 0,
// its template, and the greatest maximum range of all weapons present.
struct WeaponScores {
    float best = 0.0f;
    int slot = -1;
    const WeaponTemplate* bestTemplate = nullptr;
    float maxRange = 0.0f;
};
// With the spotted record's tallies (null: none, s / (1 + 10 / n)); a weapon scores 0 at a
// distance below its minimum range when `minimumRangeAt` is not negative.
WeaponScores rateWeapons(const std::vector<Weapon*>& weapons, int targetType, const Bot::SpottedObject* tallies,
                         float minimumRangeAt = -1.0f);

// 0.5 x max(1 + f . D, 0.5), f the vehicle's forward axis (its transformation's third row): 1
// straight ahead, 0.25 straight behind.
float facing(Information& vehicle, const zarn::Vec3& direction);

// How well the weapons reach a target X at distance d in direction D. Against an aircraft, for a
// vehicle that is none: 0 beyond half the range or above 15 of speed without anti-aircraft
// weapons; 1 within 0.9 of the range with them. Otherwise 1 for a target that cannot move, 1 /
// (1 + 0.5 |v|) within range, and beyond it 0.25, less the faster the target gets away.
float rangeFactor(Information& rater, const IPIArmament& armament, const IPIMobile* raterMobile, Information& target,
                  float d, float maxRange, const zarn::Vec3& direction);

// The sums of a target's parts (the target, then its secondary objects as the side knows them):
// the threat they pose to the own strength type; their value, (temperature + their strength
// against the own type + the own unit's against the target's type) x armour value x order factor
// x area factor; and the unit sum of the second look (per part the order factor when the part is
// ordered and dangerous, else 1).
struct PartSums {
    float threat = 0.0f;
    float value = 0.0f;
    float unitSum = 0.0f;
};
PartSums walkParts(Bot* bot, Information& target, unsigned int handle, int side, const IPIUnit& ownUnit, int ownType,
                   float areaFactor, OrderMatch& orders);

// The point of the object the bot aims at: the offset in its frame placed by its transformation.
zarn::Pos3 aimPoint(Information& target, const zarn::Vec3& localOffset);

// Whether the world blocks the line from the bot's eye to the aim point, moved on where the mover
// (the target or its vehicle) is expected now; the two objects are ignored.
bool lineOfFireBlocked(Bot* bot, Information& own, Information& target, Information& mover, const zarn::Pos3& aim,
                       float now, bool lodFlag);

// Whether a vehicle of the number may stand at the target's ground position; without a
// path-finding service every position is.
bool validPosition(int vehicleNumber, Information& target);

// The distance from the position to the point, at least 0.5, and the unit direction there (left
// as it is when the two coincide).
float distanceTowards(const zarn::Pos3& from, const zarn::Pos3& to, zarn::Vec3& direction);

}  // namespace fire

class BBFireVehicle : public BotBehaviour {
public:
    // The game time of the last failed aim a fire generator reported against an object (-10000
    // until one is).
    using BBPFeedback = fire::FireBooks::Feedback;

    ~BBFireVehicle() override;

    // The object's record, made at the first request; null when it cannot be had.
    BBPFeedback* getBBPFeedback(unsigned int handle);
    // The weapon slot handed over with a new target (-1: no preference).
    int getWeaponSlot(Bot* bot) const;
    size_t getFeedbackCount() const { return mBooks.feedbackCount(); }
    float getLastPurge() const { return mBooks.lastPurge(); }

protected:
    // What every full evaluation starts from: the game time, the bot's side and current target,
    // the rating vehicle with its place, unit, armament and strength type, and the ordered area
    // with the base factor (0.75 when the vehicle stands outside it).
    struct Basis {
        float now = 0.0f;
        int side = 0;
        unsigned int current = 0xFFFFFFFFu;
        Information* vehicle = nullptr;
        zarn::Pos3 position;
        IPIUnit* unit = nullptr;
        IPIArmament* armament = nullptr;
        int ownType = 0;
        AIStrategicArea* area = nullptr;
        float baseFactor = 1.0f;
    };

    BBFireVehicle(unsigned char id, unsigned char priority, BBPFire* generator, std::list<unsigned char> bits,
                  UrgeCurve* curve, float* inhibitors);

    // Prepares the generator with the bot's target; `known` tells it the target came from the
    // side's knowledge rather than the bot's own sightings.
    virtual void prepare(Bot* bot, int weaponSlot, bool a, bool b, bool known) = 0;

    // The start of an evaluation: false with its result for a bot outside the tables, a behaviour
    // without a generator (0) and a short update (the known target kept); else the game time, the
    // purge, the report of a bot that is no main bot, the side and the current target.
    bool openEvaluation(Bot* bot, bool fullUpdate, const char* source, Basis& basis, float& result);
    // The rating vehicle and the armament rated (from the vehicle itself or a part of it): false
    // after the report, the target dropped, when either is missing or the vehicle lacks a unit or
    // a physical plug-in; else the basis filled.
    bool openVehicle(Bot* bot, const char* source, Information* vehicle, Information* armed, Basis& basis,
                     float& result);

    // The short update: a known target keeps its urgency (added to the fire inclination); one
    // that vanished is dropped (changed); 0 while the generator is not initiated.
    float keepKnownTarget(Bot* bot);
    // Forgets the failures of objects no longer known, at most once a minute.
    void purge(float now);
    // Whether the object is an enemy (one of the bot's own side is reported and is not).
    bool isEnemy(Bot* bot, Information& target, int side) const;
    // Whether the object can be fought at all: physical, not of a low-priority, vegetation or
    // temperature-less type, and alive.
    static bool isFightable(Information& target);
    // A failed aim at the object less than 20 s ago.
    bool missedLately(unsigned int handle, float now);
    // 1.5 - 0.5 x (time attacking / 30, to 1) while the bot attacks the object; else 1.
    static float attackFactor(Bot* bot, unsigned int handle, float now);

    // The bot's best rated target: kept as the current one while 1.2 times the current one's
    // rating passes the best; the generator prepared, the order factor, the urgency (declining
    // slope of twice the best x radio x weight) added to the fire inclination.
    float chooseBest(Bot* bot, float best, unsigned int current, float currentUrgency, bool currentRated,
                     int chosenSlot, float radio, float weight, bool known);
    // A fallback target: the generator prepared, urgency = declining slope of `slope` x radio x
    // value (no weight) added to the fire inclination, then the general order factor.
    float chooseFallback(Bot* bot, unsigned int handle, int weaponSlot, bool a, bool b, bool known, float slope,
                         float value, float radio, bool currentRated);
    // Nothing to fire at: no target, the generator un-initiated, 0; a change only for a bot that
    // had a target.
    float dropTarget(Bot* bot, unsigned int previous);

private:
    fire::FireBooks mBooks;
};

}  // namespace vosk::qv::ai
