// The benchmark commands on the real program: the path typed on standard input is saved into the
// game folder as the script that recreates it, start and stop print the figures, and a remote
// console user cannot save the path outside the game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RERiruVodOrez/ServerProcess.h"
#include "support/TextPattern.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::freeTcpPort;
using korrin::test::rconClient;
using korrin::test::readFile;
using korrin::test::ServerProcess;

namespace {

// Slashes, commas and a capital in the object name must all be accepted. Four points are also the
// fewest that build a spline, so start has a path to run.
const char* const kPathLines =
    "toolBenchmark.addSplinePoint 0/0/0\n"
    "toolBenchmark.addSplinePoint 10,0,0\n"
    "toolBenchmark.addSplinePoint 20/5/0\n"
    "ToolBenchmark.addSplinePoint 1.25/1000000/-3\n";

TEST(BenchmarkProgram, StandardInputSavesThePathAndPrintsTheFigures) {
    ServerProcess game;
    const auto r = game.run("", std::string(kPathLines) +
                                    "toolBenchmark.save bench.con\ntoolBenchmark.start 0\n"
                                    "toolBenchmark.stop\nquit\n");
    EXPECT_EQ(r.out.find("Unknown object or method"), std::string::npos) << r.out;
    EXPECT_TRUE(contains(r.out, "\nSTREAM_INFO: addSplinePoint:10/0/0")) << r.out;
    EXPECT_TRUE(contains(r.out, "\nSTREAM_INFO: addSplinePoint:1.25/1e+06/-3")) << r.out;
    EXPECT_FALSE(contains(r.out, "buildSpline fails")) << r.out;
    // No step is measured between start and stop, so the figures are still the ones start sets: an
    // average of 0, and the extremes -999999 and 999999 that any real frame rate would replace.
    EXPECT_TRUE(contains(r.out,
                         "\nSTREAM_WARNING: Average FPS: 0\nSTREAM_WARNING: Best FPS: -999999\n"
                         "STREAM_WARNING: Worst FPS: 999999\nSTREAM_WARNING: Loop Count: 0"))
        << r.out;
    // The script comes from the stored points, not from the typed text: 10,0,0 returns as 10/0/0
    // and 1000000 as 1e+06, after a setActive line that nobody typed.
    EXPECT_EQ(readFile(game.dir() / "bench.con"),
              "toolBenchmark.setActive 1\n"
              "toolBenchmark.addSplinePoint 0/0/0\n"
              "toolBenchmark.addSplinePoint 10/0/0\n"
              "toolBenchmark.addSplinePoint 20/5/0\n"
              "toolBenchmark.addSplinePoint 1.25/1e+06/-3\n");
}

TEST(BenchmarkProgram, RemoteConsoleSavesThePathOnlyInsideTheGameFolder) {
    ServerProcess game;
    const int port = freeTcpPort();
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    server.send(std::string(kPathLines) + "admin.enableRemoteConsole boss Pw7xQz " + std::to_string(port) + "\n");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: initServices")) << server.out();
    // The line is put into the JSON text unescaped, so it must hold no quote or backslash.
    auto remote = [&](const std::string& line) {
        return rconClient(port, "boss", "Pw7xQz", "[\"ConsoleMessage\", \"" + line + "\"]");
    };
    // The name begins with the game folder's own. For a folder /tmp/abc, ../abc-x.con is
    // /tmp/abc-x.con, which starts with the same characters without lying inside the folder, so
    // comparing leading text alone would not refuse it.
    const std::string outside = game.dir().filename().string() + "-x.con";
    const std::string refused[] = {"/" + outside, "../" + outside};
    for (const std::string& path : refused) remote("toolBenchmark.save " + path);
    remote("toolBenchmark.save inside.con");
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
    // Copied after the exit, so late messages are included.
    const std::string out = server.out();
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(
            contains(out, "\nSTREAM_WARNING: toolBenchmark.save: path \"" + path + "\" refused for a remote user"))
            << out;
    }
    EXPECT_FALSE(fs::exists("/" + outside));
    EXPECT_FALSE(fs::exists(game.dir().parent_path() / outside));
    // The accepted save shows that remote lines do reach the command, so the absent files above
    // are due to the refusal.
    EXPECT_TRUE(contains(readFile(game.dir() / "inside.con"), "toolBenchmark.addSplinePoint 1.25/1e+06/-3\n"));
}

}  // namespace
