#include "AI/Module/AIPathfinding.h"

#include <algorithm>
#include <cstdint>

#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kPathfindingPath = "AI/AIPathfinding";
}

// Every search resource is free again.
bool AIPathfinding::reset() {
    mHeld.assign(mHeld.size(), false);
    return true;
}

void AIPathfinding::setNAStarResources(unsigned int count) {
    mAStarResources = count;
    if (mHeld.size() < count) mHeld.resize(count, false);
}

bool AIPathfinding::requireAStar(int& handle) {
    for (unsigned int i = 0; i < mAStarResources && i < mHeld.size(); ++i)
        if (!mHeld[i]) {
            mHeld[i] = true;
            handle = int(i);
            return true;
        }
    return false;
}

void AIPathfinding::releaseAStar(int& handle) {
    if (!isHeld(handle)) {
        reportAIAssertion(kPathfindingPath, __LINE__, "false", "Invalid resource handle");
        handle = -1;
        return;
    }
    mHeld[size_t(handle)] = false;
    handle = -1;
}

bool AIPathfinding::isValidPosition(int, int x, int z, unsigned) const {
    return MapPos(x, 0, z).isValid();
}

bool AIPathfinding::straightRoute(int handle, int vehicleId, const MapPos& from, const MapPos& to, IPathBuffer& route,
                                  bool& notFinished) const {
    notFinished = false;
    if (!isHeld(handle)) {
        reportAIAssertion(kPathfindingPath, __LINE__, "false", "Invalid resource handle");
        return false;
    }
    if (!isValidPosition(vehicleId, from) || !isValidPosition(vehicleId, to)) return false;
    route.push_back(from);
    route.push_back(to);
    return true;
}

bool AIPathfinding::strategicSearch(int handle, int vehicleId, const MapPos& from, const MapPos& to, float,
                                    const double&, IPathBuffer& route, bool& notFinished, bool) {
    return straightRoute(handle, vehicleId, from, to, route, notFinished);
}

bool AIPathfinding::localSearch(int handle, int vehicleId, MapPos& from, const MapPos& to, float, const double&,
                                IPathBuffer& route, bool& notFinished, bool, const AvoidCircles*) {
    return straightRoute(handle, vehicleId, from, to, route, notFinished);
}

bool AIPathfinding::isInSameStrategicArea(int vehicleId, const MapPos& a, const MapPos& b) const {
    return isValidPosition(vehicleId, a) && isValidPosition(vehicleId, b);
}

bool AIPathfinding::getEncodedMapPos(int vehicleId, const MapPos& position, MapPos& encoded) const {
    if (!isValidPosition(vehicleId, position)) return false;
    encoded = MapPos(position.getX(), 0, position.getZ());
    return true;
}

void AIPathfinding::getStrategicPositionFromEncMapPos(int, const MapPos& encoded, MapPos& position) const {
    position = MapPos(encoded.getX(), 0, encoded.getZ());
}

bool AIPathfinding::getNearStrategicPosition(int, const MapPos& position, MapPos& nearest) const {
    const int64_t x = std::clamp<int64_t>(position.getX(), 0, MapPos::mMaskX);
    const int64_t z = std::clamp<int64_t>(position.getZ(), 0, MapPos::mMaskZ);
    nearest = MapPos(int32_t(x), 0, int32_t(z));
    return true;
}

unsigned AIPathfinding::getSmoothing(int vehicleId) const {
    auto found = mVehicles.find(vehicleId);
    return found != mVehicles.end() ? found->second.smoothing : kDefaultSmoothing;
}

unsigned AIPathfinding::getSmoothingLevel(int vehicleId) const {
    auto found = mVehicles.find(vehicleId);
    return found != mVehicles.end() ? found->second.smoothingLevel : 0;
}

}  // namespace vosk::qv::ai
