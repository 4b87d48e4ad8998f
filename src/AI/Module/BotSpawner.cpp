// The spawner's two choices: the spawn point of a new bot of a side, weighed by heat and empty
// vehicles, and the kit and spawn point of a dead bot in its commander's respawn queue.
#include "AI/Module/BotSpawner.h"

#include <limits>

#include "AI/IAIMain.h"
#include "AI/IAISettings.h"
#include "AI/Module/AITemplateManagers.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AI/Module/SAI.h"
#include "AIStrategicEntity/AIStrategicArea.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "AIUtils/WeightedChoice.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/Random.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kSpawnerPath = "AIStrategicMap/BotSpawner";
// Points farther than this (squared, on the ground) from the target are never nearest.
constexpr float kNearestBound = 1.0e9f;

// The side's commander, null before the commanders are made and for a side without one: its
// counts then read 0 and nothing is counted.
ISAI* commanderOf(int side) { return IAIMain::instance != nullptr ? IAIMain::instance->getSAI(side) : nullptr; }

// The uniform draw of a weighted choice. It is drawn for every choice, also where one entry (or
// none) leaves nothing to choose: the shared generator's sequence that every later user sees does
// not depend on how many points or kits were eligible.
float drawForChoice() { return zarn::Rand.getUniform(); }

void countSpawn(ISAI* commander, int point) {
    if (commander != nullptr) commander->addSpawnToPoint(point);
}

// The eligible point of the list nearest the position on the ground, an earlier one winning a tie;
// 0 when none lies within the bound.
int nearestEligiblePoint(IAIEnvironment& environment, const std::vector<int>& points, int side, zarn::Pos2 target) {
    int nearest = 0;
    float best = kNearestBound;
    for (int point : points) {
        if (!environment.isEligibleSpawnpoint(side, point)) continue;
        const zarn::Pos3 at = environment.getSpawnPointPosition(point);
        const float dx = at.x - target.x, dz = at.z - target.y;
        const float d = dx * dx + dz * dz;
        if (d < best) best = d, nearest = point;
    }
    return nearest;
}

}  // namespace

int BotSpawner::chooseSpawnGroup(int side) {
    IAIEnvironment* environment = IAIEnvironment::instance;
    if (environment == nullptr) return 0;
    const std::vector<int>& points = environment->getSpawnPointList(side);
    if (points.empty()) return 0;

    m_pointWeightVector.clear();
    float total = 0.0f, maxT = 0.0f;
    int totalExcess = 0;
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    ISAI* commander = commanderOf(side);
    std::vector<unsigned int> vehicles;
    for (int point : points) {
        if (!environment->isEligibleSpawnpoint(side, point)) continue;
        AIStrategicObject* object =
            manager != nullptr ? manager->getClosestObject(zarn::Vec3(environment->getSpawnPointPosition(point)), side)
                               : nullptr;
        if (object == nullptr) continue;
        const float t = object->getTemperature(side);
        int excess = 0;
        if (AIStrategicArea* area = manager->getStrategicArea(object->getId())) {
            vehicles.clear();
            area->getKnownEmptyVehicles(vehicles, side);
            excess = int(vehicles.size()) - (commander != nullptr ? commander->getSpawnsToPoint(point) : 0);
            totalExcess += excess;
        }
        m_pointWeightVector.push_back(spawnChoice{point, t, excess});
        total += t;
        if (t > maxT) maxT = t;
    }
    if (m_pointWeightVector.empty()) return 0;

    const float base = 0.1f * maxT;
    float sum = total + 5.0f * base * float(totalExcess);
    if (!(sum > 0.0f)) sum = 0.0f;
    const float whole = float(m_pointWeightVector.size()) * base + sum;
    const auto chosen = weightedChoice(m_pointWeightVector.begin(), m_pointWeightVector.end(), whole * drawForChoice(),
                                       [base](const spawnChoice& entry) {
                                           float w = entry.temperature + 5.0f * base * float(entry.vehicleExcess);
                                           if (!(w > 0.0f)) w = 0.0f;
                                           return w + base;
                                       });
    countSpawn(commander, chosen->spawnPoint);
    return chosen->spawnPoint;
}

bool BotSpawner::findSuitableSpawnGroup(const float* enemyStrengths, const float* enemyTypes,
                                        const float* friendlyStrengths, const float* friendlyTypes,
                                        int lastOrderedObject, Bot* bot) {
    if (bot == nullptr) return false;
    const int side = bot->getSide();
    AIPlayer* player = bot->getPlayer();
    if (player != nullptr && player->getSpawnGroup() > 0) return true;

    const KitTemplateManager* kits = KitTemplateManager::getInstance();
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    const float u1 = zarn::Rand.getUniform();
    AIStrategicObject* target = u1 > 0.5f && manager != nullptr && lastOrderedObject >= 0
                                    ? manager->getStrategicObject(lastOrderedObject)
                                    : nullptr;

    m_kitWeightVector.clear();
    float sum = 0.0f;
    if (kits != nullptr)
        for (const KitTemplate* kit : kits->getAllTemplates()) {
            if (kit == nullptr) continue;
            int strengths[kStrengthTypes];
            for (int i = 0; i < kStrengthTypes; ++i) strengths[i] = kit->getBattleStrength(i);
            const float w = findKitDiff(enemyStrengths, enemyTypes, friendlyStrengths, friendlyTypes, strengths);
            m_kitWeightVector.emplace_back(w, kit->getType());
            sum += w;
        }
    if (m_kitWeightVector.empty())
        zarn::Debug::constdebug(zarn::DTAssert, kSpawnerPath, __LINE__, "!kitTemplates.empty()") << "No kits found.";
    // Without kit templates the bot keeps the kit it would spawn with.
    const auto drawn = weightedChoice(m_kitWeightVector.begin(), m_kitWeightVector.end(), sum * drawForChoice(),
                                      [](const std::pair<float, KitType>& entry) { return entry.first; });
    const int kit = drawn != m_kitWeightVector.end() ? int(drawn->second) : bot->getSpawnKit();

    ISAI* commander = commanderOf(side);
    IAIEnvironment* environment = IAIEnvironment::instance;
    if (environment != nullptr && environment->isEligibleSpawnpoint(side, bot->getSpawnPoint())) {
        countSpawn(commander, bot->getSpawnPoint());
        return true;
    }
    if (environment == nullptr || environment->getSpawnPointList(side).empty()) {
        bot->setSpawnTarget(-1, kit);
        return false;
    }
    // With a target but no eligible point near it the weighted choice decides.
    int point = 0;
    if (target != nullptr)
        point =
            nearestEligiblePoint(*environment, environment->getSpawnPointList(side), side, target->getPosition(side));
    if (point != 0)
        countSpawn(commander, point);
    else
        point = chooseSpawnGroup(side);
    bot->setSpawnTarget(point, kit);
    return true;
}

float BotSpawner::findKitDiff(const float* /*enemyStrengths*/, const float* enemyTypes,
                              const float* /*friendlyStrengths*/, const float* /*friendlyTypes*/,
                              const int* kitStrengths) {
    const IAISettings* settings = IAISettings::instance;
    float weight = 1.0f;
    for (int i = 0; i < kStrengthTypes; ++i) {
        const float armour = settings != nullptr ? settings->getArmourClassValue(i) : 0.0f;
        const float v = float(kitStrengths[i]) * enemyTypes[i] * armour;
        weight += v * v;
    }
    return weight;
}

void BotSpawner::sqrDistAndExcess(const float* wanted, const int* actual, float& sqrDist, float& excess) {
    sqrDist = excess = 0.0f;
    for (int i = 0; i < kStrengthTypes; ++i) {
        const float d = wanted[i] - float(actual[i]);
        if (d < 0.0f)
            sqrDist += d * d;
        else
            excess += d;
    }
}

}  // namespace vosk::qv::ai
