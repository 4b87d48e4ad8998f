// The real program hosting the sample level: the level's script makes its patch terrain template,
// whose commands answer on the console, and an object of its ground with that geometry, so the
// patch terrain is the global terrain and the water commands are active.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ServerProcess.h"

using korrin::test::contains;
using korrin::test::RunResult;
using korrin::test::ServerProcess;

namespace {

TEST(ServerProgram, SampleLevelMakesItsPatchTerrainTemplate) {
    ServerProcess server;
    RunResult r = server.run("",
                             "GeometryTemplate.name\n"
                             "echo |\n"
                             "GeometryTemplate.lodDistance 100\n"
                             "GeometryTemplate.lodDistance\n"
                             "echo |\n"
                             "Terrain.shadowBorderFadeTime\n"
                             "echo |\n"
                             "Water.deepColor\n"
                             "echo |\n"
                             "GeometryTemplate.printScript\n"
                             "quit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out,
                         "TinyTerrain|335|0.5|0.3/0.3/0.3|"
                         "GeometryTemplate.create PatchTerrain TinyTerrain\n"
                         "GeometryTemplate.file korrin/levels/Tiny/Heightmap\n"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "GeometryTemplate.waterLevel 4\n")) << r.out;
    EXPECT_FALSE(contains(r.out, "Error korrin/levels/Tiny/Init.con")) << r.out;
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The level's script makes its terrain template active again and merges the lightmaps of the
// terrain it built: the shadow bits are written back as they were, with no file left beside them.
TEST(ServerProgram, MergingTheLevelsLightmapsKeepsItsShadowBits) {
    ServerProcess server;
    const std::filesystem::path level = server.dir() / "korrin/levels/Tiny";
    const std::string before = fileText(level / "LightmapShadowBits.lsb");
    ASSERT_EQ(before.size(), 536u);
    std::ofstream(level / "Init.con", std::ios::app) << "GeometryTemplate.active TinyTerrain\n"
                                                        "GeometryTemplate.mergeLightmaps 1 2\n";
    RunResult r = server.run("", "GeometryTemplate.name\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "TinyTerrain")) << r.out;
    EXPECT_FALSE(contains(r.out, "Error korrin/levels/Tiny/Init.con")) << r.out;
    EXPECT_FALSE(contains(r.out, "Unknown object or method")) << r.out;
    EXPECT_EQ(fileText(level / "LightmapShadowBits.lsb"), before);
    EXPECT_FALSE(std::filesystem::exists(level / "LightmapShadowBits.lsb.new"));
}

}  // namespace
