// The mesh light sampler over ".samples" files written by the mesh file tool: counts, batches that
// walk the filled samples once, light bytes, refused headers, and the smoothing of the lightmap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "../Io/AssertCapture.h"
#include "StandardMeshSupport.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace {

class MeshLightSampling : public korrin_test::MeshFixture {
protected:
    // A sampler initialised from the file the tool wrote with these arguments.
    StandardMeshLightSampling* sampler(const std::string& toolArguments, bool expectLoaded) {
        // The tool has to write the file before init runs, since init reads it. The returned
        // sampler still holds its first reference, and the caller has to release it.
        korrin_test::meshTool(toolArguments);
        auto* s = new StandardMeshLightSampling();
        EXPECT_EQ(s->init("mesh", "Levels/x/ObjectLightmaps/mesh_0-0-0.tga"), expectLoaded) << toolArguments;
        return s;
    }
};

TEST_F(MeshLightSampling, BatchesWalkTheFilledSamplesOnce) {
    // The / binds tighter than the +, so the path is joined before the command text is put around
    // it. The last argument makes sample 1 empty, leaving 3 filled samples out of 2 x 2 = 4.
    StandardMeshLightSampling* s = sampler("samples " + mDir / "mesh.samples" + " 2 2 1", true);
    EXPECT_EQ(channels(),
              "\nSTREAM_DEBUG: Lightmap name: Levels/x/ObjectLightmaps/mesh_0-0-0.tga"
              "\nSTREAM_DEBUG: loaded light samples file, samples: 4"
              "\nSTREAM_DEBUG: m_realSampleCount: 3");
    EXPECT_EQ(s->getNumBlocks(), 1u);
    // Index 7 lies past the only block, yet the answer still describes that block. Its numSamples
    // counts the 3 filled samples, not the 4 texels.
    const LightSampleBlock block = s->getBlock(7);
    EXPECT_EQ(block.numSamples, 3u);
    EXPECT_EQ(block.value1, 0u);
    EXPECT_TRUE(block.flag);

    LightSample out[2];
    // A leftover value in the caller's buffer, to show that getSamples clears the results it hands
    // out.
    out[0].result[1] = 9.0f;
    ASSERT_EQ(s->getSamples(0, 2, out), 2u);
    EXPECT_EQ(out[0].position.x, 1.0f);
    EXPECT_EQ(out[0].normal.y, 1.0f);
    EXPECT_EQ(out[0].result[1], 0.0f);
    EXPECT_EQ(out[1].position.z, 9.0f);  // sample 1 is empty: sample 2 comes next
    out[0].result[0] = 0.5f;
    out[1].result[0] = 1.0f;
    // updateSamples takes no argument, yet it picks up what was written to out after getSamples.
    // The buffer therefore has to stay alive and in place between the two calls. 0.5 x 255 = 127.5
    // is cut to 127; texel 1 is empty and texel 3 not yet handed out, so both stay 0.
    EXPECT_TRUE(s->updateSamples());
    EXPECT_EQ(s->getLightmap(), (std::vector<uint8_t>{127, 0, 255, 0}));

    // The walk goes on after sample 2, so only sample 3 is left and the count is 1 although 2 were
    // asked for. Its 0.1 x 255 = 25.5 becomes 25, and the bytes of the first batch are kept.
    ASSERT_EQ(s->getSamples(0, 2, out), 1u);
    EXPECT_EQ(out[0].position.x, 4.0f);
    out[0].result[0] = 0.1f;
    EXPECT_TRUE(s->updateSamples());
    EXPECT_EQ(s->getLightmap(), (std::vector<uint8_t>{127, 0, 255, 25}));
    EXPECT_EQ(s->getSamples(0, 2, out), 0u);
    // The last batch was empty, so this update must write nothing, even though out still holds
    // older results.
    EXPECT_TRUE(s->updateSamples());
    EXPECT_EQ(s->getLightmap(), (std::vector<uint8_t>{127, 0, 255, 25}));

    {
        korrin_test::AssertCapture capture;
        // Block 0 has already been walked to its end, so falling back to it gives 0 samples.
        EXPECT_EQ(s->getSamples(1, 2, out), 0u);  // reported, then block 0
        EXPECT_EQ(capture.expressions(), "block == 0|;");
    }
    EXPECT_EQ(s->release(), 0);
}

TEST_F(MeshLightSampling, LightBytesKeepTheLowEightBits) {
    StandardMeshLightSampling* s = sampler("samples " + mDir / "mesh.samples" + " 5 1", true);
    LightSample out[5];
    ASSERT_EQ(s->getSamples(0, 5, out), 5u);
    // A plain C++ cast to int is undefined for 1e30 and for NaN, so the last two values pin down a
    // result that such a cast would not guarantee.
    const float values[5] = {0.5f, 2.0f, -0.5f, 1e30f, std::nanf("")};
    for (int i = 0; i < 5; ++i) out[i].result[0] = values[i];
    s->updateSamples();
    // 127; 510 & 255; -127 & 255; the largest int & 255; NaN as 0.
    EXPECT_EQ(s->getLightmap(), (std::vector<uint8_t>{127, 254, 129, 255, 0}));
    s->release();
}

TEST_F(MeshLightSampling, RefusedFiles) {
    // Each row spoils one thing. 65536 x 65537 is 2^32 + 65536, which a 32-bit product would cut
    // down to 65536. The 2 x 2 header asks for 4 samples where 3 follow. The reason is the text
    // expected after the file name, and it is empty where the warning gives no detail.
    const struct {
        const char* what;
        std::string arguments;
        std::string reason;
    } cases[] = {
        {"missing file", "raw " + mDir / "other.samples" + " 00", ""},
        {"width x height past 2^32", "header " + mDir / "mesh.samples" + " 65536 65537 1", ""},
        {"fewer samples than the header", "header " + mDir / "mesh.samples" + " 2 2 3", ""},
        {"shorter than the header", "raw " + mDir / "mesh.samples" + " 02000000020000", ""},
        {"a normal that is no number", "samples " + mDir / "mesh.samples" + " 3 2 nan:4",
         ": sample 4 holds a value that is not a finite number"},
        {"an infinite position", "samples " + mDir / "mesh.samples" + " 2 1 inf:0",
         ": sample 0 holds a value that is not a finite number"},
    };
    for (const auto& c : cases) {
        // The file of the previous case must be gone. The first case writes only other.samples, so
        // a leftover mesh.samples would be loaded and the case would test nothing.
        std::remove((mDir / "mesh.samples").c_str());
        StandardMeshLightSampling* s = sampler(c.arguments, false);
        EXPECT_EQ(channels(),
                  "\nSTREAM_DEBUG: Lightmap name: Levels/x/ObjectLightmaps/mesh_0-0-0.tga"
                  "\nSTREAM_WARNING: Error loading standardmesh lightsampling file: mesh.samples" +
                      c.reason)
            << c.what;
        // A refused file must leave no partial state: no samples, no lightmap and a block of 0, so
        // that a later getSamples returns 0.
        EXPECT_TRUE(s->getSampleList().empty()) << c.what;
        EXPECT_TRUE(s->getLightmap().empty()) << c.what;
        EXPECT_EQ(s->getBlock(0).numSamples, 0u) << c.what;
        LightSample out[1];
        EXPECT_EQ(s->getSamples(0, 1, out), 0u) << c.what;
        s->release();
    }
    // A header of no samples is a file of no samples.
    StandardMeshLightSampling* s = sampler("header " + mDir / "mesh.samples" + " 0 70000 0", true);
    // 0 x 70000 is 0 samples, so init succeeds here with nothing to hand out.
    EXPECT_EQ(s->getRealSampleCount(), 0u);
    s->release();
}

TEST(MeshLightmapFilter, FillsEmptyTexelsFromTheirNeighbours) {
    std::vector<uint8_t> image = {10, 20, 30, 40, 0, 60, 70, 80, 91};
    std::vector<uint8_t> scratch(9, 0xEE);
    // Only the centre is empty. Its eight neighbours add up to 401, and 401 / 8 is cut to 50. The
    // scratch buffer is filled with 0xEE so that any of its old content reaching the image would
    // show.
    filterTexture(image.data(), scratch.data(), 3, 3);
    EXPECT_EQ(image, (std::vector<uint8_t>{10, 20, 30, 40, 50, 60, 70, 80, 91}));  // 401 / 8

    // A pass reads only the values from before it: the empty region fills one texel per pass.
    std::vector<uint8_t> strip(5 * 3, 0);
    strip[5] = 90;  // row 1, column 0 (border)
    std::vector<uint8_t> work(strip.size());
    // The average is taken over the filled neighbours only: column 1 sees the single 90 and
    // becomes 90, not 90 / 8 = 11. Column 2 sees column 1 as it was before the pass, still 0, and
    // so waits for the second pass.
    filterTexture(strip.data(), work.data(), 5, 3);
    EXPECT_EQ((std::vector<uint8_t>(strip.begin() + 5, strip.begin() + 10)), (std::vector<uint8_t>{90, 90, 0, 0, 0}));
    filterTexture(strip.data(), work.data(), 5, 3);
    EXPECT_EQ((std::vector<uint8_t>(strip.begin() + 5, strip.begin() + 10)), (std::vector<uint8_t>{90, 90, 90, 0, 0}));
    EXPECT_EQ(strip[0], 0);  // borders never change

    // Sizes with a side below 3 have no texel that is off the border, so nothing may change. The
    // sides are unsigned, so a bound such as width - 1 would wrap round for a side of 0.
    for (auto [w, h] : std::vector<std::pair<unsigned, unsigned>>{{2, 5}, {5, 2}, {1, 1}, {0, 4}, {4, 0}}) {
        std::vector<uint8_t> small(size_t(w) * h, 0);
        if (!small.empty()) small[0] = 200;
        const std::vector<uint8_t> before = small;
        std::vector<uint8_t> tmp(small.size() + 1);
        filterTexture(small.data(), tmp.data(), w, h);
        EXPECT_EQ(small, before) << w << " x " << h;
    }
    EXPECT_FALSE(saveTGA("x.tga", 1, 1, "a"));
}

}  // namespace
