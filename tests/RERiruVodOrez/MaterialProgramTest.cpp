// The real program with the sample game: start-up makes the material manager from its class, the
// level load runs the sample's material settings, the "MaterialManager" commands answer on
// standard input, and the table dumped as a script makes the same table again on a fresh server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServerProcess.h"
#include "support/TestPaths.h"

using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::RunResult;
using korrin::test::ServerProcess;
namespace fs = std::filesystem;

namespace {

TEST(ServerProgram, MaterialManagerCommandsAndTheDumpedTable) {
    ServerProcess server;
    RunResult r = server.run("",
                             "MaterialManager.dumpMaterialList\n"
                             "echo |\n"
                             "MaterialManager.material 2\n"
                             "MaterialManager.material\necho |\n"
                             "MaterialManager.materialDamage 2.7\n"
                             "MaterialManager.materialDamage\necho |\n"
                             "MaterialManager.attGroup 7\n"
                             "MaterialManager.defGroup 9\n"
                             "MaterialManager.damageMod\necho |\n"
                             "MaterialManager.getDamageMod 30 40\necho |\n"
                             "MaterialManager.getDamageMod 30 1234\necho |\n"
                             "MaterialManager.setCell 5\necho |\n"
                             "MaterialManager.materialFriction not-a-number\n"
                             "MaterialManager.materialFriction\necho |\n"
                             "quit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // 2 on metal's cell against flesh; an unknown defender answers as material 0 (ground).
    EXPECT_TRUE(contains(r.out, "|2|2|1|2|0.2|Too few arguments, the min no of arguments is 2!|0|")) << r.out;

    const std::string dumped = readFile(server.dir() / "Logs" / "materialList.con");
    const fs::path golden =
        fs::path(korrin_test::sourceDir()) / "tests" / "RERiruVodOrez" / "data" / "materialList.con";
    EXPECT_EQ(dumped, readFile(golden));

    // A fresh server whose only material script is the dumped one dumps the same bytes.
    ServerProcess fresh;
    std::ofstream(fresh.dir() / "korrin" / "Game" / "MaterialManagerSettings.con", std::ios::binary | std::ios::trunc)
        << dumped;
    RunResult again = fresh.run("", "MaterialManager.dumpMaterialList\nquit\n");
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(readFile(fresh.dir() / "Logs" / "materialList.con"), dumped);
}

}  // namespace
