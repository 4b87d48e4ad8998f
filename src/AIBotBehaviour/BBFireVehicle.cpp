/*
 * Holds the free functions that score a target for a vehicle's weapons, heading and range, and the
 * steps from which a derived behaviour builds its urgency. A full evaluation passes openEvaluation
 * and then openVehicle; false from either means the result is already final. chooseBest,
 * chooseFallback and dropTarget close it by writing the changed flag and the urgency and by
 * preparing or un-initiating the generator. Between full evaluations keepKnownTarget carries the
 * stored urgency on. The weapon slots and aiming failures live in mBooks, the object, urgency and
 * flag of each bot in the base class.
 */
#include "AIBotBehaviour/BBFireVehicle.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "AI/IAIPathfinding.h"
#include "AI/IAISettings.h"
#include "AI/IAITimer.h"
#include "AIBot/SpottedObject.h"
#include "AIBotBehaviour/FireRatings.h"
#include "AIBotBehaviourPattern/BBPFire.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIStrategicEntity/AIStrategicArea.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace fire {

namespace {

float lengthOf(const zarn::Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float dotOf(const zarn::Vec3& a, const zarn::Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

// Replaces the best score only by a strictly greater one, so the first of equal weapons wins and a
// strength of 0 is never chosen. With every weapon skipped, the slot stays -1 and the template
// null.
WeaponScores rateWeapons(const std::vector<Weapon*>& weapons, int targetType, const Bot::SpottedObject* tallies,
                         float minimumRangeAt) {
    WeaponScores scores;
    // The spotted records' tallies hold eight weapon slots.
    const int slots = std::min(int(weapons.size()), Bot::SpottedObject::kWeapons);
    for (int i = 0; i < slots; ++i) {
        const Weapon* weapon = weapons[size_t(i)];
        if (weapon == nullptr || weapon->getTemplate() == nullptr) continue;
        const WeaponTemplate& t = *weapon->getTemplate();
        // Taken before the checks below, so a weapon that is empty or too close to its target
        // still counts towards the greatest range.
        scores.maxRange = std::max(scores.maxRange, t.maxRange);
        if (minimumRangeAt >= 0.0f && minimumRangeAt < t.minRange) continue;
        const int rounds = weapon->getAmmo();
        const float n = rounds == -1 ? 65536.0f : float(rounds);
        if (!(n > 0.0f)) continue;
        // Fired damage that did not arrive lowers the score, less so the more rounds are left.
        // Strength 8 with 10 rounds and no tallies scores 8 / (1 + 10 / 10) = 4; a loss of 4 makes
        // spent 80 and the score 8 / (1 + 90 / 10) = 0.8.
        const float spent = tallies != nullptr ? 20.0f * (tallies->firedDamage[i] - tallies->dealtDamage[i]) : 0.0f;
        const float score = float(t.getStrengthAgainst(targetType)) / (1.0f + (spent + 10.0f) / n);
        if (score > scores.best) {
            scores.best = score;
            scores.slot = i;
            scores.bestTemplate = &t;
        }
    }
    return scores;
}

float facing(Information& vehicle, const zarn::Vec3& direction) {
    const zarn::Mat4& m = vehicle.getTransformation();
    const zarn::Vec3 forward(m(2, 0), m(2, 1), m(2, 2));
    // Expects a direction of unit length. A target straight to the side gives 0.5; from a dot
    // product of -0.5 downwards the floor holds the result at 0.25, so a target behind is never
    // rated 0.
    return 0.5f * std::max(1.0f + dotOf(forward, direction), 0.5f);
}

float rangeFactor(Information& rater, const IPIArmament& armament, const IPIMobile* raterMobile, Information& target,
                  float d, float maxRange, const zarn::Vec3& direction) {
    const auto* mobile = static_cast<const IPIMobile*>(target.getPlugIn(IPTMobile));
    const zarn::Vec3 speed = mobile != nullptr ? mobile->getSpeed() : zarn::Vec3(0.0f, 0.0f, 0.0f);
    const float speedLength = lengthOf(speed);
    // An aircraft not settled here, slow and near without anti-aircraft weapons or beyond 0.9 of
    // the range with them, goes on to the ordinary speed and range rules.
    if (!rater.isOfType(ITAir) && target.isOfType(ITAir)) {
        if (!armament.isAntiAircraft()) {
            if (d > 0.5f * maxRange || speedLength > 15.0f) return 0.0f;
        } else if (d < 0.9f * maxRange) {
            return 1.0f;
        }
    }
    if (mobile == nullptr) return 1.0f;
    if (d <= maxRange) return 1.0f / (1.0f + 0.5f * speedLength);
    const float ownTop = raterMobile != nullptr ? raterMobile->getMaxSpeed() : 0.0f;
    if (mobile->getMaxSpeed() - ownTop <= 5.0f) return 0.25f;
    const zarn::Vec3 ownSpeed = raterMobile != nullptr ? raterMobile->getSpeed() : zarn::Vec3(0.0f, 0.0f, 0.0f);
    const zarn::Vec3 side(direction.z, 0.0f, -direction.x);  // (0, 1, 0) x D
    // Each speed difference is cut at 0, so a target coming closer gains nothing over one that
    // keeps its distance. Drawing away at 3 from a rater at rest gives 0.25 / (1 + 6 + 0 + 1.5) =
    // 0.029.
    return 0.25f / (1.0f + 2.0f * std::max(dotOf(speed, direction) - dotOf(ownSpeed, direction), 0.0f) +
                    2.0f * std::max(dotOf(speed, side) - dotOf(ownSpeed, side), 0.0f) + 0.5f * speedLength);
}

// Starts with the target under its own handle and follows the secondary objects until a handle has
// no record, which ends the walk. Parts without a unit plug-in add nothing, not even the 1 of the
// unit sum.
PartSums walkParts(Bot* bot, Information& target, unsigned int handle, int side, const IPIUnit& ownUnit, int ownType,
                   float areaFactor, OrderMatch& orders) {
    PartSums sums;
    const auto* targetPhysical = static_cast<const IPIPhysical*>(target.getPlugIn(IPTPhysical));
    const int targetType = targetPhysical != nullptr ? targetPhysical->getStrengthType() : CSTNumberOfTypes;
    const float armour = armourValue(targetType);
    const float ownAgainstTarget = ownUnit.getBattleStrength(targetType);
    unsigned int partHandle = handle;
    Information* part = &target;
    int iterator = target.getFirstSecondaryObjectIterator();
    while (part != nullptr) {
        if (const auto* u = static_cast<const IPIUnit*>(part->getPlugIn(IPTUnit))) {
            const float strength = u->getBattleStrength(ownType);
            sums.threat += strength;
            const bool ordered = orders.matches(partHandle);
            const float k = ordered ? memoryOrderFactor(bot) : 1.0f;
            // Armour value and own strength are those for the target's type, whatever the part's.
            // Temperature 2, part strength 3 and own strength 5 with armour 1, no order and area
            // factor 0.75 add 7.5.
            sums.value += (part->getTemperature() + strength + ownAgainstTarget) * armour * k * areaFactor;
            const auto* physical = static_cast<const IPIPhysical*>(part->getPlugIn(IPTPhysical));
            const int partType = physical != nullptr ? physical->getStrengthType() : targetType;
            const float danger = part->getTemperature() * (strength + ownUnit.getBattleStrength(partType));
            sums.unitSum += ordered && danger != 0.0f ? k : 1.0f;
        }
        partHandle = target.getSecondaryObject(iterator, side);
        part = informationManager != nullptr ? informationManager->getInformation(partHandle) : nullptr;
    }
    return sums;
}

zarn::Pos3 aimPoint(Information& target, const zarn::Vec3& local) {
    const zarn::Mat4& m = target.getTransformation();
    return zarn::Pos3(local.x * m(0, 0) + local.y * m(1, 0) + local.z * m(2, 0) + m(3, 0),
                      local.x * m(0, 1) + local.y * m(1, 1) + local.z * m(2, 1) + m(3, 1),
                      local.x * m(0, 2) + local.y * m(1, 2) + local.z * m(2, 2) + m(3, 2));
}

// Without an environment to ask, the line counts as free. The own object and the target are
// ignored because the line runs from one to the other and could otherwise hit them.
bool lineOfFireBlocked(Bot* bot, Information& own, Information& target, Information& mover, const zarn::Pos3& aim,
                       float now, bool lodFlag) {
    if (IAIEnvironment::instance == nullptr) return false;
    AIPlayer* player = bot->getPlayer();
    const zarn::Mat4& eye = player != nullptr ? player->getCameraTransformation() : zarn::Mat4::getIdentity();
    zarn::Pos3 to = aim;
    if (const auto* mobile = static_cast<const IPIMobile*>(mover.getPlugIn(IPTMobile))) {
        zarn::Pos3 later;
        mobile->getPositionEstimate(now, later);
        const zarn::Pos3& at = target.getPosition();
        to = zarn::Pos3(to.x + later.x - at.x, to.y + later.y - at.y, to.z + later.z - at.z);
    }
    const std::vector<IAIObject*> ignore = {own.getAIObject(), target.getAIObject()};
    return IAIEnvironment::instance->collideLineWithWorld(zarn::Pos3(eye(3, 0), eye(3, 1), eye(3, 2)), to, ignore,
                                                          lodFlag, 0.7f, true);
}

float distanceTowards(const zarn::Pos3& from, const zarn::Pos3& to, zarn::Vec3& direction) {
    direction = zarn::Vec3(to.x - from.x, to.y - from.y, to.z - from.z);
    const float length = lengthOf(direction);
    // Skipped at length 0 to avoid dividing by zero; the direction is then the zero vector, for
    // which facing gives 0.5.
    if (length > 0.0f) direction = zarn::Vec3(direction.x / length, direction.y / length, direction.z / length);
    return std::max(length, 0.5f);
}

bool validPosition(int vehicleNumber, Information& target) {
    const IAIPathfinding* paths = IAIPathfinding::getInstance();
    if (paths == nullptr) return true;
    const zarn::Pos3& at = target.getPosition();
    return paths->isValidPosition(vehicleNumber, zarn::Pos2(at.x, at.z));
}

}  // namespace fire

BBFireVehicle::BBFireVehicle(unsigned char id, unsigned char priority, BBPFire* generator,
                             std::list<unsigned char> bits, UrgeCurve* curve, float* inhibitors)
    : BotBehaviour(id, priority, generator, std::move(bits), curve, inhibitors), mBooks(botCapacity()) {
    allocateObjects();
    setAllBots(0.0f, true);
    if (generator != nullptr) generator->setUrgencyGenerator(this);
}

BBFireVehicle::~BBFireVehicle() = default;

int BBFireVehicle::getWeaponSlot(Bot* bot) const { return mBooks.weaponSlot(bot != nullptr ? slot(bot) : -1); }

BBFireVehicle::BBPFeedback* BBFireVehicle::getBBPFeedback(unsigned int handle) { return mBooks.feedback(handle); }

// On true the caller goes on rating; on false the result is the final urgency. The generator is
// checked before the short update because keepKnownTarget uses it without a test of its own.
bool BBFireVehicle::openEvaluation(Bot* bot, bool fullUpdate, const char* source, Basis& basis, float& result) {
    result = 0.0f;
    if (bot == nullptr || slot(bot) < 0) return false;
    if (getPlanGenerator() == nullptr) {
        setUrgency(bot, 0.0f);
        return false;
    }
    if (!fullUpdate) {
        result = keepKnownTarget(bot);
        return false;
    }
    basis.now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
    purge(basis.now);
    if (bot->getBotType() != 0)
        reportAIAssertion(source, __LINE__, "pRawBot->getBotType() == Bot::BotMain",
                          "Bot has not BotMain.h implementation");
    basis.side = bot->getSide();
    basis.current = getObject(slot(bot));
    return true;
}

// Must follow openEvaluation, since both failure paths hand basis.current to dropTarget, which
// derives the changed flag from it. The armament may come from another object, while unit and
// strength type are the vehicle's own.
bool BBFireVehicle::openVehicle(Bot* bot, const char* source, Information* vehicle, Information* armed, Basis& basis,
                                float& result) {
    if (vehicle == nullptr) {
        reportAIAssertion(source, __LINE__, "botEquipment", "Bot equipment missing");
        result = dropTarget(bot, basis.current);
        return false;
    }
    basis.vehicle = vehicle;
    basis.unit = static_cast<IPIUnit*>(vehicle->getPlugIn(IPTUnit));
    const auto* physical = static_cast<const IPIPhysical*>(vehicle->getPlugIn(IPTPhysical));
    basis.armament = armed != nullptr ? static_cast<IPIArmament*>(armed->getPlugIn(IPTArmament)) : nullptr;
    if (basis.unit == nullptr || physical == nullptr || basis.armament == nullptr) {
        const AIObject* object = vehicle->getAIObject();
        zarn::Debug::constdebug(zarn::DTAssert, source, __LINE__, "botUnit && botPhysical && botArmament")
            << "Bot equipment missing necessary plugins: " << (object != nullptr ? object->getAIName() : "")
            << " UnitType: " << static_cast<const void*>(basis.unit);
        result = dropTarget(bot, basis.current);
        return false;
    }
    basis.ownType = physical->getStrengthType();
    basis.position = vehicle->getPosition();
    basis.area = fire::orderedArea(bot);
    basis.baseFactor = basis.area != nullptr && !basis.area->isInside(basis.position) ? 0.75f : 1.0f;
    return true;
}

float BBFireVehicle::keepKnownTarget(Bot* bot) {
    PlanGenerator* generator = getPlanGenerator();
    if (!generator->isInitiated(bot)) {
        setChangedTarget(bot, false);
        setUrgency(bot, 0.0f);
        return 0.0f;
    }
    // The target is gone: firing target, generator and urgency are reset, but the stored object
    // handle stays, so the next full evaluation still reads it as basis.current.
    if (informationManager == nullptr || informationManager->getInformation(getObject(slot(bot))) == nullptr) {
        setChangedTarget(bot, true);
        bot->setFiringTarget(kNoInformation);
        generator->unInit(bot);
        setUrgency(bot, 0.0f);
        return 0.0f;
    }
    setChangedTarget(bot, false);
    bot->addToFireInclination(getUrgency(bot));
    return getUrgency(bot);
}

void BBFireVehicle::purge(float now) { mBooks.purge(now); }

bool BBFireVehicle::isEnemy(Bot* bot, Information& target, int side) const {
    if (target.getSide() != side) return true;
    AIObject* object = target.getAIObject();
    AIPlayer* player = bot->getPlayer();
    zarn::streamWarning() << "Object " << (object != nullptr ? object->getObjectTypeName() : std::string())
                          << " has same side as " << (player != nullptr ? player->getName() : std::string()) << " "
                          << bot->getBotId();
    return false;
}

bool BBFireVehicle::isFightable(Information& target) {
    const auto* physical = static_cast<const IPIPhysical*>(target.getPlugIn(IPTPhysical));
    return physical != nullptr && !target.isOfType(ITLowPriority) && !target.isOfType(ITVegetation) &&
           !target.isOfType(ITNoTemperature) && physical->getHealth() > 0.0f;
}

// The lookup makes a record with the time -10000 for an object that has none, so one never missed
// lies far outside the 20 s. A miss at 85 still counts at 100 and has lapsed at 105.
bool BBFireVehicle::missedLately(unsigned int handle, float now) {
    const BBPFeedback* feedback = getBBPFeedback(handle);
    return feedback != nullptr && now - feedback->time < 20.0f;
}

// Favours the target under attack with a bonus that fades: 1.5 at the start, 1.25 after 15 s, 1
// from 30 s on.
float BBFireVehicle::attackFactor(Bot* bot, unsigned int handle, float now) {
    float since = 0.0f;
    if (!bot->isAttacking(handle, since)) return 1.0f;
    return 1.5f - 0.5f * std::clamp((now - since) / 30.0f, 0.0f, 1.0f);
}

// The object is set here only when the current target is kept, so the caller must already have
// stored the best rated candidate as the bot's object.
float BBFireVehicle::chooseBest(Bot* bot, float best, unsigned int current, float currentUrgency, bool currentRated,
                                int chosenSlot, float radio, float weight, bool known) {
    // Kept: the best weapon against the top-rated object; a new target: the weapon-slot entry.
    int handedSlot = getWeaponSlot(bot);
    // The factor 1.2 stops the bot from switching between near equals: a current rating of 10
    // stands against a best of 11 (12 > 11) but gives way to 13. A current target that was not
    // rated cannot be kept.
    if (currentRated && 1.2f * currentUrgency > best) {
        setObject(bot, current);
        handedSlot = chosenSlot;
    } else {
        currentRated = false;
    }
    prepare(bot, handedSlot, false, false, known);
    setChangedTarget(bot, !currentRated);
    // Rests on the best rating even when a lower rated current target was kept.
    const float urgency = fire::chosenUrgency(bot, getId(), best, radio, weight);
    setUrgency(bot, urgency);
    return urgency;
}

float BBFireVehicle::chooseFallback(Bot* bot, unsigned int handle, int weaponSlot, bool a, bool b, bool known,
                                    float slope, float value, float radio, bool currentRated) {
    setChangedTarget(bot, !currentRated);
    setObject(bot, handle);
    prepare(bot, weaponSlot, a, b, known);
    float urgency = DecleiningSlopeCurve::calculate(slope) * radio * value;
    // The inclination gets the urgency without the order factor: at 0.3 and a factor of 1.5 it
    // grows by 0.3, while 0.45 is stored and returned.
    bot->addToFireInclination(urgency);
    if (fire::generallyOrdered(bot, getId())) urgency = urgency * fire::memoryOrderFactor(bot);
    setUrgency(bot, urgency);
    return urgency;
}

// Clears the object handle too, unlike keepKnownTarget for a vanished target, so the next
// evaluation starts without a current one.
float BBFireVehicle::dropTarget(Bot* bot, unsigned int previous) {
    // A bot that had no target and still has none would otherwise tell of a change at every
    // decision.
    setChangedTarget(bot, previous != kNoInformation);
    bot->setFiringTarget(kNoInformation);
    if (PlanGenerator* generator = getPlanGenerator()) generator->unInit(bot);
    setUrgency(bot, 0.0f);
    setObject(bot, kNoInformation);
    return 0.0f;
}

}  // namespace vosk::qv::ai
