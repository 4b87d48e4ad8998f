#pragma once
// Fixed-size blocks for culler records, in chunks of 2,048 blocks from the engine's memory pool,
// or from the heap where the class manager offers no pool (tools and tests without the core
// module).
#include <cstddef>
#include <new>

#include "Engine/Core/MemoryPool.h"

namespace vosk::zarn::world {

class CullerBlockPool {
public:
    static constexpr int ChunkBlocks = 2048;

    explicit CullerBlockPool(size_t blockSize)
        : mBlockSize(blockSize),
          mPool(createMemoryPool(static_cast<int>(blockSize), static_cast<int>(blockSize) * ChunkBlocks, false, 0)) {}
    ~CullerBlockPool() {
        if (mPool != nullptr) mPool->release();
    }
    CullerBlockPool(const CullerBlockPool&) = delete;
    CullerBlockPool& operator=(const CullerBlockPool&) = delete;

    void* alloc() {
        if (mPool == nullptr) return ::operator new(mBlockSize);
        void* block = mPool->alloc(mBlockSize);
        if (block == nullptr) throw std::bad_alloc();
        return block;
    }
    void free(void* block) {
        if (mPool != nullptr)
            mPool->free(block);
        else
            ::operator delete(block);
    }

private:
    size_t mBlockSize;
    IMemoryPool* mPool;
};

}  // namespace vosk::zarn::world
