#pragma once
// The engine's spawn-point registry: look-ups by id, the nearest free point and a random free
// point. It holds no references on the points it stores.
#include <map>

#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/ISpawnPointManager.h"

namespace vosk::zarn::world {

class IObject;

class SpawnPointManager final : public ISpawnPointManager, public RefCounted {
public:
    SpawnPointManager() = default;
    SpawnPointManager(const SpawnPointManager&) = delete;
    SpawnPointManager& operator=(const SpawnPointManager&) = delete;

    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    bool add(ISpawnPoint* spawnPoint) override;
    ISpawnPoint* remove(const ISpawnPoint* spawnPoint) override;
    void removeAll() override { mSpawnPoints.clear(); }

    // Erases the entry of the id; its point, or null.
    ISpawnPoint* remove(unsigned id);
    ISpawnPoint* getById(unsigned id) const;
    // The free point nearest to the position (ties go to the lower id), or null.
    ISpawnPoint* getNearest(const Vec3& position, float radius) const;
    ISpawnPoint* getNearest(const IObject* object, float radius) const;
    // A free point drawn with the process's rand(), or null.
    ISpawnPoint* getRandom(float radius) const;
    size_t size() const { return mSpawnPoints.size(); }

private:
    ~SpawnPointManager() = default;

    std::map<unsigned, ISpawnPoint*> mSpawnPoints;
};

}  // namespace vosk::zarn::world
