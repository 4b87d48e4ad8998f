// The real program's team-kill settings from standard input: a negative number of team kills to
// kick is kept as 0, which switches the limit off.
#include <gtest/gtest.h>

#include <string>

#include "ServerProcess.h"

using korrin::test::BackgroundServer;
using korrin::test::ServerProcess;

namespace {

// The console's answer to `line`, read between two markers.
std::string answer(BackgroundServer& server, const std::string& line, int marker) {
    const std::string before = "<" + std::to_string(marker) + "<", after = ">" + std::to_string(marker) + ">";
    server.send("echo " + before + "\n" + line + "\necho " + after + "\n");
    if (!server.waitForOutput(after, 1, 20)) return "<no answer>";
    const std::string out = server.out();
    const size_t from = out.rfind(before) + before.size();
    return out.substr(from, out.rfind(after) - from);
}

}  // namespace

TEST(RoundSettingsProgram, ANegativeNumberOfTeamKillsToKickReadsBackAsZero) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    server.send("admin.nrOfTKToKick 3\n");
    EXPECT_EQ(answer(server, "admin.nrOfTKToKick", 1), "3") << server.out();
    server.send("admin.nrOfTKToKick -2\n");
    EXPECT_EQ(answer(server, "admin.nrOfTKToKick", 2), "0") << server.out();
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
}
