/*
 * Keeps spawn points in a map ordered by id and answers queries over it. Points enter through add,
 * which accepts only those that also answer as an IObject, and the distance search relies on that.
 * The nearest and random queries scan the whole map and ask each point at that moment whether it
 * is occupied.
 */
#include "Engine/WorldObject/SpawnPointManager.h"

#include <cfloat>
#include <cstdlib>
#include <vector>

#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/ISpawnPoint.h"

namespace vosk::zarn::world {

namespace {
IObject* objectOfSpawnPoint(const ISpawnPoint* spawnPoint) {
    return static_cast<IObject*>(spawnPoint->queryInterface(IID_IObject));
}
}  // namespace

IBase* SpawnPointManager::create(uint32_t iid, IBase* outer) { return createInstanceOf<SpawnPointManager>(iid, outer); }

IBase* SpawnPointManager::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_ISpawnPointManager) return const_cast<SpawnPointManager*>(this);
    return nullptr;
}

bool SpawnPointManager::add(ISpawnPoint* spawnPoint) {
    if (spawnPoint == nullptr || objectOfSpawnPoint(spawnPoint) == nullptr) return false;
    // A second point with the same id replaces the first.
    mSpawnPoints[spawnPoint->getSpawnId()] = spawnPoint;
    return true;
}

ISpawnPoint* SpawnPointManager::remove(const ISpawnPoint* spawnPoint) {
    if (spawnPoint == nullptr) return nullptr;
    auto found = mSpawnPoints.find(spawnPoint->getSpawnId());
    // The pointer is compared as well as the id: if B replaced A under id 7, removing A returns
    // null and B stays registered.
    if (found == mSpawnPoints.end() || found->second != spawnPoint) return nullptr;
    ISpawnPoint* removed = found->second;
    mSpawnPoints.erase(found);
    return removed;
}

ISpawnPoint* SpawnPointManager::remove(unsigned id) {
    auto found = mSpawnPoints.find(id);
    if (found == mSpawnPoints.end()) return nullptr;
    ISpawnPoint* removed = found->second;
    mSpawnPoints.erase(found);
    return removed;
}

ISpawnPoint* SpawnPointManager::getById(unsigned id) const {
    auto found = mSpawnPoints.find(id);
    return found != mSpawnPoints.end() ? found->second : nullptr;
}

ISpawnPoint* SpawnPointManager::getNearest(const Vec3& position, float radius) const {
    float bestDistance = FLT_MAX;
    ISpawnPoint* best = nullptr;
    for (const auto& [id, spawnPoint] : mSpawnPoints) {
        // The radius serves only this occupancy test; it does not limit how far away the answer
        // may be.
        if (spawnPoint->isOccupied(radius)) continue;
        const Vec3 offset = Vec3(objectOfSpawnPoint(spawnPoint)->getAbsolutePosition()) - position;
        // Squared distance orders points the same way without a root: an offset of (3, 0, 4)
        // counts as 25.
        const float distance = offset.dot(offset);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = spawnPoint;
        }
    }
    return best;
}

ISpawnPoint* SpawnPointManager::getNearest(const IObject* object, float radius) const {
    if (object == nullptr) return nullptr;
    return getNearest(Vec3(object->getAbsolutePosition()), radius);
}

ISpawnPoint* SpawnPointManager::getRandom(float radius) const {
    std::vector<ISpawnPoint*> free;
    for (const auto& [id, spawnPoint] : mSpawnPoints)
        if (!spawnPoint->isOccupied(radius)) free.push_back(spawnPoint);
    // Also keeps the modulo below from dividing by zero.
    if (free.empty()) return nullptr;
    // With three free points, a draw of 10 picks index 1, the second lowest free id.
    return free[static_cast<size_t>(std::rand()) % free.size()];
}

}  // namespace vosk::zarn::world
