// Bot scripts written on the program's standard input: the shipped sample enables scripting,
// defines a script's variable and flow, and reads the refusals back as the commands' results.
#include <gtest/gtest.h>

#include <string>

#include "ServerProcess.h"

using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::ServerProcess;

namespace {

TEST(AIProgram, BotScriptsAreWrittenOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    const struct {
        const char* line;
        const char* answer;
    } lines[] = {
        {"aiScript.enableScripts", "1"},
        {"aiScript.enableScripts", "0"},
        {"aiScript.createScript Walk", "Script Walk successfully created."},
        {"aiScript.Float 2.5", ""},
        {"aiScript.Var Float speed", "Variable speed sucessfully created."},
        {"aiScript.Var Float speed", "ERROR: Variable: speed already exists."},
        {"aiScript.Var Unknown x", "ERROR: Unknown variable type of variable: x."},
        {"aiScript.While", "New 5 created and added to previous statement."},
        {"aiScript.close", "ERROR: Flow of type 1 is not yet ready to be closed."},
        {"aiScript.endScript", "ERROR: 1 statements left on the compile stack."},
        {"aiScript.bot nobody", "Bot with name: nobody could not be found."},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        const std::string marker = std::string("<") + l.answer + ">";
        server.send(std::string("echo <\n") + l.line + "\necho >\n");
        EXPECT_TRUE(server.waitForOutput(marker)) << server.out();
    }
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

}  // namespace
