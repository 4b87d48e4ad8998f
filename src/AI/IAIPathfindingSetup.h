#pragma once
// The set-up side of the AI's path-finding service. Its operations come with the service.
#include "AIUtils/AISingleton.h"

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

    static IAIPathfindingSetup* getInstance() { return instance; }
    // The implementing object's IAIPathfindingSetup part; null while none exists.
    inline static IAIPathfindingSetup* instance = nullptr;
};

}  // namespace vosk::qv::ai
