// The physics settings and the node manager on the real server with the sample game: the "Physics"
// commands from standard input, and the tiny level's crates and ball listed as moving bodies.
#include <gtest/gtest.h>

#include <string>

#include "ServerProcess.h"

using korrin::test::contains;
using korrin::test::RunResult;
using korrin::test::ServerProcess;

namespace {

TEST(PhysicsProgram, SettingsAnswerTheirDefaultsAndTheLevelsBodiesAreListed) {
    ServerProcess server;
    RunResult r = server.run("",
                             "Physics.gravity\nPhysics.airDensityZeroAtHeight\nPhysics.wind 1/0/0\nPhysics.wind\n"
                             "Physics.listProperties\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The answers without line ends between them: the gravity, the height of zero air density, and
    // the wind, still at rest after it was set.
    EXPECT_TRUE(contains(r.out, "-14.7310000/0/0")) << r.out;
    // Each body once in the debug listing and once in the answer, newest first: the ball, then
    // the three crates.
    const std::string ball = "ball\nsize:    X:0.500000 Y:0.500000 Z:0.500000\n";
    const std::string crate =
        "crate\nsize:    X:1.200000 Y:1.000000 Z:1.200000\n"
        "drag:    X:0.094200 Y:0.113040 Z:0.094200 (modifier but not mass included)\n"
        "inertia: X:0.813333 Y:1.200000 Z:0.813333 (modifier included)\n"
        "mass:  30.000000\n";
    const size_t first = r.out.find(ball);
    ASSERT_NE(first, std::string::npos) << r.out;
    EXPECT_NE(r.out.find(ball, first + 1), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(crate + crate + crate, first), std::string::npos) << r.out;
    EXPECT_FALSE(contains(r.out, "No Geometry for physicsNode.")) << r.out;
}

}  // namespace
