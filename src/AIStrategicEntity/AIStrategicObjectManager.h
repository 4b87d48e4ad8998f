#pragma once
// The keeper of the level's strategic objects and areas, by id and by name, with the area that
// the scripts select by name (the active area). Resetting their status at a map restart succeeds
// at once, and emptying it ("AI.kill") forgets every area. The level scripts' area commands come
// with it later.
#include <map>
#include <memory>
#include <new>
#include <string>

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
    // Forgets every strategic object and area; no area is active; true.
    virtual bool reset() {
        mActiveArea = nullptr;
        mNames.clear();
        mAreas.clear();
        ++mResets;
        return true;
    }
    int getResetCount() const { return mResets; }

    // The area (made by the caller, owned by the manager from now on) under its id and, when it has
    // one, its name. Null, and the area gone, when another area has its id or name.
    AIStrategicArea* addStrategicArea(std::unique_ptr<AIStrategicArea> area) {
        AIStrategicArea* raw = area.get();
        if (raw == nullptr || mAreas.count(raw->getId()) != 0) return nullptr;
        if (!raw->getName().empty() && !mNames.emplace(raw->getName(), raw).second) return nullptr;
        mAreas[raw->getId()] = std::move(area);
        return raw;
    }
    // The area of the id; null for an unknown id.
    AIStrategicArea* getStrategicArea(int id) const {
        auto it = mAreas.find(id);
        return it == mAreas.end() ? nullptr : it->second.get();
    }

    // The strategic object a commander's order names by its index (the areas' ids so far); null
    // for a negative or unknown index.
    AIStrategicArea* getStrategicObject(int index) const { return index < 0 ? nullptr : getStrategicArea(index); }

    // Selects the area of exactly that name, or none when no area has it; true when found.
    bool setActive(const std::string& name) {
        auto it = mNames.find(name);
        mActiveArea = it == mNames.end() ? nullptr : it->second;
        return mActiveArea != nullptr;
    }
    // The selected area, or null; its name, or "".
    AIStrategicArea* getActiveArea() const { return mActiveArea; }
    std::string getActive() const { return mActiveArea != nullptr ? mActiveArea->getName() : std::string(); }

    // The one manager; null before it is made.
    static AIStrategicObjectManager* getInstance() { return m_instance; }
    inline static AIStrategicObjectManager* m_instance = nullptr;

private:
    std::map<int, std::unique_ptr<AIStrategicArea>> mAreas;
    std::map<std::string, AIStrategicArea*> mNames;
    AIStrategicArea* mActiveArea = nullptr;
    int mAreaResets = 0;
    int mResets = 0;
};

}  // namespace vosk::qv::ai
