// The ROAM terrain's water: its levels, the scrolling layers, the window positions it collects and
// culls, and the vertex and index blocks it fills for a caller that draws (memory blocks here).
#include <gtest/gtest.h>

#include "Engine/RendMisc/RenderBlocks.h"
#include "Engine/WorldObject/WorldPref.h"
#include "RoamSupport.h"

using namespace korrin_test;
using vosk::zarn::geom::Base;
using vosk::zarn::geom::Water;

namespace {

class WaterTest : public RoamFixture {
protected:
    WaterTest() {
        // The scales of a 4096-unit world over a 512 map with yScale 0.6.
        RoamTerrain scales(nullptr);
        scales.setHeightmapSize(512);
        scales.setWorldSize(4096.0f);
        scales.setYScale(0.6f);
    }
    ~WaterTest() override { vosk::zarn::WorldPref::mFrameTime = 0.0f; }
};

TEST_F(WaterTest, LevelsAndLayers) {
    Water water;
    EXPECT_EQ(water.getCapacity(), 256);
    EXPECT_FLOAT_EQ(water.getTextureScale(0), 0.004f);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(water.init(4, 70.0f));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "STUB: problem? {Engine/GeomRoamTerrain/Water:211}.\n");
    EXPECT_EQ(channels().find("STUB"), std::string::npos);
    EXPECT_EQ(water.getWaterLevel(), 70.0f);
    EXPECT_EQ(water.getSampleWaterLevel(), 29866);
    water.setWaterLevel(std::numeric_limits<float>::infinity());
    EXPECT_EQ(water.getSampleWaterLevel(), INT32_MAX);
    water.setSeaFloorLevel(2.5f);
    EXPECT_EQ(water.getSeaFloorLevel(), 2.5f);

    // Two frames of 1/30 s move layer 3's v offset by 2 x (1/30) x 0.075 x (-0.05).
    vosk::zarn::WorldPref::mFrameTime = 1.0f / 30.0f;
    water.resetWaterPatches();
    water.resetWaterPatches();
    EXPECT_FLOAT_EQ(water.getLayer(2).offsetV, 2.0f * (1.0f / 30.0f) * 0.075f * -0.05f);
    EXPECT_FLOAT_EQ(water.getLayer(0).offsetU, 2.0f * (1.0f / 30.0f) * 0.075f * 0.1f);

    const Vec3 light = water.getLightVector();
    EXPECT_FLOAT_EQ(light.y, 0.3f);
    water.setLightVector(Vec3(0.6f, 0.3f, 0.6f));
    EXPECT_EQ(water.getLightVector().x, light.x);
    water.setLightVector(Vec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(water.getLightVector().y, -1.0f);

    // The collection holds at most the capacity.
    for (int k = 0; k < 6; ++k) water.addWaterPatch(k, -k);
    EXPECT_EQ(water.getPatchCount(), 4);
    EXPECT_EQ(water.getPatch(3)->column, 3);
    EXPECT_EQ(water.getPatch(3)->row, -3);
    EXPECT_EQ(water.getPatch(4), nullptr);
    water.resetWaterPatches();
    EXPECT_EQ(water.getPatchCount(), 0);

    // Without records nothing is collected.
    Water none;
    EXPECT_FALSE(none.init(-1, 1.0f));
    EXPECT_NE(channels().find("Water::init failed to allocate memory for patches\n"), std::string::npos);
    none.addWaterPatch(0, 0);
    EXPECT_EQ(none.getPatchCount(), 0);
}

TEST_F(WaterTest, APatchAtTheRadiusFromAPlaneCountsAsInView) {
    Water water;
    ASSERT_TRUE(water.init(4, 0.0f));
    Frustum frustum;
    frustum.setupPlanes(Vec3(-1e6f, -1e6f, -1e6f), Vec3(1e6f, 1e6f, 1e6f));
    frustum.transform(Mat4::getIdentity());
    const float radius = 64.0f * 0.707f;
    // Plane 1 is x = max: place it at the centre of column 0 (x 32) plus the radius, then past.
    frustum.mWorldPlanes[1] = Plane(1.0f, 0.0f, 0.0f, -(32.0f + radius));
    EXPECT_TRUE(water.cullWaterPatch(0, 0, frustum));
    frustum.mWorldPlanes[1] = Plane(1.0f, 0.0f, 0.0f, -(32.0f + radius) + 0.01f);
    EXPECT_TRUE(water.cullWaterPatch(0, 0, frustum));
    frustum.mWorldPlanes[1] = Plane(1.0f, 0.0f, 0.0f, -(32.0f - radius) + 0.01f);
    EXPECT_FALSE(water.cullWaterPatch(0, 0, frustum));
    EXPECT_FALSE(water.cullWaterPatch(1, 0, frustum));
    EXPECT_TRUE(water.cullWaterPatch(-1, 5, frustum));
    // The water plane's height comes in (grid units): a plane below a high level hides it.
    water.setWaterLevel(1000.0f);  // 426666 samples, 125 grid units
    frustum.mWorldPlanes[1] = Plane(0.0f, 1.0f, 0.0f, -(radius + 10.0f));
    EXPECT_FALSE(water.cullWaterPatch(0, 0, frustum));
    water.setWaterLevel(0.0f);
    EXPECT_TRUE(water.cullWaterPatch(0, 0, frustum));
}

TEST_F(WaterTest, VertexBuildFillsTheSuppliedBlocks) {
    Water water;
    ASSERT_TRUE(water.init(2, 70.0f));
    water.setTextureScales(Vec3(0.5f, 0.25f, 2.0f));
    water.setCurrentEyePosition(Vec3(10.0f, 100.0f, 20.0f));
    water.addWaterPatch(1, 2);
    water.addWaterPatch(0, 0);

    // No blocks: the index block's failure is reported and nothing is built.
    water.buildWaterVertexBuffers();
    EXPECT_NE(channels().find("\nFORMAT_DEBUG: Failed to lock indexblock"), std::string::npos);
    auto* indexes = static_cast<rend::MemIndexBlock*>(
        static_cast<rend::IIndexBlock*>(rend::MemIndexBlock::create(rend::IID_IIndexBlock, nullptr)));
    ASSERT_TRUE(indexes->create(0, rend::IndexFormat16, 48));
    water.indexBlock = indexes;
    water.buildWaterVertexBuffers();
    EXPECT_NE(channels().find("\nFORMAT_DEBUG: Failed to lock vertex block"), std::string::npos);
    EXPECT_EQ(water.getVertexCount(), 0);

    auto vertexBlock = [](unsigned bytes) {
        auto* block = static_cast<rend::MemVertexBlock*>(
            static_cast<rend::IVertexBlock*>(rend::MemVertexBlock::create(rend::IID_IVertexBlock, nullptr)));
        EXPECT_TRUE(block->create(0, 1u << 6, bytes / 4));  // four bytes a vertex: exactly the bytes
        return block;
    };
    auto* a = vertexBlock(2 * 324);
    auto* b = vertexBlock(2 * 288);
    water.vertexBlockA = a;
    water.vertexBlockB = b;
    water.buildWaterVertexBuffers();
    EXPECT_EQ(water.getVertexCount(), 18);
    EXPECT_EQ(water.getIndexCount(), 48);
    EXPECT_EQ(water.getPatch(1)->firstIndex, 24);

    // Record 0 at column 1, row 2: origin (512, 1024), step 256; vertex 4 is the centre.
    const auto* va = static_cast<const Water::VertexA*>(a->getData());
    const auto* vb = static_cast<const Water::VertexB*>(b->getData());
    EXPECT_EQ(va[4].x, 768.0f);
    EXPECT_EQ(va[4].z, 1280.0f);
    EXPECT_EQ(va[4].y, 70.0f);
    EXPECT_EQ(va[4].color, 0xFFFFFFFFu);
    EXPECT_EQ(va[4].u, 768.0f * 0.5f);
    EXPECT_EQ(va[4].v, 1280.0f * 0.5f);
    EXPECT_EQ(va[4].eyeX, 10.0f - 768.0f);
    EXPECT_EQ(va[4].eyeY, 30.0f);
    EXPECT_EQ(vb[4].u2, 768.0f * 0.25f);
    EXPECT_EQ(vb[4].v3, 1280.0f * 2.0f);
    EXPECT_EQ(va[9 + 8].x, 512.0f);  // record 1 at the origin: its last vertex (2, 2)
    EXPECT_EQ(va[9 + 8].z, 512.0f);
    const auto* ix = static_cast<const uint16_t*>(indexes->getData());
    const std::vector<uint16_t> firstQuad(ix, ix + 6), secondRecord(ix + 24, ix + 30);
    EXPECT_EQ(firstQuad, (std::vector<uint16_t>{3, 1, 0, 4, 1, 3}));
    EXPECT_EQ(secondRecord, (std::vector<uint16_t>{12, 10, 9, 13, 10, 12}));
}

}  // namespace
