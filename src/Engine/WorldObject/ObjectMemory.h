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

// The pool's block size: the largest world class (ObjectBlock.h) or the largest reservation, as it
// was when the pool was made (or would be made now, before that).
size_t worldObjectBlockSize();
// The object module's record of the block size it made the pool with.
void noteWorldObjectPoolBlockSize(size_t size);

// How a class of a library above the world's whose objects come from the pool (a soldier is far
// larger than any world class) makes the blocks large enough without the world library knowing
// it: a static reservation of that library, constructed when the program starts, before any module
// makes the pool. A reservation made after the pool exists and larger than its blocks is reported;
// allocations of that size then fail with "mem err".
struct WorldObjectBlockReservation {
    explicit WorldObjectBlockReservation(size_t size);
};

}  // namespace vosk::zarn::world
