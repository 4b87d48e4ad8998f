// The ROAM terrain module: its class and its 17 commands run as script lines, on the active
// terrain template (patch or ROAM) and on the global terrain's template.
#include <gtest/gtest.h>

#include "RoamSupport.h"
#include "engine/console/ConsoleObject.h"

using namespace korrin_test;

namespace {

class RoamTerrainCommandsTest : public RoamFixture {
protected:
    // Console output for a command that finds no target. The tests search for it as a substring,
    // since the output may hold more text around it.
    const std::string kUnknown = "Unknown object or method!";
};

TEST_F(RoamTerrainCommandsTest, ModuleRegistersTheClassAndSeventeenCommands) {
    // A local module, apart from the one the fixture registered, is enough here because it is only
    // asked for its class list.
    geom::RoamTerrainModule module;
    std::vector<ClassRegInfo> classes;
    module.getClassList(classes);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].classId, 0x8A769EFDu);
    EXPECT_EQ(classes[0].className, "vosk.zarn.geom.GeometryTemplate.RoamTerrain");
    const auto& commands = geom::roamTerrainCommandList();
    ASSERT_EQ(commands.size(), 17u);
    std::string names;
    // Names are joined in list order with a space after each, so the single comparison below
    // checks the set of commands and their order. That is why the expected text also ends in a
    // space.
    for (ConsoleObject* c : commands) {
        names += std::string(c->getObjectName()) + "." + c->getFunctionName() + " ";
        EXPECT_EQ(c->getAccess(), 2u);
        EXPECT_TRUE(c->isDynamic());
    }
    EXPECT_EQ(names,
              "geometryTemplate.name geometryTemplate.file geometryTemplate.materialMap geometryTemplate.materialSize "
              "geometryTemplate.targetTriCount geometryTemplate.worldSize geometryTemplate.yScale "
              "geometryTemplate.texOffsetX geometryTemplate.texOffsetY geometryTemplate.waterLevel "
              "geometryTemplate.seaFloorLevel geometryTemplate.texBaseName geometryTemplate.detailTexName "
              "geometryTemplate.detailTexScale terrain.detailTexName terrain.detailTexScale terrain.waterTexScale ");
    EXPECT_STREQ(commands.back()->getReturnType(), "Vec3");
    EXPECT_STREQ(commands.front()->getReturnType(), "_STL::string");
}

TEST_F(RoamTerrainCommandsTest, TemplateCommandsReachTheActiveTerrainTemplate) {
    // Creating a template also makes it the active one, so the lines that follow act on Hill
    // without naming it.
    EXPECT_EQ(run("GeometryTemplate.create RoamTerrain Hill"), "Hill");
    EXPECT_EQ(run("GeometryTemplate.name"), "Hill");
    struct Case {
        std::string set, get, expected;
    };
    // The rows run in order on one template, and the file and triangle count set here appear again
    // in the script checked below. Several rows show how arguments are read: 2048.7 is cut to
    // 2048, an unquoted reading of "a b" keeps only a, 12abc gives 12, and x gives 0. Shadow
    // precision accepts 8 but still reads 0.
    const Case cases[] = {
        {"GeometryTemplate.worldSize 2048.7", "GeometryTemplate.worldSize", "2048"},
        {"GeometryTemplate.targetTriCount 700", "GeometryTemplate.targetTriCount", "700"},
        {"GeometryTemplate.texBaseName \"a b\"", "GeometryTemplate.texBaseName", "a"},
        {"GeometryTemplate.file levels/Hill/Heightmap", "GeometryTemplate.file", "levels/Hill/Heightmap"},
        {"GeometryTemplate.materialMap m", "GeometryTemplate.materialMap", "m"},
        {"GeometryTemplate.materialSize 12abc", "GeometryTemplate.materialSize", "12"},
        {"GeometryTemplate.yScale 0.25", "GeometryTemplate.yScale", "0.25"},
        {"GeometryTemplate.texOffsetX -2", "GeometryTemplate.texOffsetX", "-2"},
        {"GeometryTemplate.texOffsetY 3", "GeometryTemplate.texOffsetY", "3"},
        {"GeometryTemplate.waterLevel 12.5", "GeometryTemplate.waterLevel", "12.5"},
        {"GeometryTemplate.seaFloorLevel 1", "GeometryTemplate.seaFloorLevel", "1"},
        {"GeometryTemplate.detailTexName d.tga", "GeometryTemplate.detailTexName", "d.tga"},
        {"GeometryTemplate.detailTexScale x", "GeometryTemplate.detailTexScale", "0"},
        // The patch module's commands act on the same interface.
        {"GeometryTemplate.waveHeight 1.5", "GeometryTemplate.waveHeight", "1.5"},
        {"GeometryTemplate.shadowPrecision 8", "GeometryTemplate.shadowPrecision", "0"},
    };
    for (const Case& c : cases) {
        // A setter prints nothing, so an empty result also shows that the command found its
        // target.
        EXPECT_EQ(run(c.set), "") << c.set;
        EXPECT_EQ(run(c.get), c.expected) << c.set;
    }
    // Only the create line, the file and the triangle count are written; the other properties set
    // in the loop are left out of the script.
    EXPECT_EQ(run("GeometryTemplate.printScript"),
              "GeometryTemplate.create RoamTerrain Hill\nGeometryTemplate.file levels/Hill/Heightmap\n"
              "GeometryTemplate.targetTriCount 700\n");
    // Only the patch terrain template has a LOD distance.
    EXPECT_NE(run("GeometryTemplate.lodDistance").find(kUnknown), std::string::npos);
    // A patch terrain template takes this module's commands too.
    EXPECT_EQ(run("GeometryTemplate.create PatchTerrain Flat"), "Flat");
    // The patch template keeps the fraction, while the ROAM template above cut 2048.7 to 2048, so
    // the rounding belongs to the template and not to the command.
    EXPECT_EQ(run("GeometryTemplate.worldSize 100.5"), "");
    EXPECT_EQ(run("GeometryTemplate.worldSize"), "100.5");
}

TEST_F(RoamTerrainCommandsTest, CommandsAreInactiveWithoutTheirTarget) {
    // This takes the target away from the GeometryTemplate lines. The Terrain lines have none
    // because this test builds no terrain. Lines with and without an argument are tried, as
    // setters and getters must both be refused.
    geometryTemplateManager->setActive(nullptr);
    for (const char* line : {"GeometryTemplate.file", "GeometryTemplate.worldSize 5", "Terrain.detailTexName",
                             "Terrain.waterTexScale 1/2/3", "Terrain.detailTexScale"})
        EXPECT_NE(run(line).find(kUnknown), std::string::npos) << line;
}

TEST_F(RoamTerrainCommandsTest, TerrainCommandsActOnTheGlobalTerrainsTemplate) {
    // Building installs the terrain as the global one, and that is what the Terrain lines follow.
    // The template is not made active here, so an active template is not needed for them.
    RoamTerrain* terrain = buildRoamMap(rollingHeights(64, 8), 256.0f);
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(run("Terrain.detailTexName"), "detailmap.tga");
    // The three components are separated by slashes, so y becomes 2, which the check on the
    // template reads back directly.
    EXPECT_EQ(run("Terrain.waterTexScale 1/2/3"), "");
    EXPECT_EQ(run("Terrain.waterTexScale"), "1/2/3");
    EXPECT_EQ(terrain->getRoamTerrainTemplate()->getWaterTexScale().y, 2.0f);
    // The built terrain's water keeps what it copied.
    EXPECT_FLOAT_EQ(terrain->getWater().getTextureScale(1), 0.012f);
    EXPECT_EQ(run("Terrain.detailTexScale 0.75"), "");
    EXPECT_EQ(run("Terrain.detailTexScale"), "0.75");
    // The ROAM terrain has no patch water.
    EXPECT_NE(run("Water.deepColor").find(kUnknown), std::string::npos);
    // A patch terrain's template answers too.
    writeFile(mDir / "patch.raw", heightFile(rollingHeights(64, 9)));
    PatchTerrainTemplate* patch = makeTemplate("patch", 256.0f);
    patch->setDetailTexName("patch.tga");
    // Building the patch terrain makes it the global one in place of the ROAM terrain, so the same
    // command line now reads patch.tga instead of detailmap.tga.
    ASSERT_NE(build(patch), nullptr);
    EXPECT_EQ(run("Terrain.detailTexName"), "patch.tga");
}

}  // namespace
