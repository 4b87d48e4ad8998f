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
    // Places the object at the point, turned by the point's spawn rotation; false when there is
    // no object or the point is still occupied at `time` (seconds of the caller's clock).
    virtual bool spawn(IObject* object, float time) = 0;
    // True while the last spawn is more recent than the point's prevention delay.
    virtual bool isOccupied(float time) = 0;
    // Switches the point on or off for spawning; a point without that switch ignores it.
    virtual void setActive(bool /*on*/) {}

protected:
    ~ISpawnPoint() = default;
};

}  // namespace vosk::zarn::world
