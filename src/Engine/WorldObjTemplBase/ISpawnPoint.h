#pragma once
// Spawn points: world objects at which players or objects are placed, keyed by their spawn id.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class IObject;

inline constexpr uint32_t IID_ISpawnPoint = 50300;

class ISpawnPoint : public IBase {
public:
    virtual uint32_t getSpawnId() const = 0;
    virtual void spawn(IObject* object, float value) = 0;
    // True when the point cannot be used now.
    virtual bool isOccupied(float radius) = 0;

protected:
    ~ISpawnPoint() = default;
};

}  // namespace vosk::zarn::world
