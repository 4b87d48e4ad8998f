// The sample game's Outpost level: its height map is what the test tools generate, and the ground
// its script describes is built as a ROAM terrain that stands above the water, answers from the
// height map and carries the level's template for the Terrain commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AIPathFinding/Main/LocalMap.h"
#include "AIPathFinding/PathGrid.h"
#include "support/CommandOutput.h"
#include "RoamSupport.h"
#include "support/TestPaths.h"

using namespace korrin_test;
namespace fs = std::filesystem;

namespace {

const std::string kLevel = korrin_test::sourceDir() + "/sample/korrin/levels/Outpost/";
const std::string kTools = "/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/";

using OutpostLevelTest = RoamFixture;

TEST_F(OutpostLevelTest, HeightMapIsWhatTheToolsGenerate) {
    commandOutput(kTools + "heightmap.py hill " + mDir / "Heightmap" + " 128");
    const std::string made = readText(mDir / "Heightmap.raw");
    EXPECT_EQ(made.size(), 2u * 128 * 128);
    EXPECT_EQ(made, readText(kLevel + "Heightmap.raw"));
}

TEST_F(OutpostLevelTest, TheLevelScriptBuildsAHillAboveTheWater) {
    fs::copy(korrin_test::sourceDir() + "/sample/korrin", mDir / "korrin", fs::copy_options::recursive);
    std::ifstream script(kLevel + "Init.con");
    std::string line;
    while (std::getline(script, line))
        if (line.rfind("GeometryTemplate.", 0) == 0) {
            EXPECT_EQ(run(line).find("Unknown"), std::string::npos) << line;
        }
    // The object that carries the terrain is not made by the level yet: build the terrain here.
    IGeometryTemplate* t = geometryTemplateManager->getTemplate("OutpostTerrain");
    ASSERT_NE(t, nullptr);
    IGeometry* built = t->createGeometry();
    ASSERT_NE(built, nullptr) << channels();
    mGeometries.push_back(built);
    auto* terrain = static_cast<RoamTerrain*>(built);
    EXPECT_EQ(terrainBase, static_cast<geom::ITerrain*>(terrain));
    EXPECT_EQ(run("Terrain.detailTexName"), "outpostdetail.tga");
    EXPECT_NE(run("Water.deepColor").find("Unknown object or method!"), std::string::npos);

    // The heights an independent reader of the file sees: the hilltop at the centre, 512/512.
    std::istringstream text(commandOutput(kTools + "heightmap.py read " + kLevel + "Heightmap 16"));
    std::vector<uint16_t> heights;
    for (unsigned v; text >> v;) heights.push_back(uint16_t(v));
    ASSERT_EQ(heights.size(), 128u * 128u);
    const float yScale = 0.6f / 256.0f;
    EXPECT_EQ(terrain->getHeight(512.0f, 512.0f), float(heights[64 * 128 + 64]) * yScale);
    EXPECT_EQ(heights[64 * 128 + 64], 20000);
    for (float x = 0; x < 1024.0f; x += 13.7f)
        for (float z = 0; z < 1024.0f; z += 17.3f) {
            const float h = terrain->getHeight(x, z);
            ASSERT_NEAR(h, referenceHeight(heights, 128, 8.0, yScale, x, z), 1e-4) << x << " " << z;
            ASSERT_GT(h, terrain->getWaterLevel(x, z));
            ASSERT_LE(h, terrain->getHeight(512.0f, 512.0f));
        }
    // Between the bases the ground rises to the hill: the slope faces away from the top.
    Vec3 n;
    terrain->getNormal(400.0f, 512.0f, n);
    EXPECT_LT(n.x, 0.0f);
    EXPECT_GT(terrain->getSlope(400.0f, 512.0f), 0.1f);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) EXPECT_EQ(terrain->getStaticPatch(column, row)->waterState, 3);

    // Path finding's local map over the level's 1024 x 1024 grid, from the same terrain: with a
    // slope limit of half the flank's the hill's side is blocked, and flooding from a base's
    // corner keeps the ground the corner reaches.
    using vosk::qv::ai::LocalMap;
    using vosk::qv::ai::MapPos;
    korrin_test::ScopedPathGrid grid(10);
    vosk::qv::ai::Brush pixel(1, 1);
    pixel.set(0, 0);
    float clip[2] = {0.4f, 1.5f};
    const float flank = terrain->getSlope(400.0f, 512.0f) / 0.017453292f;
    LocalMap tank("Tank", terrain, false, 1.0f, flank * 0.5f, 2, 3, 10, 10);
    tank.update(MapPos(), MapPos(), pixel, {Vec2(20, 20)}, clip, 2, 0, 0x03, false);
    EXPECT_EQ(tank.getLevelMap(2)->getPixel(400, 512), 1u);
    EXPECT_EQ(tank.getLevelMap(2)->getPixel(20, 20), 0u);
    EXPECT_EQ(tank.getLevelMap(3)->getPixel(16, 16), 0u);
}

}  // namespace
