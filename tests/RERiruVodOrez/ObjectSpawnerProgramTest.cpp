// The jeep spawner of the sample's Tiny in the real program: the level places no jeep of its own,
// the spawner makes one at its place when the round starts, a client that joins is sent it, and the
// server names exactly one jeep. In a copy whose spawner keeps two jeeps, the second comes only
// once the first has been driven out of the spawner's 5 m, the least delay and (1 - p / 16) of the
// span up to the greatest later (p the players when the first was made; the sample's 30 + 30 s).
// The saved spawner and its template read back to the same lines.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ClientReport.h"
#include "support/TextPattern.h"

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin::test::readFile;
using korrin_test::ClientLine;
using korrin_test::kTinyLevelCheck;
using korrin_test::ServedGame;
using Clock = std::chrono::steady_clock;

namespace {

// The jeeps the server lists, each as its object id.
std::vector<std::string> listedJeeps(korrin::test::BackgroundServer& server, int round) {
    const std::string open = "[jeeps" + std::to_string(round), close = "jeeps" + std::to_string(round) + "]";
    server.send("echo " + open + "\nObject.listObjectsOfTemplate Jeep\necho " + close + "\n");
    if (!server.waitForOutput(close)) return {"<no answer>"};
    const std::string out = server.out();
    const size_t from = out.rfind(open), to = out.rfind(close);
    const std::string listed = out.substr(from, to - from);
    std::vector<std::string> ids;
    for (const std::vector<std::string>& match :
         korrin_test::allMatches(listed, "with ID ([0-9]+) of template \"Jeep\""))
        ids.push_back(match[1]);
    return ids;
}

TEST(ObjectSpawnerProgram, TheJeepComesFromItsSpawnerAndReachesTheClient) {
    ServedGame game;
    korrin::test::BackgroundServer& server = *game.server;
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out();
    const std::string loaded = server.out();
    const std::vector<std::string> id = korrin_test::firstMatch(loaded, "Template id: ([0-9]+) named Jeep\n");
    ASSERT_FALSE(id.empty()) << loaded;
    const std::vector<ClientLine> lines = korrin_test::runClients(
        game.port, std::string("--seconds 1 --levelcheck ") + kTinyLevelCheck + " --name Driver");
    ASSERT_EQ(lines.size(), 1u);
    const std::string created = " " + lines[0].field("created") + " ";
    EXPECT_TRUE(contains(created, ":" + id[1] + " ")) << lines[0].text;
    EXPECT_EQ(listedJeeps(server, 1).size(), 1u) << server.out();
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
    EXPECT_FALSE(contains(server.out(), "Unknown object or method!")) << server.out();
}

TEST(ObjectSpawnerProgram, TheSecondJeepComesTheDelayAfterTheFirstWasDrivenAway) {
    ServedGame game([](const fs::path& dir) {
        std::ofstream(dir / "objects/ObjectSpawners/ObjectSpawners.con", std::ios::app)
            << "ObjectTemplate.maxNrOfObjectSpawned 2\nObjectTemplate.minSpawnDelay 1\nObjectTemplate.maxSpawnDelay "
               "5\n";
    });
    korrin::test::BackgroundServer& server = *game.server;
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out();
    // No player is counted when the first jeep is made: the delay is the full 1 + 4 s.
    std::vector<std::string> jeeps;
    for (int i = 0; i < 40 && jeeps.size() != 1; ++i) {
        jeeps = listedJeeps(server, 100 + i);
        if (jeeps.size() != 1) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ASSERT_EQ(jeeps.size(), 1u) << server.out();
    // Standing by the spawner it holds the second back.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(listedJeeps(server, 2).size(), 1u) << server.out();
    server.send("Object.active id" + jeeps[0] + "\nObject.absolutePosition 270/7.9/256\necho [moved]\n");
    ASSERT_TRUE(server.waitForOutput("[moved]")) << server.out();
    const Clock::time_point moved = Clock::now();
    std::vector<std::string> now;
    for (int i = 0; i < 150; ++i) {
        now = listedJeeps(server, 200 + i);
        if (now.size() >= 2) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - moved).count();
    ASSERT_EQ(now.size(), 2u) << server.out();
    EXPECT_NEAR(seconds, 5.0, 2.0);
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
}

// On standard input: the first name of a team stays, names are saved in team order, the delay
// command sets both bounds, the offset is written with its components, the damage when lost is
// written, and so is a count of 0; a fresh template writes only its create line.
TEST(ObjectSpawnerProgram, TemplateLinesOnStandardInputPrintWhatReadsBack) {
    korrin::test::ServerProcess game;
    const korrin::test::RunResult r = game.run(
        "",
        "ObjectTemplate.create ObjectSpawner freshSpawner\necho [fresh\nObjectTemplate.printScript\necho fresh]\n"
        "ObjectTemplate.create ObjectSpawner usedSpawner\nObjectTemplate.setObjectTemplate 1 a\n"
        "ObjectTemplate.setObjectTemplate 1 b\nObjectTemplate.setObjectTemplate 2 c\n"
        "ObjectTemplate.objectTemplate z\nObjectTemplate.spawnDelay 20\nObjectTemplate.spawnOffset 0/2.5/0\n"
        "ObjectTemplate.damageWhenLost 5\nObjectTemplate.nrOfObjectToSpawn 0\n"
        "echo [used\nObjectTemplate.printScript\necho used]\nquit\n");
    EXPECT_TRUE(contains(r.out, "[freshObjectTemplate.create ObjectSpawner freshSpawner\nfresh]")) << r.out;
    EXPECT_TRUE(contains(r.out,
                         "[usedObjectTemplate.create ObjectSpawner usedSpawner\n"
                         "ObjectTemplate.setObjectTemplate 0 z\nObjectTemplate.setObjectTemplate 1 a\n"
                         "ObjectTemplate.setObjectTemplate 2 c\nObjectTemplate.minSpawnDelay 20\n"
                         "ObjectTemplate.maxSpawnDelay 20\nObjectTemplate.damageWhenLost 5\n"
                         "ObjectTemplate.nrOfObjectToSpawn 0\n"
                         "ObjectTemplate.spawnOffset 0/2.5/0\nused]"))
        << r.out;
    EXPECT_FALSE(contains(r.out, "Unknown object or method!")) << r.out;
}

}  // namespace
