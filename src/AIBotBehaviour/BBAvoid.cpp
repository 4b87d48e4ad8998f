/*
 * Turns predicted contacts between bounding spheres into an urgency and a prepared evasion plan. A
 * full update builds the bot's own sphere and velocity, gathers candidates from two information
 * grids into mFound and puts those that pass its filters through collisionPredicted. Slow or
 * touching objects go to addSlowMovingPathfindingObstacle, which runs a search of its own while
 * that loop is going; those not slow add to the urgency, and the strongest initiates the
 * generator. A short update only repeats the stored urgency while the generator is initiated, so
 * it relies on an earlier full one.
 */
#include "AIBotBehaviour/BBAvoid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "AI/IAIPathfindingSetup.h"
#include "AIBot/Bot.h"
#include "AIBot/BotMemory.h"
#include "AIBotBehaviourPattern/BBPAvoidCollision.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/IAIInformationGrid.h"
#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Math/BoundingBox.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kAvoidPath = "AIBotBehaviour/BBAvoid";
// A sphere centre this close to the bot's counts as this far off: the contribution stays finite.
constexpr float kNearestCentre = 0.01f;

// Whole vehicles and moving things: no soldier, no seat or gun position of a vehicle.
class MobilePredicate final : public IAIInformationGridPredicate {
public:
    bool includeInformation(Information* information) const override {
        if (information == nullptr || information->isOfType(ITSoldier)) return false;
        AIObject* object = information->getAIObject();
        if (object == nullptr || !object->isPrimary()) return false;
        // Naval records pass even without a mobile plug-in; calculateUrgency then takes their
        // velocity as zero.
        return (information->getPlugInFlags() & (1u << IPTMobile)) != 0 || information->isOfType(ITNaval);
    }
};

Information* resolve(unsigned int handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

// Passes a null record on as null, so a caller can resolve a handle, ask for the plug-in and test
// just once.
const IPIPhysical* physicalOf(const Information* record) {
    return record != nullptr ? static_cast<const IPIPhysical*>(record->getPlugIn(IPTPhysical)) : nullptr;
}

const IPIMobile* mobileOf(const Information* record) {
    return record != nullptr ? static_cast<const IPIMobile*>(record->getPlugIn(IPTMobile)) : nullptr;
}

float length(const zarn::Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The record's contact sphere: its centre is the position plus the local offset turned by the
// record's transformation (the offset as a row vector times the upper 3x3).
zarn::Vec3 sphereCentre(Information* record, const IPIPhysical& physical) {
    // The matrix rows hold the turned local axes: an offset of (0, 2, 0) adds twice m[4], m[5] and
    // m[6] to the position.
    const zarn::Vec3 o = physical.getSphereLocalOffset();
    const zarn::Mat4& m = record->getTransformation();
    const zarn::Pos3& at = record->getPosition();
    return zarn::Vec3(at.x + o.x * m[0] + o.y * m[4] + o.z * m[8], at.y + o.x * m[1] + o.y * m[5] + o.z * m[9],
                      at.z + o.x * m[2] + o.y * m[6] + o.z * m[10]);
}

// The handle, for the side, of the vehicle the record belongs to (itself when it is one).
unsigned int primaryHandle(Information* record, unsigned int handle, int side) {
    // Seats of one vehicle give the same handle, which lets calculateUrgency compare whole
    // vehicles. A part whose vehicle is not found gives kNoInformation, not its own handle.
    AIObject* object = record->getAIObject();
    if (object == nullptr || object->isPrimary()) return handle;
    AIObject* primary = object->getPrimaryObject();
    return primary != nullptr ? primary->getInformation(side) : kNoInformation;
}

// Whether the record's object is still held by the spawner the bot sits in.
bool heldByBotsSpawner(Information* record, Bot* bot) {
    AIObject* object = record->getAIObject();
    if (object == nullptr || !object->getObjectSpawnerHolding()) return false;
    AIObject* spawner = object->getObjectSpawner();
    const unsigned int held = spawner != nullptr ? spawner->getInformation(bot->getSide()) : kNoInformation;
    return held == bot->getCurrentEquipment();
}

// Without a path finding setup the limit is 0. No speed is below that, so nothing counts as slow
// and only objects already touching are handed to path finding.
float potentialObstacleMaxSpeed() {
    return IAIPathfindingSetup::instance != nullptr ? IAIPathfindingSetup::instance->getPotentialObstacleMaxSpeed()
                                                    : 0.0f;
}

std::string typeNameOf(Information* record) {
    AIObject* object = record->getAIObject();
    return object != nullptr ? object->getObjectTypeName() : std::string();
}

}  // namespace

BBAvoid::BBAvoid(unsigned char id, unsigned char priority, BBPAvoidCollision* generator, std::list<unsigned char> bits,
                 UrgeCurve* curve, float* inhibitors)
    : BotBehaviour(id, priority, generator, std::move(bits), curve, inhibitors), mGenerator(generator) {
    allocateObjects();
    setAllBots(0.0f, true);
}

// Leaves the changed-target mark alone; a caller that needs it set must do so before calling,
// while the generator's state can still be asked.
float BBAvoid::none(Bot* bot) {
    if (mGenerator != nullptr) mGenerator->unInit(bot);
    setUrgency(bot, 0.0f);
    return 0.0f;
}

float BBAvoid::collisionPredicted(const zarn::Vec3& p, const zarn::Vec3& v, int /*dimensions*/, float lookAhead,
                                  float radius, zarn::Vec3& contactPosition, float& contactTime) {
    const float r2 = radius * radius;
    // The exact 0 set here is what calculateUrgency tests to recognise an overlap. This comes
    // before the speed tests, so two touching spheres at rest relative to each other still count.
    if (p.dot(p) < r2) {
        contactTime = 0.0f;
        return 1.0f;
    }
    const float v2 = v.dot(v);
    if (v2 < 0.000001f) return 0.0f;
    const float s = std::sqrt(v2);
    // Things moving almost alongside each other are not predicted to meet, and the divisions by
    // the speed below stay finite.
    if (s < 0.2f) return 0.0f;
    // Time at which the centres are nearest; negative means they are already moving apart. With p
    // = (10, 0, 0), v = (-5, 0, 0) and radius 2 it is 10 * 5 / 25 = 2 seconds.
    const float closest = -p.dot(v) / (s * s);
    if (closest < 0.0f) return 0.0f;
    const zarn::Vec3 q(p.x + v.x * closest, p.y + v.y * closest, p.z + v.z * closest);
    const float d2 = q.dot(q);
    // The path misses the sphere, or only grazes it. Past this test the square root below has a
    // positive argument.
    if (!(d2 < r2)) return 0.0f;
    // Steps back from the nearest point by half the chord through the sphere. In the example q is
    // 0, so t = 2 - 2 / 5 = 1.6 and the contact lies at x = 10 - 5 * 1.6 = 2, exactly one radius
    // away.
    const float t = closest - std::sqrt(r2 - d2) / s;
    contactTime = t;
    // The start lies outside the sphere, so a negative t can come only from rounding. contactTime
    // has been written by now even if the answer is 0; it means something only with an answer of
    // 1.
    if (t > lookAhead || t < 0.0f) return 0.0f;
    contactPosition = zarn::Vec3(p.x + v.x * t, p.y + v.y * t, p.z + v.z * t);
    return 1.0f;
}

float BBAvoid::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    // A bot without a slot has no stored state here, so nothing is written for it.
    if (slot(bot) < 0) return 0.0f;
    if (mGenerator == nullptr) {
        setUrgency(bot, 0.0f);
        return 0.0f;
    }
    // No search is made between full updates: the last urgency stands while the generator is still
    // initiated, and is cleared once it is not.
    if (!fullUpdate) {
        setChangedTarget(bot, false);
        if (mGenerator->isInitiated(bot)) return getUrgency(bot);
        return none(bot);
    }

    const unsigned int equipment = bot->getCurrentEquipment();
    Information* own = resolve(equipment);
    if (own == nullptr) {
        reportAIAssertion(
            kAvoidPath, __LINE__, "pInfo",
            ("Bot " + std::to_string(bot->getBotId()) + " " + bot->getName() + " is deciding without any information.")
                .c_str());
        return none(bot);
    }
    // The bot may control only a seat. Its plug-ins are read from that seat's record, while this
    // handle stands for the whole vehicle, so that the bot does not avoid the vehicle it sits in.
    const unsigned int ownHandle = primaryHandle(own, equipment, bot->getSide());
    const IPIMobile* ownMobile = mobileOf(own);
    if (ownMobile == nullptr) {
        reportAIAssertion(kAvoidPath, __LINE__, "pTempMobile != __null",
                          (typeNameOf(own) + " lacks mobile plugin.").c_str());
        return none(bot);
    }
    const IPIPhysical* ownPhysical = physicalOf(own);
    if (ownPhysical == nullptr) {
        reportAIAssertion(kAvoidPath, __LINE__, "botPhysical", (typeNameOf(own) + " lacks physical plugin").c_str());
        return none(bot);
    }
    const zarn::Vec3 centre = sphereCentre(own, *ownPhysical);
    const float ownRadius = ownPhysical->getSmallestRadius();
    const zarn::Vec3 ownVelocity = ownMobile->getSpeed();
    const float ownSpeed = length(ownVelocity);
    AIObject* ownObject = own->getAIObject();
    const auto* ownMobileObject =
        ownObject != nullptr ? static_cast<const AIObjectMobile*>(ownObject->getPlugIn(AOKMobile)) : nullptr;
    // Without the mobile part of the object the look-ahead is 0, which leaves only objects
    // touching at this moment.
    const float lookAhead = ownMobileObject != nullptr ? ownMobileObject->getAvoidCollisionLookAhead() : 0.0f;

    mFound.clear();
    MobilePredicate mobile;
    if (IAIEnvironment* environment = IAIEnvironment::instance) {
        const zarn::Vec2 around(centre.x, centre.z);
        // The search circle lies in the ground plane (x and z). With a look-ahead of 3, a speed of
        // 20 and a radius of 4 it reaches 64; for a standing bot it shrinks to the bot's own
        // radius.
        const float reach = lookAhead * ownSpeed + ownRadius;
        if (IAIInformationGrid* units = environment->getInformationGrid(bot->getSide(), true))
            units->getInformationWithinCircle(around, reach, mFound, &mobile);
        if (IAIInformationGrid* others = environment->getInformationGrid(0, false))
            others->getInformationWithinCircle(around, reach, mFound, &mobile);
    }

    const bool onFoot = own->isOfType(ITSoldier);
    unsigned int changeTarget = bot->getChangeTarget();
    // The change target is raised to its vehicle because the search yields whole vehicles. It is
    // skipped below, so that heading for it does not count as a collision course. A target that
    // does not resolve keeps its raw handle.
    if (Information* target = resolve(changeTarget)) changeTarget = primaryHandle(target, changeTarget, bot->getSide());
    const int dimensions = own->isOfType(ITAir) ? 3 : 2;
    const float slow = potentialObstacleMaxSpeed();

    float sum = 0.0f, best = 0.0f;
    for (const unsigned int handle : mFound) {
        Information* other = resolve(handle);
        if (other == nullptr || heldByBotsSpawner(other, bot)) continue;
        const IPIPhysical* physical = physicalOf(other);
        // Without a physical plug-in there is neither a sphere to test nor a mass to rate. The
        // other tests drop the bot's own vehicle, its change target and, for a bot on foot,
        // soldiers.
        if (physical == nullptr || primaryHandle(other, handle, bot->getSide()) == ownHandle ||
            handle == changeTarget || (onFoot && other->isOfType(ITSoldier)))
            continue;
        const zarn::Vec3 otherCentre = sphereCentre(other, *physical);
        const zarn::Vec3 p(otherCentre.x - centre.x, otherCentre.y - centre.y, otherCentre.z - centre.z);
        const IPIMobile* otherMobile = mobileOf(other);
        const zarn::Vec3 otherVelocity =
            otherMobile != nullptr ? otherMobile->getSpeed() : zarn::Vec3(0.0f, 0.0f, 0.0f);
        const float otherSpeed = length(otherVelocity);
        // The bot is taken as standing still at the origin: driving at 10 along x towards a parked
        // object ahead gives p.x above 0 and v.x = -10, which is closing.
        const zarn::Vec3 v(otherVelocity.x - ownVelocity.x, otherVelocity.y - ownVelocity.y,
                           otherVelocity.z - ownVelocity.z);
        zarn::Vec3 contactPosition(0.0f, 0.0f, 0.0f);
        float contactTime = 0.0f;
        const float c = collisionPredicted(p, v, dimensions, lookAhead, physical->getSmallestRadius() + ownRadius,
                                           contactPosition, contactTime);
        if (!(c > 0.0f)) continue;
        // A fast object that already touches is registered here and still rated below. A slow one
        // is left to path finding alone: it adds no urgency and cannot become the behaviour's
        // object.
        if (contactTime == 0.0f || slow > otherSpeed) addSlowMovingPathfindingObstacle(bot, handle);
        if (slow > otherSpeed) continue;
        // A mass of 1000 closing at 10 from 20 away rates 500, and from 10 away 1000. The lower
        // bound on the distance prevents a division by zero when the centres coincide.
        const float u = physical->getMass() * length(v) / std::max(length(p), kNearestCentre) * c;
        sum += u;
        // The urgency sums up all threats, but only the strongest becomes the object. Each
        // stronger one initiates the generator again, so the last call must replace the earlier
        // ones; of equal threats the first found stays.
        if (u > best) {
            best = u;
            setObject(bot, handle);
            zarn::Vec3 relative = v;
            mGenerator->init(bot, contactPosition, handle, relative, contactTime);
        }
    }

    if (sum == 0.0f) {
        // Asked before none() un-initiates the generator. The target counts as changed if a plan
        // was still prepared from an earlier update.
        setChangedTarget(bot, mGenerator->isInitiated(bot));
        return none(bot);
    }
    const unsigned char id = getId();
    // An order scales a threat that exists but cannot create one, since a sum of 0 has already
    // returned.
    if (bot->isOrderedBehaviour(id) && bot->isTakingOrders()) sum *= bot->getMemory()->getUrgencyFactor();
    setUrgency(bot, weight * sum);
    setChangedTarget(bot, getObject(bot->getBotId()) == 0);
    return getUrgency(bot);
}

void BBAvoid::addSlowMovingPathfindingObstacle(Bot* bot, unsigned int handle) {
    Information* own = resolve(bot->getCurrentEquipment());
    if (own == nullptr || mobileOf(own) == nullptr || own->getAIObject() == nullptr) return;
    zarn::world::IObject* ownWorld = own->getAIObject()->getObject();
    if (ownWorld == nullptr) return;
    // Roots are compared below to leave out the bot's own vehicle and whatever hangs on it. An
    // object without a parent result serves as its own root.
    const zarn::world::IObject* ownRoot = zarn::world::getRootParent(ownWorld);
    if (ownRoot == nullptr) ownRoot = ownWorld;
    Information* other = resolve(handle);
    const IPIPhysical* physical = physicalOf(other);
    if (physical == nullptr) return;
    IAIInformationGrid* units = IAIEnvironment::instance != nullptr
                                    ? IAIEnvironment::instance->getInformationGrid(bot->getSide(), true)
                                    : nullptr;
    // Without the grid the neighbours cannot be searched, but the object itself is still
    // registered.
    if (units == nullptr) {
        reportAIAssertion(kAvoidPath, __LINE__, "infoGrid",
                          ("Grid missing for bot side: " + std::to_string(bot->getSide())).c_str());
        bot->addPotentialObstacle(handle);
        return;
    }
    zarn::LocalBoundingBox box = physical->getLocalBoundingBox();
    // The radius is worked out on demand and must be current before it widens the search below;
    // only this local copy of the box is updated.
    if (box.radiusOutOfDate) box.calcRadius();
    const auto* ownMobileObject = static_cast<const AIObjectMobile*>(own->getAIObject()->getPlugIn(AOKMobile));
    const float maxSpeed = ownMobileObject != nullptr ? ownMobileObject->getMaxSpeed() : 0.0f;
    const zarn::Pos3& at = other->getPosition();
    // A list apart from mFound is needed: calculateUrgency calls this while looping over mFound,
    // and refilling that would break its iteration.
    mNearObstacle.clear();
    MobilePredicate mobile;
    // The circle grows with the bot's top speed, not its present one: a top speed of 10 and a box
    // radius of 3 give 53. Without a mobile part only the box radius is left.
    units->getInformationWithinCircle(zarn::Vec2(at.x, at.z), 5.0f * maxSpeed + box.radius, mNearObstacle, &mobile);
    // Registered whatever its speed, so that a fast object already touching is included; the speed
    // test below is for what the search finds.
    bot->addPotentialObstacle(handle);
    const float slow = potentialObstacleMaxSpeed();
    for (const unsigned int near : mNearObstacle) {
        Information* record = resolve(near);
        if (record == nullptr) continue;
        const IPIMobile* mobilePart = mobileOf(record);
        if (mobilePart == nullptr && !record->isOfType(ITNaval)) continue;
        if (heldByBotsSpawner(record, bot)) continue;
        AIObject* object = record->getAIObject();
        zarn::world::IObject* world = object != nullptr ? object->getObject() : nullptr;
        if (world == nullptr) continue;
        const zarn::world::IObject* root = zarn::world::getRootParent(world);
        if (root == nullptr) root = world;
        if (root == ownRoot) continue;
        // A naval record without a mobile plug-in counts as standing still, and so as slow under
        // any limit above 0.
        const float speed = mobilePart != nullptr ? length(mobilePart->getSpeed()) : 0.0f;
        if (speed < slow) bot->addPotentialObstacle(near);
    }
}

}  // namespace vosk::qv::ai
