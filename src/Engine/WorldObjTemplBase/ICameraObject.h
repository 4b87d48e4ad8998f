#pragma once
// Cameras: the view of a vehicle for one of its input slots.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

inline constexpr uint32_t IID_ICameraObject = 50023;

class ICameraObject : public IBase {
protected:
    ~ICameraObject() = default;
};

}  // namespace vosk::zarn::world
