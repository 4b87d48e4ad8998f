#pragma once
// Ranks the geometry resources of the objects around the camera.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

inline constexpr uint32_t IID_IObjectPriorityCalculator = 50046;
inline constexpr uint32_t CID_ObjectPriorityCalculator = 50047;

class IObjectPriorityCalculator : public IBase {
public:
    virtual void update() = 0;

protected:
    ~IObjectPriorityCalculator() = default;
};

}  // namespace vosk::zarn::world
