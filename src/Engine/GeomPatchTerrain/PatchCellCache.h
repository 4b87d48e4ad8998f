#pragma once
// The drawing side's cache of cell blocks, one per level of detail: a pool of blocks lent to the
// cells visible in a frame and taken back once unused for more than five frames. A block stands
// for room for one cell in a patch block's vertex and index buffers; the server creates no
// buffers, so only the lending bookkeeping runs.
#include <cstdint>
#include <deque>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::geom {

class PatchCell;
class PatchCellCache;
class PatchCellGeometry;

// The largest cell of each level (step 1, 2, 4, 8).
inline constexpr uint32_t kPatchCellLevelVertices[4] = {289, 97, 33, 13};
inline constexpr uint32_t kPatchCellLevelIndices[4] = {1536, 432, 120, 36};
// Bytes a vertex and an index count for in the memory accounting.
inline constexpr uint32_t kPatchVertexBytes = 28;
inline constexpr uint32_t kPatchIndexBytes = 2;

// The drawing buffers of a pool entry (none on the server).
class PatchBlock {
public:
    PatchBlock(PatchCellCache& cache, uint32_t vertexCount, uint32_t indexCount, int, int, int);
    ~PatchBlock();
    PatchBlock(const PatchBlock&) = delete;
    PatchBlock& operator=(const PatchBlock&) = delete;

    PatchCellCache& cache;
    IBase* vertexBlock = nullptr;
    IBase* indexBlock = nullptr;
};

class PatchCellBlock {
public:
    // Joins the cache's list at the least recently used end.
    PatchCellBlock(PatchCellCache& cache, PatchBlock* patchBlock, uint32_t vertexOffset, uint32_t indexOffset);
    // Leaves the cache's list.
    ~PatchCellBlock();
    PatchCellBlock(const PatchCellBlock&) = delete;
    PatchCellBlock& operator=(const PatchCellBlock&) = delete;

    // Marks the block used in `frame` and moves it to the most recently used end (once a frame).
    void touch(uint32_t frame);
    // Lends the block to `cell` for this position and level, taking it from the cell it was lent
    // to before; the block then needs building again.
    void assign(PatchCell* cell, int32_t x, int32_t z, uint32_t level);
    // Filling and drawing the buffers: nothing to do without them.
    bool implement(const PatchCellGeometry* geometry, int code, int32_t x, int32_t z, float, float);
    bool draw();
    // Unused for more than five frames of the cache.
    bool isFree() const;

    PatchCellCache& cache;
    PatchCellBlock* next = nullptr;      // toward the most recently used end
    PatchCellBlock* previous = nullptr;  // toward the least recently used end
    uint32_t lastUsed = 0;
    PatchCell* cell = nullptr;
    PatchBlock* patchBlock = nullptr;
    uint32_t vertexOffset = 0;
    uint32_t indexOffset = 0;
    bool built = false;
    int32_t x = 0;
    int32_t z = 0;
    PatchCellBlock* nextInPatch = nullptr;
    uint32_t level = 0;
};

class PatchCellCache {
public:
    // `count` patch blocks with one cell block each; with `growth` non-zero a frame that needs
    // more blocks than are free adds patch blocks, otherwise bare cell blocks.
    PatchCellCache(uint32_t growth, uint32_t count, uint32_t level);
    ~PatchCellCache();
    PatchCellCache(const PatchCellCache&) = delete;
    PatchCellCache& operator=(const PatchCellCache&) = delete;

    void advanceFrame() { ++mFrameIndex; }
    uint32_t getFrameIndex() const { return mFrameIndex; }

    // The block of `cell` at this unwrapped position and level, lent anew when the cell has none
    // for it; never null.
    PatchCellBlock* getCellBlock(PatchCell* cell, int32_t x, int32_t z, uint32_t level);
    // The least recently used block when free, otherwise a new one.
    PatchCellBlock* getLruCellBlock(int32_t x, int32_t z, uint32_t level);

    PatchCellBlock* getLeastRecentlyUsed() const { return mLeastRecentlyUsed; }
    PatchCellBlock* getMostRecentlyUsed() const { return mMostRecentlyUsed; }
    size_t getPatchBlockCount() const { return mPatchBlocks.size(); }
    size_t getCellBlockCount() const { return mCellBlocks.size(); }

private:
    friend class PatchCellBlock;
    PatchBlock* addPatchBlock();
    PatchCellBlock* addCellBlock(PatchBlock* patchBlock);

    PatchCellBlock* mLeastRecentlyUsed = nullptr;
    PatchCellBlock* mMostRecentlyUsed = nullptr;
    // Blocks stay where they were made (the lists and the cells point at them); a deque adds
    // them without moving the others, a few to an allocation.
    std::deque<PatchBlock> mPatchBlocks;
    std::deque<PatchCellBlock> mCellBlocks;
    uint32_t mGrowth;
    uint32_t mFrameIndex = 6;
    uint32_t mLevel;
    uint32_t mAccountedBlocks = 0;
};

}  // namespace vosk::zarn::geom
