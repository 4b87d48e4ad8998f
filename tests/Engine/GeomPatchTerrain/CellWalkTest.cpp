// The drawing side's cell walks over a small flat map: which cells (wrapped copies included) a
// view and a shadow reach, the level each gets, the patch list and the blocks the caches lend.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "Engine/Core/MemoryInfoCenter.h"
#include "Engine/RendMisc/RenderView.h"
#include "Engine/RendMisc/Shadow.h"
#include "TerrainSupport.h"

using namespace korrin_test;

namespace {

// A view whose frustum is set by hand.
class FixedView : public rend::RenderView {
public:
    FixedView() {
        for (Plane& plane : frustum.mWorldPlanes) plane = Plane(0.0f, 0.0f, 0.0f, 0.0f);
    }
    const Frustum& getFrustum() override { return frustum; }
    Frustum frustum;
};

// 128 samples over 512 metres: 8 x 8 cells of 64 metres, 2 x 2 patches; flat at 93.75 metres.
constexpr float kGround = 40000.0f * 0.6f / 256.0f;

class CellWalkTest : public TerrainFixture {
protected:
    CellWalkTest() {
        writeFile(mDir / "ground.raw", heightFile(std::vector<uint16_t>(128 * 128, 40000)));
        PatchTerrainTemplate* t = makeTemplate("ground", 512.0f);
        t->setLodDistance(335.0f);
        terrain = build(t);
        view.setFieldOfView(2.0f);
        view.setAspect(0.0f);
        view.setViewDistance(100.0f);  // reach 100 * sqrt(1 + tan(1)^2) = 185 metres
        view.setTransformation(at(32.0f, kGround, 32.0f));
        // Only the half-space x >= -radius: columns from -1.
        view.frustum.mWorldPlanes[0] = Plane(-1.0f, 0.0f, 0.0f, 0.0f);
    }
    ~CellWalkTest() override { view.release(); }

    static Mat4 at(float x, float y, float z) {
        Mat4 m = Mat4::getIdentity();
        m[12] = x, m[13] = y, m[14] = z;
        return m;
    }
    // (column, row) of each block, with its level and the cell it was lent to.
    std::map<std::pair<int, int>, std::pair<uint32_t, PatchCell*>> placed(const std::vector<PatchCellBlock*>& blocks) {
        std::map<std::pair<int, int>, std::pair<uint32_t, PatchCell*>> out;
        for (PatchCellBlock* b : blocks) out[{b->x, b->z}] = {b->level, b->cell};
        EXPECT_EQ(out.size(), blocks.size());
        return out;
    }
    PatchCell* cellAt(int column, int row) { return terrain->getCell(uint32_t(((row & 7) << 3) + (column & 7))); }

    PatchTerrain* terrain = nullptr;
    FixedView& view = *new FixedView();
};

// Level of a cell by c² + r² (distance 64·sqrt(c² + r²), lod = d² · 2 / 335² · 3).
uint32_t handLevel(int c, int r) {
    const int s = c * c + r * r;
    return s < 5 ? 0 : s < 10 ? 1 : s < 14 ? 2 : 3;
}

TEST_F(CellWalkTest, TheViewWalkListsPatchesWithTheBlocksOfTheirCells) {
    ASSERT_NE(terrain, nullptr);
    Patch* list = reinterpret_cast<Patch*>(1);
    terrain->getVisibleCells(&view, nullptr, &list, nullptr);
    // Rows -3..3 and columns -1..3: patches first reached in the order 3, 2, 1, 0, each put at
    // the head of the list.
    std::vector<PatchCellBlock*> blocks;
    std::vector<uint32_t> order, perPatch;
    for (Patch* p = list; p != nullptr; p = p->next) {
        EXPECT_TRUE(p->visited);
        order.push_back(uint32_t(p - terrain->getPatch(0)));
        uint32_t count = 0;
        for (PatchCellBlock* b = p->blockList; b != nullptr; b = b->nextInPatch, ++count) blocks.push_back(b);
        perPatch.push_back(count);
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(perPatch, (std::vector<uint32_t>{16, 4, 12, 3}));
    ASSERT_EQ(blocks.size(), 35u);
    const auto cells = placed(blocks);
    for (int r = -3; r <= 3; ++r)
        for (int c = -1; c <= 3; ++c) {
            SCOPED_TRACE(testing::Message() << c << " " << r);
            auto found = cells.find({c, r});
            ASSERT_NE(found, cells.end());
            EXPECT_EQ(found->second.first, handLevel(c, r));
            EXPECT_EQ(found->second.second, cellAt(c, r));
        }
    // The last block of a patch's list is its first cell reached: (-1, -3) for patch 3, cell
    // (7, 5) of the map.
    PatchCellBlock* first = terrain->getPatch(3)->blockList;
    while (first->nextInPatch != nullptr) first = first->nextInPatch;
    EXPECT_EQ(std::make_pair(first->x, first->z), std::make_pair(-1, -3));
    EXPECT_EQ(first->cell, terrain->getCell(5 * 8 + 7));

    std::vector<unsigned> patches;
    terrain->getShadowCells(&view, nullptr, patches);
    EXPECT_EQ(patches, (std::vector<unsigned>{0, 1, 2, 3}));
    for (uint32_t i = 0; i < 4; ++i) EXPECT_FALSE(terrain->getPatch(i)->visited);

    // No list to fill: nothing happens.
    terrain->getVisibleCells(&view, nullptr, nullptr, nullptr);
}

TEST_F(CellWalkTest, WaterAboveTheGroundDropsCells) {
    ASSERT_NE(terrain, nullptr);
    const std::pair<float, size_t> cases[] = {{kGround + 10.0f, 0},  // ten metres under the top: dropped
                                              {kGround + 9.9f, 35},  // just below: kept
                                              {0.0f, 35},            // no water
                                              {70.0f, 35}};
    for (auto [level, count] : cases) {
        SCOPED_TRACE(level);
        terrain->setWaterLevel(level);
        std::vector<unsigned> patches;
        Patch* list = nullptr;
        terrain->getVisibleCells(&view, nullptr, &list, nullptr);
        size_t blocks = 0;
        for (Patch* p = list; p != nullptr; p = p->next)
            for (PatchCellBlock* b = p->blockList; b != nullptr; b = b->nextInPatch) ++blocks;
        EXPECT_EQ(blocks, count);
    }
}

TEST_F(CellWalkTest, TheShadowWalkTakesTheCellsWithinReachOfTheCaster) {
    ASSERT_NE(terrain, nullptr);
    fx::Shadow shadow;
    shadow.position = Vec3(0.0f, kGround, 0.0f);
    shadow.radius = 95.0f;  // reach 134.35: rows and columns -3..2
    shadow.blocks.push_back(nullptr);
    terrain->getShadowCellsNew(&view, shadow);
    ASSERT_EQ(shadow.blocks.front(), nullptr);  // appended after what was there
    const std::vector<PatchCellBlock*> blocks(shadow.blocks.begin() + 1, shadow.blocks.end());
    const auto cells = placed(blocks);
    // Inside the map a cell is taken when its centre lies within 45.25 + 134.35 metres of the
    // caster: (2, 1), (1, 2) and (2, 2) are not. Copies moved by a map width are always taken.
    for (int r = -3; r <= 2; ++r)
        for (int c = -3; c <= 2; ++c) {
            SCOPED_TRACE(testing::Message() << c << " " << r);
            const bool far = (c == 2 && r >= 1) || (r == 2 && c >= 1);
            auto found = cells.find({c, r});
            if (far) {
                EXPECT_EQ(found, cells.end());
                continue;
            }
            ASSERT_NE(found, cells.end());
            EXPECT_EQ(found->second.first, handLevel(c, r));  // from the camera at cell (0, 0)
            EXPECT_EQ(found->second.second, cellAt(c, r));
        }
    EXPECT_EQ(blocks.size(), 33u);
}

TEST_F(CellWalkTest, AFarViewStaysBoundedAndReusesItsBlocks) {
    ASSERT_NE(terrain, nullptr);
    view.setViewDistance(1e30f);
    view.frustum.mWorldPlanes[0] = Plane(0.0f, 0.0f, 0.0f, 0.0f);
    terrain->setWaterLevel(kGround + 10.0f);  // everything under water: only the walk's bounds count
    std::vector<unsigned> patches;
    terrain->getShadowCells(&view, nullptr, patches);
    EXPECT_TRUE(patches.empty());

    terrain->setWaterLevel(0.0f);
    view.setViewDistance(100.0f);
    Patch* list = nullptr;
    terrain->getVisibleCells(&view, nullptr, &list, nullptr);
    PatchCellBlock* firstBlock = list->blockList;
    terrain->getVisibleCells(&view, nullptr, &list, nullptr);  // visits not cleared by the caller
    EXPECT_EQ(list->blockList, firstBlock);                    // same positions, same blocks
    EXPECT_NE(list->blockList->nextInPatch, list->blockList);
}

// Building the terrain again takes back caches nothing was lent from (they are as new ones); after
// a walk has lent blocks to the cells, which building again frees, it makes new caches.
TEST_F(CellWalkTest, BuildingAgainReusesOnlyCachesNothingWasLentFrom) {
    ASSERT_NE(terrain, nullptr);
    const SystemMemory& pool = getSystemMemory("PatchTerrain", "PatchCellCache", "Vertices: 289  Indices: 1536");
    const int32_t pooled = pool.count;
    auto expectNew = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(pool.count, pooled);  // 64 blocks of each level counted once
        for (uint32_t level = 0; level < 4; ++level) {
            PatchCellCache* cache = terrain->getCellCache(level);
            ASSERT_NE(cache, nullptr);
            EXPECT_EQ(cache->getPatchBlockCount(), 64u);
            EXPECT_EQ(cache->getCellBlockCount(), 64u);
            EXPECT_EQ(cache->getFrameIndex(), 6u);
            int blocks = 0;
            for (PatchCellBlock* b = cache->getMostRecentlyUsed(); b != nullptr; b = b->previous, ++blocks)
                EXPECT_EQ(b->cell, nullptr);
            EXPECT_EQ(blocks, 64);
        }
    };
    // getCellCache hands the caches out, so the checks themselves keep them from being reused:
    // the first two builds start from untouched caches.
    ASSERT_TRUE(terrain->init());
    ASSERT_TRUE(terrain->init());
    expectNew("built twice");
    Patch* list = nullptr;
    terrain->getVisibleCells(&view, nullptr, &list, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(terrain->init());
    expectNew("built after a walk");
    // The new caches lend to the new cells (the old cells are gone).
    terrain->getVisibleCells(&view, nullptr, &list, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->blockList->cell, cellAt(list->blockList->x, list->blockList->z));
    terrain->clear();  // lent from: freed
    EXPECT_EQ(pool.count, pooled - 64);
    ASSERT_TRUE(terrain->init());
    terrain->clear();  // nothing lent: set aside for the next build, still counted
    EXPECT_EQ(pool.count, pooled);
}

}  // namespace
