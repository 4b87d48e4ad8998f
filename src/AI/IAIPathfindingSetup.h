#pragma once
// The set-up side of the AI's path-finding service. Its operations come with the service.
#include <list>
#include <vector>

#include "AIUtils/AISingleton.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class IAIPathfindingSetup {
public:
    IAIPathfindingSetup() { registerSingleton(instance, this, "AI/IAIPathfindingSetup", __LINE__, "!instance", "Singleton already created"); }
    virtual ~IAIPathfindingSetup() { instance = nullptr; }
    IAIPathfindingSetup(const IAIPathfindingSetup&) = delete;
    IAIPathfindingSetup& operator=(const IAIPathfindingSetup&) = delete;
    // How many A* searches bots may hold at once.
    virtual void setNAStarResources(unsigned int) {}
    virtual unsigned int getNAStarResources() const { return 0; }
    // A bot's potential obstacles moving faster than 1.2 times this speed are dropped, and those
    // older than this many seconds of AI time once they are far from the bot.
    virtual void setPotentialObstacleMaxSpeed(float) {}
    virtual float getPotentialObstacleMaxSpeed() const { return 1.0f; }
    virtual void setPotentialObstacleMaxAge(float) {}
    virtual float getPotentialObstacleMaxAge() const { return 10.0f; }
    // The points from which a search map is flooded, and the per-level costs of a vehicle's search
    // type. The callers check the map and vehicle ids first; until the service keeps search maps
    // and vehicles there is nothing to set.
    virtual void setMapSpawnPoints(unsigned /*searchMap*/, const std::list<zarn::Vec2>& /*points*/) {}
    virtual void setLocalLevelCost(unsigned /*vehicleId*/, const std::vector<unsigned>& /*costs*/) {}

    static IAIPathfindingSetup* getInstance() { return instance; }
    // The implementing object's IAIPathfindingSetup part; null while none exists.
    inline static IAIPathfindingSetup* instance = nullptr;
};

}  // namespace vosk::qv::ai
