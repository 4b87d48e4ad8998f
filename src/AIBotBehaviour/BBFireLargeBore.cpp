/*
 * Rates enemies in two passes that share one Evaluation on the stack: first the bot's spotted
 * enemies, then those its side knows nearby. A known enemy whose threat exceeds the bot's harmless
 * threshold competes for the main choice and is written to the bot's slot at once; other
 * candidates are kept aside as a fallback. A main choice beats a fallback whatever their ratings,
 * and with neither the target is dropped. The vehicle record and the means of moving may come from
 * the caller, so a gun can be rated from a place other than the bot's equipment.
 */
#include "AIBotBehaviour/BBFireLargeBore.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AI/IAITimer.h"
#include "AIBot/SpottedObject.h"
#include "AIBotBehaviour/FireRatings.h"
#include "AIBotBehaviourPattern/BBPFire.h"
#include "AIBotBehaviourPattern/BBPFire2d.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIKnowledge/Knowledge/VehicleOccupied.h"
#include "AIStrategicEntity/AIStrategicArea.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kLargeBoreSource = "AIBotBehaviour/BBFireLargeBore";

// The unit vector from one point to another; the zero vector when they coincide.
zarn::Vec3 unitFromTo(const zarn::Vec3& from, const zarn::Vec3& to) {
    zarn::Vec3 v(to.x - from.x, to.y - from.y, to.z - from.z);
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Coinciding points would divide by zero. A step of (3, 0, 4) has length 5 and yields (0.6, 0,
    // 0.8).
    return length > 0.0f ? zarn::Vec3(v.x / length, v.y / length, v.z / length) : zarn::Vec3(0.0f, 0.0f, 0.0f);
}

const AIObjectControlInfo* controlInfoOf(Information& vehicle) {
    const AIObject* object = vehicle.getAIObject();
    return object != nullptr ? dynamic_cast<const AIObjectControlInfo*>(object->getPlugIn(AOKControlInfo)) : nullptr;
}

// Whether the gun can turn to the direction; a gun without control information is not limited.
bool gunTurnsTo(const AIObjectControlInfo* control, const zarn::Vec3& direction) {
    return control == nullptr || control->validateCameraDirectionYaw(direction);
}

// The record, for the side, of the first secondary object of the vehicle's object.
Information* firstSecondaryOf(Information& vehicle, int side) {
    const AIObject* object = vehicle.getAIObject();
    int iterator = 0;
    AIObject* secondary = object != nullptr ? object->getFirstSecondaryObject(iterator) : nullptr;
    return secondary != nullptr && informationManager != nullptr
               ? informationManager->getInformation(secondary->getInformation(side))
               : nullptr;
}

}  // namespace

// What one full evaluation keeps while it rates.
struct BBFireLargeBore::Evaluation : Basis {
    IPIMobile* mobile = nullptr;  // null: the gun cannot move
    const AIObjectControlInfo* control = nullptr;
    fire::OrderMatch* orders = nullptr;
    float currentUrgency = 0.0f;
    bool currentRated = false;
    // The main choice has no handle here, since rateKnown stores it with setObject; the fallback
    // keeps its own so that it cannot overwrite that.
    float mainBest = 0.0f;
    int mainSlot = -1;
    bool mainFlag = false;
    float fallbackBest = 0.0f;
    unsigned int fallback = kNoInformation;
    int fallbackSlot = -1;
    bool fallbackFlag = false;

    bool fixed() const { return mobile == nullptr; }
    // A gun that can move loses a quarter for a target outside the area: a base of 0.75 becomes
    // 0.5625. A fixed gun keeps the base.
    float areaFactor(const zarn::Pos3& q) const {
        return !fixed() && area != nullptr && !area->isInside(q) ? baseFactor * 0.75f : baseFactor;
    }
    // Beyond 0.89 of the range: never for a fixed gun, and only where the vehicle's path search
    // does not reach.
    bool tooFar(float d, float maxRange, Information& target) const {
        // fixed() must be tested first, as mobile is null for such a gun. With a range of 1000 the
        // limit is 890.
        return d > 0.89f * maxRange && (fixed() || fire::validPosition(mobile->getVehicleNumber(), target));
    }
    void offerFallback(unsigned int h, float r, int weaponSlot, bool known) {
        // Ties and ratings of 0 are refused, so of equal offers the first stays.
        if (!(r > fallbackBest)) return;
        fallbackBest = r;
        fallback = h;
        fallbackSlot = weaponSlot;
        fallbackFlag = known;
    }
};

BBFireLargeBore::BBFireLargeBore(unsigned char id, unsigned char priority, BBPFire* generator,
                                 std::list<unsigned char> bits, UrgeCurve* curve, float* inhibitors, bool gunPart)
    : BBFireVehicle(id, priority, generator, std::move(bits), curve, inhibitors), mGunPart(gunPart) {}

BBFireLargeBore::~BBFireLargeBore() = default;

void BBFireLargeBore::initializeGenerator(Bot* bot, int weaponSlot, bool targetUnoccupied, bool flag, bool known) {
    // The target is read from the bot's slot, so it must be stored there before this runs.
    const unsigned int target = getObject(slot(bot));
    bot->setFiringTarget(target);
    auto* generator = static_cast<BBPFire*>(getPlanGenerator());
    if (generator == nullptr) return;
    // Type 2 vouches for the unchecked cast to BBPFire2d, whose init also takes known.
    if (generator->getImplementationType() == 2)
        static_cast<BBPFire2d*>(generator)->init(bot, target, weaponSlot, targetUnoccupied, flag, known);
    else
        generator->init(bot, target, weaponSlot, targetUnoccupied, flag);
}

void BBFireLargeBore::prepare(Bot* bot, int weaponSlot, bool a, bool b, bool known) {
    initializeGenerator(bot, weaponSlot, a, b, known);
}

float BBFireLargeBore::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    Information* vehicle = bot != nullptr && informationManager != nullptr
                               ? informationManager->getInformation(bot->getCurrentEquipment())
                               : nullptr;
    auto* mobile = vehicle != nullptr ? static_cast<IPIMobile*>(vehicle->getPlugIn(IPTMobile)) : nullptr;
    return calculateUrgency(bot, fullUpdate, weight, vehicle, mobile);
}

float BBFireLargeBore::calculateUrgency(Bot* bot, bool fullUpdate, float weight, Information* vehicle,
                                        IPIMobile* mobile) {
    Evaluation e;
    float result = 0.0f;
    if (!openEvaluation(bot, fullUpdate, kLargeBoreSource, e, result)) return result;
    // The armament may sit on another record than the control information: with the gun-part flag
    // it comes from the secondary object, while vehicle still supplies the latter.
    Information* armed = vehicle != nullptr && mGunPart ? firstSecondaryOf(*vehicle, e.side) : vehicle;
    if (!openVehicle(bot, kLargeBoreSource, vehicle, armed, e, result)) return result;
    e.mobile = mobile;
    e.control = controlInfoOf(*vehicle);
    // Lives in this stack frame and is shared by both passes, so e must not outlive the call.
    fire::OrderMatch orders(bot, getId());
    e.orders = &orders;

    for (Bot::SpottedObject* spotted : bot->getSpottedEnemyObjects())
        if (spotted != nullptr) rateSpotted(bot, e, *spotted);
    // With anti-aircraft armament this pass is skipped, mainBest stays 0 and a spotted enemy can
    // be chosen as a fallback at best.
    if (!e.armament->isAntiAircraft() && IAIEnvironment::instance != nullptr) {
        std::vector<unsigned int> known;
        IAIEnvironment::instance->getEnemyObjects(known, bot, 850.0f);
        for (unsigned int h : known) rateKnown(bot, e, h);
    }

    const float radio = fire::radioFactor(bot);
    if (e.mainBest > 0.0f)
        return chooseBest(bot, e.mainBest, e.current, e.currentUrgency, e.currentRated, e.mainSlot, radio, weight,
                          e.mainFlag);
    // The fallback passes twice its rating along with the rating itself: 0.4 goes in as 0.8 and
    // 0.4.
    if (e.fallbackBest > 0.0f)
        return chooseFallback(bot, e.fallback, e.fallbackSlot, false, false, e.fallbackFlag, 2.0f * e.fallbackBest,
                              e.fallbackBest, radio, e.currentRated);
    return dropTarget(bot, e.current);
}

// An enemy the bot has spotted: only ever a fallback.
void BBFireLargeBore::rateSpotted(Bot* bot, Evaluation& e, Bot::SpottedObject& spotted) {
    const unsigned int h = spotted.getHandle();
    Information* target = informationManager->getInformation(h);
    if (target == nullptr || !isEnemy(bot, *target, e.side) || !isFightable(*target)) return;
    if (spotted.isPassedOverByFire()) return;
    if (missedLately(h, e.now)) return;
    const float attack = attackFactor(bot, h, e.now);
    const zarn::Pos3 q = fire::expectedPosition(*target, spotted.worldPosition);
    zarn::Vec3 towards;
    const float d = fire::distanceTowards(e.position, q, towards);

    // The plug-in is used without a null test, so the isFightable check has to come first.
    const int targetType = static_cast<IPIPhysical*>(target->getPlugIn(IPTPhysical))->getStrengthType();
    const std::vector<Weapon*>& weapons = e.armament->getWeapons();
    const fire::WeaponScores scores = fire::rateWeapons(weapons, targetType, &spotted, d);
    if (scores.bestTemplate == nullptr) return;

    const zarn::Pos3 aim = fire::aimPoint(*target, spotted.localOffset);
    float view = 1.0f;
    if (spotted.lost) {
        // Fades with the time since contact was lost: 1 at once, 0.5 after 20, 0.25 after 60.
        view = 1.0f / (1.0f + 0.05f * (e.now - spotted.lostTime));
    } else if (e.fixed()) {
        // The slot is used as an index, which relies on the bestTemplate test above.
        const zarn::Pos3 gun = weapons[size_t(scores.slot)]->getPosition();
        if (!gunTurnsTo(e.control, unitFromTo(gun, aim))) return;
    }
    const float range = fire::rangeFactor(*e.vehicle, *e.armament, e.mobile, *target, d, scores.maxRange, towards);
    if (e.tooFar(d, scores.maxRange, *target)) return;
    // Only a fixed gun is refused for a blocked line; one that can move is still rated.
    if (d <= 0.89f * scores.maxRange && e.fixed() &&
        fire::lineOfFireBlocked(bot, *e.vehicle, *target, *target, aim, e.now, false))
        return;
    const float areaFactor = e.areaFactor(q);
    if (target->getPlugIn(IPTUnit) == nullptr || !vehicleOccupied(h, e.side)) return;

    const fire::PartSums parts = fire::walkParts(bot, *target, h, e.side, *e.unit, e.ownType, areaFactor, *e.orders);
    // At range 900 a target at 300 gives x 0.5 and keeps half its value, while from 600 on x is 1,
    // the rating 0 and the offer refused. The lower clamp caps the distance factor at 0.9.
    const float x = std::clamp(1.5f * d / scores.maxRange, 0.1f, 1.0f);
    float r = parts.value * (1.0f - x) * scores.best * view * range * attack;
    if (float(bot->getHarmlessThrsh()) >= parts.threat) r = r * 0.33f;
    e.offerFallback(h, r, scores.slot, false);
}

// An enemy the side knows within 850 of the gun, spotted or not.
void BBFireLargeBore::rateKnown(Bot* bot, Evaluation& e, unsigned int h) {
    Information* target = informationManager->getInformation(h);
    if (target == nullptr || !isEnemy(bot, *target, e.side) || !isFightable(*target) || missedLately(h, e.now)) return;
    const float attack = attackFactor(bot, h, e.now);
    // No sighting gives an aim point, so the turn is tested from the camera base to the recorded
    // position.
    if (e.fixed() && e.control != nullptr) {
        zarn::Vec3 base;
        e.control->getCameraBasePos(base);
        const zarn::Pos3& at = target->getPosition();
        if (!gunTurnsTo(e.control, unitFromTo(base, zarn::Vec3(at.x, at.y, at.z)))) return;
    }
    const zarn::Pos3& at = target->getPosition();
    const zarn::Pos3 q = fire::expectedPosition(*target, zarn::Vec3(at.x, at.y, at.z));
    zarn::Vec3 towards;
    const float d = fire::distanceTowards(e.position, q, towards);

    const int targetType = static_cast<IPIPhysical*>(target->getPlugIn(IPTPhysical))->getStrengthType();
    // Without a sighting, the weapons are rated with neither a spotted object nor a distance.
    const fire::WeaponScores scores = fire::rateWeapons(e.armament->getWeapons(), targetType, nullptr);
    if (scores.bestTemplate == nullptr) return;
    const float range = fire::rangeFactor(*e.vehicle, *e.armament, e.mobile, *target, d, scores.maxRange, towards);
    if (e.tooFar(d, scores.maxRange, *target)) return;
    const float areaFactor = e.areaFactor(q);
    if (target->getPlugIn(IPTUnit) == nullptr || !vehicleOccupied(h, e.side)) return;

    const fire::PartSums parts = fire::walkParts(bot, *target, h, e.side, *e.unit, e.ownType, areaFactor, *e.orders);
    // Here the range is stretched instead of the distance: at range 900 a target at 300 gives x
    // 0.22, and x reaches 1 only at 1350, so distance costs less than for a spotted enemy.
    const float x = std::clamp(d / (1.5f * scores.maxRange), 0.1f, 1.0f);
    const float r = parts.value * (1.0f - x) * scores.best * range * attack * 0.75f;
    if (float(bot->getHarmlessThrsh()) < parts.threat) {
        // Compared with e.current, not the stored object, which setObject below changes as the
        // loop goes on.
        if (h == e.current) {
            e.currentUrgency = r;
            e.currentRated = true;
        }
        if (r > e.mainBest) {
            e.mainBest = r;
            setObject(bot, h);
            e.mainSlot = scores.slot;
            e.mainFlag = true;
        }
    } else {
        // Harmless enemies miss the main choice but escape the 0.33 that spotted ones are cut by.
        e.offerFallback(h, r, scores.slot, true);
    }
}

}  // namespace vosk::qv::ai
