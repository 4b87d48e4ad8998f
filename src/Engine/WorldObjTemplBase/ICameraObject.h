#pragma once
// Cameras: the view of a vehicle for one of its input slots.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

inline constexpr uint32_t IID_ICameraObject = 50023;

class ICameraObject : public IBase {
public:
    // 3 inside, 12 chase, 13 front chase, 14 fly-by, 16 trace, 17 extern trace; 0 counts as 3.
    virtual int getViewMode() const = 0;

protected:
    ~ICameraObject() = default;
};

}  // namespace vosk::zarn::world
