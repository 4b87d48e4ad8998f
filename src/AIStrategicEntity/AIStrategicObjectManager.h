#pragma once
// The keeper of the level's strategic objects and areas. So far it holds none: resetting their
// status at a map restart succeeds at once, and emptying it ("AI.kill") leaves it empty. The level
// scripts' areas come with it later.
#include <map>
#include <memory>
#include <new>

#include "AIStrategicEntity/AIStrategicArea.h"

namespace vosk::qv::ai {

class AIStrategicObjectManager {
public:
    AIStrategicObjectManager() { m_instance = this; }
    virtual ~AIStrategicObjectManager() {
        if (m_instance == this) m_instance = nullptr;
    }
    AIStrategicObjectManager(const AIStrategicObjectManager&) = delete;
    AIStrategicObjectManager& operator=(const AIStrategicObjectManager&) = delete;

    // Every strategic object's status back to its start; true.
    virtual bool resetAreas() {
        ++mAreaResets;
        return true;
    }
    int getAreaResetCount() const { return mAreaResets; }
    // Forgets every strategic object and area; true.
    virtual bool reset() {
        mAreas.clear();
        ++mResets;
        return true;
    }
    int getResetCount() const { return mResets; }

    // The area of the id (made by the caller, owned by the manager); null for an unknown id.
    AIStrategicArea* addStrategicArea(std::unique_ptr<AIStrategicArea> area) {
        AIStrategicArea* raw = area.get();
        if (raw) mAreas[raw->getId()] = std::move(area);
        return raw;
    }
    AIStrategicArea* getStrategicArea(int id) const {
        auto it = mAreas.find(id);
        return it == mAreas.end() ? nullptr : it->second.get();
    }

    // The one manager; null before it is made.
    static AIStrategicObjectManager* getInstance() { return m_instance; }
    inline static AIStrategicObjectManager* m_instance = nullptr;

private:
    std::map<int, std::unique_ptr<AIStrategicArea>> mAreas;
    int mAreaResets = 0;
    int mResets = 0;
};

}  // namespace vosk::qv::ai
