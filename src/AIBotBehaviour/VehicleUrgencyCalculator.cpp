#include "AIBotBehaviour/VehicleUrgencyCalculator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AI/IAIMain.h"
#include "AI/IAISettings.h"
#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "AIBot/Bot.h"
#include "AIBot/SpottedObject.h"
#include "AIBotBehaviourPattern/PlaceRecords.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIStrategic/ISAI.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "AIStrategicMap/StatusMap.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/ResponseCurves.h"

namespace vosk::qv::ai {

namespace vehicle_urgency {

using namespace place;

constexpr const char* kPath = "AIBotBehaviour/VehicleUrgencyCalculator";
// A place a human of the side just asked for or left weighs nothing and regains its worth over
// this window, by this factor per second.
constexpr float kPlayerWindow = 15.0f;
constexpr float kPlayerFactor = 0.06667f;
constexpr float kDriveFactor = 4.0f;
constexpr float kOrderedAwayFactor = 2.5f;
constexpr float kFireBase = 0.15f;
constexpr float kSeatWeight = 0.4f;
constexpr float kLooseWeight = 0.9f;
// A fixed gun that can turn towards an area its side does not own.
constexpr float kFixedGunWatch = 5.0f;
constexpr int kMaxTypes = 10;
constexpr float kEpsilon = 1.1920929e-7f;

std::string aiNameOf(const Information* record) {
    const AIObject* object = record != nullptr ? record->getAIObject() : nullptr;
    return object != nullptr ? object->getAIName() : std::string();
}

void report(int line, const char* expression, const std::string& text) {
    reportAIAssertion(kPath, line, expression, text.c_str());
}

// The record, as the side knows it, of the vehicle a seat belongs to; null without one.
Information* primaryOf(const Information* record, int side) {
    AIObject* object = record->getAIObject();
    AIObject* primary = object != nullptr ? object->getPrimaryObject() : nullptr;
    return primary != nullptr ? recordOf(primary->getInformation(side)) : nullptr;
}

const IPIUnit* unitOf(const Information* record) {
    return record != nullptr ? static_cast<const IPIUnit*>(record->getPlugIn(IPTUnit)) : nullptr;
}

const IPIPhysical* physicalOf(const Information* record) {
    return record != nullptr ? static_cast<const IPIPhysical*>(record->getPlugIn(IPTPhysical)) : nullptr;
}

const AIObjectControlInfo* controlOf(const Information* record) {
    const AIObject* object = record != nullptr ? record->getAIObject() : nullptr;
    return object != nullptr ? dynamic_cast<const AIObjectControlInfo*>(object->getPlugIn(AOKControlInfo)) : nullptr;
}

int strengthTypes() {
    const int n = IAISettings::instance != nullptr ? IAISettings::instance->getNBattleStrengths() : 0;
    return std::clamp(n, 0, kMaxTypes);
}

zarn::Vec3 normalised(zarn::Vec3 v) {
    const float s = v.x * v.x + v.y * v.y + v.z * v.z;
    if (std::fabs(s - 1.0f) < kEpsilon) return v;
    if (s < kEpsilon) return zarn::Vec3(0.0f, 0.0f, 0.0f);
    const float length = std::sqrt(s);
    return zarn::Vec3(v.x / length, v.y / length, v.z / length);
}

ISAI* commanderOf(int side) { return IAIMain::instance != nullptr ? IAIMain::instance->getSAI(side) : nullptr; }

// The top speed of the vehicle that moves the place, times 4, or times 2.5 when the side's
// commander sends the vehicle's driver bot elsewhere than this bot; 0 for a place nothing moves.
float moveUrgency(Information* place, int side, int botIndex, bool enter, Information* current) {
    Information* vehicle = place;
    float factor = kDriveFactor;
    if (!isPrimary(place)) {
        vehicle = primaryOf(place, side);
        if (!hasPlugIn(vehicle, IPTMobile)) return 0.0f;
        if (vehicle == current && enter) return 0.0f;
        const AIObjectUnit* unit = unitObjectOf(vehicle);
        if (unit == nullptr) {
            report(__LINE__, "pObjUnit", "Unit plugin missing: " + typeNameOf(vehicle));
            return 0.0f;
        }
        if (!unit->isOccupied()) return 0.0f;
        Bot* driver =
            IBotManager::instance != nullptr ? IBotManager::instance->getBot(vehicle->getAIObject()) : nullptr;
        // Without a commander neither bot has an ordered position: they are the same.
        if (const ISAI* commander = driver != nullptr ? commanderOf(side) : nullptr)
            if (commander->getBotOrderedPos(botIndex) != commander->getBotOrderedPos(int(driver->getBotId())))
                factor = kOrderedAwayFactor;
    } else if (!hasPlugIn(place, IPTMobile)) {
        return 0.0f;
    }
    const AIObject* object = vehicle->getAIObject();
    const AIObjectPlugIn* mobile = object != nullptr ? object->getPlugIn(AOKMobile) : nullptr;
    const auto* mobileTemplate =
        mobile != nullptr ? dynamic_cast<const AITemplateMobile*>(mobile->getTemplate()) : nullptr;
    if (mobileTemplate == nullptr) {
        report(__LINE__, "pObjMobile", "Mobile plugin missing: " + typeNameOf(vehicle));
        return 0.0f;
    }
    return mobileTemplate->maxSpeed * factor;
}

// The largest maximum range of the place's weapons (0 without any).
float weaponRange(const Information* place) {
    const auto* armament = static_cast<const IPIArmament*>(place->getPlugIn(IPTArmament));
    float range = 0.0f;
    for (int id = 0; armament != nullptr && id < AIObjectArmament::kWeaponSlots; ++id) {
        const Weapon* weapon = armament->getWeapon(id);
        const WeaponTemplate* weaponTemplate = weapon != nullptr ? weapon->getTemplate() : nullptr;
        if (weaponTemplate != nullptr) range = std::max(range, weaponTemplate->maxRange);
    }
    return range;
}

// Whether a gun that stands still can turn towards a neighbour of the area its side's commander
// ordered the bot to that the side does not own.
bool watchesUnownedNeighbour(Bot* bot, int side, const AIObjectControlInfo* control) {
    const ISAI* commander = commanderOf(side);
    AIStrategicObjectManager* areas = AIStrategicObjectManager::getInstance();
    if (commander == nullptr || areas == nullptr || control == nullptr) return false;
    const AIStrategicArea* ordered = areas->getStrategicArea(commander->getBotOrderedPos(int(bot->getBotId())));
    if (ordered == nullptr) return false;
    bool turns = false;
    for (const AIStrategicObject* neighbour : ordered->getNeighbours()) {
        if (neighbour == nullptr || neighbour->getStatus(side) == StatusMap::Owned) continue;
        const zarn::Pos2 from = ordered->getPosition(side);
        const zarn::Pos2 to = neighbour->getPosition(side);
        if (control->validateCameraDirection(normalised(zarn::Vec3(to.x - from.x, 0.0f, to.y - from.y)))) turns = true;
    }
    return turns;
}

// How much fire the group of places the place belongs to brings against the enemies that matter,
// less the enemy's fire against the place.
float fireStrength(Bot* bot, Information* place, int side, const float* enemyStrengths, const float* enemyTypes,
                   bool enter, Information* current) {
    if (place == nullptr) {
        report(__LINE__, "myInfo != __null", "No info.");
        return 0.0f;
    }
    const bool own = !(place == current && enter);
    const IPIUnit* unit = unitOf(place);
    const IPIPhysical* physical = physicalOf(place);
    const AIObjectControlInfo* control = controlOf(place);
    if (physical == nullptr) report(__LINE__, "myPhysical != __null", "No physical " + aiNameOf(place));
    if (unit == nullptr) report(__LINE__, "myUnit != __null", "No unit " + aiNameOf(place));
    if (physical == nullptr || unit == nullptr) return 0.0f;
    const int myType = physical->getStrengthType();
    const bool exposed = unit->hasExposedSoldier();
    int soldierType = 0;
    if (exposed) {
        AIPlayer* player = bot->getPlayer();
        IAIObject* soldierObject = player != nullptr ? player->getSoldier() : nullptr;
        Information* soldier = soldierObject != nullptr ? recordOf(soldierObject->getInformation(side)) : nullptr;
        if (soldier == nullptr)
            report(__LINE__, "soldier != __null", "No information on default vehicle.");
        else if (physicalOf(soldier) == nullptr)
            report(__LINE__, "soldier->isPhysical()", "Default vehicle is not physical.");
        else
            soldierType = physicalOf(soldier)->getStrengthType();
    }

    // Mobility: the place's own, or that of its driven vehicle.
    const bool primary = isPrimary(place);
    Information* vehicle = nullptr;
    bool mobile = false;
    if (primary) {
        mobile = hasPlugIn(place, IPTMobile);
    } else {
        vehicle = primaryOf(place, side);
        if (vehicle == nullptr)
            report(__LINE__, "prim", "");
        else if (hasPlugIn(vehicle, IPTUnit) && vehicle != current && occupied(vehicle))
            mobile = hasPlugIn(vehicle, IPTMobile);
    }
    bool stationary = !mobile;
    // Only a place that cannot move turns its camera (its gun) to aim; soldiers and vehicles
    // have none to ask.
    if (stationary && control == nullptr) report(__LINE__, "myControlInfo", "No controlInfo " + aiNameOf(place));

    // The group's strength per type: the place's own, the driven vehicle's, and that of every
    // other occupied position of the vehicle.
    const int types = strengthTypes();
    float s[kMaxTypes] = {};
    for (int i = 0; i < types; ++i) s[i] = own ? unit->getBattleStrength(i) : 0.0f;
    Information* root = primary ? place : vehicle;
    float weight = kSeatWeight;
    if (primary) {
        weight = hasPlugIn(place, IPTArmament) ? kSeatWeight : kLooseWeight;
    } else if (vehicle != nullptr && !(vehicle == current && enter) && occupied(vehicle)) {
        if (const IPIUnit* vehicleUnit = unitOf(vehicle))
            for (int i = 0; i < types; ++i) s[i] += kSeatWeight * vehicleUnit->getBattleStrength(i);
    }
    if (root != nullptr) {
        int iterator = root->getFirstSecondaryObjectIterator();
        while (iterator != -1) {
            Information* part = recordOf(root->getSecondaryObject(iterator, side));
            if (part == nullptr || part == place || (part == current && enter) || !occupied(part)) continue;
            if (const IPIUnit* partUnit = unitOf(part))
                for (int i = 0; i < types; ++i) s[i] += weight * partUnit->getBattleStrength(i);
        }
    }

    const std::list<Bot::SpottedObject*>& enemies = bot->getSpottedEnemyObjects();
    if (!enemies.empty()) {
        // The threat of enemies of a type the group is weak against (a negative strength, which
        // only content can set) decides on its own.
        float threat = 0.0f;
        bool found = false;
        for (const Bot::SpottedObject* spotted : enemies) {
            Information* enemy = spotted != nullptr ? recordOf(spotted->getHandle()) : nullptr;
            const IPIUnit* enemyUnit = unitOf(enemy);
            if (enemyUnit == nullptr) continue;
            const IPIPhysical* enemyPhysical = physicalOf(isPrimary(enemy) ? enemy : primaryOf(enemy, side));
            if (enemyPhysical == nullptr) continue;
            bool aimed = true;
            if (!mobile) {
                const zarn::Pos3& from = place->getPosition();
                const zarn::Pos3& to = enemy->getPosition();
                aimed = control != nullptr && control->validateCameraDirection(
                                                  normalised(zarn::Vec3(to.x - from.x, to.y - from.y, to.z - from.z)));
                if (aimed) stationary = false;
            }
            const int t = enemyPhysical->getStrengthType();
            float x = enemyUnit->getBattleStrength(myType);
            if (exposed) x = std::max(x, enemyUnit->getBattleStrength(soldierType));
            if (t < 0 || t >= types) continue;
            if (aimed && s[t] < 0.0f) {
                found = true;
                threat = x;
            } else if (s[t] == 0.0f && x > threat) {
                threat = x;
            }
        }
        if (stationary) return 0.0f;
        if (found) return -threat;
    } else if (!mobile) {
        if (!hasPlugIn(place, IPTArmament)) return 0.0f;
        std::vector<unsigned int> inRange;
        if (IAIEnvironment::instance != nullptr)
            IAIEnvironment::instance->getEnemyObjects(inRange, bot, weaponRange(place));
        if (inRange.empty()) {
            if (watchesUnownedNeighbour(bot, side, control)) return kFixedGunWatch;
        }
    }

    float best = 0.0f, present = 0.0f;
    for (int i = 0; i < types; ++i) {
        const float squared = s[i] * s[i];
        best = std::max(best, squared);
        if (enemyTypes != nullptr && enemyTypes[i] > 0.0f) present = std::max(present, squared);
    }
    if (present > 0.0f) {
        auto enemyAgainst = [&](int type) {
            return enemyStrengths != nullptr && type >= 0 && type < types ? enemyStrengths[type] : 0.0f;
        };
        const float threat = exposed ? std::max(enemyAgainst(myType), enemyAgainst(soldierType)) : enemyAgainst(myType);
        return present - threat;
    }
    return 0.5f * best;
}

// The place's worth u scaled by its health, and the heat it adds. A place to get into counts the
// temperature its record has, scaled by the same S curve of its health as its worth (1 - S of its
// damage, the bail-out's measure of the same damage), so that a wreck is worth next to nothing
// to get into. A vehicle the bot sits in counts the heat it has empty (its basic temperature)
// whole: the strategic map rewrites an occupied vehicle's temperature to its share of its
// square's heat, which is no measure of the place, and the damage it has taken since the bot got
// in is the bail-out's to weigh. The bot's soldier adds the temperature it has, whole.
float weighedByHealth(const Information* place, const IPIPhysical& physical, float u, bool enter) {
    const float health = SCurve::calculate(physical.getHealth());
    if (place->isOfType(ITSoldier)) return health * u + place->getTemperature();
    return enter ? health * (u + place->getTemperature()) : health * u + place->getBasicTemperature();
}

}  // namespace vehicle_urgency

float calculateVehicleUrgency(Bot* bot, Information* place, const float* enemyStrengths, const float* enemyTypes,
                              bool enter, Information* current, float fireShare, float moveShare, int side) {
    using namespace vehicle_urgency;
    if (bot == nullptr || place == nullptr) return 0.0f;
    const IPIPhysical* physical = physicalOf(place);
    const IPIUnit* unit = unitOf(place);
    if (physical == nullptr) report(__LINE__, "pObjPhysical", "Physical plugin missing: " + typeNameOf(place));
    if (unit == nullptr) report(__LINE__, "pObjUnit", "Unit plugin missing: " + typeNameOf(place));
    // A place without them cannot be rated.
    if (physical == nullptr || unit == nullptr) return 0.0f;
    if (enter && (occupied(place) || isWreckToABot(place, side))) return 0.0f;

    const float fire = fireStrength(bot, place, side, enemyStrengths, enemyTypes, enter, current);
    const float move = moveUrgency(place, side, int(bot->getBotId()), enter, current);
    float u = fire * (fireShare + kFireBase) + move * moveShare;
    u = weighedByHealth(place, *physical, u, enter);

    const float now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
    const float requested = bot->getPlayerRequestedPlayerControlObjectTime();
    if (now - requested < kPlayerWindow) {
        if (recordOf(bot->getPlayerRequestedPlayerControlObject()) == place) u = (now - requested) * kPlayerFactor * u;
    } else {
        bot->resetPlayerControlObject();
    }
    if (place->getSide() == side) {
        const AIObjectUnit* unitObject = unitObjectOf(place);
        const float left = unitObject != nullptr ? now - unitObject->getLastPlayerPossesionTime() : kPlayerWindow;
        if (left < kPlayerWindow) u = left * kPlayerFactor * u;
    }
    return u;
}

bool isWreckToABot(const Information* place, int side) {
    using namespace vehicle_urgency;
    if (place == nullptr || place->isOfType(ITSoldier)) return false;
    const IPIPhysical* physical = physicalOf(isPrimary(place) ? place : primaryOf(place, side));
    if (physical == nullptr) return false;
    const float health = physical->getHealth();
    const float critical = physical->getCriticalHealth();
    if (critical > 0.0f) return health <= critical;
    return SCurve::calculate(1.0f - health) > SCurve::calculate(health);
}

}  // namespace vosk::qv::ai
