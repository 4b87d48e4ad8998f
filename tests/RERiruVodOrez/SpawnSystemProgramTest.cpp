// The real program with the sample game: the spawn points its level places, the groups its
// conquest script gives sides, and the spawn commands from standard input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ServerProcess.h"

using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::ServerProcess;

namespace {

TEST(SpawnSystemProgram, LevelPointsGroupsAndCommandsFromStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();

    // Each answer is fenced by echoes, so that it can be told from the next. Standard input takes a
    // few lines at a time: each batch waits for its closing fence.
    auto ask = [&](std::initializer_list<const char*> lines, const std::string& closing) {
        for (const char* line : lines) server.send(std::string(line) + "\n");
        return server.waitForOutput(closing);
    };
    ASSERT_TRUE(ask({"echo <list>", "SpawnPointManager.listSpawnPoints", "echo </list>"}, "</list>")) << server.out();
    ASSERT_TRUE(ask({"SpawnPointManager.group 2", "SpawnPointManager.groupTeam 1", "echo <team2>",
                     "SpawnPointManager.groupTeam", "echo </team2>"},
                    "</team2>"));
    ASSERT_TRUE(ask({"SpawnPointManager.group 3", "SpawnPointManager.groupTeam 2", "echo <group>",
                     "SpawnPointManager.group", "echo </group>"},
                    "</group>"));
    ASSERT_TRUE(ask({"ObjectTemplate.create SimpleObject notASpawnPoint", "echo <refused>",
                     "ObjectTemplate.setGroup 5", "echo </refused>"},
                    "</refused>"));
    ASSERT_TRUE(ask({"ObjectTemplate.create SpawnPoint lateSpawnPoint", "ObjectTemplate.setGroup 5",
                     "echo <templateGroup>", "ObjectTemplate.getGroup", "echo </templateGroup>"},
                    "</templateGroup>"));
    server.send("quit\n");
    ASSERT_NE(server.waitForExit(), -1) << server.out();
    const std::string out = server.out();
    auto between = [&](const std::string& open, const std::string& close) {
        const size_t from = out.find(open);
        const size_t to = out.find(close, from);
        if (from == std::string::npos || to == std::string::npos) return std::string("<missing>");
        // The line ends that channel messages begin and end with may land inside the fence, before
        // or after the answer: left out.
        std::string text = out.substr(from + open.size(), to - from - open.size());
        text.erase(0, text.find_first_not_of('\n'));
        while (text.size() > 1 && text.back() == '\n' && text[text.size() - 2] == '\n') text.pop_back();
        return text;
    };
    // Tiny's four points, one line each, in the order its script placed them.
    const std::string listed = between("<list>", "</list>");
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 4) << listed;
    size_t lineStart = 0;
    for (size_t end = listed.find('\n'); end != std::string::npos; end = listed.find('\n', lineStart)) {
        EXPECT_EQ(listed.compare(lineStart, 2, "id"), 0) << listed;
        lineStart = end + 1;
    }
    // Group 2 may not change sides; group 3 takes its new side.
    EXPECT_EQ(between("<team2>", "</team2>"), "2");
    EXPECT_EQ(between("<group>", "</group>"), "3");
    // With a simple-object template active, the spawn-point command is refused; with a spawn point
    // template it acts.
    EXPECT_EQ(between("<refused>", "</refused>"), "Unknown object or method!");
    EXPECT_EQ(between("<templateGroup>", "</templateGroup>"), "5");
    EXPECT_FALSE(contains(out, "No SpawnGroup set")) << out;
}

}  // namespace
