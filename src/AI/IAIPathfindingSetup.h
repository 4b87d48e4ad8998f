#pragma once
// The set-up side of the AI's path-finding service. Its operations come with the service.
#include <list>
#include <string>
#include <vector>

#include "AIUtils/AISingleton.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class IAIPathfindingSetup {
public:
    IAIPathfindingSetup() {
        registerSingleton(instance, this, "AI/IAIPathfindingSetup", __LINE__, "!instance", "Singleton already created");
    }
    virtual ~IAIPathfindingSetup() { instance = nullptr; }
    IAIPathfindingSetup(const IAIPathfindingSetup&) = delete;
    IAIPathfindingSetup& operator=(const IAIPathfindingSetup&) = delete;
    // How many A* searches bots may hold at once.
    // False, changing nothing, for a count the pool refuses.
    virtual bool setNAStarResources(unsigned int) { return false; }
    virtual unsigned int getNAStarResources() const { return 0; }
    // A bot's potential obstacles moving faster than 1.2 times this speed are dropped, and those
    // older than this many seconds of AI time once they are far from the bot.
    virtual void setPotentialObstacleMaxSpeed(float) {}
    virtual float getPotentialObstacleMaxSpeed() const { return 1.0f; }
    virtual void setPotentialObstacleMaxAge(float) {}
    virtual float getPotentialObstacleMaxAge() const { return 10.0f; }
    // Declaring the maps: a search map (slope in degrees, levels minLevel to maxLevel), a vehicle
    // on a search map's level (true when that made a new search type; map -1 makes a vehicle
    // without maps), and forgetting all three tables. The two count setters are retired.
    virtual int getNVehicles() const { return 0; }
    virtual bool isVehicleUsed(int /*vehicleId*/) const { return false; }
    virtual bool setNSearchMaps(unsigned) { return true; }
    virtual bool setNSearchTypes(unsigned) { return true; }
    virtual bool addSearchMap(const std::string& /*name*/, bool /*waterMap*/, float /*waterDepth*/, float /*maxSlope*/,
                              float /*brush*/, float /*clipHeight0*/, float /*clipHeight1*/, bool /*obstacles*/,
                              unsigned /*minLevel*/, unsigned /*maxLevel*/) {
        return false;
    }
    virtual bool addSearchType(const std::string& /*name*/, unsigned /*mapIndex*/, unsigned /*level*/) { return false; }
    virtual void clearMaps() {}
    // A search map's settings, taken at its next generation; the slope in radians as stored.
    virtual void setSearchMapMaxSlope(unsigned /*mapIndex*/, float) {}
    virtual float getSearchMapMaxSlope(unsigned /*mapIndex*/) const { return 0.0f; }
    virtual void setWaterDepth(unsigned /*mapIndex*/, float) {}
    virtual float getWaterDepth(unsigned /*mapIndex*/) const { return 0.0f; }
    virtual void setBrush(unsigned /*mapIndex*/, float) {}
    virtual float getBrush(unsigned /*mapIndex*/) const { return 0.0f; }
    virtual void setMapSpawnPoints(unsigned /*mapIndex*/, const std::list<zarn::Vec2>& /*points*/) {}
    // A used vehicle's smoothing, smoothing level (held to its search levels) and level costs.
    virtual void setSmoothing(int /*vehicleId*/, unsigned) {}
    virtual void setSmoothingLevel(int /*vehicleId*/, unsigned) {}
    virtual void setLocalLevelCost(int /*vehicleId*/, const std::vector<unsigned>& /*costs*/) {}
    // The switches of map generation's passes, the AI mesh drawing and the searches' debug level.
    virtual void setLandscapeRendering(bool) {}
    virtual bool getLandscapeRendering() const { return false; }
    virtual void setFloodingRendering(bool) {}
    virtual bool getFloodingRendering() const { return false; }
    virtual void setObjectsRendering(bool) {}
    virtual bool getObjectsRendering() const { return false; }
    virtual void setTriRemovalRendering(bool) {}
    virtual bool getTriRemovalRendering() const { return false; }
    virtual void setObjectLocalRendering(bool) {}
    virtual bool getObjectLocalRendering() const { return false; }
    virtual void setAIMeshRendering(bool) {}
    virtual bool getAIMeshRendering() const { return false; }
    // The level's maps in its "Pathfinding/" folder: generated (each a report), loaded (true when
    // every map loaded) and checked against each other (the lines of the incompatible pairs).
    virtual std::string createAllSearchMaps() { return std::string(); }
    virtual std::string createSearchMaps(int /*vehicleId*/) { return std::string(); }
    virtual std::string createAllSearchTypes() { return std::string(); }
    virtual std::string createSearchTypes(int /*vehicleId*/) { return std::string(); }
    virtual std::string createMaps(int /*vehicleId*/) { return std::string(); }
    virtual std::string createAllMaps() { return std::string(); }
    virtual bool loadSearchMaps() { return false; }
    virtual bool loadSearchTypes() { return false; }
    virtual bool loadMaps() { return false; }
    virtual std::string validateMaps() const { return std::string(); }
    // Compiling a folder of AI meshes is not available here: the service says so and does nothing.
    virtual void compileAIMeshes() {}
    virtual void setDebugLevel(unsigned) {}
    virtual unsigned int getDebugLevel() const { return 0; }

    static IAIPathfindingSetup* getInstance() { return instance; }
    // The implementing object's IAIPathfindingSetup part; null while none exists.
    inline static IAIPathfindingSetup* instance = nullptr;
};

}  // namespace vosk::qv::ai
