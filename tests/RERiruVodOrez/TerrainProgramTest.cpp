// The real program hosting the sample level: the level's script makes its patch terrain template,
// whose commands answer on the console. The level makes no object with that geometry yet, so the
// null terrain stays the global terrain and the water commands are not active.
#include <gtest/gtest.h>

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
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "TinyTerrain|335|0|Unknown object or method!|"
                                "GeometryTemplate.create PatchTerrain TinyTerrain\n"
                                "GeometryTemplate.file korrin/levels/Tiny/Heightmap\n"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "GeometryTemplate.waterLevel 4\n")) << r.out;
    EXPECT_FALSE(contains(r.out, "Error korrin/levels/Tiny/Init.con")) << r.out;
}

}  // namespace
