#pragma once
// The decal manager: it gives objects the emitters their decals come from. None on the server.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

inline constexpr uint32_t IID_IDecalEmitter = 50500;

class IDecalManager {
public:
    // A new emitter, answering IID_IDecalEmitter, with one reference for the caller.
    virtual IBase* createEmitter() = 0;

protected:
    ~IDecalManager() = default;
};

// The one decal manager; null where none runs.
inline IDecalManager* decalManager = nullptr;

}  // namespace vosk::zarn::world
