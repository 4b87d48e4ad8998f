/*
 * Rates the enemies a bot has spotted and settles which one it fires at. A full update gathers the
 * bot's own data in an Evaluation, passes the spotted objects through rate, and keeps the stored
 * target when its rating comes close enough to the best. The generator is prepared with the stored
 * object, so that object has to be written before initializeGenerator runs. Short updates rate
 * nothing: they check that the target is still known and reuse the stored urgency. The feedback
 * books are kept by object and not by bot, so a failed aim against an object counts for the
 * behaviour's other bots too.
 */
#include "AIBotBehaviour/BBFire.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "AI/IAISettings.h"
#include "AI/IAITimer.h"
#include "AIBot/SpottedObject.h"
#include "AIBotBehaviour/FireRatings.h"
#include "AIBotBehaviourPattern/BBPFire.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIKnowledge/Knowledge/VehicleOccupied.h"
#include "AIStrategicEntity/AIStrategicArea.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kFireSource = "AIBotBehaviour/BBFire";
constexpr unsigned kFireSeed = 1973272912u;
// The spotted records' tallies hold this many weapon slots.
constexpr int kRatedSlots = Bot::SpottedObject::kWeapons;

float gameTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }

float vectorLength(const zarn::Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float dot(const zarn::Vec3& a, const zarn::Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The cast is unchecked, so the class and the type number have to belong together. A null plug-in
// stays null, and callers test for it.
template <class PlugIn>
PlugIn* plugIn(Information& record, int type) {
    return static_cast<PlugIn*>(record.getPlugIn(type));
}

// The point of the object the bot aims at: its sighted point in the object's frame, placed by
// the object's transformation.
zarn::Pos3 aimPoint(Information& target, const zarn::Vec3& local) {
    // The matrix holds the object's axes in rows 0 to 2 and its place in row 3, so the local point
    // is multiplied from the left as a row.
    const zarn::Mat4& m = target.getTransformation();
    return zarn::Pos3(local.x * m(0, 0) + local.y * m(1, 0) + local.z * m(2, 0) + m(3, 0),
                      local.x * m(0, 1) + local.y * m(1, 1) + local.z * m(2, 1) + m(3, 1),
                      local.x * m(0, 2) + local.y * m(1, 2) + local.z * m(2, 2) + m(3, 2));
}

// How well the weapons reach the object, by its kind and motion; `areaFactor` becomes 0.5 where the
// weapons reach it where it is (it stands still or is within their range).
float fireReachFactor(Information& target, const IPIArmament& armament, const IPIMobile* own, float d, float maxRange,
                      const zarn::Vec3& towards, float& areaFactor) {
    const auto* mobile = static_cast<const IPIMobile*>(target.getPlugIn(IPTMobile));
    // An object without a mobile plug-in counts as standing still.
    const zarn::Vec3 targetSpeed = mobile != nullptr ? mobile->getSpeed() : zarn::Vec3(0.0f, 0.0f, 0.0f);
    const float targetSpeedLength = vectorLength(targetSpeed);
    const float ownTop = own != nullptr ? own->getMaxSpeed() : 0.0f;
    if (target.isOfType(ITAir) && !armament.isAntiAircraft()) {
        // Weapons not made for aircraft reach one only within half their range and while it moves
        // at 5 or less. An aircraft that passes this test goes on to the general rules below and
        // does not take the anti-aircraft shortcut.
        if (d > 0.5f * maxRange || targetSpeedLength > 5.0f) return 0.0f;
    } else if (target.isOfType(ITAir) && d < 0.9f * maxRange) {
        return 1.0f;
    }
    if (mobile == nullptr) {
        // The assignment replaces whatever area reduction the caller had worked out; it does not
        // multiply it.
        areaFactor = 0.5f;
        return 1.0f;
    }
    if (d <= maxRange) {
        areaFactor = 0.5f;
        // Fast targets are harder to hit: standing still gives 1, a speed of 2 gives 0.5 and a
        // speed of 4 about 0.33.
        return 1.0f / (1.0f + 0.5f * targetSpeedLength);
    }
    // A target out of range that is at most 5 faster than the bot at top speed can still be caught
    // up with, so it gets a flat 0.25 whatever its present motion.
    if (mobile->getMaxSpeed() - ownTop <= 5.0f) return 0.25f;
    const zarn::Vec3 ownSpeed = own != nullptr ? own->getSpeed() : zarn::Vec3(0.0f, 0.0f, 0.0f);
    // (0, 1, 0) x D.
    const zarn::Vec3 side(towards.z, 0.0f, -towards.x);
    // For a faster target only the speed at which it draws away or slips to the one side counts
    // against it; negative differences are cut to 0. Fleeing straight ahead at 20 from a bot
    // following at 10 gives 0.25 / (1 + 20 + 0 + 10), about 0.008.
    return 0.25f / (1.0f + 2.0f * std::max(dot(targetSpeed, towards) - dot(ownSpeed, towards), 0.0f) +
                    2.0f * std::max(dot(targetSpeed, side) - dot(ownSpeed, side), 0.0f) + 0.5f * targetSpeedLength);
}

// Whether the gun of a bot that cannot move can turn to the point. The camera limits of the
// guns' control information are not kept yet: every direction passes, as with the full turn.
bool gunCanTurnTo(Information& /*own*/, const zarn::Pos3& /*point*/) { return true; }

}  // namespace

// What one full evaluation keeps while it rates.
struct BBFire::Evaluation {
    float now = 0.0f;
    int side = 0;
    Information* own = nullptr;
    zarn::Pos3 position;
    IPIUnit* unit = nullptr;
    IPIArmament* armament = nullptr;
    // Null for a gun that cannot move; rate then asks for a sighted target within range and a free
    // line of fire.
    IPIMobile* mobile = nullptr;
    int ownType = CSTInfantry;
    bool exposedSoldier = false;
    int soldierType = CSTInfantry;
    AIStrategicArea* area = nullptr;
    float baseFactor = 1.0f;
    // The target at the start of the evaluation, kept here because the stored object is
    // overwritten while the enemies are rated.
    unsigned int current = kNoInformation;
    // Borrowed from a local of calculateUrgency, so it is valid only during that call.
    fire::OrderMatch* orders = nullptr;
    int bestSlot = -1;  // of the object being rated
};

BBFire::BBFire(unsigned char id, unsigned char priority, BBPFire* generator, std::list<unsigned char> bits,
               UrgeCurve* curve, float* inhibitors)
    : BotBehaviour(id, priority, generator, std::move(bits), curve, inhibitors), mBooks(botCapacity()),
      mRandom(kFireSeed),
      mSelectionCurve(std::make_unique<CustomCurve>(&CustomCurve::modifiedSoftStepFunc, 0.0f, 1.0f, 0.03f)) {
    allocateObjects();
    setAllBots(0.0f, true);
    // The generator gets a pointer back to this behaviour, so the behaviour has to outlive the
    // generator's use of it.
    if (generator != nullptr) generator->setUrgencyGenerator(this);
}

BBFire::~BBFire() = default;

int BBFire::getWeaponSlot(Bot* bot) const { return mBooks.weaponSlot(bot != nullptr ? slot(bot) : -1); }

float BBFire::weaponScore(int strength, int rounds, float fired, float dealt) {
    // With 20 rounds and strength 10, a weapon whose fired and dealt damage are equal scores 10 /
    // (1 + 10 / 20), about 6.7. If one point of the fired damage was not dealt, the score falls to
    // 10 / (1 + 30 / 20) = 4. Plenty of rounds softens both terms.
    const float n = rounds == -1 ? 65536.0f : float(rounds);
    // This also keeps the division below away from zero rounds.
    if (!(n > 0.0f)) return 0.0f;
    return float(strength) / (1.0f + (20.0f * (fired - dealt) + 10.0f) / n);
}

BBFire::BBPFeedback* BBFire::getBBPFeedback(unsigned int handle) { return mBooks.feedback(handle); }

void BBFire::initializeGenerator(Bot* bot, int weaponSlot, bool targetUnoccupied, bool flag) {
    // The target is read from the stored object and not passed in, so setObject has to come first.
    const unsigned int target = getObject(slot(bot));
    bot->setFiringTarget(target);
    if (auto* generator = static_cast<BBPFire*>(getPlanGenerator()))
        generator->init(bot, target, weaponSlot, targetUnoccupied, flag);
}

// Ends firing for this decision and returns 0, so callers can return its result directly. It
// compares the stored object as it finds it: a caller that clears the object beforehand reports no
// change of target. It does not clear the object itself.
float BBFire::drop(Bot* bot) {
    // A change only for a bot that had a target: one that had none would otherwise tell of a
    // change at every decision (while it stands in deep water, for one).
    setChangedTarget(bot, getObject(slot(bot)) != kNoInformation);
    bot->setFiringTarget(kNoInformation);
    getPlanGenerator()->unInit(bot);
    setUrgency(bot, 0.0f);
    return 0.0f;
}

float BBFire::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    const int id = bot != nullptr ? slot(bot) : -1;
    if (id < 0) return 0.0f;
    PlanGenerator* generator = getPlanGenerator();
    if (generator == nullptr) {
        setUrgency(bot, 0.0f);
        return 0.0f;
    }
    if (!fullUpdate) {
        // Without a prepared generator there is no target to carry on with, so the urgency falls
        // to 0 until a full update chooses again.
        if (!generator->isInitiated(bot)) {
            setChangedTarget(bot, false);
            setUrgency(bot, 0.0f);
            return 0.0f;
        }
        if (informationManager == nullptr || informationManager->getInformation(getObject(id)) == nullptr)
            return drop(bot);
        setChangedTarget(bot, false);
        // The inclination is added to at each short update that keeps the target, with the urgency
        // the last full update stored.
        bot->addToFireInclination(getUrgency(bot));
        return getUrgency(bot);
    }

    Evaluation e;
    // The time is read once, so all the ratings of this evaluation measure ages against the same
    // moment.
    e.now = gameTime();
    mBooks.purge(e.now);
    if (bot->getBotType() != 0)
        reportAIAssertion(kFireSource, __LINE__, "pRawBot->getBotType() == Bot::BotMain",
                          "Bot has not BotMain.h implementation");
    e.side = bot->getSide();
    e.own = informationManager != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
    if (e.own == nullptr) {
        reportAIAssertion(kFireSource, __LINE__, "botEquipment", "Bot equipment missing");
        setObject(bot, kNoInformation);
        return drop(bot);
    }
    e.position = e.own->getPosition();
    // Ground equipment standing in water deeper than 0.75 does not fire; ships and aircraft are
    // exempt. With a water level of 10 and ground at 9.5 the depth is 0.5 and the rating goes on.
    if (!e.own->isOfType(ITNaval) && !e.own->isOfType(ITAir) && IAIEnvironment::instance != nullptr &&
        IAIEnvironment::instance->getWaterLevel(e.position.x, e.position.z) -
                IAIEnvironment::instance->getHeight(e.position.x, e.position.z) >
            0.75f)
        return drop(bot);

    e.unit = plugIn<IPIUnit>(*e.own, IPTUnit);
    auto* physical = plugIn<IPIPhysical>(*e.own, IPTPhysical);
    e.armament = plugIn<IPIArmament>(*e.own, IPTArmament);
    e.mobile = plugIn<IPIMobile>(*e.own, IPTMobile);
    AIObject* ownObject = e.own->getAIObject();
    InformationPlugIn* control = e.own->getPlugIn(IPTControlInfo);
    // The mobile plug-in is deliberately absent from this test: a fixed gun has none and is
    // handled as its own case later.
    if (e.unit == nullptr || physical == nullptr || e.armament == nullptr || control == nullptr) {
        zarn::Debug::constdebug(zarn::DTAssert, kFireSource, __LINE__,
                                "botUnit && botPhysical && botArmament && botControl")
            << "Bot equipment missing necessary plugins: " << (ownObject != nullptr ? ownObject->getAIName() : "")
            << " UnitType: " << static_cast<const void*>(e.unit);
        setObject(bot, kNoInformation);
        return drop(bot);
    }
    e.ownType = physical->getStrengthType();

    if (ownObject != nullptr) {
        const auto* unitTemplate =
            ownObject->getPlugIn(AOKUnit) != nullptr
                ? dynamic_cast<const AITemplateUnit*>(ownObject->getPlugIn(AOKUnit)->getTemplate())
                : nullptr;
        // With an exposed soldier, an enemy is also judged by its strength against the soldier's
        // type, not just the vehicle's. If the soldier's record is missing, the evaluation still
        // goes on with the vehicle's type alone.
        if (unitTemplate != nullptr && unitTemplate->hasExposedSoldier) {
            AIPlayer* player = bot->getPlayer();
            IAIObject* soldierObject = player != nullptr ? player->getSoldier() : nullptr;
            Information* soldier = soldierObject != nullptr
                                       ? informationManager->getInformation(soldierObject->getInformation(e.side))
                                       : nullptr;
            if (soldier == nullptr) {
                reportAIAssertion(kFireSource, __LINE__, "soldier != __null", "No information on default vehicle.");
            } else if (soldier->getPlugIn(IPTPhysical) == nullptr) {
                reportAIAssertion(kFireSource, __LINE__, "soldier->isPhysical()", "Default vehicle is not physical.");
            } else {
                e.exposedSoldier = true;
                e.soldierType = plugIn<IPIPhysical>(*soldier, IPTPhysical)->getStrengthType();
            }
        }
    }

    // Has to be read before the loop, which stores each new best object over it.
    e.current = getObject(id);
    e.area = fire::orderedArea(bot);
    e.baseFactor = e.area != nullptr && !e.area->isInside(e.position) ? 0.75f : 1.0f;
    fire::OrderMatch orders(bot, getId());
    e.orders = &orders;

    float best = 0.0f;
    float currentUrgency = 0.0f;
    bool currentRated = false;
    int chosenSlot = -1;
    for (Bot::SpottedObject* spotted : bot->getSpottedEnemyObjects()) {
        if (spotted == nullptr) continue;
        // Reset for each object, so a slot found for the previous one cannot be taken for this
        // one.
        e.bestSlot = -1;
        float r = 0.0f;
        if (!rate(bot, e, *spotted, r)) continue;
        const unsigned int h = spotted->getHandle();
        // The current target counts as rated even when its rating is 0; that differs from being
        // passed over.
        if (h == e.current) {
            currentUrgency = r;
            currentRated = true;
        }
        // Strictly greater: among equal ratings the first one stays, and a rating of 0 is never
        // chosen.
        if (r > best) {
            best = r;
            setObject(bot, h);
            chosenSlot = e.bestSlot;
        }
    }

    const float radio = fire::radioFactor(bot);
    if (best > 0.0f) {
        int handedSlot = getWeaponSlot(bot);
        // The current target stays unless the best is at least 1.2 times as good. Against a best
        // of 1.0, a current rating of 0.85 gives 1.02 and is kept, while 0.8 gives 0.96 and gives
        // way. When the current target is itself the best it passes this test as well.
        if (currentRated && 1.2f * currentUrgency > best) {
            // Puts back the object the loop replaced, before the generator is prepared from it.
            setObject(bot, e.current);
            handedSlot = chosenSlot;
        } else {
            // From here on the flag means that the target was kept, which is what the change
            // report below reads.
            currentRated = false;
        }
        initializeGenerator(bot, handedSlot, false, false);
        setChangedTarget(bot, !currentRated);
        const float urgency = fire::chosenUrgency(bot, getId(), best, radio, weight);
        setUrgency(bot, urgency);
        return urgency;
    }
    // Nothing to fire at: the target changed only when the bot had one (a bot that had none and
    // still has none would otherwise tell of a change at every decision).
    setChangedTarget(bot, !currentRated && e.current != kNoInformation);
    bot->setFiringTarget(kNoInformation);
    generator->unInit(bot);
    setUrgency(bot, 0.0f);
    setObject(bot, kNoInformation);
    return 0.0f;
}

// The rating of one spotted enemy; false when it is passed over.
bool BBFire::rate(Bot* bot, Evaluation& e, Bot::SpottedObject& spotted, float& rating) {
    constexpr bool kSkip = false;
    const unsigned int h = spotted.getHandle();
    // The manager is not tested again: calculateUrgency gets this far only with the bot's own
    // record, which came from it.
    Information* target = informationManager->getInformation(h);
    if (target == nullptr) return kSkip;
    if (target->getSide() == e.side) {
        AIObject* object = target->getAIObject();
        AIPlayer* player = bot->getPlayer();
        zarn::streamWarning() << "Object " << (object != nullptr ? object->getObjectTypeName() : std::string())
                              << " has same side as " << (player != nullptr ? player->getName() : std::string()) << " "
                              << bot->getBotId();
        return kSkip;
    }
    auto* physical = plugIn<IPIPhysical>(*target, IPTPhysical);
    if (physical == nullptr || target->isOfType(ITLowPriority) || target->isOfType(ITVegetation) ||
        target->isOfType(ITNoTemperature) || physical->getHealth() <= 0.0f)
        return kSkip;
    if (spotted.isPassedOverByFire()) return kSkip;
    auto* mobile = plugIn<IPIMobile>(*target, IPTMobile);

    // A failed aim at the object within 20 s: only while the two move fast enough to change that.
    if (BBPFeedback* feedback = getBBPFeedback(h); feedback != nullptr && e.now - feedback->time < 20.0f) {
        // Both speeds are added without regard to direction: 1.5 and 0.6 together pass the limit
        // of 2, while two standing objects wait until the failure is 20 s old.
        float speed = e.mobile != nullptr ? e.mobile->getSpeedMagnitude() : 0.0f;
        if (mobile != nullptr) speed += mobile->getSpeedMagnitude();
        if (speed < 2.0f) return kSkip;
        bot->setHadPrecisionTimeStamp(e.now);
    }

    float attack = 1.0f;
    if (float since = 0.0f; bot->isAttacking(h, since)) {
        // A fresh attack raises the rating by half, and the bonus fades evenly: 1.5 at the start,
        // 1.25 after 15 s and 1 from 30 s on.
        const float c = std::clamp((e.now - since) / 30.0f, 0.0f, 1.0f);
        attack = 1.5f - 0.5f * c;
    }

    const zarn::Pos3 q = fire::expectedPosition(*target, spotted.worldPosition);
    zarn::Vec3 towards(q.x - e.position.x, q.y - e.position.y, q.z - e.position.z);
    const float between = vectorLength(towards);
    // The floor of 0.5 keeps the later division by the distance bounded when the two nearly
    // coincide. The direction is scaled by the true distance instead, and stays zero when that is
    // zero.
    const float d = std::max(between, 0.5f);
    if (between > 0.0f) towards = zarn::Vec3(towards.x / between, towards.y / between, towards.z / between);

    float view = 1.0f;
    const zarn::Pos3 aim = aimPoint(*target, spotted.localOffset);
    if (spotted.lost) {
        if (e.mobile == nullptr) return kSkip;
        // The longer the enemy has been out of view, the less it counts: half after 20 s, a
        // quarter after 60 s. A gun that cannot move passes over lost enemies altogether.
        view = 1.0f / (1.0f + 0.05f * (e.now - spotted.lostTime));
    } else if (e.mobile == nullptr && !gunCanTurnTo(*e.own, aim)) {
        return kSkip;
    }

    // The weapons: the first of the highest scores against the object's strength type.
    const int targetType = physical->getStrengthType();
    const std::vector<Weapon*>& weapons = e.armament->getWeapons();
    float bestScore = 0.0f;
    float maxRange = 0.0f;
    const WeaponTemplate* bestTemplate = nullptr;
    // Limited by both counts, because the index also reads the spotted record's damage tallies.
    const int slots = std::min(int(weapons.size()), kRatedSlots);
    for (int i = 0; i < slots; ++i) {
        const Weapon* weapon = weapons[size_t(i)];
        if (weapon == nullptr || weapon->getTemplate() == nullptr) continue;
        const WeaponTemplate& t = *weapon->getTemplate();
        // The reach is the longest range among the weapons looked at, whether or not that weapon
        // scores best.
        maxRange = std::max(maxRange, t.maxRange);
        const float score = weaponScore(t.getStrengthAgainst(targetType), weapon->getAmmo(), spotted.firedDamage[i],
                                        spotted.dealtDamage[i]);
        if (score > bestScore) {
            bestScore = score;
            e.bestSlot = i;
            bestTemplate = &t;
        }
    }
    // No weapon scored above 0, for instance because all are out of rounds.
    if (bestTemplate == nullptr) return kSkip;

    // Being outside the ordered area and firing at something outside it both cost a quarter, so
    // together they leave 0.75 x 0.75 = 0.5625.
    float areaFactor = e.baseFactor;
    if (e.mobile != nullptr && !e.own->isOfType(ITAir) && e.area != nullptr && !e.area->isInside(q))
        areaFactor *= 0.75f;

    const float ownTop = e.mobile != nullptr ? e.mobile->getMaxSpeed() : 0.0f;
    // The call may overwrite areaFactor, so it has to follow the reductions above and precede the
    // sum over the parts, which uses the result.
    const float range = fireReachFactor(*target, *e.armament, e.mobile, d, maxRange, towards, areaFactor);

    // Out of reach beyond a few seconds' drive; a fixed gun needs a free line of fire.
    if (d > maxRange) {
        // With a range of 100 and a top speed of 20, targets up to 200 away pass here, though the
        // distance factor below is already 0 from 150 on.
        if (e.mobile == nullptr || d - maxRange > 5.0f * ownTop) return kSkip;
    } else if (e.mobile == nullptr && IAIEnvironment::instance != nullptr) {
        AIPlayer* player = bot->getPlayer();
        const zarn::Mat4& eye = player != nullptr ? player->getCameraTransformation() : zarn::Mat4::getIdentity();
        zarn::Pos3 to = aim;
        if (mobile != nullptr) {
            zarn::Pos3 later;
            mobile->getPositionEstimate(e.now, later);
            const zarn::Pos3& now = target->getPosition();
            // Shifts the aim point by the movement estimated for the target, keeping its offset
            // from the target's position.
            to = zarn::Pos3(to.x + later.x - now.x, to.y + later.y - now.y, to.z + later.z - now.z);
        }
        // The gun and the target would otherwise block their own line.
        const std::vector<IAIObject*> ignore = {e.own->getAIObject(), target->getAIObject()};
        if (IAIEnvironment::instance->collideLineWithWorld(zarn::Pos3(eye(3, 0), eye(3, 1), eye(3, 2)), to, ignore,
                                                           bot->getLodLevel() != BLLFull, 0.7f, true))
            return kSkip;
    }

    if (target->getPlugIn(IPTUnit) == nullptr || !vehicleOccupied(h, e.side)) return kSkip;

    // The object and its parts: what they threaten the bot with and what they are worth.
    const float armour = fire::armourValue(targetType);
    const float ownAgainstTarget = e.unit->getBattleStrength(targetType);
    float threat = 0.0f;
    float sum = 0.0f;
    unsigned int partHandle = h;
    Information* part = target;
    int iterator = target->getFirstSecondaryObjectIterator();
    // The first round handles the target itself; the secondary objects follow until a handle has
    // no record.
    while (part != nullptr) {
        const IPIUnit* u = plugIn<IPIUnit>(*part, IPTUnit);
        if (u != nullptr) {
            // An occupied part is judged by the unit of the object occupying it; without such a
            // record its own unit counts.
            if (Information* occupant = informationManager->getInformation(u->getOccupiedObject(e.side)))
                if (auto* occupantUnit = plugIn<IPIUnit>(*occupant, IPTUnit)) u = occupantUnit;
            // The plain strengths are added up for the harmless test at the end; order, area and
            // exposed soldier do not affect them.
            threat += u->getBattleStrength(e.ownType);
            const float k = e.orders->matches(partHandle) ? fire::memoryOrderFactor(bot) : 1.0f;
            float v = u->getBattleStrength(e.ownType);
            if (e.exposedSoldier) v = std::max(v, u->getBattleStrength(e.soldierType));
            // Fractions of the strength are dropped, so 3.9 counts as 3.
            v = std::trunc(v);
            sum += (ownAgainstTarget + v + part->getTemperature()) * armour * k * areaFactor;
        }
        partHandle = target->getSecondaryObject(iterator, e.side);
        part = informationManager->getInformation(partHandle);
    }

    // The factors multiply, so a single 0 rules the object out. The distance factor falls from 1
    // close by to a third at full range and 0 at one and a half times the range.
    float r = std::max(1.0f - d / (1.5f * maxRange), 0.0f) * bestScore * view * range * attack * areaFactor * sum;
    // The preferred distance lies a tenth of the way into the best weapon's range: limits of 10
    // and 110 give 20. Dividing it by the distance below halves the rating at 40 and doubles it at
    // 10.
    const float preferred = bestTemplate->minRange + 0.1f * (bestTemplate->maxRange - bestTemplate->minRange);
    mRandom.setState(2u * partHandle + bot->getCurrentEquipment());
    const float x = mRandom.getUniform();
    r = r * preferred / d * mSelectionCurve->calculate(x, true);
    // Enemies that cannot harm the bot stay eligible at a third of their rating, so a dangerous
    // one usually comes first.
    if (float(bot->getHarmlessThrsh()) >= threat) r = r * 0.33f;
    rating = r;
    return true;
}

}  // namespace vosk::qv::ai
