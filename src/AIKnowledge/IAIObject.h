#pragma once
// The AI component of a world object: what the AI knows of the object.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::qv::ai {

inline constexpr uint32_t IID_IAIObject = 9990001;

class IAIObject : public vosk::zarn::IBase {
public:
    // Completes the component once its object is initialised.
    virtual void init() = 0;

protected:
    ~IAIObject() = default;
};

}  // namespace vosk::qv::ai
