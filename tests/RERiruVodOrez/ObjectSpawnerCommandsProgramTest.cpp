// Object spawners in the real server on a copy of the sample game, from standard input: a team's
// first template name stays, the names come in team order, the delays, the slot bound, a placed
// spawner's own id and offset, the placed commands refused on another object; and a spawner
// template with every setting, printed, read back on a fresh server and printed again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ServerProcess.h"

using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::ServerProcess;

namespace {

// The text the server printed between the two marks.
std::string between(const std::string& out, const std::string& open, const std::string& close) {
    const size_t from = out.find(open);
    if (from == std::string::npos) return std::string();
    const size_t start = from + open.size();
    const size_t end = out.find(close, start);
    return end == std::string::npos ? std::string() : out.substr(start, end - start);
}

// Sends the lines one at a time, each followed by a mark it waits for: standard input takes a
// limited amount at once.
void sendLines(BackgroundServer& server, const std::string& text, const std::string& tag) {
    std::istringstream lines(text);
    int sent = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::string mark = "~" + tag + std::to_string(++sent) + "~";
        server.send(line + "\necho " + mark + "\n");
        ASSERT_TRUE(server.waitForOutput(mark)) << line << server.out();
    }
}

TEST(ObjectSpawnerCommandsProgram, TemplateAndPlacedSpawnerCommandsFromStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    sendLines(server,
              "ObjectTemplate.create ObjectSpawner first\nObjectTemplate.setObjectTemplate 1 alpha\n"
              "ObjectTemplate.setObjectTemplate 1 beta\n",
              "a");
    server.send("echo <one\nObjectTemplate.objectTemplate\necho one>\n");
    EXPECT_TRUE(server.waitForOutput("<onealpha\none>")) << server.out();
    sendLines(server,
              "ObjectTemplate.create ObjectSpawner second\nObjectTemplate.setObjectTemplate 2 beta\n"
              "ObjectTemplate.objectTemplate alpha\nObjectTemplate.spawnDelay 10\nObjectTemplate.minSpawnDelay 80\n",
              "b");
    server.send("echo <two\nObjectTemplate.objectTemplate\necho |\nObjectTemplate.minSpawnDelay\necho |\n"
                "ObjectTemplate.maxSpawnDelay\necho two>\n");
    EXPECT_TRUE(server.waitForOutput("<twoalpha\nbeta\n|80|10two>")) << server.out();
    // Four billion slots are refused, naming the command and the value; the count stays.
    server.send("ObjectTemplate.maxNrOfObjectSpawned 4294967295\necho <slots\nObjectTemplate.maxNrOfObjectSpawned\n"
                "echo slots>\n");
    EXPECT_TRUE(server.waitForOutput("<slots1slots>")) << server.out();
    EXPECT_TRUE(contains(server.out(), "ObjectTemplate.maxNrOfObjectSpawned 4294967295 refused")) << server.out();

    // A placed spawner: no id yet, then 0; its own offset, the template's unchanged.
    sendLines(server, "Object.create first\nObject.setOSId 0\nObject.spawnOffset 1/2/3\n", "c");
    server.send("echo <placed\nObject.spawnOffset\necho |\nObject.getOSId\necho |\nObjectTemplate.active first\n"
                "ObjectTemplate.spawnOffset\necho placed>\n");
    EXPECT_TRUE(server.waitForOutput("<placed1/2/3|0|0/0/0placed>")) << server.out();
    sendLines(server, "Object.create second\n", "d");
    server.send("echo <fresh\nObject.getOSId\necho fresh>\n");
    EXPECT_TRUE(server.waitForOutput("<fresh-1fresh>")) << server.out();
    // On another object the six are unknown.
    sendLines(server, "Object.active hut1\n", "e");
    for (const char* line : {"Object.setTeam 1", "Object.team", "Object.setActive 1", "Object.setOSId 2",
                             "Object.getOSId", "Object.spawnOffset"}) {
        server.send(std::string("echo <u\n") + line + "\necho u>\n");
        EXPECT_TRUE(server.waitForOutput("<uUnknown object or method!u>")) << line << server.out();
    }
    server.send("quit\n");
}

TEST(ObjectSpawnerCommandsProgram, ATemplateWithEverySettingReadsBackOnAFreshServer) {
    const std::string lines =
        "ObjectTemplate.create ObjectSpawner full\nObjectTemplate.setObjectTemplate -1 last\n"
        "ObjectTemplate.setObjectTemplate 2 boat\nObjectTemplate.objectTemplate Jeep\n"
        "ObjectTemplate.minSpawnDelay 12.5\nObjectTemplate.maxSpawnDelay 90\nObjectTemplate.spawnDelayAtStart 1\n"
        "ObjectTemplate.timeToLive 45\nObjectTemplate.distance 250\nObjectTemplate.team 2\n"
        "ObjectTemplate.nrOfObjectToSpawn 3\nObjectTemplate.maxNrOfObjectSpawned 1024\nObjectTemplate.radius 7.5\n"
        "ObjectTemplate.useButtonRadius 16\nObjectTemplate.effectOnSpawn spark\nObjectTemplate.spawnOffset 0/2.5/-1\n"
        "ObjectTemplate.damageWhenLost 5\nObjectTemplate.holdObject 1\nObjectTemplate.teamOnVehicle 1\n";
    std::string printed;
    {
        ServerProcess game;
        BackgroundServer server(game.dir());
        ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
        sendLines(server, lines, "f");
        server.send("echo [full\nObjectTemplate.printScript full\necho full]\n");
        ASSERT_TRUE(server.waitForOutput("full]")) << server.out();
        printed = between(server.out(), "[full", "full]");
        EXPECT_FALSE(contains(server.out(), "refused")) << server.out();
        server.send("quit\n");
    }
    ASSERT_TRUE(contains(printed, "ObjectTemplate.create ObjectSpawner full\n")) << printed;
    EXPECT_TRUE(contains(printed, "ObjectTemplate.setObjectTemplate 2 boat\nObjectTemplate.setObjectTemplate -1 last\n"))
        << printed;
    EXPECT_TRUE(contains(printed, "ObjectTemplate.maxNrOfObjectSpawned 1024\n")) << printed;
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    sendLines(server, printed, "g");
    server.send("echo [again\nObjectTemplate.printScript full\necho again]\n");
    ASSERT_TRUE(server.waitForOutput("again]")) << server.out();
    EXPECT_EQ(between(server.out(), "[again", "again]"), printed);
    EXPECT_FALSE(contains(server.out(), "refused")) << server.out();
    EXPECT_FALSE(contains(server.out(), "Unknown object")) << server.out();
    server.send("quit\n");
}

}  // namespace
