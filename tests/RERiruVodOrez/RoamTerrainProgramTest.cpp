// The real program hosting the sample's second level: its script makes the ROAM terrain template
// of its ground, whose commands answer on the console, and the object that carries the ground. The
// ROAM terrain has no water patch, so the water commands are not active.
#include <gtest/gtest.h>

#include <fstream>

#include "ServerProcess.h"

using korrin::test::contains;
using korrin::test::RunResult;
using korrin::test::ServerProcess;

namespace {

TEST(ServerProgram, OutpostMakesItsRoamTerrainTemplate) {
    ServerProcess server;
    std::ofstream(server.dir() / "mods/KORRIN/Settings/maplist.con")
        << "game.addLevel Tiny\ngame.addLevel Outpost\ngame.setCurrentLevel Outpost\n";
    RunResult r = server.run("",
                             "GeometryTemplate.name\n"
                             "echo |\n"
                             "GeometryTemplate.detailTexName\n"
                             "echo |\n"
                             "GeometryTemplate.worldSize\n"
                             "echo |\n"
                             "Water.deepColor\n"
                             "echo |\n"
                             "GeometryTemplate.printScript\n"
                             "quit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out,
                         "OutpostTerrain|outpostdetail.tga|1024|Unknown object or method!|"
                         "GeometryTemplate.create RoamTerrain OutpostTerrain\n"
                         "GeometryTemplate.file korrin/levels/Outpost/Heightmap\n"
                         "GeometryTemplate.targetTriCount 5000\n"))
        << r.out;
    EXPECT_FALSE(contains(r.out, "Error korrin/levels/Outpost/Init.con")) << r.out;
}

}  // namespace
