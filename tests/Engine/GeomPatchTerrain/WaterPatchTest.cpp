// The patch terrain's water: its cells over dry and wet ground, its waves, its colour commits, and
// the visible-cell walk and grid fills run against memory blocks without a display.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/RendMisc/RenderBlocks.h"
#include "Engine/RendMisc/RenderView.h"
#include "TerrainSupport.h"

using namespace korrin_test;
using vosk::zarn::geom::WaterPatch;

namespace {

// Builds terrains over small generated height maps and checks the water that comes with them.
// Template settings made before a build decide the water's level and waves, and the ground decides
// which cells are dry. That dry flag then steers the later steps: a colour commit drops the blocks
// of wet cells only, and the visible-cell walk lists wet cells only. The grid fills need memory
// blocks attached to the water before the terrain is initialised again.
class WaterPatchTest : public TerrainFixture {
protected:
    // 1024 metres over 256 samples: the western half (x below 512) high above the water level
    // 10, the rest low.
    PatchTerrain* halfDry() {
        std::vector<uint16_t> heights(256 * 256);
        // Samples are 4 metres apart, so column 128 is where x reaches 512.
        for (int z = 0; z < 256; ++z)
            for (int x = 0; x < 256; ++x) heights[z * 256 + x] = x < 128 ? 10000 : 1000;
        writeFile(mDir / "half.raw", heightFile(heights));
        PatchTerrainTemplate* t = makeTemplate("half", 1024.0f);
        t->setWaterLevel(10.0f);
        return build(t);
    }
};

TEST_F(WaterPatchTest, CellsAreDryOnlyOverGroundAboveTheWaterEverywhere) {
    // The capture must start before the build, because the stub message is written to stderr while
    // the water is created and does not reach the channels.
    testing::internal::CaptureStderr();
    PatchTerrain* terrain = halfDry();
    const std::string stubs = testing::internal::GetCapturedStderr();
    ASSERT_NE(terrain, nullptr);
    WaterPatch& water = terrain->getWater();
    EXPECT_EQ(terrain->getWaterPatches(), &water);
    // Water cells are 256 metres wide: 1024 / 256 = 4 per side.
    ASSERT_EQ(water.getCellsPerSide(), 4u);
    ASSERT_EQ(water.getCellCount(), 16u);
    // This is 256 * sqrt(2), the cell's whole diagonal. The cell's position is its first corner,
    // and a sphere around a corner has to reach the opposite one.
    EXPECT_NEAR(water.getCellRadius(), 362.039, 1e-3);
    const PatchWaterCell* first = water.getCell(0);
    // Grid vertices start at 0 and run to 256, so a translation of 128 makes the cell cover 128 to
    // 384.
    EXPECT_EQ(first->transformation[12], 128.0f);
    EXPECT_EQ(first->transformation[13], 10.0f);
    EXPECT_EQ(first->transformation[14], 128.0f);
    // Column 0 covers x 128 to 384 (high), column 1 crosses 512, column 3 wraps onto the high
    // west and the low east.
    for (uint32_t row = 0; row < 4; ++row) {
        // Cells are stored row by row along z, four to a row, so row * 4 + column finds one.
        EXPECT_TRUE(water.getCell(row * 4 + 0)->dry) << row;
        EXPECT_FALSE(water.getCell(row * 4 + 1)->dry) << row;
        EXPECT_FALSE(water.getCell(row * 4 + 2)->dry) << row;
        EXPECT_FALSE(water.getCell(row * 4 + 3)->dry) << row;
        EXPECT_EQ(water.getCell(row * 4 + 1)->scratch, 0);
    }
    EXPECT_EQ(water.getCell(16), nullptr);
    EXPECT_NE(stubs.find("STUB: might be important {Engine/GeomPatchTerrain/WaterPatch:146}.\n"), std::string::npos);
    EXPECT_EQ(channels().find("STUB"), std::string::npos);
    // The plain level is returned even here, where the ground stands above the water.
    EXPECT_EQ(terrain->getWaterLevel(5, 5), 10.0f);
    // The terrain hands the new level on to its water object.
    terrain->setWaterLevel(12.0f);
    EXPECT_EQ(water.getWaterLevel(), 12.0f);
}

TEST_F(WaterPatchTest, GridSizeFollowsTheWorldSize) {
    writeFile(mDir / "flat.raw", heightFile(std::vector<uint16_t>(256 * 256, 20000)));
    // The count per side is the world size over 256 with the fraction dropped: 1000 / 256 = 3.9
    // gives 3.
    for (auto [worldSize, perSide] : {std::pair{4096.0f, 16u}, {1000.0f, 3u}, {256.0f, 1u}}) {
        PatchTerrain* terrain = build(makeTemplate("flat", worldSize));
        ASSERT_NE(terrain, nullptr);
        EXPECT_EQ(terrain->getWater().getCellsPerSide(), perSide);
        EXPECT_EQ(terrain->getWater().getCellCount(), perSide * perSide);
    }
}

TEST_F(WaterPatchTest, WavesFollowTheirFormula) {
    writeFile(mDir / "flat.raw", heightFile(std::vector<uint16_t>(64 * 64, 20000)));
    PatchTerrainTemplate* t = makeTemplate("flat", 256.0f);
    t->setWaterLevel(7.0f);
    PatchTerrain* calm = build(t);
    ASSERT_NE(calm, nullptr);
    // sin(2 * pi * v + sin(2 * pi * u)) fits the values here: u 0.25 and v 0 make the inner sine 1
    // and the result sin(1).
    EXPECT_FLOAT_EQ(calm->getWater().waterWave(0.25f, 0.0f), std::sin(1.0f));
    // Without a wave height the wave adds nothing, whatever the position, and the normal points
    // straight up.
    EXPECT_EQ(calm->getWater().getWaterLevel(33.0f, 91.0f, 1.7f), 7.0f);
    const Vec3 flat = calm->getWater().waterNormal(3, 4, 1);
    EXPECT_EQ(flat.y, 1.0f);

    // The template can be changed between builds; the second terrain takes the new wave height.
    t->setWaveHeight(2.0f);
    PatchTerrain* wavy = build(t);
    ASSERT_NE(wavy, nullptr);
    EXPECT_EQ(wavy->getWater().getWaveHeight(), 2.0f);
    // At u 0 and v 0.25 the wave is at its peak of 1, so the level is 7 + 2 * 1 = 9.
    EXPECT_FLOAT_EQ(wavy->getWater().getWaterLevel(0.0f, 64.0f, 1.0f), 9.0f);  // u 0, v 0.25
    // Both coordinates are 256 further on, one whole period, so the level repeats.
    EXPECT_FLOAT_EQ(wavy->getWater().getWaterLevel(256.0f, 320.0f, 1.0f), 9.0f);
    const Vec3 n = wavy->getWater().waterNormal(0.3f, 0.1f, 1.0f);
    EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-6);
    // The 2.0 is the wave height. The expected normal is (-a, 1, -b) divided by its length, which
    // is why the root holds a 1 for y.
    const float b = 25.6f * 2.0f * std::cos(25.6f * 0.1f + std::sin(25.6f * 0.3f));
    const float a = b * std::cos(25.6f * 0.1f);
    EXPECT_NEAR(n.x, -a / std::sqrt(a * a + 1 + b * b), 1e-5);
    EXPECT_NEAR(n.z, -b / std::sqrt(a * a + 1 + b * b), 1e-5);
}

TEST_F(WaterPatchTest, ACommitRebuildsOnlyWetCells) {
    PatchTerrain* terrain = halfDry();
    ASSERT_NE(terrain, nullptr);
    WaterPatch& water = terrain->getWater();
    // An empty index block serves here simply as an object to hold and release.
    auto block = [] { return static_cast<IBase*>(rend::MemIndexBlock::create(IID_IBase, nullptr)); };
    water.getCell(0)->colourBlock = block();
    water.getCell(1)->colourBlock = block();
    // Cell 0 lies over the high west and is dry, cell 1 crosses x 512 and is wet, so one call
    // shows both outcomes.
    water.commitWaterSettings();
    EXPECT_NE(water.getCell(0)->colourBlock, nullptr);  // dry: kept, released with the cell
    EXPECT_EQ(water.getCell(1)->colourBlock, nullptr);
}

TEST_F(WaterPatchTest, VisibleCellsAreTheWetOnesInsideTheFrustum) {
    PatchTerrain* terrain = halfDry();
    ASSERT_NE(terrain, nullptr);
    WaterPatch& water = terrain->getWater();
    EXPECT_FALSE(water.getWaterVisibleWaterCells(nullptr));
    auto* view = static_cast<rend::RenderView*>(rend::RenderView::create(rend::IID_IRenderView, nullptr));
    ASSERT_NE(view, nullptr);
    view->setFieldOfView(1.2f);
    view->setAspect(1.0f);
    view->setNearPlane(1.0f);
    view->setViewDistance(600.0f);
    Mat4 place = Mat4::getIdentity();
    // x 640 is where column 2 begins, well inside the low eastern half, so wet cells lie ahead of
    // the camera.
    place[12] = 640.0f;
    place[13] = 30.0f;
    place[14] = 100.0f;
    view->setTransformation(place);  // looking along +z over the wet east
    ASSERT_TRUE(water.getWaterVisibleWaterCells(view));
    const auto& cells = water.getVisibleCells();
    ASSERT_FALSE(cells.empty());
    const Frustum& frustum = view->getFrustum();
    for (const WaterPatch::VisibleCell& cell : cells) {
        EXPECT_FALSE(cell.cell->dry);
        const Vec3 centre(cell.transformation[12], cell.transformation[13], cell.transformation[14]);
        EXPECT_EQ(centre.y, 10.0f);
        // Cells start at 128 and repeat every 256 metres, so whole steps either way from 128 pass,
        // including places outside the map.
        EXPECT_EQ(std::fmod(centre.x - 128.0f, 256.0f), 0.0f);
        // A positive distance is outside the plane. The tested point is a cell's corner, so it may
        // lie outside by up to the cell radius, 362.04, while part of the cell is still inside.
        for (const Plane& plane : frustum.mWorldPlanes) EXPECT_LE(plane.distance(centre), 2 * std::sqrt(32768.0f));
        EXPECT_GT(centre.z, 100.0f - 2 * 256.0f);  // nothing far behind the camera
    }
    // A negative depth leaves the list empty but the call still returns true, so the return value
    // alone does not say there is something to draw. The cells found before are gone, as the walk
    // starts its list afresh.
    water.waterAlphaDepth = -1.0f;
    EXPECT_TRUE(water.getWaterVisibleWaterCells(view));
    EXPECT_TRUE(water.getVisibleCells().empty());
    view->release();
}

TEST_F(WaterPatchTest, GridsFillTheDrawingSidesBlocks) {
    PatchTerrain* terrain = halfDry();
    ASSERT_NE(terrain, nullptr);
    WaterPatch& water = terrain->getWater();
    auto vertexBlock = [](unsigned count) {
        auto* b = static_cast<rend::IVertexBlock*>(rend::MemVertexBlock::create(rend::IID_IVertexBlock, nullptr));
        b->create(0, 1u | (1u << 4) | (1u << 10), count);  // position, normal, two texture floats
        return b;
    };
    auto indexBlock = [](unsigned count) {
        auto* b = static_cast<rend::IIndexBlock*>(rend::MemIndexBlock::create(rend::IID_IIndexBlock, nullptr));
        b->create(0, rend::IndexFormat16, count);
        return b;
    };
    // 289 is 17 x 17 vertices and 81 is 9 x 9. Their 16 x 16 and 8 x 8 quads take six indices
    // each: 1536 and 384.
    water.fineVertexBlock = vertexBlock(289);
    water.coarseVertexBlock = vertexBlock(81);
    water.fineIndexBlock = indexBlock(1536);
    water.coarseIndexBlock = indexBlock(384);
    // The first init ran during the build, before these blocks were attached, so init has to run
    // again to fill the index blocks.
    ASSERT_TRUE(terrain->init());
    EXPECT_EQ(water.getFineIndexCount(), 1536u);
    EXPECT_EQ(water.getCoarseIndexCount(), 384u);
    auto* fine = static_cast<const uint16_t*>(static_cast<rend::IMemIndexBlock*>(water.fineIndexBlock)->getData());
    // A row has 17 vertices, so the first quad's corners are 0, 1, 17 and 18, split into two
    // triangles along the edge from 1 to 17.
    EXPECT_EQ(std::vector<uint16_t>(fine, fine + 6), (std::vector<uint16_t>{18, 1, 17, 17, 1, 0}));
    EXPECT_EQ(fine[1535], 15 * 17 + 15);  // the last quad's first corner (c 15, r 15)
    auto* coarse = static_cast<const uint16_t*>(static_cast<rend::IMemIndexBlock*>(water.coarseIndexBlock)->getData());
    // Skipping six indices gives the second coarse quad. With 9 vertices to a row its corners are
    // 1, 2, 10 and 11.
    EXPECT_EQ(std::vector<uint16_t>(coarse + 6, coarse + 12), (std::vector<uint16_t>{11, 2, 10, 10, 2, 1}));

    // The once-only fill is remembered for the whole program, not per water object, so an earlier
    // use would make the next call do nothing.
    WaterPatch::resetDynamicFill();
    uint32_t count = 7;
    water.fillDynamicVertexBlock(0, 0, count);
    EXPECT_EQ(count, 81u);
    auto vertices = [](rend::IVertexBlock* b) {
        return static_cast<const geom::WaterVertex*>(static_cast<rend::IMemVertexBlock*>(b)->getData());
    };
    // Row 1, column 2 of the fine grid, 16 metres apart: x 32, z 16. The texture coordinates are
    // the position over 16.
    const geom::WaterVertex& v = vertices(water.fineVertexBlock)[1 * 17 + 2];
    EXPECT_EQ(std::vector<float>(v.position, v.position + 3), (std::vector<float>{32, 0, 16}));
    EXPECT_EQ(std::vector<float>(v.normal, v.normal + 3), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(std::vector<float>(v.uv, v.uv + 2), (std::vector<float>{2, 1}));
    // The coarse step is 32 metres, and its coordinates are again the position over 16, so both
    // grids map the texture at the same scale.
    const geom::WaterVertex& c = vertices(water.coarseVertexBlock)[1 * 9 + 2];
    EXPECT_EQ(std::vector<float>(c.position, c.position + 3), (std::vector<float>{64, 0, 32}));
    EXPECT_EQ(std::vector<float>(c.uv, c.uv + 2), (std::vector<float>{4, 2}));
    // Once for the whole program.
    count = 7;
    water.fillDynamicVertexBlock(0, 0, count);
    // The 7 survives, so a repeated call leaves count alone and callers must not expect it to be
    // set again.
    EXPECT_EQ(count, 7u);
}

}  // namespace
