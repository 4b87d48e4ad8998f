#pragma once
// Where a bot of a side enters the world, and with which kit. The spawn-group choice weighs each of
// the side's eligible spawn points by the heat of the strategic object it lies in and by the empty
// vehicles waiting there; the respawn choice of a dead bot draws a kit weighed against the enemy's
// unit types, then keeps the bot's spawn point, takes the point nearest the object it was ordered
// to, or makes the spawn-group choice.
//
// The operations are the AI module's (AI/Module/BotSpawner.cpp). The game layer asks for a new
// bot's spawn group through the face, AIStrategicMap/IBotSpawner.h.
#include <utility>
#include <vector>

#include "AIStrategicMap/IBotSpawner.h"

namespace vosk::qv {
enum KitType : int;
}

namespace vosk::qv::ai {

class Bot;

// A spawn point the choice may take: its id, the side's temperature of the strategic object at it,
// and the empty vehicles known there that no bot of this update was sent to (0 off areas).
struct spawnChoice {
    int spawnPoint = 0;
    float temperature = 0.0f;
    int vehicleExcess = 0;
};

class BotSpawner : public IBotSpawner {
public:
    // The face's hook: a new bot's spawn group by side.
    using IBotSpawner::findSuitableSpawnGroup;

    // The weighted spawn-group choice itself (see above).
    static int chooseSpawnGroup(int side);
    // The respawn choice of a dead bot: its kit and spawn point, from the four six-entry arrays of
    // its commander (only the enemy's unit types weigh the kits) and the object it was last ordered
    // to (-1 for none). False only when the side has no spawn point at all.
    static bool findSuitableSpawnGroup(const float* enemyStrengths, const float* enemyTypes,
                                       const float* friendlyStrengths, const float* friendlyTypes,
                                       int lastOrderedObject, Bot* bot);
    // 1 + the sum of (kit strength x enemy type x armour class value)^2: at least 1.
    static float findKitDiff(const float* enemyStrengths, const float* enemyTypes, const float* friendlyStrengths,
                             const float* friendlyTypes, const int* kitStrengths);
    // Over the six types: the squares of what `actual` has beyond `wanted`, and the sum of what it
    // lacks.
    static void sqrDistAndExcess(const float* wanted, const int* actual, float& sqrDist, float& excess);

    // The tables of the last choice (rebuilt by each call).
    static const std::vector<spawnChoice>& getPointWeights() { return m_pointWeightVector; }
    static const std::vector<std::pair<float, KitType>>& getKitWeights() { return m_kitWeightVector; }

private:
    inline static std::vector<std::pair<float, KitType>> m_kitWeightVector;
    inline static std::vector<spawnChoice> m_pointWeightVector;
};

}  // namespace vosk::qv::ai
