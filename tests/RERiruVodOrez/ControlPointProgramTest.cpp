// A fresh control point template of the real program prints its thirteen settings, and the
// printed script runs again in a fresh program without an unknown command. (The sample's point in
// play is in tests/Server/ControlPointProgramTest.cpp, on the play harness.)
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ServerProcess.h"

using korrin::test::contains;

namespace {

TEST(ControlPointProgram, AFreshTemplatePrintsItsSettingsAndThePrintedScriptRunsAgain) {
    korrin::test::ServerProcess game;
    const korrin::test::RunResult first =
        game.run("",
                 "echo [\nObjectTemplate.create ControlPoint freshPoint\necho |\nObjectTemplate.printScript\n"
                 "echo ]\nquit\n");
    const std::string printed =
        "ObjectTemplate.create ControlPoint freshPoint\n"
        "ObjectTemplate.radius 10\nObjectTemplate.team 0\nObjectTemplate.spawnGroupId -1\n"
        "ObjectTemplate.objectSpawnerId -1\nObjectTemplate.areaValueTeam1 0\n"
        "ObjectTemplate.areaValueTeam2 0\nObjectTemplate.timeToGetControl 5\n"
        "ObjectTemplate.timeToLoseControl 5\nObjectTemplate.disableIfEnemyInsideRadius 0\n"
        "ObjectTemplate.disableWhenLosingControl 0\nObjectTemplate.loseControlWhenEnemyClose 1\n"
        "ObjectTemplate.loseControlWhenNotClose 0\nObjectTemplate.minNrToTakeControl 1\n";
    ASSERT_TRUE(contains(first.out, "[freshPoint|" + printed + "]")) << first.out;
    EXPECT_FALSE(contains(first.out, "setName")) << first.out;
    // The printed lines run again (a line at a time: standard input takes a limited amount at once),
    // then the template prints the same.
    korrin::test::BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nFORMAT_WARNING: Server is up and running")) << server.out();
    std::istringstream lines(printed);
    int n = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::string marker = "[line" + std::to_string(++n) + "]";
        server.send(line + "\necho " + marker + "\n");
        ASSERT_TRUE(server.waitForOutput(marker)) << server.out();
    }
    server.send("echo [\nObjectTemplate.printScript freshPoint\necho ]\nquit\n");
    EXPECT_NE(server.waitForExit(), -1);
    EXPECT_TRUE(contains(server.out(), "[" + printed + "]")) << server.out();
    EXPECT_FALSE(contains(server.out(), "Unknown object or method!")) << server.out();
}

}  // namespace
