#pragma once
// The registry of spawn points by spawn id.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class ISpawnPoint;

inline constexpr uint32_t IID_ISpawnPointManager = 50310;
inline constexpr uint32_t CID_SpawnPointManager = 50311;

class ISpawnPointManager : public IBase {
public:
    // Stores the point under its spawn id, replacing the one stored there; false for a null point
    // or one that is no world object.
    virtual bool add(ISpawnPoint* spawnPoint) = 0;
    // Erases the point's entry when it holds this very point; the point, or null.
    virtual ISpawnPoint* remove(const ISpawnPoint* spawnPoint) = 0;
    virtual void removeAll() = 0;

protected:
    ~ISpawnPointManager() = default;
};

// The spawn-point manager of the world; null until the world module makes it.
inline ISpawnPointManager* spawnPointManager = nullptr;

}  // namespace vosk::zarn::world
