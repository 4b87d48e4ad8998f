#pragma once
// The decal manager's face for the objects: an object whose template asks for a decal emitter gets
// one from the manager, when the program has one (the effect library makes it).
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::rend {
class IRenderView;
}

namespace vosk::zarn::world {

inline constexpr uint32_t IID_IDecalEmitter = 50500;
inline constexpr uint32_t IID_IDecalManager = 50501;
inline constexpr uint32_t CID_DecalManager = 50503;

class IDecalManager {
public:
    // A new emitter, answering IID_IDecalEmitter. The manager's list holds its only reference: a
    // caller that keeps it adds its own.
    virtual IBase* createEmitter() = 0;
    // The server draws no decals.
    virtual void draw(rend::IRenderView* view) = 0;

protected:
    ~IDecalManager() = default;
};

// The most recently made decal manager; null where none runs and after any manager is destroyed.
inline IDecalManager* decalManager = nullptr;

}  // namespace vosk::zarn::world
