// The real program with the sample game: start-up makes the score manager from its class, the level
// load runs the sample's score settings, and the "ScoreManager" commands answer on standard input.
#include <gtest/gtest.h>

#include "ServerProcess.h"

using korrin::test::contains;
using korrin::test::RunResult;
using korrin::test::ServerProcess;

namespace {

TEST(ServerProgram, ScoreManagerHoldsTheSamplePointsAndTakesNewOnes) {
    ServerProcess server;
    RunResult r = server.run("",
                             "echo |\n"
                             "ScoreManager.death\necho |\n"
                             "ScoreManager.kill\necho |\n"
                             "ScoreManager.TK\necho |\n"
                             "ScoreManager.attack\necho |\n"
                             "ScoreManager.defence\necho |\n"
                             "ScoreManager.capture\necho |\n"
                             "ScoreManager.kill 7\n"
                             "ScoreManager.kill\necho |\n"
                             "quit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "|-1|2|-4|4|4|10|7|")) << r.out;
    EXPECT_TRUE(contains(r.out, "STREAM_DEBUG: Adding networkable for ScoreManager")) << r.out;
}

}  // namespace
