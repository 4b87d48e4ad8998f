#include "AIBotBehaviour/BBChange.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "AI/IAIMain.h"
#include "AI/IAIPathfinding.h"
#include "AI/IAIRadio.h"
#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBot/BotMemory.h"
#include "AIBotBehaviour/VehicleUrgencyCalculator.h"
#include "AIBotBehaviourPattern/PlaceRecords.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIKnowledge/Knowledge/VehicleOccupied.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/Frustum.h"

namespace vosk::qv::ai {

namespace change_behaviour {

using namespace place;

constexpr float kCurrentPlaceBonus = 1.25f;
constexpr float kUpsideDown = 0.7071f;
constexpr float kNearWithoutPath = 144.0f;  // 12 units, squared
constexpr float kUrgencyScale = 4.0f;
constexpr float kRequestedUrgency = 6.0f;
constexpr float kChangeRecovery = 0.1f;  // per second since the last change
constexpr float kEpsilon = 1.1920929e-7f;

uint32_t soldierOf(Bot* bot) {
    AIPlayer* player = bot->getPlayer();
    IAIObject* soldier = player != nullptr ? player->getSoldier() : nullptr;
    return soldier != nullptr ? soldier->getInformation(bot->getSide()) : kNoInformation;
}

bool validPosition(int vehicleNumber, const zarn::Pos3& at) {
    return IAIPathfinding::instance == nullptr ||
           IAIPathfinding::instance->isValidPosition(vehicleNumber, zarn::Pos2(at.x, at.z));
}

float gameTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }

// x over the reference, or x alone for a reference of 0.
float over(float x, float reference) { return reference == 0.0f ? x : x / reference; }

zarn::Vec3 row(const zarn::Mat4& m, int r) { return zarn::Vec3(m[r * 4], m[r * 4 + 1], m[r * 4 + 2]); }
void setRow(zarn::Mat4& m, int r, const zarn::Vec3& v) {
    m[r * 4] = v.x;
    m[r * 4 + 1] = v.y;
    m[r * 4 + 2] = v.z;
}
zarn::Vec3 cross(const zarn::Vec3& a, const zarn::Vec3& b) {
    return zarn::Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// Normalises in place; false when the vector is (as good as) zero, which it then becomes.
bool normalise(zarn::Vec3& v) {
    const float s = v.x * v.x + v.y * v.y + v.z * v.z;
    if (std::fabs(s - 1.0f) < kEpsilon) return true;
    if (s < kEpsilon) {
        v = zarn::Vec3(0.0f, 0.0f, 0.0f);
        return false;
    }
    const float length = std::sqrt(s);
    v = zarn::Vec3(v.x / length, v.y / length, v.z / length);
    return true;
}

// What stands in an aircraft's way on its runway: anything mobile but itself, soldiers and boats.
class RunwayObstructedPredicate final : public IAIInformationGridPredicate {
public:
    explicit RunwayObstructedPredicate(Information* aircraft) : mAircraft(aircraft) {}
    bool includeInformation(Information* information) const override {
        const bool obstructs = information != mAircraft && information->isOfType(ITMobile) &&
                               !information->isOfType(ITSoldier) && !information->isOfType(ITNaval);
        zarn::streamDebug() << typeNameOf(information) << " " << (obstructs ? 1 : 0);
        return obstructs;
    }

private:
    Information* mAircraft;
};

// The rating of places for one bot and one call: the enemy figures are fetched once.
struct Rater {
    Bot* bot;
    Information* current;
    const float* strengths;
    const float* types;
    float fire;
    float move;
    int side;
    // The place as it is (the bot's own or not), and as one the bot would have to get into. A
    // wreck (isWreckToABot) is no place to stay in, as it is none to get into: the bot in it
    // prefers its feet, whatever heat the vehicle had when it got in (a driver kept in it by its
    // drive would be shot with it, the bail-out's weight being less than a drive's).
    float score(Information* place) const {
        if (isWreckToABot(place, side)) return 0.0f;
        return calculateVehicleUrgency(bot, place, strengths, types, false, current, fire, move, side);
    }
    float entryScore(Information* place) const {
        return calculateVehicleUrgency(bot, place, strengths, types, true, current, fire, move, side);
    }
};

Rater raterFor(Bot* bot, Information* current) {
    Rater rater{bot, current, IAIEnvironment::kNoEnemy, IAIEnvironment::kNoEnemy, 0.5f, 0.5f, bot->getSide()};
    if (IAIEnvironment* environment = IAIEnvironment::instance) {
        rater.strengths = environment->getEnemyStrengths(bot);
        rater.types = environment->getEnemyTypes(bot);
    }
    BBChange::shares(bot, rater.fire, rater.move);
    return rater;
}

// Whether the bot can get to the candidate at `at` (d2 away, squared): a soldier without a path map
// of its own only to what its feet's map reaches or, without one, to what needs no path; a bot
// with a map to a unit that is entered without path finding when the way 12 units behind the
// unit's facing is clear, else to what is near or on its map.
bool reachable(Information* candidate, const zarn::Pos3& at, float d2, int ownVehicleNumber, int soldierVehicleNumber) {
    const AIObject* object = candidate->getAIObject();
    const auto* unit = object != nullptr ? dynamic_cast<const AIObjectUnit*>(object->getPlugIn(AOKUnit)) : nullptr;
    if (ownVehicleNumber == -1)
        return soldierVehicleNumber != -1 ? validPosition(soldierVehicleNumber, at) : d2 <= kNearWithoutPath;
    if (unit != nullptr && unit->useNoPathfindingToGetToObject()) {
        const zarn::Vec3 f = candidate->getFaceing();
        const zarn::Pos2 p(at.x, at.z);
        zarn::Pos2 result = p;
        return IAIPathfinding::instance == nullptr ||
               IAIPathfinding::instance->traceValidPoint(ownVehicleNumber, p,
                                                         zarn::Pos2(p.x - 12.0f * f.x, p.y - 12.0f * f.z), result);
    }
    return d2 <= kNearWithoutPath || validPosition(ownVehicleNumber, at);
}

// Whether the candidate stands where it can be used: anything but a ground vehicle does, a
// ground vehicle on its own path map.
bool stands(Information* candidate, bool mobile, const zarn::Pos3& at) {
    return !(mobile && !candidate->isOfType(ITAir)) || validPosition(vehicleNumberOf(candidate), at);
}

// The candidate's seats as places to get into, by the radio, the distance and the driver's
// factor, where one beats the best so far.
void rateEntrySeats(const Rater& rater, Information* candidate, float radio, float distanceFactor, float& best,
                    uint32_t& bestPlace) {
    const float driver = BBChange::modifyForDriver(candidate, false);
    int iterator = candidate->getFirstSecondaryObjectIterator();
    while (true) {
        const uint32_t seatHandle = candidate->getSecondaryObject(iterator, rater.side);
        Information* seat = recordOf(seatHandle);
        if (seat == nullptr) break;
        const float seatValue = rater.entryScore(seat) * radio * distanceFactor * driver;
        if (seatValue > best) {
            best = seatValue;
            bestPlace = seatHandle;
        }
    }
}

// The urgency of a change whose best place rates `gain` times the current one: less soon after
// the bot's last change, twice for a bail-out.
float changeUrgency(Bot* bot, float gain, float weight, float orderFactor, bool bailOut) {
    const float timeFactor =
        bot->getBotType() == 0 ? std::min(1.0f, (gameTime() - bot->getLastChangeTime()) * kChangeRecovery) : 1.0f;
    float urgency = DecleiningSlopeCurve::calculate(0.5f * gain) * timeFactor * weight * kUrgencyScale * orderFactor;
    if (bailOut) urgency *= 2.0f;
    return urgency;
}

}  // namespace change_behaviour

BBChange::BBChange(unsigned char id, unsigned char priority, BBPChange* generator, UrgeCurve* curve, float* inhibitors)
    : BotBehaviour(id, priority, generator, {}, curve, inhibitors) {
    allocateObjects();
    setAllBots(0.0f, true);
}

void BBChange::shares(Bot* bot, float& fire, float& move) {
    using namespace change_behaviour;
    const float m = bot->getMoveInclination();
    const float f = bot->getFireInclination();
    if (m > 0.0f && f > 0.0f) {
        fire = f / (f + m);
        move = m / (f + m);
    } else if (m > 0.0f) {
        fire = 0.0f;
        move = 1.0f;
    } else if (f > 0.0f) {
        fire = 1.0f;
        move = 0.0f;
    } else {
        fire = 0.5f;
        move = 0.5f;
    }
}

float BBChange::modifyForDriver(Information* vehicle, bool ignoreOccupant) {
    using namespace change_behaviour;
    if (vehicle == nullptr) return 1.0f;
    if (!ignoreOccupant && occupied(vehicle)) return 1.0f;
    if (!hasPlugIn(vehicle, IPTMobile)) return 1.0f;
    if (vehicle->isOfType(ITNaval)) return 1.0f;
    if (vehicle->isOfType(ITGround)) return 0.77f;
    if (vehicle->isOfType(ITAir)) return 0.5f;
    return 1.0f;
}

float BBChange::getRadioStrength(Information* place, Bot* bot) {
    using namespace change_behaviour;
    if (place == nullptr || place->isOfType(ITSoldier)) return 1.0f;
    const IAIRadio* radio = IAIRadio::instance;
    if (radio == nullptr) return 1.0f;
    const int id = int(bot->getBotId());
    const menu::RadioMessage leave = place->isOfType(ITNaval) ? menu::RMLocalAbandonShip : menu::RMLocalBailOut;
    return (1.0f + radio->getMessageStrength(menu::RMLocalGetIn, id)) * (1.0f - radio->getMessageStrength(leave, id));
}

bool BBChange::isMannedByEnemy(unsigned int& handle, Information* place, int& side) {
    using namespace change_behaviour;
    if (place->getSide() == side) return false;
    return vehicleOccupied(handle, side);
}

bool BBChange::isUpsideDown(Information* place, IAIEnvironment* environment, float threshold) {
    using namespace change_behaviour;
    zarn::Vec3 normal(0.0f, 1.0f, 0.0f);
    const zarn::Pos3& at = place->getPosition();
    if (environment != nullptr) environment->getNormal(at.x, at.z, normal);
    const zarn::Vec3 up = row(place->getTransformation(), 1);
    return up.x * normal.x + up.y * normal.y + up.z * normal.z < threshold;
}

bool BBChange::isBailAllowed(Bot* bot) {
    using namespace change_behaviour;
    for (const unsigned int handle : bot->getObjectsPotentiallyBelowBot()) {
        const Information* below = recordOf(handle);
        if (below != nullptr && below->isOfType(ITScaleRender)) return false;
    }
    return true;
}

bool BBChange::runwayClear(Information* aircraft, int side) {
    using namespace change_behaviour;
    const auto* physical = static_cast<const IPIPhysical*>(aircraft->getPlugIn(IPTPhysical));
    const zarn::LocalBoundingBox box =
        physical != nullptr ? physical->getLocalBoundingBox()
                            : zarn::LocalBoundingBox(zarn::Vec3(0.0f, 0.0f, 0.0f), zarn::Vec3(0.0f, 0.0f, 0.0f));
    const float length = box.max.x - box.min.x;
    const float height = box.max.y - box.min.y;
    const float width = box.max.z - box.min.z;
    const zarn::Pos3& at = aircraft->getPosition();
    zarn::streamDebug() << "EquipmentPos = " << at.x << ", " << at.y << ", " << at.z << ") AircraftLength:" << length;

    // The aircraft's frame levelled: its forward axis in the ground plane.
    zarn::Mat4 level = aircraft->getTransformation();
    zarn::Vec3 right = row(level, 0), up = row(level, 1), forward = row(level, 2);
    forward.y = 0.0f;
    if (normalise(forward) && normalise(right)) {
        up = cross(forward, right);
        if (normalise(up)) {
            right = cross(up, forward);
            normalise(right);
            forward = cross(right, up);
            normalise(forward);
        }
    }
    setRow(level, 0, right);
    setRow(level, 1, up);
    setRow(level, 2, forward);

    // The box in front of it: from 0.6 lengths behind its origin to 12 ahead.
    zarn::Frustum runway;
    runway.setupOrtho(1.5f * width, 1.3f * height, 0.6f * length, 12.0f * length);
    runway.transform(level);
    runway.calculatePoints();
    AIObject* object = aircraft->getAIObject();
    if (IAIMain::instance != nullptr && object != nullptr)
        IAIMain::instance->addFrustumToDraw(object->getInformation(aircraft->getKnowingSide()), runway);

    mRunway.clear();
    RunwayObstructedPredicate obstructs(aircraft);
    if (IAIEnvironment::instance != nullptr)
        IAIEnvironment::instance->getObjectsWithinFrustum(mRunway, runway, side, true, &obstructs);
    return mRunway.empty();
}

float BBChange::distanceFactor(float squaredDistance, float radius) {
    const float r2 = radius * radius;
    // A radius of 0 comes with no candidates at all.
    const float q = r2 > 0.0f ? (r2 - squaredDistance) / r2 : 0.0f;
    return 0.5f + (q < 0.5f ? q : 0.5f);
}

float BBChange::giveUp(Bot* bot) {
    using namespace change_behaviour;
    PlanGenerator* generator = getPlanGenerator();
    setChangedTarget(bot, generator->isInitiated(bot));
    generator->unInit(bot);
    setUrgency(bot, 0.0f);
    return 0.0f;
}

float BBChange::calculateUrgency(Bot* bot, bool full, float weight) {
    using namespace change_behaviour;
    if (slot(bot) < 0) return 0.0f;
    if (getPlanGenerator() == nullptr) {
        setUrgency(bot, 0.0f);
        return 0.0f;
    }
    // A bot that has just taken its place stays in it a while, whatever the place is worth.
    if (settlingIn(bot)) return giveUp(bot);
    return full ? fullUpdate(bot, weight) : cheapUpdate(bot, weight);
}

float BBChange::cheapUpdate(Bot* bot, float weight) {
    using namespace change_behaviour;
    auto* generator = static_cast<BBPChange*>(getPlanGenerator());
    const uint32_t equipment = bot->getCurrentEquipment();
    const uint32_t soldier = soldierOf(bot);
    const bool bailAllowed = isBailAllowed(bot);
    if (bailAllowed && equipment != soldier) {
        Information* own = recordOf(equipment);
        Information* feet = recordOf(soldier);
        const Rater rater = raterFor(bot, own);
        float current = own != nullptr ? kCurrentPlaceBonus * rater.score(own) : 0.0f;
        if (own != nullptr && !isPrimary(own))
            current *= modifyForDriver(recordOf(primaryHandleOf(own, bot->getSide())), false);
        const float s = rater.score(feet);
        // Ties, and values that are no number, go to the soldier.
        if (!(current > s)) {
            setChangedTarget(bot, getObject(int(bot->getBotId())) != soldier);
            setObject(bot, soldier);
            generator->init(soldier, false, bot);
            zarn::streamDebug() << "No calculation is done - Bail out: " << typeNameOf(own) << " - "
                                << typeNameOf(feet);
            const float urgency = DecleiningSlopeCurve::calculate(0.5f * over(s, current)) * weight * kUrgencyScale;
            setUrgency(bot, urgency);
            return urgency;
        }
    }
    if (bailAllowed) {
        // A target taken since, or become a wreck since it was chosen, is given up.
        Information* old = recordOf(getObject(int(bot->getBotId())));
        if (old != nullptr && !occupied(old) && !isWreckToABot(old, bot->getSide()) && generator->isInitiated(bot)) {
            zarn::streamDebug() << "No calculation is done - Keep old target: " << typeNameOf(old);
            setChangedTarget(bot, false);
            return getUrgency(bot);
        }
    }
    zarn::streamDebug() << "No Old Target Found";
    return giveUp(bot);
}

float BBChange::fullUpdate(Bot* bot, float weight) {
    using namespace change_behaviour;
    auto* generator = static_cast<BBPChange*>(getPlanGenerator());
    const int side = bot->getSide();
    const uint32_t equipment = bot->getCurrentEquipment();
    const uint32_t soldier = soldierOf(bot);
    Information* own = recordOf(equipment);
    // A bot whose equipment is not known has no place to compare with.
    if (own == nullptr) return giveUp(bot);
    const bool onFoot = own->isOfType(ITSoldier);
    if (!onFoot && !isBailAllowed(bot)) return giveUp(bot);

    IAIEnvironment* environment = IAIEnvironment::instance;
    const Rater rater = raterFor(bot, own);
    const zarn::Pos3 position = own->getPosition();

    // The current vehicle, and the bot's own seat in it.
    const uint32_t vehicleHandle = primaryHandleOf(own, side);
    Information* vehicle = recordOf(vehicleHandle);
    if (vehicle == nullptr) vehicle = own;
    const bool driving = vehicleHandle == equipment || vehicle == own;
    float current = 0.0f;
    bool currentScored = false;
    float s;
    int ownVehicleNumber = -1;
    if (driving) {
        current = kCurrentPlaceBonus * rater.score(vehicle);
        currentScored = true;
        s = current;
        ownVehicleNumber = vehicleNumberOf(vehicle);
    } else {
        s = rater.entryScore(vehicle);
    }
    float radio = 1.0f;
    float best = 0.0f;
    bool seatsSkipped = false;
    if (!vehicle->isOfType(ITAir) && !onFoot && isUpsideDown(vehicle, environment, kUpsideDown)) {
        seatsSkipped = true;
    } else {
        radio = getRadioStrength(vehicle, bot);
        best = s * radio;
    }
    uint32_t bestPlace = vehicle == own ? equipment : vehicleHandle;
    bool bailOut = false;

    if (!seatsSkipped) {
        const float driver = modifyForDriver(vehicle, driving);
        int iterator = vehicle->getFirstSecondaryObjectIterator();
        while (true) {
            const uint32_t seatHandle = vehicle->getSecondaryObject(iterator, side);
            Information* seat = recordOf(seatHandle);
            if (seat == nullptr) break;
            float value;
            if (seatHandle == equipment) {
                value = kCurrentPlaceBonus * rater.score(seat) * driver * radio;
                current = value;
                currentScored = true;
            } else {
                value = rater.entryScore(seat) * driver * radio;
            }
            if (value > best) {
                best = value;
                bestPlace = seatHandle;
            }
        }
    }
    // A bot whose own seat was never rated (its vehicle upside down) compares with that seat as
    // it is.
    if (!currentScored) current = kCurrentPlaceBonus * rater.score(own);

    int soldierVehicleNumber = -1;
    if (soldier != equipment) {
        Information* feet = recordOf(soldier);
        const float value = rater.score(feet);
        soldierVehicleNumber = vehicleNumberOf(feet);
        if (value > best) {
            best = value;
            bestPlace = soldier;
            bailOut = true;
        }
    } else if (ownVehicleNumber != -1 && hasPlugIn(own, IPTMobile) && !own->isOfType(ITAir)) {
        // A soldier standing where it cannot find paths prefers any vehicle.
        if (!validPosition(ownVehicleNumber, position)) best = 0.0f;
    }

    float orderFactor = 1.0f;
    if (bot->isOrderedBehaviour(getId()) && bot->isTakingOrders() && bot->getOrderList(getId()).empty()) {
        BotMemory* memory = bot->getMemory();
        orderFactor = memory != nullptr ? memory->getUrgencyFactor() : 1.0f;
    }

    if (!bailOut && environment != nullptr) {
        const float radius = environment->getHardware(mHardware, position, bot);
        for (unsigned int handle : mHardware) {
            Information* candidate = recordOf(handle);
            if (candidate == nullptr) continue;
            int candidateSide = side;
            if (isMannedByEnemy(handle, candidate, candidateSide)) continue;
            // The vehicle the bot has just got out of is no place for it yet, nor are its seats.
            if (justLeft(bot, handle)) continue;
            const bool candidateMobile = hasPlugIn(candidate, IPTMobile);
            if (candidateMobile && !candidate->isOfType(ITAir) && !candidate->isOfType(ITSoldier) &&
                isUpsideDown(candidate, environment, kUpsideDown))
                continue;
            const zarn::Pos3 at = candidate->getPosition();
            const float dx = at.x - position.x, dy = at.y - position.y, dz = at.z - position.z;
            const float d2 = dx * dx + dy * dy + dz * dz;
            const float distanceFactor = BBChange::distanceFactor(d2, radius);

            // Both are asked (each may test the path map) before either decides.
            const bool reach = reachable(candidate, at, d2, ownVehicleNumber, soldierVehicleNumber);
            if (!stands(candidate, candidateMobile, at) || !reach) continue;

            const float candidateRadio = getRadioStrength(candidate, bot);
            const float value = rater.entryScore(candidate) * distanceFactor * candidateRadio;
            if (value > best && (!candidate->isOfType(ITAir) || runwayClear(candidate, side))) {
                best = value;
                bestPlace = handle;
            }
            rateEntrySeats(rater, candidate, candidateRadio, distanceFactor, best, bestPlace);
        }
    }

    if (bestPlace == equipment) return giveUp(bot);
    const bool sameVehicle = primaryHandleOf(recordOf(bestPlace), side) == primaryHandleOf(own, side);
    setChangedTarget(bot, getObject(int(bot->getBotId())) != bestPlace);
    setObject(bot, bestPlace);
    generator->init(bestPlace, sameVehicle, bot);

    const float urgency = bot->getPlayerRequestedPlayerControlObject() == equipment
                              ? kRequestedUrgency
                              : changeUrgency(bot, over(best, current), weight, orderFactor, bailOut);
    setUrgency(bot, urgency);
    return urgency;
}

}  // namespace vosk::qv::ai
