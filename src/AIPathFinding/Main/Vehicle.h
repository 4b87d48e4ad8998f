#pragma once
// A search type as the searches see it: the local map it moves on, the levels its searches use,
// the extra cost of a step at each level and its strategic map. A vehicle is a task of the
// scheduler and holds the two tasks that run its searches; both stay idle until a scheduler runs
// them.
#include <cstdint>
#include <vector>

#include "AIPathFinding/Main/SearchTasks.h"
#include "AIPathFinding/Main/Task.h"

namespace vosk::qv::ai {

class CellMap;
class LocalMap;
class StrategicMap;

class Vehicle : public Task {
public:
    // The level costs start at H - i for level i, H the local map's highest level.
    Vehicle(LocalMap* localMap, int type, int minSearchLevel, void* player);
    virtual ~Vehicle();

    void setLocalLevelCost(const std::vector<unsigned int>& costs);
    // Entry `level`; a level without an entry is reported and costs 0.
    unsigned getLevelCost(unsigned int level) const;
    int getMinSearchLevel() const { return mMinSearchLevel; }
    int getMaxSearchLevel() const { return mMaxSearchLevel; }
    LocalMap* getLocalMap() const { return mLocalMap; }
    CellMap* getMinLevelMap() const;
    void setStrategicMap(StrategicMap* map) { mStrategicMap = map; }
    StrategicMap* getStrategicMap() const { return mStrategicMap; }
    int getType() const { return mVehicleType; }
    void* getPlayer() const { return mPlayer; }
    // Nothing sets the three values: they stay 0.
    virtual bool getParameters(float& a, float& b, float& c);
    TaskStrategicSearch& getStrategicSearchTask() { return mStrategicSearchTask; }
    TaskPlayerMapSearch& getPlayerMapSearchTask() { return mPlayerMapSearchTask; }

private:
    void* mPlayer;
    LocalMap* mLocalMap;
    StrategicMap* mStrategicMap = nullptr;
    std::vector<uint32_t> m_localLevelCost;
    TaskStrategicSearch mStrategicSearchTask;
    TaskPlayerMapSearch mPlayerMapSearchTask;
    int32_t mVehicleType;
    int32_t mMinSearchLevel;
    int32_t mMaxSearchLevel;
    float mParameters[3] = {0.0f, 0.0f, 0.0f};
};

}  // namespace vosk::qv::ai
