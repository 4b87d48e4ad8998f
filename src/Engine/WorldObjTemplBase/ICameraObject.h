#pragma once
// Cameras: the view of a vehicle for one of its input slots.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class IObject;

inline constexpr uint32_t IID_ICameraObject = 50023;

class ICameraObject : public IBase {
public:
    // 3 inside, 12 chase, 13 front chase, 14 fly-by, 16 trace, 17 extern trace; 0 counts as 3.
    virtual int getViewMode() const = 0;
    // Mouse look switched on: the player's turning controls are filtered before they reach the
    // vehicle.
    virtual bool getToggleMouseLook() const { return false; }
    virtual bool getUseOutsideHudOffset() const { return false; }
    // Switches to the view mode; the object (may be null) is what the view follows.
    virtual void setViewMode(int, IObject*, bool) {}

protected:
    ~ICameraObject() = default;
};

}  // namespace vosk::zarn::world
