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

    // Each answer is fenced by an echo, so that it can be told from the next.
    const char* const lines[] = {
        "echo <list>",
        "SpawnPointManager.listSpawnPoints",
        "echo </list>",
        "SpawnPointManager.group 2",
        "SpawnPointManager.groupTeam 1",
        "echo <team2>",
        "SpawnPointManager.groupTeam",
        "echo </team2>",
        "SpawnPointManager.group 3",
        "SpawnPointManager.groupTeam 2",
        "echo <group>",
        "SpawnPointManager.group",
        "echo </group>",
        "ObjectTemplate.create SimpleObject notASpawnPoint",
        "ObjectTemplate.setGroup 5",
        "ObjectTemplate.create SpawnPoint lateSpawnPoint",
        "ObjectTemplate.setGroup 5",
        "echo <templateGroup>",
        "ObjectTemplate.getGroup",
        "echo </templateGroup>",
        "quit",
    };
    for (const char* line : lines) server.send(std::string(line) + "\n");
    EXPECT_NE(server.waitForExit(), -1);
    const std::string out = server.out();
    auto between = [&](const std::string& open, const std::string& close) {
        const size_t from = out.find(open);
        const size_t to = out.find(close, from);
        if (from == std::string::npos || to == std::string::npos) return std::string("<missing>");
        return out.substr(from + open.size(), to - from - open.size());
    };
    // Tiny's four points, one line each, in the order its script placed them.
    const std::string listed = between("<list>", "</list>");
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 4) << listed;
    for (size_t at = 0; at < listed.size(); at = listed.find('\n', at) + 1)
        EXPECT_EQ(listed.compare(at, 2, "id"), 0) << listed;
    // Group 2 may not change sides; group 3 takes its new side.
    EXPECT_EQ(between("<team2>", "</team2>"), "2");
    EXPECT_EQ(between("<group>", "</group>"), "3");
    // With a simple-object template active, the spawn-point command is refused; with a spawn point
    // template it acts.
    EXPECT_TRUE(contains(out, "Unknown object or method!")) << out;
    EXPECT_EQ(between("<templateGroup>", "</templateGroup>"), "5");
    EXPECT_FALSE(contains(out, "No SpawnGroup set")) << out;
}

}  // namespace
