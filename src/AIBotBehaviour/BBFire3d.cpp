/*
 * Chooses a firing target in three dimensions from two sources: the bot's own sightings and, when
 * the current target is not rated among those, the enemies its side knows of. Both passes feed one
 * Evaluation, which keeps the best dangerous target apart from two fallbacks, harmless units and
 * structures or empty vehicles. The fallbacks are filled by the second pass alone and are used
 * only when no regular target rates above 0. Stored objects are written during rating, and the
 * generator is prepared from them afterwards.
 */
#include "AIBotBehaviour/BBFire3d.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AI/IAITimer.h"
#include "AIBot/SpottedObject.h"
#include "AIBotBehaviour/FireRatings.h"
#include "AIBotBehaviourPattern/BBPFire.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIKnowledge/Knowledge/VehicleOccupied.h"
#include "AIStrategicEntity/AIStrategicArea.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kFire3dSource = "AIBotBehaviour/BBFire3d";

}  // namespace

// What one full evaluation keeps while it rates.
struct BBFire3d::Evaluation : Basis {
    IPIMobile* mobile = nullptr;
    fire::OrderMatch* orders = nullptr;
    float best = 0.0f;
    float currentUrgency = 0.0f;
    bool currentRated = false;
    int chosenSlot = -1;
    // Has to be set before keep is called, which copies it for a new best object.
    int ratedSlot = -1;  // the best weapon of the object being rated
    float harmlessBest = 0.0f;
    unsigned int harmless = kNoInformation;
    int harmlessSlot = -1;
    // The sum of the ratings decides how much firing at structures is worth, while the best single
    // one decides which is fired at.
    float structureSum = 0.0f;
    float structureBest = 0.0f;
    unsigned int structure = kNoInformation;
    int structureSlot = -1;

    // The area factor at the target's expected position.
    float areaFactor(const zarn::Pos3& q) const {
        // Aircraft and guns that cannot move are not marked down for targets outside the ordered
        // area.
        const bool outside = mobile != nullptr && !vehicle->isOfType(ITAir) && area != nullptr && !area->isInside(q);
        return outside ? baseFactor * 0.75f : baseFactor;
    }
    // Notes the rating of the current target and stores a new best object at once. The target held
    // before the evaluation therefore survives only in current, which chooseBest is given.
    void keep(Bot* bot, BBFire3d& fire, unsigned int h, float r) {
        if (h == current) {
            currentUrgency = r;
            currentRated = true;
        }
        if (r > best) {
            best = r;
            fire.setObject(bot, h);
            chosenSlot = ratedSlot;
        }
    }
};

BBFire3d::BBFire3d(unsigned char id, unsigned char priority, BBPFire* generator, std::list<unsigned char> bits,
                   UrgeCurve* curve, float* inhibitors)
    : BBFireVehicle(id, priority, generator, std::move(bits), curve, inhibitors) {}

BBFire3d::~BBFire3d() = default;

void BBFire3d::initializeGenerator(Bot* bot, int weaponSlot, bool targetUnoccupied, bool flag) {
    // Reads the stored object, so the choice has to be stored before this runs.
    const unsigned int target = getObject(slot(bot));
    bot->setFiringTarget(target);
    if (auto* generator = static_cast<BBPFire*>(getPlanGenerator()))
        generator->init(bot, target, weaponSlot, targetUnoccupied, flag);
}

// Passes the request on to initializeGenerator; the last flag has no effect here.
void BBFire3d::prepare(Bot* bot, int weaponSlot, bool a, bool b, bool) { initializeGenerator(bot, weaponSlot, a, b); }

// Finds the record of the object that the target belongs to. A target without an object, or one
// that is its own primary, stands for itself. Null means the side has no record of the primary;
// callers then pass the target over.
Information* BBFire3d::primaryOf(Information& target, int side) const {
    AIObject* object = target.getAIObject();
    if (object == nullptr) return &target;
    AIObject* primary = object->getPrimaryObject();
    Information* record = primary == object    ? &target
                          : primary != nullptr ? informationManager->getInformation(primary->getInformation(side))
                                               : nullptr;
    if (record == nullptr) reportAIAssertion(kFire3dSource, __LINE__, "objPrimInfo", "");
    return record;
}

float BBFire3d::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    Evaluation e;
    float result = 0.0f;
    // When an opening step returns false, result already holds the urgency to return and nothing
    // is rated.
    if (!openEvaluation(bot, fullUpdate, kFire3dSource, e, result)) return result;
    Information* own =
        informationManager != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
    if (!openVehicle(bot, kFire3dSource, own, own, e, result)) return result;
    e.mobile = static_cast<IPIMobile*>(own->getPlugIn(IPTMobile));
    fire::OrderMatch orders(bot, getId());
    // The evaluation borrows this local, so it must not be kept beyond the call.
    e.orders = &orders;

    for (Bot::SpottedObject* spotted : bot->getSpottedEnemyObjects()) {
        if (spotted == nullptr) continue;
        e.ratedSlot = -1;
        float r = 0.0f;
        if (rateSpotted(bot, e, *spotted, r)) e.keep(bot, *this, spotted->getHandle(), r);
    }
    // The side's knowledge around the aircraft, when the current target was not among the
    // sightings.
    if (!e.currentRated && IAIEnvironment::instance != nullptr) {
        std::vector<unsigned int> known;
        IAIEnvironment::instance->getEnemyObjects(known, bot, -1.0f);
        for (unsigned int h : known) rateKnown(bot, e, h);
    }

    const float radio = fire::radioFactor(bot);
    if (e.best > 0.0f)
        return chooseBest(bot, e.best, e.current, e.currentUrgency, e.currentRated, e.chosenSlot, radio, weight, false);
    // Both fallbacks share this slope: a harmless best of 0.3 and a structure sum of 0.1 give 0.8.
    const float slope = 2.0f * (e.harmlessBest + e.structureSum);
    // Harmless units come before structures, however high the structure sum is.
    if (e.harmlessBest > 0.0f)
        return chooseFallback(bot, e.harmless, e.harmlessSlot, false, false, false, slope, e.harmlessBest, radio,
                              e.currentRated);
    // Structures rated 0.2, 0.5 and 0.3 count together as 1.0, and the one rated 0.5 becomes the
    // target.
    if (e.structureSum > 0.0f)
        return chooseFallback(bot, e.structure, e.structureSlot, true, true, false, slope, e.structureSum, radio,
                              e.currentRated);
    return dropTarget(bot, e.current);
}

// The rating of one enemy the bot has spotted; false when it is passed over.
bool BBFire3d::rateSpotted(Bot* bot, Evaluation& e, Bot::SpottedObject& spotted, float& rating) {
    const unsigned int h = spotted.getHandle();
    Information* target = informationManager->getInformation(h);
    if (target == nullptr || !isEnemy(bot, *target, e.side)) return false;
    Information* primary = primaryOf(*target, e.side);
    if (primary == nullptr || !isFightable(*target) || missedLately(h, e.now)) return false;
    const float attack = attackFactor(bot, h, e.now);

    // Place and motion are taken from the primary object, while strength type, occupancy and parts
    // are taken from the target itself.
    const zarn::Pos3 q = fire::expectedPosition(*primary, spotted.worldPosition);
    zarn::Vec3 towards;
    const float d = fire::distanceTowards(e.position, q, towards);

    const int targetType = static_cast<IPIPhysical*>(target->getPlugIn(IPTPhysical))->getStrengthType();
    const fire::WeaponScores scores = fire::rateWeapons(e.armament->getWeapons(), targetType, &spotted);
    if (scores.bestTemplate == nullptr) return false;
    e.ratedSlot = scores.slot;
    // An enemy lost from view 20 s ago counts half.
    const float view = spotted.lost ? 1.0f / (1.0f + 0.05f * (e.now - spotted.lostTime)) : 1.0f;
    const float range = fire::rangeFactor(*e.vehicle, *e.armament, e.mobile, *primary, d, scores.maxRange, towards);

    // A gun that cannot move needs a free line of fire.
    if (d <= 0.89f * scores.maxRange && e.mobile == nullptr &&
        fire::lineOfFireBlocked(bot, *e.vehicle, *target, *primary, fire::aimPoint(*target, spotted.localOffset), e.now,
                                bot->getLodLevel() != BLLFull))
        return false;
    const float areaFactor = e.areaFactor(q);
    if (target->getPlugIn(IPTUnit) == nullptr || !vehicleOccupied(h, e.side)) return false;

    fire::PartSums parts = fire::walkParts(bot, *target, h, e.side, *e.unit, e.ownType, areaFactor, *e.orders);
    float distance = 0.0f;
    // Distance works in opposite directions for the two kinds. With a range of 300, an aircraft at
    // 90 gets 0.8 and nothing from 450 on, whereas a ground target at 90 gets 0.1 and reaches 1
    // only at 900.
    if (primary->isOfType(ITAir)) {
        distance = std::max(1.0f - d / (1.5f * scores.maxRange), 0.0f);
        // Anti-aircraft weapons double the worth of a flying target, which draws them to aircraft
        // before ground targets of like value.
        if (e.armament->isAntiAircraft()) parts.value = parts.value * 2.0f;
    } else {
        distance = std::min(d / (3.0f * scores.maxRange), 1.0f);
    }
    float r = distance * fire::facing(*e.vehicle, towards) * scores.best * view * range * attack * parts.value;
    // A spotted harmless enemy is marked down to a third and still competes with the rest;
    // rateKnown sets such enemies aside instead.
    if (float(bot->getHarmlessThrsh()) >= parts.threat) r = r * 0.33f;
    rating = r;
    return true;
}

// The rating of one enemy the side knows around the aircraft, which the bot has not spotted.
void BBFire3d::rateKnown(Bot* bot, Evaluation& e, unsigned int h) {
    Information* target = informationManager->getInformation(h);
    // Objects with a sighting were dealt with in the first pass, so rating them here would count
    // them twice.
    if (target == nullptr || bot->getSpottedObjectFromHandle(h) != nullptr || !isEnemy(bot, *target, e.side)) return;
    Information* primary = primaryOf(*target, e.side);
    if (primary == nullptr || !isFightable(*target) || missedLately(h, e.now)) return;
    const float attack = attackFactor(bot, h, e.now);

    zarn::Pos3 q = target->getPosition();
    // There is no sighting to extrapolate from, so the position is the recorded one unless the
    // primary can estimate its own movement.
    if (const auto* mobile = static_cast<const IPIMobile*>(primary->getPlugIn(IPTMobile)))
        mobile->getPositionEstimate(q);
    zarn::Vec3 towards;
    const float d = fire::distanceTowards(e.position, q, towards);

    const int targetType = static_cast<IPIPhysical*>(target->getPlugIn(IPTPhysical))->getStrengthType();
    // Without a sighting there are no damage tallies to pass, so earlier poor results against this
    // object do not lower the scores.
    const fire::WeaponScores scores = fire::rateWeapons(e.armament->getWeapons(), targetType, nullptr);
    if (scores.bestTemplate == nullptr) return;
    e.ratedSlot = scores.slot;
    const float range = fire::rangeFactor(*e.vehicle, *e.armament, e.mobile, *primary, d, scores.maxRange, towards);
    // Far off: only where the aircraft's path search does not reach.
    if (d > 0.89f * scores.maxRange &&
        (e.mobile == nullptr || fire::validPosition(e.mobile->getVehicleNumber(), *target)))
        return;
    const float face = fire::facing(*e.vehicle, towards);

    // Structures and empty vehicles: worth their heat, where the aircraft points.
    const bool hasUnit = target->getPlugIn(IPTUnit) != nullptr;
    // A structure needs no unit plug-in to count here; a vehicle without one is not treated as
    // empty.
    if (target->isOfType(ITStructure) || (hasUnit && !vehicleOccupied(h, e.side))) {
        float s = face * std::min(d / (3.0f * scores.maxRange), 1.0f) * target->getTemperature() * scores.best;
        if (e.orders->matches(h)) s = s * fire::memoryOrderFactor(bot);
        e.structureSum += s;
        // The slot is kept with the object, so the weapon handed over later belongs to the
        // structure chosen.
        if (s > e.structureBest) {
            e.structureBest = s;
            e.structure = h;
            e.structureSlot = scores.slot;
        }
        return;
    }
    // Neither a structure nor a unit: there is nothing to rate.
    if (!hasUnit) return;

    const fire::PartSums parts =
        fire::walkParts(bot, *target, h, e.side, *e.unit, e.ownType, e.areaFactor(q), *e.orders);
    const float distance = primary->isOfType(ITAir) ? std::max(1.0f - d / (1.5f * scores.maxRange), 0.0f)
                                                    : std::min(d / (3.0f * scores.maxRange), 1.0f);
    // There is no view factor here, since the object was not sighted, and the parts enter through
    // unitSum where rateSpotted uses value.
    const float r = distance * face * scores.best * range * attack * parts.unitSum;
    // Only enemies whose threat exceeds the harmless threshold compete with the sighted ones. With
    // a threshold of 5, a threat of 5 still counts as harmless and goes to the fallback below.
    if (float(bot->getHarmlessThrsh()) < parts.threat) {
        e.keep(bot, *this, h, r);
    } else if (r > e.harmlessBest) {
        e.harmlessBest = r;
        e.harmless = h;
        e.harmlessSlot = scores.slot;
    }
}

}  // namespace vosk::qv::ai
