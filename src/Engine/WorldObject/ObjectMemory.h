#pragma once
// The memory world objects and their relative matrices come from, and the identity matrix that
// objects without a parent share. The object module creates the two pools in its init and
// releases them in its close.
#include <cstddef>

#include "Engine/Math/Matrix.h"

namespace vosk::zarn {
class IMemoryPool;
}

namespace vosk::zarn::world {

extern IMemoryPool* mObjectMemoryPool;
extern IMemoryPool* mMat4MemoryPool;
// Never written.
extern const Mat4 identyTrans;

// Blocks per chunk of both pools.
inline constexpr int ObjectPoolBlocksPerChunk = 4096;

// A block of the object pool for an object of `size` bytes: null after "mem err" on the error
// channel when the pool does not exist or the object does not fit its block.
void* allocWorldObject(size_t size);
void freeWorldObject(void* block);

}  // namespace vosk::zarn::world
