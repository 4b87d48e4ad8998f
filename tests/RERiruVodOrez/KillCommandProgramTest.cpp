// The real program: the console kill of a player on standard input names an unknown id and leaves
// the game running.
#include <gtest/gtest.h>

#include "ServerProcess.h"

using korrin::test::contains;
using korrin::test::RunResult;
using korrin::test::ServerProcess;

namespace {

TEST(ServerProgram, ConsoleKillOfAnUnknownPlayerIsReported) {
    ServerProcess server;
    RunResult r = server.run("", "game.killPlayer 99\necho |alive|\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "console killPlayer Player NOT FOUND")) << r.out;
    EXPECT_TRUE(contains(r.out, "|alive|")) << r.out;
    EXPECT_FALSE(contains(r.out, "console killPlayer 99")) << r.out;
}

}  // namespace
