// The sample game's tiny level: its terrain files are what the test tools generate, and the
// ground its script describes is built, stands above the water but for its lake and answers from
// the height map.
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AIPathFinding/Main/LocalMap.h"
#include "AIPathFinding/PathGrid.h"
#include "support/CommandOutput.h"
#include "TerrainSupport.h"
#include "support/TestPaths.h"

using namespace korrin_test;
namespace fs = std::filesystem;

namespace {

const std::string kLevel = korrin_test::sourceDir() + "/sample/korrin/levels/Tiny/";
const std::string kTools = "/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/";

using SampleLevelTest = TerrainFixture;

TEST_F(SampleLevelTest, TerrainFilesAreWhatTheToolsGenerate) {
    commandOutput(kTools + "heightmap.py lake " + mDir / "Heightmap" + " 128");
    commandOutput(kTools + "terrain_files.py material " + mDir / "Materialmap.raw" + " 64");
    commandOutput(kTools + "terrain_files.py shadowbits " + mDir / "LightmapShadowBits.lsb" + " 2");
    for (const char* file : {"Heightmap.raw", "Materialmap.raw", "LightmapShadowBits.lsb"}) {
        SCOPED_TRACE(file);
        const std::string made = readText(mDir / file);
        EXPECT_FALSE(made.empty());
        EXPECT_EQ(made, readText(kLevel + file));
    }
}

class TinyLevel : public TerrainFixture {
protected:
    // The ground the level script describes. In the program the level's ground object builds the
    // terrain; here the template builds it.
    PatchTerrain* buildTerrain() {
        fs::copy(korrin_test::sourceDir() + "/sample/korrin", mDir / "korrin", fs::copy_options::recursive);
        std::ifstream script(kLevel + "Init.con");
        std::string line;
        while (std::getline(script, line))
            if (line.rfind("GeometryTemplate.", 0) == 0) run(line);
        IGeometryTemplate* t = geometryTemplateManager->getTemplate("TinyTerrain");
        if (t == nullptr) return nullptr;
        IGeometry* built = t->createGeometry();
        if (built != nullptr) mGeometries.push_back(built);
        return static_cast<PatchTerrain*>(built);
    }
};

TEST_F(TinyLevel, TheLevelScriptBuildsGroundAboveTheWater) {
    PatchTerrain* terrain = buildTerrain();
    ASSERT_NE(terrain, nullptr) << channels();
    const std::string out = channels();
    EXPECT_EQ(out.find("Failed to open lightmapbits file!"), std::string::npos) << out;
    EXPECT_EQ(out.find("material map"), std::string::npos) << out;
    EXPECT_EQ(out.find("STREAM_WARNING"), std::string::npos) << out;
    for (const char* load : {"0 0", "1 0", "0 1", "1 1"}) {
        const std::string line = std::string("\nSTREAM_DEBUG: Load: x,y = ") + load;
        const size_t at = out.find(line);
        ASSERT_NE(at, std::string::npos) << load;
        EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(out[at + line.size()]))) << load;
    }

    EXPECT_EQ(run("Water.deepColor"), "0.3/0.3/0.3");
    EXPECT_EQ(run("Terrain.shadowBorderFadeTime"), "0.5");
    EXPECT_EQ(terrain->getPatch(3)->getWidth(), 16u);
    EXPECT_EQ(terrain->getMaterial(100.0f, 100.0f), 1 + ((12 / 8 + 2 * (12 / 16)) % 6));  // cells of 8 metres

    // The heights an independent reader of the file sees.
    std::istringstream text(commandOutput(kTools + "heightmap.py read " + kLevel + "Heightmap 16"));
    std::vector<uint16_t> heights;
    for (unsigned v; text >> v;) heights.push_back(uint16_t(v));
    ASSERT_EQ(heights.size(), 128u * 128u);
    EXPECT_FLOAT_EQ(terrain->getHeight(100.0f, 100.0f), float(heights[25 * 128 + 25]) * 0.6f / 256.0f);
    for (float x = 0; x < 512.0f; x += 7.3f)
        for (float z = 0; z < 512.0f; z += 11.1f) {
            const float h = terrain->getHeight(x, z);
            ASSERT_NEAR(h, referenceHeight(heights, 128, 4.0, 0.6 / 256, x, z), 1e-4) << x << " " << z;
            // The lake around 448/448 (40 metres across the bed) lies below the water, the rest above.
            const float lakeDistance = std::hypot(x - 448.0f, z - 448.0f);
            if (lakeDistance > 40.0f) {
                ASSERT_GT(h, terrain->getWaterLevel(x, z)) << x << " " << z;
            }
            if (lakeDistance < 20.0f) {
                ASSERT_LT(h, terrain->getWaterLevel(x, z)) << x << " " << z;
            }
        }
    // Of the four water cells only the lake's is wet.
    uint32_t wet = 0;
    for (uint32_t i = 0; i < terrain->getWater().getCellCount(); ++i)
        wet += terrain->getWater().getCell(i)->dry ? 0 : 1;
    EXPECT_EQ(terrain->getWater().getCellCount(), 4u);
    EXPECT_EQ(wet, 1u);
}

// Path finding's local maps over the level's 512 x 512 grid: a vessel's map passes only the deep
// middle of the lake; a land map flooded from the plain blocks the lake and nothing of the plain.
TEST_F(TinyLevel, LocalMapsStandOnTheLevelTerrain) {
    PatchTerrain* terrain = buildTerrain();
    ASSERT_NE(terrain, nullptr) << channels();
    using vosk::qv::ai::LocalMap;
    using vosk::qv::ai::MapPos;
    korrin_test::ScopedPathGrid grid(9);
    vosk::qv::ai::Brush pixel(1, 1);
    pixel.set(0, 0);
    float clip[2] = {0.4f, 1.5f};

    LocalMap boat("Boat", terrain, true, 1.0f, 0.0f, 0, 2, 9, 9);
    boat.update(MapPos(), MapPos(), pixel, {}, clip, 2, 0, 0x01, false);
    LocalMap tank("Tank", terrain, false, 1.0f, 30.0f, 1, 3, 9, 9);
    tank.update(MapPos(), MapPos(), pixel, {Vec2(100, 100)}, clip, 2, 0, 0x03, false);
    size_t deep = 0;
    for (int z = 0; z < 512; ++z)
        for (int x = 0; x < 512; ++x) {
            const float lake = std::hypot(float(x) - 448.0f, float(z) - 448.0f);
            const unsigned water = boat.getLevelMap(0)->getPixel(x, z);
            if (lake > 40.0f) {
                ASSERT_EQ(water, 1u) << x << " " << z;
            }
            deep += water == 0 ? 1 : 0;
            const unsigned land = tank.getLevelMap(1)->getPixel(x, z);
            if (lake > 44.0f) {
                ASSERT_EQ(land, 0u) << x << " " << z;
            }
            if (water == 0) {
                ASSERT_EQ(land, 1u) << x << " " << z;
            }
        }
    EXPECT_GT(deep, 100u);
    EXPECT_EQ(tank.getLevelMap(3)->getPixel(448, 448), 1u);
    EXPECT_EQ(tank.getLevelMap(3)->getPixel(0, 0), 0u);
}

}  // namespace
