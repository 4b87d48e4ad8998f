/*
 * Lends cell blocks to terrain cells and keeps them in a doubly linked list ordered by last use.
 * getCellBlock tries the block the cell already holds for the level, else takes one from the least
 * recently used end or adds to the pool; assign then binds it to the cell and touch stamps it and
 * moves it to the other end. Whether a block may be lent again is judged against the cache's frame
 * counter, so blocks come free only as advanceFrame is called.
 */
#include "Engine/GeomPatchTerrain/PatchCellCache.h"

#include "Engine/Core/MemoryInfoCenter.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/GeomPatchTerrain/Patch.h"

namespace vosk::zarn::geom {

namespace {

// What `blocks` pool entries of a level account for, booked to the memory registry or taken off
// it as that many single entries would be, with one look-up for all of them.
void accountPoolEntries(uint32_t level, uint32_t blocks, bool add) {
    if (blocks == 0) return;
    // Level 0, for example, counts 289 * 28 + 1536 * 2 = 11164 bytes per block.
    const uint32_t vertices = kPatchCellLevelVertices[level], indices = kPatchCellLevelIndices[level];
    const std::string text = formatString("Vertices: %i  Indices: %i", int(vertices), int(indices));
    const unsigned bytes = vertices * kPatchVertexBytes + indices * kPatchIndexBytes;
    SystemMemory& entry = getSystemMemory("PatchTerrain", "PatchCellCache", text);
    if (add) {
        entry.bytes += bytes * blocks;
        entry.count += static_cast<int32_t>(blocks);
    } else {
        entry.bytes -= bytes * blocks;
        entry.count -= static_cast<int32_t>(blocks);
    }
}

}  // namespace

// ---- PatchBlock -------------------------------------------------------------------------------

PatchBlock::PatchBlock(PatchCellCache& owner, uint32_t, uint32_t, int, int, int) : cache(owner) {}

PatchBlock::~PatchBlock() {
    if (indexBlock != nullptr) indexBlock->release();
    if (vertexBlock != nullptr) vertexBlock->release();
}

// ---- PatchCellBlock ---------------------------------------------------------------------------

PatchCellBlock::PatchCellBlock(PatchCellCache& owner, PatchBlock* block, uint32_t vertices, uint32_t indices)
    : cache(owner), patchBlock(block), vertexOffset(vertices), indexOffset(indices) {
    // The new block has lastUsed 0 and the frame counter starts at 6, so it counts as free and the
    // least recently used end is its right place.
    next = cache.mLeastRecentlyUsed;
    if (next != nullptr) next->previous = this;
    cache.mLeastRecentlyUsed = this;
    if (cache.mMostRecentlyUsed == nullptr) cache.mMostRecentlyUsed = this;
}

PatchCellBlock::~PatchCellBlock() {
    (next != nullptr ? next->previous : cache.mMostRecentlyUsed) = previous;
    (previous != nullptr ? previous->next : cache.mLeastRecentlyUsed) = next;
}

// A block last used in frame 20 stays taken through frame 25 and is free from frame 26.
bool PatchCellBlock::isFree() const { return lastUsed + 5 < cache.mFrameIndex; }

void PatchCellBlock::touch(uint32_t frame) {
    if (lastUsed == frame) return;
    lastUsed = frame;
    if (cache.mMostRecentlyUsed == this) return;
    // Unlink, then append after the most recently used block.
    (next != nullptr ? next->previous : cache.mMostRecentlyUsed) = previous;
    (previous != nullptr ? previous->next : cache.mLeastRecentlyUsed) = next;
    previous = cache.mMostRecentlyUsed;
    next = nullptr;
    if (previous != nullptr) previous->next = this;
    cache.mMostRecentlyUsed = this;
    if (cache.mLeastRecentlyUsed == nullptr) cache.mLeastRecentlyUsed = this;
}

void PatchCellBlock::assign(PatchCell* to, int32_t cellX, int32_t cellZ, uint32_t lod) {
    if (cell != to) {
        // The slot array has four entries, so a level of 4 or more is kept in the block but gets
        // no slot in the cell.
        if (cell != nullptr && lod < 4) cell->blocks[lod] = nullptr;
        if (to != nullptr && lod < 4) to->blocks[lod] = this;
        cell = to;
    }
    x = cellX;
    z = cellZ;
    level = lod;
    built = false;
}

bool PatchCellBlock::implement(const PatchCellGeometry*, int, int32_t, int32_t, float, float) { return false; }

bool PatchCellBlock::draw() { return false; }

// ---- PatchCellCache ---------------------------------------------------------------------------

PatchCellCache::PatchCellCache(uint32_t growth, uint32_t count, uint32_t level)
    : mGrowth(growth), mLevel(level < 4 ? level : 3) {
    for (uint32_t i = 0; i < count; ++i) addCellBlock(addPatchBlock());
    accountPoolEntries(mLevel, count, true);
    mAccountedBlocks = count;
}

PatchCellCache::~PatchCellCache() {
    // Cell blocks go first: their destructors relink neighbours and the list ends, which are still
    // alive here, and they point at the patch blocks.
    mCellBlocks.clear();
    mPatchBlocks.clear();
    // Takes off the count booked by the constructor, not the present pool size, since blocks added
    // later are not booked.
    accountPoolEntries(mLevel, mAccountedBlocks, false);
    mAccountedBlocks = 0;
}

PatchBlock* PatchCellCache::addPatchBlock() {
    return &mPatchBlocks.emplace_back(*this, kPatchCellLevelVertices[mLevel], kPatchCellLevelIndices[mLevel], 0, 0, 0);
}

PatchCellBlock* PatchCellCache::addCellBlock(PatchBlock* patchBlock) {
    return &mCellBlocks.emplace_back(*this, patchBlock, 0, 0);
}

PatchCellBlock* PatchCellCache::getCellBlock(PatchCell* cell, int32_t x, int32_t z, uint32_t level) {
    PatchCellBlock* block = level < 4 ? cell->blocks[level] : nullptr;
    cell->lastLevel = level;
    if (block == nullptr || block->x != x || block->z != z || block->level != level) {
        // A block still in use this frame at another position stays there; the cell gets another.
        if (block == nullptr || !block->isFree()) block = getLruCellBlock(x, z, level);
        block->assign(cell, x, z, level);
    }
    // Must follow the lending: a new block left unstamped would still look free at the least
    // recently used end and be lent to the next cell in the same frame.
    block->touch(mFrameIndex);
    return block;
}

PatchCellBlock* PatchCellCache::getLruCellBlock(int32_t, int32_t, uint32_t) {
    // One look is enough while blocks are touched with the cache's own frame: the list then runs
    // from oldest to newest use, so if this end is not free, no block is.
    if (mLeastRecentlyUsed != nullptr && mLeastRecentlyUsed->isFree()) return mLeastRecentlyUsed;
    return addCellBlock(mGrowth != 0 ? addPatchBlock() : nullptr);
}

}  // namespace vosk::zarn::geom
