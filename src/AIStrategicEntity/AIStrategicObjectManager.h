#pragma once
// The keeper of the level's strategic objects and areas. So far it holds none: resetting their
// status at a map restart succeeds at once, and emptying it ("AI.kill") leaves it empty. The level
// scripts' areas come with it later.
#include <new>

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
        ++mResets;
        return true;
    }
    int getResetCount() const { return mResets; }

    // The one manager; null before it is made.
    static AIStrategicObjectManager* getInstance() { return m_instance; }
    inline static AIStrategicObjectManager* m_instance = nullptr;

private:
    int mAreaResets = 0;
    int mResets = 0;
};

}  // namespace vosk::qv::ai
