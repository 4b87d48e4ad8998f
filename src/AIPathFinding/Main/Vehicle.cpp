/*
 * Keeps the step cost of each search level in a table that the constructor sizes from the local
 * map's highest level; later calls overwrite or read entries but never resize it.
 */
#include "AIPathFinding/Main/Vehicle.h"

#include "AIPathFinding/Main/LocalMap.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

Vehicle::Vehicle(LocalMap* localMap, int type, int minSearchLevel, void* player)
    : mPlayer(player), mLocalMap(localMap), mVehicleType(type), mMinSearchLevel(minSearchLevel),
      mMaxSearchLevel(localMap != nullptr ? int(localMap->getMaxLevel()) : 0) {
    mName = "Vehicle";
    const uint32_t highest = uint32_t(mMaxSearchLevel);
    // Highest level 3 gives costs 3, 2, 1, 0; without a local map the table still gets one entry,
    // 0.
    for (uint32_t level = 0; level <= highest; ++level) m_localLevelCost.push_back(highest - level);
}

Vehicle::~Vehicle() = default;

void Vehicle::setLocalLevelCost(const std::vector<unsigned int>& costs) {
    // A shorter list leaves the remaining levels at their present cost, and surplus entries are
    // ignored.
    for (size_t i = 0; i < costs.size() && i < m_localLevelCost.size(); ++i) m_localLevelCost[i] = costs[i];
}

unsigned Vehicle::getLevelCost(unsigned int level) const {
    // A negative level, converted to unsigned, is caught here too.
    if (level >= m_localLevelCost.size()) {
        reportAIAssertion("AIPathFinding/Vehicle", __LINE__, "index < m_localLevelCost.size()", "");
        return 0;
    }
    return m_localLevelCost[level];
}

CellMap* Vehicle::getMinLevelMap() const {
    return mLocalMap != nullptr ? mLocalMap->getLevelMap(mMinSearchLevel) : nullptr;
}

bool Vehicle::getParameters(float& a, float& b, float& c) {
    a = mParameters[0];
    b = mParameters[1];
    c = mParameters[2];
    return true;
}

}  // namespace vosk::qv::ai
