// The ROAM terrain's light sampler: the refusal line, one block per patch, the cursor walking a
// block row by row, restarts, the write-back into the block's image and the assertions.
#include <gtest/gtest.h>

#include "../Io/AssertCapture.h"
#include "Engine/GeomRoamTerrain/RoamTerrainLightSampling.h"
#include "RoamSupport.h"

namespace korrin_test {
namespace {

using geom::LightmapImage;
using geom::LightSample;
using geom::RoamTerrainLightSampling;

// Builds a small terrain, asks it for its light sampling interface and lets each test drive the
// sampler that begin() returns; TearDown hands that sampler back through end(). Tests that follow
// single samples first shrink a block to 4 x 2 texels, so its eight samples can be counted by
// hand. Sampler state carries over between calls: getSamples advances a cursor in the current
// block, and updateSamples stores what the caller wrote into the samples last handed out.
class RoamLightSamplingTest : public RoamFixture {
protected:
    // 128 samples a side over 200 m: four patches of 100 m.
    void SetUp() override {
        terrain = buildRoamMap(rollingHeights(128, 7), 200.0f);
        ASSERT_NE(terrain, nullptr);
        // Empties the captured channel text, so that what a test reads next was printed by begin()
        // alone.
        channels();
        auto* face = static_cast<geom::ILightSampleable2*>(terrain->queryInterface(geom::IID_ILightSampleable2));
        ASSERT_NE(face, nullptr);
        EXPECT_TRUE(face->isActive());
        sampler = static_cast<RoamTerrainLightSampling*>(face->begin());
        ASSERT_NE(sampler, nullptr);
    }
    void TearDown() override {
        // gtest runs TearDown even when an ASSERT in SetUp failed; the sampler is then still null
        // and the terrain may be too.
        if (sampler != nullptr) {
            EXPECT_TRUE(terrain->end(sampler));
        }
    }
    // Block `index` made 4 x 2 texels.
    void shrink(int index) {
        // Only the texel counts change, the bounds stay: a 100 m block then has columns 25 m and
        // rows 50 m apart. Call this before the block's first getSamples.
        auto& block = const_cast<RoamTerrainLightSampling::Block&>(sampler->getLightmaps()[size_t(index)]);
        block.width = 4;
        block.height = 2;
    }
    // The sample at (column, row) of a 4 x 2 block of the sampler.
    void expectSample(const LightSample& sample, int index, int column, int row) {
        const auto& block = sampler->getLightmaps()[size_t(index)];
        const float ex = block.max.x - block.min.x, ez = block.max.z - block.min.z;
        // Compared for exact equality, so keep the order of the float operations. Column 1 of
        // block 0 gives 25 + 0 + 0.125 = 25.125.
        const float x = float(column) / 4.0f * ex + block.min.x + 0.5f / 4.0f;
        const float z = float(row) / 2.0f * ez + block.min.z + 0.5f / 2.0f;
        EXPECT_EQ(sample.position.x, x) << column << "," << row;
        EXPECT_EQ(sample.position.z, z) << column << "," << row;
        EXPECT_EQ(sample.position.y, terrain->getHeight(x, z));
        Vec3 normal;
        terrain->getNormal(x, z, normal);
        EXPECT_EQ(sample.normal.x, normal.x);
        EXPECT_EQ(sample.normal.y, normal.y);
        EXPECT_EQ(sample.normal.z, normal.z);
    }

    RoamTerrain* terrain = nullptr;
    RoamTerrainLightSampling* sampler = nullptr;
};

TEST_F(RoamLightSamplingTest, BeginReportsTheRefusalAndListsOneBlockPerPatch) {
    const std::string refusal =
        "\nSTREAM_ERROR: LightSampling not supported on RoamTerrain, change to PatchTerrain in Terrain.con";
    EXPECT_EQ(channels(), refusal);
    EXPECT_NE(sampler->queryInterface(geom::IID_ILightSampling2), nullptr);
    EXPECT_EQ(sampler->queryInterface(IID_IBase), sampler->queryInterface(geom::IID_ILightSampling2));
    EXPECT_EQ(sampler->queryInterface(0x1234), nullptr);
    // Listing the blocks selects none; the first getSamples does.
    EXPECT_EQ(sampler->getCurrentBlockIndex(), -1);
    ASSERT_EQ(sampler->getNumBlocks(), 4u);
    // Row by row: block 1 is the patch right of the first.
    const geom::BinTriPatch* patch = terrain->getStaticPatch(1, 0);
    const auto block = sampler->getBlock(1);
    EXPECT_EQ(block.numSamples, 64u * 64u);  // 100 m down to 64 texels a side
    EXPECT_EQ(block.min.x, 100.0f);
    EXPECT_EQ(block.max.x, 200.0f);
    EXPECT_EQ(block.min.z, 0.0f);
    EXPECT_EQ(block.max.z, 100.0f);
    // The patch's box holds heights in sample spacings, the block in metres, hence the factor,
    // here 200 / 128 = 1.5625.
    EXPECT_EQ(block.max.y, patch->box.max.y * geom::Base::mXZScale);
    EXPECT_GT(block.max.y, 0.0f);
    EXPECT_EQ(block.value1, 0u);
    EXPECT_EQ(block.value2, 0u);
    EXPECT_TRUE(block.flag);
    // Index 4 is one past the last block and gives an empty description.
    EXPECT_EQ(sampler->getBlock(4).numSamples, 0u);

    // A second sampler prints the line again.
    geom::ILightSampling2* other = terrain->begin();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(channels(), refusal);
    EXPECT_TRUE(terrain->end(other));
    EXPECT_TRUE(terrain->end(nullptr));
}

TEST_F(RoamLightSamplingTest, ABlockYieldsItsSamplesRowByRowThenNone) {
    shrink(0);
    LightSample samples[3];
    int made = 0;
    // Three does not divide eight, so the second call crosses a row end: it yields (3,0), (0,1)
    // and (1,1).
    for (uint32_t expected : {3u, 3u, 2u}) {
        ASSERT_EQ(sampler->getSamples(0, 3, samples), expected);
        for (uint32_t n = 0; n < expected; ++n, ++made) expectSample(samples[n], 0, made % 4, made / 4);
    }
    // A used-up block stays current as long as updateSamples has not been called.
    EXPECT_EQ(sampler->getSamples(0, 3, samples), 0u);
    EXPECT_EQ(sampler->getCurrentBlockIndex(), 0);
}

TEST_F(RoamLightSamplingTest, AnotherBlockMidWayStartsAtItsFirstTexel) {
    shrink(0);
    shrink(2);
    LightSample samples[8];
    ASSERT_EQ(sampler->getSamples(0, 3, samples), 3u);
    ASSERT_EQ(sampler->getSamples(2, 2, samples), 2u);
    EXPECT_EQ(sampler->getCurrentBlockIndex(), 2);
    expectSample(samples[0], 2, 0, 0);
    expectSample(samples[1], 2, 1, 0);
    // Back to the first block: it starts over as well.
    ASSERT_EQ(sampler->getSamples(0, 8, samples), 8u);
    expectSample(samples[0], 0, 0, 0);
    expectSample(samples[7], 0, 3, 1);
}

TEST_F(RoamLightSamplingTest, LitValuesGoIntoTheBlockImage) {
    shrink(3);
    LightSample samples[5];
    const float lit[] = {0.0f, 0.5f, 1.0f, 0.25f, 0.999f, 0.1f, 0.75f, 0.004f};
    ASSERT_EQ(sampler->getSamples(3, 5, samples), 5u);
    // updateSamples takes no argument, so the results must be in the same array getSamples filled,
    // and that array must still exist.
    for (int n = 0; n < 5; ++n) samples[n].result[0] = lit[n];
    EXPECT_TRUE(sampler->updateSamples());
    // Five of eight texels are stored, so the block stays current and the next call continues at
    // the sixth.
    EXPECT_EQ(sampler->getCurrentBlockIndex(), 3);
    ASSERT_EQ(sampler->getSamples(3, 5, samples), 3u);
    for (int n = 0; n < 3; ++n) samples[n].result[0] = lit[5 + n];
    EXPECT_TRUE(sampler->updateSamples());
    EXPECT_EQ(sampler->getCurrentBlockIndex(), -1);  // whole: put away
    const LightmapImage* image = sampler->getLightmap(3);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 4u);
    EXPECT_EQ(image->height, 2u);
    // Each value is scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127, 0.999 gives
    // 254.745 and so 254.
    EXPECT_EQ(image->pixels, (std::vector<uint8_t>{0, 127, 255, 63, 254, 25, 191, 1}));
    EXPECT_TRUE(sampler->updateSamples());  // nothing current: still true
}

TEST_F(RoamLightSamplingTest, BadIndexesAndMissingArraysAreAssertedAndChangeNothing) {
    shrink(1);
    LightSample samples[2];
    // Leaves the cursor at column 2 of row 0, which the rejected initLightmap calls below must not
    // move.
    ASSERT_EQ(sampler->getSamples(1, 2, samples), 2u);
    {
        AssertCapture capture;
        sampler->initLightmap(4);
        sampler->initLightmap(-1);
        EXPECT_EQ(capture.expressions(),
                  "index >= 0 && index < m_lightmaps.size()|;index >= 0 && index < m_lightmaps.size()|;");
        ASSERT_EQ(capture.get().size(), 2u);
        EXPECT_EQ(capture.get()[0].path, "Engine/GeomRoamTerrain/RoamTerrainLightSampling");
        EXPECT_EQ(sampler->getCurrentBlockIndex(), 1);
        // The cursor went on where it was.
        ASSERT_EQ(sampler->getSamples(1, 2, samples), 2u);
        expectSample(samples[0], 1, 2, 0);

        EXPECT_EQ(sampler->getSamples(1, 2, nullptr), 0u);
        EXPECT_EQ(capture.get().back().expression, "samples != __null");
        // A block past the list: asserted, none current, no samples.
        EXPECT_EQ(sampler->getSamples(9, 2, samples), 0u);
        // Two from initLightmap, one for the null array, one for block 9. Unlike initLightmap,
        // getSamples with a bad index also drops the current block.
        EXPECT_EQ(capture.get().size(), 4u);
        EXPECT_EQ(sampler->getCurrentBlockIndex(), -1);
    }
    // Comes after the capture's scope has closed, so its destructor cannot undo this setting.
    setChannelStream(&mChannels);
}

}  // namespace
}  // namespace korrin_test
