// The "GeometryTemplate", "Terrain" and "Water" commands of the patch terrain module run as script
// lines: their targets, argument parsing, results and when they are active.
#include <gtest/gtest.h>

#include "TerrainSupport.h"

using namespace korrin_test;

namespace {

// Each test sends script lines through run() and checks the text that comes back. The first
// creates a template by script, then sets and reads its properties. The second asks the terrain
// commands while the null terrain is in place, builds a real terrain and asks again. What a
// command sets stays set for the rest of its test, so the order of the lines matters.
class PatchTerrainCommandsTest : public TerrainFixture {
protected:
    // Searched for inside the answer, never compared with the whole of it.
    const std::string kUnknown = "Unknown object or method!";
};

TEST_F(PatchTerrainCommandsTest, TemplateCommandsReachTheActiveTerrainTemplate) {
    // Must run before the create line: with no active template, even a valid property command
    // finds no target.
    EXPECT_NE(run("GeometryTemplate.file").find(kUnknown), std::string::npos);
    EXPECT_EQ(run("GeometryTemplate.create PatchTerrain Ground"), "Ground");
    EXPECT_EQ(run("GeometryTemplate.name"), "Ground");
    EXPECT_NE(run("GeometryTemplate.name other"), "Ground");
    struct Case {
        std::string set, get, expected;
    };
    // The rows run in order on one template. They pin the parsing as well as the storing: a
    // distance of 100 is raised to the floor of 335, a missing third component becomes 0, commas
    // work like slashes, "true" is not read as a true value while "1" is, and a number is taken
    // from the leading digits, so "12abc" gives 12 and "abc" gives 0.
    const Case cases[] = {
        {"GeometryTemplate.lodDistance 100", "GeometryTemplate.lodDistance", "335"},
        {"GeometryTemplate.waterTexScale 1/2/3", "GeometryTemplate.waterTexScale", "1/2/3"},
        {"GeometryTemplate.waterTexScale 1/2", "GeometryTemplate.waterTexScale", "1/2/0"},
        {"GeometryTemplate.waterTexScale 1,2,3", "GeometryTemplate.waterTexScale", "1/2/3"},
        {"GeometryTemplate.cullBackFaces true", "GeometryTemplate.cullBackFaces", "0"},
        {"GeometryTemplate.cullBackFaces 1", "GeometryTemplate.cullBackFaces", "1"},
        {"GeometryTemplate.materialSize 12abc", "GeometryTemplate.materialSize", "12"},
        {"GeometryTemplate.materialSize abc", "GeometryTemplate.materialSize", "0"},
        {"GeometryTemplate.file Levels/Tiny/Heightmap", "GeometryTemplate.file", "Levels/Tiny/Heightmap"},
        {"GeometryTemplate.worldSize 512", "GeometryTemplate.worldSize", "512"},
        {"GeometryTemplate.yScale 0.25", "GeometryTemplate.yScale", "0.25"},
        {"GeometryTemplate.waveHeight 1.5", "GeometryTemplate.waveHeight", "1.5"},
        {"GeometryTemplate.texOffsetX -2", "GeometryTemplate.texOffsetX", "-2"},
        {"GeometryTemplate.seaFloorLevel 1", "GeometryTemplate.seaFloorLevel", "1"},
        {"GeometryTemplate.shadowPrecision 8", "GeometryTemplate.shadowPrecision", "8"},
        {"GeometryTemplate.detailTexName d.tga", "GeometryTemplate.detailTexName", "d.tga"},
    };
    for (const Case& c : cases) {
        // A setter that is accepted answers with an empty string.
        EXPECT_EQ(run(c.set), "") << c.set;
        EXPECT_EQ(run(c.get), c.expected) << c.set;
    }
    // No terrain has been built in this test, yet the command must still be accepted quietly.
    EXPECT_EQ(run("GeometryTemplate.mergeLightmaps 1 2"), "");
    // The script written back carries what the commands set.
    EXPECT_NE(run("GeometryTemplate.printScript").find("GeometryTemplate.waveHeight 1.5\n"), std::string::npos);
}

TEST_F(PatchTerrainCommandsTest, TerrainAndWaterCommandsFollowTheGlobalTerrain) {
    // The null terrain answers the terrain commands; there is no water.
    EXPECT_EQ(run("Terrain.shadowBorderFadeTime"), "0");
    EXPECT_NE(run("Water.deepColor").find(kUnknown), std::string::npos);
    EXPECT_NE(run("Water.renderMethod").find(kUnknown), std::string::npos);

    writeFile(mDir / "ground.raw", heightFile(rollingHeights(64, 2)));
    // Building installs the terrain as the global one, which is why the same fade time command now
    // answers 0.5 instead of 0.
    ASSERT_NE(build(makeTemplate("ground", 256.0f)), nullptr);
    EXPECT_EQ(run("Terrain.shadowBorderFadeTime"), "0.5");
    EXPECT_EQ(run("Terrain.shadowAmbient"), "10/10/10");
    EXPECT_EQ(run("Terrain.shadowStaticObjectsCullBox 1/2/3"), "");
    EXPECT_EQ(run("Terrain.shadowStaticObjectsCullBox"), "1/2/3");
    EXPECT_EQ(run("Terrain.textureLodFactor"), "1900");
    EXPECT_EQ(run("Terrain.debugRLEenabled 1"), "");
    EXPECT_EQ(run("Terrain.debugRLEenabled"), "1");
    EXPECT_EQ(run("Terrain.shadowSamplingCullY"), "15");

    EXPECT_EQ(run("Water.deepColor"), "0.3/0.3/0.3");
    EXPECT_EQ(run("Water.waterShallowAlpha 0.5"), "");
    // The alpha is kept in whole steps of 1/255: 0.5 * 255 is 127.5, cut to 127, and 127 / 255
    // reads back as 0.498039.
    EXPECT_EQ(run("Water.waterShallowAlpha"), "0.498039");
    EXPECT_EQ(run("Water.waterShallowAlpha nan"), "");
    EXPECT_EQ(run("Water.waterShallowAlpha 1e30"), "");
    // The alpha is not held to 1. A huge value stops near 2^31 steps, and 2147483647 / 255 is
    // about 8.4215e+06.
    EXPECT_EQ(run("Water.waterShallowAlpha"), "8.4215e+06");
    // Written under one name and read back under another: both reach the same colour.
    EXPECT_EQ(run("Water.Color 1/0/0"), "");
    EXPECT_EQ(run("Water.shallowColor"), "1/0/0");
    EXPECT_EQ(run("Water.waterAlphaDepth"), "1.7");
    EXPECT_EQ(run("Water.waterColorDepth 3"), "");
    EXPECT_EQ(run("Water.waterColorDepth"), "3");
    EXPECT_EQ(run("Water.useATIWin98Fix"), "0");
    // The shader builder's commands never find a target.
    for (const char* line : {"Water.renderMethod", "Water.texLayer1", "Water.lightDirection 0/1/0",
                             "Water.scrollDirection1", "Water.specularEnable 1"})
        EXPECT_NE(run(line).find(kUnknown), std::string::npos) << line;
}

}  // namespace
