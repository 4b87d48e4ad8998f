/*
 * A full update values the enemies that the environment reports and the bot has not spotted, files
 * each value under two of eight sectors, and turns the winning sector's unit into the bot's object
 * and the generator's goal. When nothing has a positive value, or on a short update, stop() takes
 * the plan back instead. The generator's roam type decides which concrete class it is cast to.
 */
#include "AIBotBehaviour/BBRoam.h"

#include <vector>

#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Math/Random.h"

namespace vosk::qv::ai {

namespace {

constexpr float kDiagonal = 0.70710677f;
constexpr float kRoamUrgency = 0.8f;

bool negative(float v) { return v < 0.0f; }

// An occupied unit's temperature times its battle strength against the bot's strength type.
float unitValue(const Information& record, int strengthType) {
    const auto* unit = static_cast<const IPIUnit*>(record.getPlugIn(IPTUnit));
    if (unit == nullptr || !unit->isOccupied()) return 0.0f;
    return record.getTemperature() * unit->getBattleStrength(strengthType);
}

}  // namespace

BBRoam::BBRoam(unsigned char id, unsigned char priority, BBPRoam* generator, std::list<unsigned char> bits,
               UrgeCurve* curve, float* inhibitors)
    : BotBehaviour(id, priority, generator, std::move(bits), curve, inhibitors) {
    allocateObjects();
    setAllBots(0.0f, true);
}

// Every direction gets one sector from each set of four, so a unit near the border of one set lies
// well inside a sector of the other. For dx = 3, dz = 1 both signs are positive, giving 1; s is
// about 2.83 and t about 1.41, giving 5. The result is {1, 5}.
std::array<int, 2> BBRoam::sectorsOf(float dx, float dz) {
    int first;
    if (!negative(dz))
        first = negative(dx) ? 0 : 1;
    else
        first = negative(dx) ? 3 : 2;
    // s and t are the direction's components along axes turned by 45 degrees, so their signs split
    // the plane along the diagonals.
    const float s = kDiagonal * dx + kDiagonal * dz;
    const float t = kDiagonal * dx - kDiagonal * dz;
    int second;
    if (!negative(s))
        second = negative(t) ? 4 : 5;
    else
        second = negative(t) ? 7 : 6;
    return {first, second};
}

// The generator must not be null here; calculateUrgency() checks it before each call. The
// initiated state is read ahead of unInit() so that the changed flag tells whether there was a
// plan to drop.
float BBRoam::stop(Bot* bot) {
    PlanGenerator* generator = getPlanGenerator();
    setChangedTarget(bot, generator->isInitiated(bot));
    generator->unInit(bot);
    setUrgency(bot, 0.0f);
    return 0.0f;
}

float BBRoam::calculateUrgency(Bot* bot, bool fullUpdate, float /*weight*/) {
    if (slot(bot) < 0) return 0.0f;
    auto* roam = static_cast<BBPRoam*>(getPlanGenerator());
    if (roam == nullptr) {
        setUrgency(bot, 0.0f);
        return 0.0f;
    }
    if (!fullUpdate) return stop(bot);

    Information* vehicle =
        informationManager != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
    const zarn::Pos3 position = vehicle != nullptr ? vehicle->getPosition() : zarn::Pos3(0.0f, 0.0f, 0.0f);
    const auto* physical =
        vehicle != nullptr ? static_cast<const IPIPhysical*>(vehicle->getPlugIn(IPTPhysical)) : nullptr;
    const int strengthType = physical != nullptr ? physical->getStrengthType() : CSTInfantry;

    std::vector<unsigned int> enemies;
    // Enemies are only gathered when the vehicle has a record, which also means informationManager
    // exists; the loop below and the target lookup depend on that. Without a vehicle the total
    // stays 0 and the bot stops.
    if (vehicle != nullptr && IAIEnvironment::instance != nullptr)
        IAIEnvironment::instance->getEnemyObjects(enemies, bot, -1.0f);

    // Cleared before rating, so a full update that ends in stop() leaves no old target behind.
    setObject(bot, kNoInformation);
    std::array<float, 8> strongest{};
    std::array<unsigned int, 8> best;
    best.fill(kNoInformation);
    float total = 0.0f;
    const int side = bot->getSide();
    for (const unsigned int handle : enemies) {
        if (bot->getSpottedObjectFromHandle(handle) != nullptr) continue;
        Information* record = informationManager->getInformation(handle);
        if (record == nullptr) continue;
        const zarn::Pos3& at = record->getPosition();
        const std::array<int, 2> sectors = sectorsOf(at.x - position.x, at.z - position.z);
        float value = unitValue(*record, strengthType);
        // The unit's secondary objects, as seen by the bot's side, add to its value: a unit worth
        // 4 with a part worth 3 counts as 7. The first one without a record ends the walk.
        int iterator = record->getFirstSecondaryObjectIterator();
        while (Information* part = informationManager->getInformation(record->getSecondaryObject(iterator, side)))
            value += unitValue(*part, strengthType);
        // Added once per enemy, although the value competes in two sectors.
        total += value;
        for (const int sector : sectors) {
            // The strict comparison keeps the first of equal units in a sector and leaves a sector
            // without any positive value at kNoInformation.
            if (value > strongest[size_t(sector)]) {
                strongest[size_t(sector)] = value;
                best[size_t(sector)] = handle;
            }
        }
    }
    // The memory's order weight comes with the bot's orders; until then an order leaves the total.
    const float orderWeight = 1.0f;
    if (bot->isTakingOrders() && bot->isOrderedBehaviour(getId())) total *= orderWeight;
    // A positive total means at least one enemy had a positive value, so the sector choice below
    // is certain to find a target.
    if (!(total > 0.0f)) return stop(bot);

    float chosen = 0.0f;
    unsigned int target = kNoInformation;
    // While chosen is still 0, an empty sector ties with it and may draw a random number, but it
    // only assigns kNoInformation, which the first positive sector replaces. A unit that leads
    // both its sectors ties with itself, and then the coin changes nothing.
    for (size_t sector = 0; sector < 8; ++sector) {
        if (strongest[sector] > chosen) {
            chosen = strongest[sector];
            target = best[sector];
        } else if (strongest[sector] == chosen && zarn::Rand.getUniform() > 0.5f) {
            target = best[sector];
        }
    }
    setObject(bot, target);
    // Has to be read before init() below, since it records whether the generator was idle when
    // this rating began.
    setChangedTarget(bot, !roam->isInitiated(bot));
    switch (roam->getRoamType()) {
        case 1: {
            // Ground bots go to where the target is.
            Information* aim = informationManager->getInformation(target);
            // If the target has no record, the bot's own position serves as the destination.
            static_cast<BBPRoam2d*>(roam)->init(bot, aim != nullptr ? aim->getPosition() : position);
            break;
        }
        case 2: static_cast<BBPRoam3d*>(roam)->init(target, bot); break;
        default: reportAIAssertion("AIBotBehaviour/BBRoam", __LINE__, "false", "Unsupported BBPRoam!"); break;
    }
    setUrgency(bot, kRoamUrgency);
    return kRoamUrgency;
}

}  // namespace vosk::qv::ai
