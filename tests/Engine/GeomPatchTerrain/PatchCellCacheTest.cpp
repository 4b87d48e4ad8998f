// The cell caches over synthetic frames: lending, reuse after five idle frames, growth, the
// least-recently-used order and the memory they account for.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Engine/Core/MemoryInfoCenter.h"
#include "Engine/GeomPatchTerrain/Patch.h"
#include "Engine/GeomPatchTerrain/PatchCellCache.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace {

// The list from the least to the most recently used block, checked against the back links.
std::vector<PatchCellBlock*> order(const PatchCellCache& cache) {
    std::vector<PatchCellBlock*> out;
    PatchCellBlock* previous = nullptr;
    for (PatchCellBlock* b = cache.getLeastRecentlyUsed(); b != nullptr; b = b->next) {
        EXPECT_EQ(b->previous, previous);
        previous = b;
        out.push_back(b);
    }
    EXPECT_EQ(cache.getMostRecentlyUsed(), previous);
    return out;
}

TEST(PatchCellCache, APoolOf64LendsWithoutGrowingAndKeepsABlockPerPosition) {
    PatchCellCache cache(16, 64, 0);
    EXPECT_EQ(cache.getFrameIndex(), 6u);
    EXPECT_EQ(order(cache).size(), 64u);
    std::vector<PatchCell> cells(64);
    std::set<PatchCellBlock*> lent;
    for (int i = 0; i < 64; ++i) {
        PatchCellBlock* b = cache.getCellBlock(&cells[i], i, 0, 0);
        EXPECT_EQ(cells[i].blocks[0], b);
        EXPECT_EQ(b->cell, &cells[i]);
        EXPECT_EQ(b->x, i);
        EXPECT_EQ(b->lastUsed, 6u);
        EXPECT_FALSE(b->built);
        lent.insert(b);
    }
    EXPECT_EQ(lent.size(), 64u);
    EXPECT_EQ(cache.getPatchBlockCount(), 64u);

    // Asking again in the same frame: the same block, staying at the most recently used end.
    PatchCellBlock* last = cells[63].blocks[0];
    last->built = true;
    EXPECT_EQ(cache.getCellBlock(&cells[63], 63, 0, 0), last);
    EXPECT_EQ(cache.getMostRecentlyUsed(), last);
    EXPECT_TRUE(last->built);
    // A block moves once a frame: the first cell asked again keeps its place until the next frame.
    PatchCellBlock* first = cells[0].blocks[0];
    EXPECT_EQ(cache.getCellBlock(&cells[0], 0, 0, 0), first);
    EXPECT_EQ(order(cache).front(), first);
    cache.advanceFrame();
    EXPECT_EQ(cache.getCellBlock(&cells[0], 0, 0, 0), first);
    EXPECT_EQ(order(cache).back(), first);
    EXPECT_EQ(first->lastUsed, 7u);
    EXPECT_EQ(cells[0].lastLevel, 0u);
}

TEST(PatchCellCache, A65thRequestGrowsAndSixFramesLaterTheOldestBlocksComeBack) {
    PatchCellCache cache(16, 64, 1);
    std::vector<PatchCell> cells(66);
    for (int i = 0; i < 65; ++i) cache.getCellBlock(&cells[i], i, 0, 1);
    EXPECT_EQ(cache.getPatchBlockCount(), 65u);
    EXPECT_EQ(cache.getCellBlockCount(), 65u);
    ASSERT_NE(cells[64].blocks[1], nullptr);
    EXPECT_NE(cells[64].blocks[1]->patchBlock, nullptr);

    // Five frames later every block is still held; the sixth frees them.
    for (int f = 0; f < 5; ++f) cache.advanceFrame();
    EXPECT_FALSE(cache.getLeastRecentlyUsed()->isFree());
    cache.advanceFrame();
    EXPECT_EQ(cache.getFrameIndex(), 12u);
    PatchCellBlock* oldest = cache.getLeastRecentlyUsed();
    EXPECT_EQ(oldest, cells[0].blocks[1]);
    EXPECT_TRUE(oldest->isFree());
    EXPECT_EQ(cache.getCellBlock(&cells[65], 65, 0, 1), oldest);
    EXPECT_EQ(cache.getPatchBlockCount(), 65u);
    // Taken from cell 0, which gets another block when it is visible again.
    EXPECT_EQ(cells[0].blocks[1], nullptr);
    EXPECT_EQ(oldest->cell, &cells[65]);
    PatchCellBlock* again = cache.getCellBlock(&cells[0], 0, 0, 1);
    EXPECT_EQ(again, order(cache).back());
    EXPECT_NE(again, oldest);
    EXPECT_EQ(cells[1].blocks[1], nullptr);
}

TEST(PatchCellCache, ACellSeenAtTwoWrappedPositionsHoldsABlockForEach) {
    PatchCellCache cache(16, 4, 2);
    PatchCell cell;
    PatchCellBlock* home = cache.getCellBlock(&cell, 3, 5, 2);
    PatchCellBlock* wrapped = cache.getCellBlock(&cell, 3 + 64, 5, 2);  // one map width on
    EXPECT_NE(home, wrapped);
    EXPECT_EQ(cell.blocks[2], wrapped);
    EXPECT_EQ(cell.lastLevel, 2u);
    // The next frame the cell's own block follows it; the earlier one stays until it is free.
    cache.advanceFrame();
    EXPECT_EQ(cache.getCellBlock(&cell, 3 + 64, 5, 2), wrapped);
    for (int f = 0; f < 6; ++f) cache.advanceFrame();
    // Free again: the cell's own block is moved to the other position rather than a new one taken.
    EXPECT_EQ(cache.getCellBlock(&cell, 3, 5, 2), wrapped);
    EXPECT_EQ(wrapped->x, 3);
    EXPECT_FALSE(wrapped->built);
}

TEST(PatchCellCache, WithoutGrowthAnExhaustedPoolAddsBareCellBlocks) {
    PatchCellCache cache(0, 1, 3);
    PatchCell a, b;
    PatchCellBlock* first = cache.getCellBlock(&a, 0, 0, 3);
    PatchCellBlock* second = cache.getCellBlock(&b, 1, 0, 3);
    EXPECT_NE(first->patchBlock, nullptr);
    EXPECT_EQ(second->patchBlock, nullptr);
    EXPECT_EQ(cache.getPatchBlockCount(), 1u);
    EXPECT_EQ(cache.getCellBlockCount(), 2u);
    EXPECT_FALSE(second->implement(nullptr, 0x800, 1, 0, 0, 0));
    EXPECT_FALSE(second->draw());
}

TEST(PatchCellCache, EachPoolEntryAccountsForTheLevelsLargestCell) {
    const char* texts[4] = {"Vertices: 289  Indices: 1536", "Vertices: 97  Indices: 432", "Vertices: 33  Indices: 120",
                            "Vertices: 13  Indices: 36"};
    const uint32_t bytes[4] = {11164, 3580, 1164, 436};
    for (uint32_t level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        const SystemMemory& entry = getSystemMemory("PatchTerrain", "PatchCellCache", texts[level]);
        const SystemMemory before = entry;
        {
            PatchCellCache cache(16, 64, level);
            EXPECT_EQ(entry.count - before.count, 64);
            EXPECT_EQ(entry.bytes - before.bytes, 64 * bytes[level]);
        }
        EXPECT_EQ(entry.count, before.count);
        EXPECT_EQ(entry.bytes, before.bytes);
    }
}

}  // namespace
