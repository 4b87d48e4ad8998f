// The patch terrain's light sampler (its blocks, sample passes and images), the lightmap shadow
// bits and compressed colours, the terrain palette and the merge that writes the shadow bits back.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>

#include "../Io/AssertCapture.h"
#include "Engine/GeomPatchTerrain/PatchTerrainLightSampling.h"
#include "PatchBytes.h"
#include "support/TestGame.h"
#include "TerrainSupport.h"
#include "support/TestPaths.h"

using namespace korrin_test;
namespace fs = std::filesystem;
using vosk::zarn::geom::PatchTerrainLightSampling;

namespace {

// Stands in for the running game and answers a level path that a test can set. It lives by value
// inside the fixture, so `addRef` and `release` return a constant 1 and never delete it.
class LevelGame : public korrin_test::TestGame {
public:
    std::string getGameLevelPath() const override { return path; }
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    std::string path;
};

// Adds to the terrain fixture a stub game and two sources of terrain: a uniform height map from
// `flat` and a private copy of the sample level from `tiny`.
class LightmapTest : public TerrainFixture {
protected:
    // The global may point at `mGame`. A destructor body runs before the members are destroyed, so
    // clearing the pointer here means it never dangles into the next test.
    ~LightmapTest() override { vosk::qv::game = nullptr; }

    // A flat map of `side` samples over `worldSize` metres, with the template's tile offsets.
    PatchTerrain* flat(int side, float worldSize, int offset, float precision = 4.0f) {
        // Each sample holds the raw height 4000. The cast makes the product a `size_t`
        // multiplication rather than an `int` one.
        writeFile(mDir / "ground.raw", heightFile(std::vector<uint16_t>(size_t(side) * side, 4000)));
        PatchTerrainTemplate* t = makeTemplate("ground", worldSize);
        t->setTexOffsetX(offset);
        t->setTexOffsetY(offset);
        t->setShadowPrecision(precision);
        return build(t);
    }
    // A copy of the sample game's tiny level, with the terrain template its script makes (and,
    // first, a change to its files).
    void tinyTemplate(const std::function<void()>& change = [] {}) {
        // The tests cut, delete and rewrite level files, so they work on a copy under `mDir` and
        // leave the source tree alone.
        fs::copy(korrin_test::sourceDir() + "/sample/korrin", mDir / "korrin", fs::copy_options::recursive);
        // The change has to come after the copy and before the script lines run, so that whatever
        // reads the level's files from here on sees the changed ones.
        change();
        std::ifstream script(mDir / "korrin/levels/Tiny/Init.con");
        // `rfind` with position 0 can match nowhere but at the start of the line, which makes it a
        // prefix test. Other lines of the script are skipped.
        for (std::string line; std::getline(script, line);)
            if (line.rfind("GeometryTemplate.", 0) == 0) run(line);
    }
    // The tiny level's terrain, built.
    PatchTerrain* tiny(const std::function<void()>& change = [] {}) {
        tinyTemplate(change);
        IGeometry* g = geometryTemplateManager->getTemplate("TinyTerrain")->createGeometry();
        // Callers get null when the geometry could not be created, hence the `ASSERT_NE` that
        // follows each use of the result.
        if (g == nullptr) return nullptr;
        mGeometries.push_back(g);
        return static_cast<PatchTerrain*>(g);
    }
    // Reads the file from disk on each call, so comparing two results shows whether a merge
    // changed it.
    std::string bits() { return readText(mDir / "korrin/levels/Tiny/LightmapShadowBits.lsb"); }

    LevelGame mGame;
};

// Zero has no power of two at or below it and gives 1. 1000 drops to 512, and the largest 32-bit
// value gives the top bit alone, without overflowing.
TEST(ClampNearestPow2, GivesTheLargestPowerOfTwoNotAbove) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 1}, {1, 1}, {2, 2}, {3, 2}, {1000, 512}, {1024, 1024}, {0xFFFFFFFFu, 0x80000000u}};
    for (auto [in, out] : cases) {
        // The function changes its argument in place, so it gets a copy and `in` stays available
        // for the failure message.
        uint32_t value = in;
        vosk::zarn::geom::clampNearestPow2(value);
        EXPECT_EQ(value, out) << in;
    }
}

// 4096 metres make 16 patches of 256 metres a side. With an offset of 4, patches 4 to 11 are tiled
// on each axis, which gives 8 x 8 = 64 blocks. At 4 texels a metre each block is 256 x 4 = 1024
// texels wide.
TEST_F(LightmapTest, OneBlockPerTiledPatchInXMajorOrder) {
    PatchTerrain* terrain = flat(1024, 4096.0f, 4);
    ASSERT_NE(terrain, nullptr) << channels();
    channels();
    auto* sampleable =
        static_cast<ILightSampleable2*>(terrain->queryInterface(vosk::zarn::geom::IID_ILightSampleable2));
    ASSERT_NE(sampleable, nullptr);
    EXPECT_TRUE(sampleable->isActive());
    ILightSampling2* sampling = sampleable->begin();
    ASSERT_NE(sampling, nullptr);
    EXPECT_EQ(sampling->queryInterface(vosk::zarn::geom::IID_ILightSampling2), sampling);
    EXPECT_NE(channels().find("\nSTREAM_WARNING: Patchterrain. 16 lightmap:256"), std::string::npos);

    ASSERT_EQ(sampling->getNumBlocks(), 64u);
    // The interface hands out plain sample blocks. The texel size and tile position are on the
    // concrete class, hence the cast.
    auto* sampler = static_cast<PatchTerrainLightSampling*>(sampling);
    const auto& blocks = sampler->getLightmaps();
    // Block i lies at tile (i / 8, i % 8), counted from the first tiled patch. Block 10 is tile
    // (1, 2), so its corner is at x = 256 * 5 = 1280 and z = 256 * 6 = 1536.
    for (uint32_t i = 0; i < 64; ++i) {
        SCOPED_TRACE(i);
        const LightSampleBlock block = sampling->getBlock(i);
        EXPECT_EQ(block.numSamples, 1024u * 1024u);
        EXPECT_EQ(blocks[i].width, 1024u);
        EXPECT_EQ(blocks[i].height, 1024u);
        EXPECT_EQ(blocks[i].tx, int32_t(i / 8));  // x outer, z inner
        EXPECT_EQ(blocks[i].tz, int32_t(i % 8));
        EXPECT_EQ(block.min.x, 256.0f * float(4 + i / 8));
        EXPECT_EQ(block.min.z, 256.0f * float(4 + i % 8));
        EXPECT_EQ(block.max.x - block.min.x, 256.0f);
        EXPECT_EQ(block.min.y, 0.0f);
        EXPECT_FLOAT_EQ(block.max.y, 65535.0f * 0.6f / 256.0f / 16.0f);
        EXPECT_EQ(block.value1, 0u);
        EXPECT_EQ(block.value2, 0u);
        EXPECT_TRUE(block.flag);
    }
    // An index equal to the block count is answered with a zeroed block, so a caller can recognise
    // the end by `numSamples` being 0.
    const LightSampleBlock past = sampling->getBlock(64);
    EXPECT_EQ(past.numSamples, 0u);
    EXPECT_EQ(past.max.x, 0.0f);
    // `end` closes what `begin` opened. A null sampling is refused with false.
    EXPECT_TRUE(sampleable->end(sampling));
    EXPECT_FALSE(sampleable->end(nullptr));
}

TEST_F(LightmapTest, PrecisionAndOffsetsShapeTheList) {
    PatchTerrain* terrain = flat(1024, 4096.0f, 4, 3.0f);
    ASSERT_NE(terrain, nullptr);
    PatchTerrainLightSampling three(*terrain);
    three.init();
    // 256 metres at 3 texels a metre would need 768, which is cut down to the power of two below
    // it.
    EXPECT_EQ(three.getLightmaps().front().width, 512u);  // 768 texels

    // Negative offsets tile the patches from the first up to 16 + offset.
    terrain->getOwner().setTexOffsetX(-2);
    terrain->getOwner().setTexOffsetY(-15);
    PatchTerrainLightSampling shifted(*terrain);
    shifted.init();
    // An offset of -2 leaves 16 - 2 = 14 patches along x and -15 leaves 1 along z. That makes 14
    // blocks, the last of them at tile (13, 0).
    ASSERT_EQ(shifted.getNumBlocks(), 14u);
    EXPECT_EQ(shifted.getLightmaps().back().tx, 13);
    EXPECT_EQ(shifted.getLightmaps().back().tz, 0);
}

// A pass alternates `getSamples` and `updateSamples` until the block is used up. Here 8 texels are
// taken as 5 and then 3, so the first batch ends in the middle of a row.
TEST_F(LightmapTest, ASamplingPassWalksTheBlockRowByRowAndFillsItsImage) {
    // Rolling ground, so that interpolated and face normals differ.
    writeFile(mDir / "ground.raw", heightFile(rollingHeights(64, 7)));
    PatchTerrainTemplate* t = makeTemplate("ground", 256.0f);
    t->setTexOffsetX(0);
    t->setTexOffsetY(0);
    PatchTerrain* terrain = build(t);
    ASSERT_NE(terrain, nullptr);
    auto* sampler = static_cast<PatchTerrainLightSampling*>(terrain->begin());
    ASSERT_NE(sampler, nullptr);
    ASSERT_EQ(sampler->getNumBlocks(), 1u);
    // The listed size would mean over a million samples. It is shrunk to 4 x 2 before the first
    // `getSamples`, so that the pass and its image both use the small size.
    auto& block = const_cast<PatchTerrainLightSampling::Block&>(sampler->getLightmaps()[0]);
    block.width = 4;
    block.height = 2;

    LightSample samples[5];
    // Five of the eight texels: the four of row 0 and the first of row 1.
    ASSERT_EQ(sampler->getSamples(0, 5, samples), 5u);
    EXPECT_EQ(sampler->getCurrentBlockIndex(), 0);
    const float iw = 0.25f, ih = 0.5f;
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        // Samples run along x first. Sample 1 is column 1 of row 0, at x = 64.125 and z = 0.25;
        // sample 4 is column 0 of row 1, at x = 0.125 and z = 128.25.
        const int column = n % 4, row = n / 4;
        const float x = float(column) * iw * 256.0f + 0.0f + 0.5f * iw;
        const float z = float(row) * ih * 256.0f + 0.0f + 0.5f * ih;
        EXPECT_EQ(samples[n].position.x, x);
        EXPECT_EQ(samples[n].position.z, z);
        EXPECT_EQ(samples[n].position.y, terrain->getHeight(x, z));
        // During the pass the sampler's normals are the terrain's interpolated ones, and the
        // comparison is exact.
        Vec3 phong;
        terrain->getPhongInterpolation(x, z, phong);
        EXPECT_EQ(samples[n].normal.x, phong.x);
        EXPECT_EQ(samples[n].normal.z, phong.z);
    }
    EXPECT_EQ(samples[0].position.x, 0.125f);
    // Outside the pass the terrain answers face normals again.
    Vec3 face, answered;
    terrain->getNormal(samples[1].position.x, samples[1].position.z, face);
    terrain->getHeightAndNormal(samples[1].position.x, samples[1].position.z, answered);
    EXPECT_EQ(answered.x, face.x);
    // This needs ground where the two kinds of normal differ at sample 1. On a flat map they would
    // coincide and the check would fail.
    EXPECT_NE(answered.x, samples[1].normal.x);

    // Results are clamped to 0..1, multiplied by 255 and truncated. 0.5 gives 127.5 and so 127,
    // 0.999 gives 254.7 and so 254, 2.0 becomes 255 and -1.0 becomes 0.
    const float lit[] = {0.0f, 0.5f, 1.0f, 0.25f, 2.0f, -1.0f, 0.999f, 0.1f};
    for (int n = 0; n < 5; ++n) samples[n].result[0] = lit[n];
    EXPECT_TRUE(sampler->updateSamples());
    ASSERT_EQ(sampler->getSamples(0, 5, samples), 3u);  // the rest of row 1
    // The batch overwrites the start of the array, so sample 0 is now texel 5 of the block and
    // takes `lit[5]`.
    for (int n = 0; n < 3; ++n) samples[n].result[0] = lit[5 + n];
    EXPECT_TRUE(sampler->updateSamples());
    EXPECT_EQ(sampler->getCurrentBlockIndex(), -1);  // whole: kept and put away
    const LightmapImage* image = sampler->getLightmap(0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels, (std::vector<uint8_t>{0, 127, 255, 63, 255, 0, 254, 25}));

    // Asked again, the block starts over.
    LightSample again[9];
    // A request never runs past the block: 9 are asked for and the 8 it holds are returned.
    EXPECT_EQ(sampler->getSamples(0, 9, again), 8u);
    EXPECT_EQ(again[0].position.x, 0.125f);
    // The restarted pass is still open, because its samples were never handed back. `end` succeeds
    // all the same.
    EXPECT_TRUE(terrain->end(sampler));
}

TEST_F(LightmapTest, MissingArraysBlocksAndImagesAnswerNoSamples) {
    PatchTerrain* terrain = flat(64, 256.0f, 0, 1e9f);
    ASSERT_NE(terrain, nullptr);
    auto* sampler = static_cast<PatchTerrainLightSampling*>(terrain->begin());
    ASSERT_NE(sampler, nullptr);
    LightSample samples[2];
    {
        // The capture has its own scope so that it is gone before the channel stream is set again
        // below.
        AssertCapture capture;
        EXPECT_EQ(sampler->getSamples(0, 2, nullptr), 0u);
        // `__null` is what GCC and Clang expand `NULL` to, so the expected text depends on the
        // compiler. The message after the bar is empty.
        EXPECT_EQ(capture.expressions(), "samples != __null|;");
        ASSERT_EQ(capture.get().size(), 1u);
        EXPECT_EQ(capture.get()[0].path, "Engine/GeomPatchTerrain/PatchTerrainLightSampling");
    }
    // Points the channels back at the fixture's stream, where the size warning is looked for
    // below.
    setChannelStream(&mChannels);
    EXPECT_EQ(sampler->getSamples(1, 2, samples), 0u);  // past the list
    // A billion texels a metre: listed at the largest power of two, never given an image.
    EXPECT_EQ(sampler->getLightmaps()[0].width, 0x80000000u);
    // The side is 2^31, so the true count would be 2^62. It saturates at the largest 32-bit value
    // instead of wrapping to 0.
    EXPECT_EQ(sampler->getBlock(0).numSamples, 0xFFFFFFFFu);
    EXPECT_EQ(sampler->getSamples(0, 2, samples), 0u);
    EXPECT_NE(channels().find("is larger than 8192 a side"), std::string::npos);
    // The refused block never became the current one, so there are no samples to take back.
    EXPECT_FALSE(sampler->updateSamples());
    terrain->end(sampler);
}

TEST_F(LightmapTest, TheBitOfTheRunThatReachesTheColumn) {
    // Two rows of 8 columns, the first with one extra run. A column belongs to the first run whose
    // running length is not below it: the first run reaches 5 and still answers column 5, and the
    // second reaches 5 + 3 = 8 and answers columns 6 and 7.
    io::IMemStream* stream = streamOf(record(8, {1, 0}, {0x2005, 0x0003, 0x0008}));
    Patch patch;
    ASSERT_TRUE(patch.load(stream, "bits.lsb"));
    stream->release();
    PatchTerrain* terrain = flat(64, 256.0f, 0);
    ASSERT_NE(terrain, nullptr);
    // Each lookup aims at a column's centre: column 5 is 5.5 / 8 = 0.6875. The second coordinate
    // picks the row, and 0.2 of two rows is row 0.
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(terrain->getLightmapBit(patch, (float(column) + 0.5f) / 8.0f, 0.2f), column <= 5 ? 1 : 0) << column;
    EXPECT_EQ(terrain->getLightmapBit(patch, 0.99f, 0.7f), 0);

    AssertCapture capture;
    // One row whose single run reaches 3, while 0.9 of 8 columns is column 7. No run covers it, so
    // the answer is 0 with a report.
    io::IMemStream* shortRuns = streamOf(record(8, {0}, {0x2003}));
    Patch cut;
    ASSERT_TRUE(cut.load(shortRuns, "bits.lsb"));
    shortRuns->release();
    EXPECT_EQ(terrain->getLightmapBit(cut, 0.9f, 0.0f), 0);  // past the row's runs
    Patch empty;
    EXPECT_EQ(terrain->getLightmapBit(empty, 0.5f, 0.5f), 0);
    // The coordinate 1.0 is already outside: 1.0 x 2 rows gives row 2, and the rows are 0 and 1.
    EXPECT_EQ(terrain->getLightmapBit(patch, 0.5f, 1.0f), 0);  // below the last row
    EXPECT_EQ(terrain->getLightmapBit(patch, std::nanf(""), 0.5f), 0);
    std::string reports;
    // One report for each of the four bad lookups above: the short row, the empty patch, the row
    // past the end and the NaN. The lookups before the capture are not counted.
    for (int i = 0; i < 4; ++i) reports += "currentBlock|No lightmap bit data for patch!;";
    EXPECT_EQ(capture.expressions(), reports);
    EXPECT_EQ(capture.get()[0].path, "Engine/GeomPatchTerrain/PatchTerrain");
}

// The colour words are 5-6-5 bits. Widening shifts zeros in from below, so full red is 31 << 3 =
// 248 and full green 63 << 2 = 252, never 255.
TEST_F(LightmapTest, CompressedColoursWidenByShiftsAndMixInThirds) {
    PatchTerrain* terrain = flat(64, 256.0f, 0);
    ASSERT_NE(terrain, nullptr);
    auto decode = [&](uint16_t c0, uint16_t c1) {
        S3TC1Block block;
        block.color0 = c0;
        block.color1 = c1;
        RGBColor out[4];
        terrain->getS3TC1BlockColors(block, out);
        std::vector<std::array<int, 3>> colours;
        for (const RGBColor& c : out) colours.push_back({c.red, c.green, c.blue});
        return colours;
    };
    using C = std::vector<std::array<int, 3>>;
    // The two mixed colours are truncated thirds: (2 * 248 + 0) / 3 = 165 and (0 + 248) / 3 = 82.
    EXPECT_EQ(decode(0xF800, 0x001F), (C{{248, 0, 0}, {0, 0, 248}, {165, 0, 82}, {82, 0, 165}}));
    // The same four-colour form whatever the order of the words.
    EXPECT_EQ(decode(0x0000, 0xFFFF), (C{{0, 0, 0}, {248, 252, 248}, {82, 84, 82}, {165, 168, 165}}));
}

TEST_F(LightmapTest, ThePaletteComesFromTheLevelsPalOrActFileOrIsABlueRamp) {
    mGame.path = "levels/L/";
    // The loader finds the level folder through the global game, so this must be set before the
    // first `loadPalette`. The fixture's destructor clears it.
    vosk::qv::game = &mGame;
    fs::create_directories(mDir / "levels/L/Textures");
    // The 256 entries of 4 bytes start at byte 24, so the last is at 24 + 255 * 4 = 1044 and the
    // file must have 1048 bytes.
    Bytes pal(1048, 0);
    pal[24] = 255, pal[25] = 128, pal[26] = 0, pal[27] = 7;
    pal[1044] = 1, pal[1045] = 2, pal[1046] = 3, pal[1047] = 4;
    Bytes act(768, 0);
    act[0] = 10, act[1] = 20, act[2] = 30;
    // The implicit conversion from `fs::path` to `std::string` compiles where the native path
    // string is a `std::string`, as on POSIX systems.
    const std::string stem = mDir / "levels/L/Textures/TerrainPalette";
    auto entry = [](int k) {
        // The palette is a global table that each load overwrites, so the entry is copied out at
        // once.
        const float* e = vosk::zarn::geom::palette[k];
        return std::vector<float>(e, e + 4);
    };
    using F = std::vector<float>;

    writeFile(stem + ".pal", pal);
    writeFile(stem + ".act", act);
    PatchTerrainLightSampling::loadPalette();
    // With both files whole, the `.pal` file wins. The first three bytes of an entry come out in
    // reverse order, scaled by 1/255, and the fourth stays last.
    EXPECT_EQ(entry(0), (F{0.0f, 128.0f / 255.0f, 1.0f, 7.0f / 255.0f}));
    EXPECT_EQ(entry(255), (F{3.0f / 255.0f, 2.0f / 255.0f, 1.0f / 255.0f, 4.0f / 255.0f}));

    pal.pop_back();  // one byte short: the .act file is read instead
    writeFile(stem + ".pal", pal);
    PatchTerrainLightSampling::loadPalette();
    // An `.act` entry has three bytes, which are reversed in the same way, and the fourth
    // component is set to 1.
    EXPECT_EQ(entry(0), (F{30.0f / 255.0f, 20.0f / 255.0f, 10.0f / 255.0f, 1.0f}));

    // Now both files are a byte short, so neither is used and the ramp takes over: entry k has k /
    // 255 as its third component, 51 / 255 = 0.2 for entry 51.
    act.pop_back();
    writeFile(stem + ".act", act);
    PatchTerrainLightSampling::loadPalette();
    EXPECT_EQ(entry(255), (F{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(entry(51), (F{0.0f, 0.0f, 0.2f, 1.0f}));
}

// No new light was sampled, so the merge has to reproduce the file byte for byte from the records
// the terrain holds.
TEST_F(LightmapTest, AMergeWritesTheSameShadowBitsBack) {
    PatchTerrain* terrain = tiny();
    ASSERT_NE(terrain, nullptr) << channels();
    const std::string before = bits();
    ASSERT_EQ(before.size(), 536u);
    channels();
    run("GeometryTemplate.mergeLightmaps 1 2");
    const std::string out = channels();
    EXPECT_EQ(bits(), before);
    // The merge writes beside the old file under this name, and nothing may be left of it after a
    // success.
    EXPECT_FALSE(fs::exists(mDir / "korrin/levels/Tiny/LightmapShadowBits.lsb.new"));
    size_t at = 0;
    // Each search starts where the last one matched, which checks the order as well. The first
    // number changes fastest here, unlike in the sampler's block list. Once a line is missing `at`
    // is `npos` and the later searches fail too.
    for (const char* save : {"0 0", "1 0", "0 1", "1 1"}) {
        at = out.find(std::string("\nSTREAM_DEBUG: Save: x,y = ") + save, at);
        EXPECT_NE(at, std::string::npos) << save << out;
    }
    EXPECT_EQ(out.find("STREAM_WARNING"), std::string::npos) << out;
    // The terrain's bits are what was written: the file holds the records of its patches.
    EXPECT_EQ(terrain->getPatch(3)->getWidth(), 16u);
}

// A damaged file leaves the terrain with part of the records. Writing those back would lose the
// rest, so the merge warns and leaves the file as it is.
TEST_F(LightmapTest, AMergeKeepsAFileTheTerrainCouldNotReadWhole) {
    const std::string file = mDir / "korrin/levels/Tiny/LightmapShadowBits.lsb";
    std::string cut;
    PatchTerrain* terrain = tiny([&] {
        // `cut` is captured by reference because the shortened text is needed again at the end for
        // the comparison.
        cut = readText(file);
        cut.resize(cut.size() - 10);  // the last record is cut off
        writeText(file, cut);
    });
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->getShadowBitsState(), PatchTerrain::ShadowBitsState::Damaged);
    channels();
    run("GeometryTemplate.mergeLightmaps 1 2");
    EXPECT_NE(channels().find("could not read every record"), std::string::npos);
    EXPECT_EQ(readText(file), cut);
}

TEST_F(LightmapTest, AMergeWithoutAFileWritesEmptyRecordsAndOneThatCannotBeCreatedKeepsTheOld) {
    PatchTerrain* terrain = tiny();
    ASSERT_NE(terrain, nullptr);
    const std::string file = mDir / "korrin/levels/Tiny/LightmapShadowBits.lsb";
    const std::string before = bits();

    // The new file cannot be made (a folder stands in its place): nothing is replaced.
    fs::create_directories(file + ".new");
    channels();
    // The sampler is used without `init`: merging works from the terrain's records and needs no
    // block list.
    PatchTerrainLightSampling sampler(*terrain);
    EXPECT_FALSE(sampler.mergeLightmaps(1.0f, 2.0f));
    const std::string out = channels();
    EXPECT_NE(out.find("\nSTREAM_DEBUG: Failed to create lightmapbits file!"), std::string::npos) << out;
    // All the patches are still gone through although there is no file to write to; the failure
    // shows in the log and in the false result.
    EXPECT_NE(out.find("Save: x,y = 1 1"), std::string::npos) << out;
    EXPECT_EQ(bits(), before);
    fs::remove(file + ".new");

    // Built without the file, the terrain writes one empty record per tiled patch.
    fs::remove(file);
    // The same terrain is initialised again, and finding no file does not make that fail.
    // `sampler` stays usable because it refers to this terrain.
    ASSERT_TRUE(terrain->init());
    EXPECT_EQ(terrain->getShadowBitsState(), PatchTerrain::ShadowBitsState::Missing);
    EXPECT_TRUE(sampler.mergeLightmaps(1.0f, 2.0f));
    // An empty record is its 4-byte zero width and nothing more, so four patches make 16 zero
    // bytes.
    EXPECT_EQ(bits(), std::string(16, '\0'));
}

// Goes from whole to damaged to missing and back to whole on one terrain, so that records left
// over from an earlier read would show up.
TEST_F(LightmapTest, ReadingTheShadowBitsAgainReplacesTheRecordsReadBefore) {
    PatchTerrain* terrain = tiny();
    ASSERT_NE(terrain, nullptr);
    const std::string file = mDir / "korrin/levels/Tiny/LightmapShadowBits.lsb";
    const std::string whole = bits();
    // A width of 0 marks a patch without a record, so the four widths show which patches have
    // shadow bits.
    auto widths = [terrain] {
        std::array<uint32_t, 4> out{};
        for (uint32_t i = 0; i < 4; ++i) out[i] = terrain->getPatch(i)->getWidth();
        return out;
    };
    const std::array<uint32_t, 4> read = widths();
    ASSERT_EQ(read[3], 16u);

    // The last record cut off: the patches before it keep theirs, the last one gets none.
    writeText(file, whole.substr(0, whole.size() - 10));
    // The result is true for a damaged file and for a missing one alike. Callers have to ask
    // `getShadowBitsState` to tell them apart.
    EXPECT_TRUE(terrain->loadShadowBits());
    EXPECT_EQ(terrain->getShadowBitsState(), PatchTerrain::ShadowBitsState::Damaged);
    EXPECT_EQ(widths(), (std::array<uint32_t, 4>{read[0], read[1], read[2], 0u}));

    // Without the file no patch keeps what it read before.
    fs::remove(file);
    EXPECT_TRUE(terrain->loadShadowBits());
    EXPECT_EQ(terrain->getShadowBitsState(), PatchTerrain::ShadowBitsState::Missing);
    EXPECT_EQ(widths(), (std::array<uint32_t, 4>{}));

    writeText(file, whole);
    EXPECT_TRUE(terrain->loadShadowBits());
    EXPECT_EQ(terrain->getShadowBitsState(), PatchTerrain::ShadowBitsState::Loaded);
    // Damage is not remembered: once the file is whole again, a reload brings all four records
    // back.
    EXPECT_EQ(widths(), read);
}

// `tinyTemplate` stops before `createGeometry`, so the command reaches a template that has no
// terrain to merge.
TEST_F(LightmapTest, AMergeWithoutABuiltTerrainDoesNothing) {
    tinyTemplate();
    const std::string before = bits();
    channels();
    run("GeometryTemplate.mergeLightmaps 1 2");
    EXPECT_EQ(channels().find("Save:"), std::string::npos);
    EXPECT_EQ(bits(), before);
}

}  // namespace
