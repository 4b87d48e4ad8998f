#pragma once
// Emitters: simple objects that give off an effect's particles, made from emitter templates and
// taken from a pool of their own.
#include <cstddef>
#include <cstdint>

#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplFx/EmitterTemplate.h"

namespace vosk::zarn {
class IMemoryPool;
}

namespace vosk::zarn::world {

class Emitter : public SimpleObject {
public:
    explicit Emitter(const EmitterTemplate* objectTemplate) : SimpleObject(objectTemplate) {}

    // A block of the emitters' pool, or null after "mem err".
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);
    // The pool, made once, its blocks sized for an emitter.
    static void initMemory();
    static void closeMemory();

    void setFieldOfView(float fieldOfView) { mFieldOfView = fieldOfView; }

    // One switch for every emitter: off keeps particles from being given off.
    static void setEnableParticles(bool on) { mDebugNoParticles = !on; }
    static bool getEnableParticles() { return !mDebugNoParticles; }
    inline static bool mDebugNoParticles = false;
    inline static IMemoryPool* mMemoryPool = nullptr;

protected:
    ~Emitter() override = default;

private:
    float mFieldOfView = 0.0f;
};

}  // namespace vosk::zarn::world
