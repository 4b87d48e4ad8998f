#pragma once
// The blocks of one cell map: equal blocks of one cell's words carved from chunks of 4096 bytes
// (one block a chunk when a block is larger), handed out and taken back in constant time through
// a free list kept in the free blocks themselves. Chunks go back to the heap only when the pool
// ends, with the map that owns it. A chunk costs the heap's header and one pointer in the chunk
// list, so a block costs its words and a few bytes more.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vosk::qv::ai {

class CellBlockPool {
public:
    static constexpr size_t kChunkBytes = 4096;

    explicit CellBlockPool(size_t blockWords);
    ~CellBlockPool();
    CellBlockPool(const CellBlockPool&) = delete;
    CellBlockPool& operator=(const CellBlockPool&) = delete;

    // A block of blockWords() words, its content undefined; null when the heap has no chunk left.
    uint32_t* take() {
        if (mFree == nullptr && !grow()) return nullptr;
        uint32_t* block = mFree;
        mFree = nextOf(block);
        --mFreeCount;
        return block;
    }
    // Takes back a block this pool handed out.
    void give(uint32_t* block) {
        setNext(block, mFree);
        mFree = block;
        ++mFreeCount;
    }
    // Grows until at least `count` blocks are free; false when the heap has no chunk left.
    bool reserve(size_t count);

    size_t blockWords() const { return mBlockWords; }
    size_t blocksPerChunk() const { return mBlocksPerChunk; }
    size_t chunkCount() const { return mChunks.size(); }
    size_t freeCount() const { return mFreeCount; }

private:
    bool grow();
    static uint32_t* nextOf(const uint32_t* block);
    static void setNext(uint32_t* block, uint32_t* next);

    size_t mBlockWords;
    size_t mBlocksPerChunk;
    std::vector<uint32_t*> mChunks;
    uint32_t* mFree = nullptr;
    size_t mFreeCount = 0;
};

}  // namespace vosk::qv::ai
