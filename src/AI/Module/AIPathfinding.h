#pragma once
// The AI's path-finding service. It keeps what the AI main object sets up: how many A* searches
// bots may hold at once, which of them are held, each vehicle's smoothing, and its debug level.
// Until path-finding maps are loaded the world is one strategic area in which every map position
// inside the world's size is valid, and a search finds the straight route between its ends.
#include "AI/IAIPathfinding.h"
#include "AI/IAIPathfindingSetup.h"

#include <map>
#include <vector>

namespace vosk::qv::ai {

class AIPathfinding : public IAIPathfinding, public IAIPathfindingSetup {
public:
    // What a vehicle has until its settings change it.
    static constexpr unsigned kDefaultSmoothing = 5;

    AIPathfinding() = default;
    ~AIPathfinding() override = default;

    // Back to its state after loading: every search resource free; true.
    bool reset() override;
    bool requireAStar(int& handle) override;
    void releaseAStar(int& handle) override;
    // The count of resources; those held beyond a smaller count stay held until given back.
    void setNAStarResources(unsigned int count) override;
    unsigned int getNAStarResources() const override { return mAStarResources; }
    void setPotentialObstacleMaxSpeed(float speed) override { mPotentialObstacleMaxSpeed = speed; }
    float getPotentialObstacleMaxSpeed() const override { return mPotentialObstacleMaxSpeed; }
    void setPotentialObstacleMaxAge(float age) override { mPotentialObstacleMaxAge = age; }
    float getPotentialObstacleMaxAge() const override { return mPotentialObstacleMaxAge; }
    void setDebugLevel(unsigned int level) { mDebugLevel = level; }
    unsigned int getDebugLevel() const override { return mDebugLevel; }

    using IAIPathfinding::isValidPosition;
    // Inside the world's size on the map.
    bool isValidPosition(int vehicleId, int x, int z, unsigned level) const override;
    // Both route searches need the handle of a held resource and two valid ends; the route is
    // the two ends, found at once.
    bool strategicSearch(int handle, int vehicleId, const MapPos& from, const MapPos& to, float tolerance,
                         const double& budget, IPathBuffer& route, bool& notFinished, bool resume) override;
    bool localSearch(int handle, int vehicleId, MapPos& from, const MapPos& to, float radius, const double& budget,
                     IPathBuffer& route, bool& notFinished, bool resume, const AvoidCircles* avoid) override;
    // Any two positions inside the world.
    bool isInSameStrategicArea(int vehicleId, const MapPos& a, const MapPos& b) const override;
    // Inside the world: x and z kept, cell information 0.
    bool getEncodedMapPos(int vehicleId, const MapPos& position, MapPos& encoded) const override;
    void getStrategicPositionFromEncMapPos(int vehicleId, const MapPos& encoded, MapPos& position) const override;
    // The position itself, drawn inside the world when it lies outside.
    bool getNearStrategicPosition(int vehicleId, const MapPos& position, MapPos& nearest) const override;

    unsigned getSmoothing(int vehicleId) const override;
    unsigned getSmoothingLevel(int vehicleId) const override;
    void setSmoothing(int vehicleId, unsigned value) { mVehicles[vehicleId].smoothing = value; }
    void setSmoothingLevel(int vehicleId, unsigned level) { mVehicles[vehicleId].smoothingLevel = level; }

private:
    bool isHeld(int handle) const { return handle >= 0 && size_t(handle) < mHeld.size() && mHeld[size_t(handle)]; }
    // The straight route of a search, or false with the handle or an end refused.
    bool straightRoute(int handle, int vehicleId, const MapPos& from, const MapPos& to, IPathBuffer& route,
                       bool& notFinished) const;

    struct Vehicle {
        unsigned smoothing = kDefaultSmoothing;
        unsigned smoothingLevel = 0;
    };
    unsigned int mAStarResources = 0;
    std::vector<bool> mHeld;  // by resource index
    std::map<int, Vehicle> mVehicles;
    unsigned int mDebugLevel = 0;
    float mPotentialObstacleMaxSpeed = 1.0f;
    float mPotentialObstacleMaxAge = 10.0f;
};

}  // namespace vosk::qv::ai
