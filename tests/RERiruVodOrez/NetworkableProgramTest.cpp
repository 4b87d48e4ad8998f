// The real program with the sample game: the networkable info manager exists from the start, the
// sample's content defines its networkable infos and a free-camera template that names one, and the
// networkable commands answer on standard input.
#include <gtest/gtest.h>

#include "ServerProcess.h"

using korrin::test::contains;
using korrin::test::RunResult;
using korrin::test::ServerProcess;

namespace {

TEST(ServerProgram, NetworkableCommandsAnswerAndTheSampleDefinesItsInfos) {
    ServerProcess server;
    RunResult r = server.run("",
                             "ObjectTemplate.active MultiPlayerFreeCamera\n"
                             "ObjectTemplate.networkableInfo\n"
                             "echo |\n"
                             "game.globalPredictionMode\n"
                             "echo |\n"
                             "game.globalPredictionMode PMCubic\n"
                             "game.globalPredictionMode\n"
                             "echo |\n"
                             "NetworkableInfo.enableSpringFix\n"
                             "echo |\n"
                             "networkableInfo.createNewInfo FreeCameraInfo\n"
                             "networkableInfo.setBasePriority 3\n"
                             "echo |\n"
                             "networkableInfo.createNewInfo SpectatorInfo\n"
                             "networkableInfo.setBasePriority 3\n"
                             "echo |\n"
                             "quit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The sample's free-camera template names FreeCameraInfo, which its content made, so a second
    // one is refused and leaves no info to set.
    EXPECT_TRUE(contains(r.out, "FreeCameraInfo|PMLinear|PMCubic|1|Unknown object or method!||")) << r.out;
    EXPECT_FALSE(contains(r.out, "Error creating singleton \"NetworkableInfoManager\"")) << r.out;
    EXPECT_TRUE(contains(r.out, "FORMAT_DEBUG: networkableinfomanager()")) << r.out;
}

}  // namespace
