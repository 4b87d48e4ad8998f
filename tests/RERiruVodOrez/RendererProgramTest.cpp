// The real program's renderer is the null renderer: the sample level's script opens its global
// cluster and the sizes come from the allocation data beside it; a folder without the file gives
// only the name line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServerProcess.h"

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin::test::RunResult;
using korrin::test::ServerProcess;

namespace {

TEST(ServerProgram, LevelScriptOpensTheGlobalClusterOfTheNullRenderer) {
    ServerProcess server;
    fs::create_directories(server.dir() / "korrin" / "levels" / "Bare");
    std::ofstream(server.dir() / "korrin" / "levels" / "Bare" / "init.con") << "Renderer.beginGlobalCluster bare\n";
    // The folder is named in another spelling than on disk: the file manager finds it.
    RunResult r = server.run("", "run korrin/levels/tiny/Init\nrun korrin/levels/Bare/init\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out,
                         "\nSTREAM_DEBUG: Tiny korrin/levels/tiny/"
                         "\nSTREAM_DEBUG: m_globalStaticVertexBufferNumBytes 4096"
                         "\nSTREAM_DEBUG: m_globalStaticIndexBufferNumBytes 512"))
        << r.out;
    const size_t bare = r.out.find("\nSTREAM_DEBUG: bare korrin/levels/Bare/");
    ASSERT_NE(bare, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("m_globalStatic", bare), std::string::npos) << r.out;
    EXPECT_TRUE(
        contains(r.out, "Singleton \"Renderer\" was created using class: \"vosk.zarn.rend.Renderer.NullDevice\""))
        << r.out;
}

}  // namespace
