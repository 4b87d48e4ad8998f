// The real program with the sample game: the spawn points its level places, the groups its
// conquest script gives sides, and the spawn commands from standard input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
    ASSERT_TRUE(ask({"ObjectTemplate.create SimpleObject notASpawnPoint", "echo <refused>", "ObjectTemplate.setGroup 5",
                     "echo </refused>"},
                    "</refused>"));
    ASSERT_TRUE(ask({"ObjectTemplate.create SpawnPoint lateSpawnPoint", "ObjectTemplate.setGroup 5",
                     "echo <templateGroup>", "ObjectTemplate.getGroup", "echo </templateGroup>"},
                    "</templateGroup>"));
    server.send("quit\n");
    ASSERT_NE(server.waitForExit(), -1) << server.out();
    const std::string out = server.out();
    // The answer's lines between two fences. The simulation goes on between the lines of a batch,
    // so channel messages (such as the culler's rebalancing report) and the line ends they begin
    // with may land inside the fence: left out.
    using Lines = std::vector<std::string>;
    auto between = [&](const std::string& open, const std::string& close) {
        const size_t from = out.find(open);
        const size_t to = out.find(close, from);
        if (from == std::string::npos || to == std::string::npos) return Lines{"<missing>"};
        const std::string fenced = out.substr(from + open.size(), to - from - open.size());
        Lines lines;
        for (size_t lineStart = 0; lineStart < fenced.size();) {
            const size_t end = std::min(fenced.find('\n', lineStart), fenced.size());
            std::string line = fenced.substr(lineStart, end - lineStart);
            if (!line.empty() && line.rfind("STREAM_", 0) != 0 && line.rfind("FORMAT_", 0) != 0)
                lines.push_back(std::move(line));
            lineStart = end + 1;
        }
        return lines;
    };
    // Tiny's six points, one line each, in the order its script placed them.
    const Lines listed = between("<list>", "</list>");
    EXPECT_EQ(listed.size(), 6u) << out;
    for (const std::string& line : listed) EXPECT_EQ(line.rfind("id", 0), 0u) << out;
    // Group 2 may not change sides; group 3 takes its new side.
    EXPECT_EQ(between("<team2>", "</team2>"), Lines{"2"});
    EXPECT_EQ(between("<group>", "</group>"), Lines{"3"});
    // With a simple-object template active, the spawn-point command is refused; with a spawn point
    // template it acts.
    EXPECT_EQ(between("<refused>", "</refused>"), Lines{"Unknown object or method!"});
    EXPECT_EQ(between("<templateGroup>", "</templateGroup>"), Lines{"5"});
    EXPECT_FALSE(contains(out, "No SpawnGroup set")) << out;
}

}  // namespace
