/*
 * Draws a spawn group for a side by roulette-wheel selection. One pass over the side's spawn
 * points gathers each candidate's temperature and vehicle excess along with running totals, and a
 * second subtracts the weights from a random number until it is used up. The pick is reported to
 * the commander, whose count per point lowers the vehicle excess in later calls until
 * SAI::prepareUpdate clears it.
 */
#include "AI/Module/BotSpawnerChoice.h"

#include <vector>

#include "AI/IAIMain.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIStrategic/SAI.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "AIStrategicMap/BotSpawner.h"
#include "Engine/Math/Random.h"

namespace vosk::qv::ai {

namespace {

struct SpawnChoice {
    int spawnPoint;
    float temperature;
    int vehicleExcess;
};

}  // namespace

int strategicSpawnGroup(int side) {
    IAIEnvironment* environment = IAIEnvironment::instance;
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    SAI* commander = IAIMain::instance != nullptr ? IAIMain::instance->getSAI(side) : nullptr;
    if (environment == nullptr || manager == nullptr || commander == nullptr) return 0;
    const std::vector<int> points = environment->getSpawnPointList(side);
    if (points.empty()) return 0;

    std::vector<SpawnChoice> choices;
    float total = 0.0f, hottest = 0.0f;
    int totalExcess = 0;
    std::vector<unsigned int> vehicles;
    for (int point : points) {
        if (!environment->isEligibleSpawnpoint(side, point)) continue;
        const zarn::Pos3 at = environment->getSpawnPointPosition(point);
        AIStrategicObject* object = manager->getClosestObject(zarn::Vec3(at.x, at.y, at.z), side);
        if (object == nullptr) continue;
        const float temperature = object->getTemperature(side);
        int excess = 0;
        if (object->getType() == 0) {
            vehicles.clear();
            static_cast<AIStrategicArea*>(object)->getKnownEmptyVehicles(vehicles, side);
            // The size is cast to int first because the bots already sent can outnumber the
            // vehicles: 1 vehicle and 3 bots give -2, where unsigned arithmetic would wrap.
            excess = int(vehicles.size()) - commander->getSpawnsToPoint(point);
            totalExcess += excess;
        }
        choices.push_back(SpawnChoice{point, temperature, excess});
        total += temperature;
        if (temperature > hottest) hottest = temperature;
    }
    if (choices.empty()) return 0;
    // A single eligible group is the choice: nothing is drawn from the game's shared generator.
    if (choices.size() == 1) {
        commander->addSpawnToPoint(choices.front().spawnPoint);
        return choices.front().spawnPoint;
    }

    // Every group weighs at least a tenth of the hottest, and each empty vehicle not yet claimed
    // by a bot sent there adds half of the hottest.
    const float base = 0.1f * hottest;
    float sum = total + 5.0f * base * float(totalExcess);
    if (!(sum > 0.0f)) sum = 0.0f;
    // Temperatures 10 and 4 with excesses 0 and 2 give base 1 and a range of 2 + 24 = 26. A
    // uniform value of 0.5 starts x at 13; the first group's 11 leaves 2, and the second's 15
    // takes it below zero, so the second is chosen.
    float x = (float(choices.size()) * base + sum) * zarn::Rand.getUniform();
    // The last group stands if rounding leaves x just above zero after the final subtraction.
    int chosen = choices.back().spawnPoint;
    for (const SpawnChoice& choice : choices) {
        float weight = choice.temperature + 5.0f * base * float(choice.vehicleExcess);
        if (!(weight > 0.0f)) weight = 0.0f;
        x -= weight + base;
        if (x <= 0.0f) {
            chosen = choice.spawnPoint;
            break;
        }
    }
    commander->addSpawnToPoint(chosen);
    return chosen;
}

void installStrategicSpawnGroupChoice() { BotSpawner::sStrategicChoice = &strategicSpawnGroup; }

}  // namespace vosk::qv::ai
