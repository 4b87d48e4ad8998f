#pragma once
// The priority a resource (a geometry's, for one) is given by the distance of its object from the
// view: the world's priority calculator hands it on through this component interface.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::io {

inline constexpr uint32_t IID_IResourcePriority = 1234373118u;

// Takes the priority of a resource: the higher, the sooner it is wanted.
// Takes the priority of a resource: the higher, the sooner it is wanted.
class IResourcePriority : public IBase {
public:
    virtual void setPriority(float priority) = 0;

protected:
    ~IResourcePriority() = default;
};

}  // namespace vosk::zarn::io
