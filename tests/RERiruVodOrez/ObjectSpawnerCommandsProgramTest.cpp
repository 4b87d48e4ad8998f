// The object spawner's commands in the real server on a copy of the sample game, typed on standard
// input: a team's first template name stays, the names come in team order, the delays, the slot
// bound, a placed spawner's own id and offset, the placed commands unknown on another object; and
// a spawner template with every setting, printed, read back on a fresh server and printed again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ServerProcess.h"

using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::ServerProcess;
using korrin::test::Typist;

namespace {

// A line and its answer; null where the answer is not looked at.
struct Step {
    const char* line;
    const char* answer;
};

void typeAll(Typist& type, std::initializer_list<Step> steps) {
    for (const Step& s : steps) {
        const std::string answer = type(s.line);
        if (s.answer != nullptr) {
            EXPECT_EQ(answer, s.answer) << s.line;
        }
    }
}

TEST(ObjectSpawnerCommandsProgram, TemplateAndPlacedSpawnerCommandsFromStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist type(server);
    const char* unknown = "Unknown object or method!";
    typeAll(type, {
                      {"ObjectTemplate.create ObjectSpawner first", "first"},
                      {"ObjectTemplate.setObjectTemplate 1 alpha", ""},
                      {"ObjectTemplate.setObjectTemplate 1 beta", ""},
                      {"ObjectTemplate.objectTemplate", "alpha"},
                      {"ObjectTemplate.create ObjectSpawner second", "second"},
                      {"ObjectTemplate.setObjectTemplate 2 beta", ""},
                      {"ObjectTemplate.objectTemplate alpha", ""},
                      {"ObjectTemplate.objectTemplate", "alpha\nbeta"},
                      {"ObjectTemplate.spawnDelay 10", ""},
                      {"ObjectTemplate.minSpawnDelay 80", ""},
                      {"ObjectTemplate.minSpawnDelay", "80"},
                      {"ObjectTemplate.maxSpawnDelay", "10"},
                      // Four billion slots are refused; the count stays.
                      {"ObjectTemplate.maxNrOfObjectSpawned 4294967295", ""},
                      {"ObjectTemplate.maxNrOfObjectSpawned", "1"},
                      // A placed spawner: no id yet; then 0, and its own offset while the
                      // template keeps its own.
                      {"Object.create second", nullptr},
                      {"Object.getOSId", "-1"},
                      {"Object.create first", nullptr},
                      {"Object.setOSId 0", ""},
                      {"Object.getOSId", "0"},
                      {"Object.spawnOffset 1/2/3", ""},
                      {"Object.spawnOffset", "1/2/3"},
                      {"ObjectTemplate.active first", ""},
                      {"ObjectTemplate.spawnOffset", "0/0/0"},
                      // On another object they are unknown. ("Object.team" is also the command
                      // of every object's team, and "Object.setActive" then reaches the set form
                      // of "Object.active", the selection.)
                      {"Object.active hut1", ""},
                      {"Object.setTeam 1", unknown},
                      {"Object.setOSId 2", unknown},
                      {"Object.getOSId", unknown},
                      {"Object.spawnOffset", unknown},
                  });
    EXPECT_TRUE(contains(server.out(), "ObjectTemplate.maxNrOfObjectSpawned 4294967295 refused")) << server.out();
    server.send("quit\n");
}

// The template's script as the server prints it.
std::string printedScript(Typist& type, const char* name) {
    return type(std::string("ObjectTemplate.printScript ") + name) + "\n";
}

TEST(ObjectSpawnerCommandsProgram, ATemplateWithEverySettingReadsBackOnAFreshServer) {
    std::string printed;
    {
        ServerProcess game;
        BackgroundServer server(game.dir());
        ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
        Typist type(server);
        for (const char* line :
             {"ObjectTemplate.create ObjectSpawner full", "ObjectTemplate.setObjectTemplate -1 last",
              "ObjectTemplate.setObjectTemplate 2 boat", "ObjectTemplate.objectTemplate Jeep",
              "ObjectTemplate.minSpawnDelay 12.5", "ObjectTemplate.maxSpawnDelay 90",
              "ObjectTemplate.spawnDelayAtStart 1", "ObjectTemplate.timeToLive 45", "ObjectTemplate.distance 250",
              "ObjectTemplate.team 2", "ObjectTemplate.nrOfObjectToSpawn 3", "ObjectTemplate.maxNrOfObjectSpawned 1024",
              "ObjectTemplate.radius 7.5", "ObjectTemplate.useButtonRadius 16", "ObjectTemplate.effectOnSpawn spark",
              "ObjectTemplate.spawnOffset 0/2.5/-1", "ObjectTemplate.damageWhenLost 5", "ObjectTemplate.holdObject 1",
              "ObjectTemplate.teamOnVehicle 1"})
            type(line);
        printed = printedScript(type, "full");
        EXPECT_FALSE(contains(server.out(), "refused")) << server.out();
        server.send("quit\n");
    }
    ASSERT_TRUE(contains(printed, "ObjectTemplate.create ObjectSpawner full\n")) << printed;
    EXPECT_TRUE(contains(printed,
                         "ObjectTemplate.setObjectTemplate 0 Jeep\nObjectTemplate.setObjectTemplate 2 boat\n"
                         "ObjectTemplate.setObjectTemplate -1 last\n"))
        << printed;
    EXPECT_TRUE(contains(printed, "ObjectTemplate.maxNrOfObjectSpawned 1024\n")) << printed;
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist type(server);
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) type(line);
    EXPECT_EQ(printedScript(type, "full"), printed);
    EXPECT_FALSE(contains(server.out(), "refused")) << server.out();
    EXPECT_FALSE(contains(server.out(), "Unknown object or method!")) << server.out();
    server.send("quit\n");
}

}  // namespace
