// The sample game as a new user meets it, on the real program: its tiny level stands on its patch
// terrain with the water of its lake, what stands still stands on the height map's ground and the
// boat floats; a start prints no warning of the sample's own making; the level archives the map
// list needs are what the archive tool writes, so a change of map by name, by running a level and
// by a poll of the clients all restart the server onto Outpost; its co-operative game plays on both
// levels with bots.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ClientReport.h"
#include "support/CommandOutput.h"
#include "ServerProcess.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::ServerProcess;
using korrin::test::Typist;
using korrin_test::kTinyLevelCheck;
using korrin_test::runClients;
using korrin_test::ServedGame;

namespace sample_game_program {

const fs::path kSample = fs::path(korrin_test::sourceDir()) / "sample";

std::vector<float> coordinates(const std::string& slashed) {
    std::vector<float> out;
    std::istringstream in(slashed);
    for (std::string part; std::getline(in, part, '/');) out.push_back(std::strtof(part.c_str(), nullptr));
    return out;
}

// The ground of the tiny level at a sample point of its height map (every 4 metres): the sample,
// 16 bits low byte first, times 0.6 / 256 metres.
float tinyGroundAt(float x, float z) {
    const std::string map = readFile(kSample / "korrin/levels/Tiny/Heightmap.raw");
    EXPECT_EQ(map.size(), 2u * 128 * 128);
    EXPECT_EQ(std::fmod(x, 4.0f), 0.0f) << x;
    EXPECT_EQ(std::fmod(z, 4.0f), 0.0f) << z;
    const size_t at = 2 * (size_t(z / 4) * 128 + size_t(x / 4));
    if (at + 1 >= map.size()) return NAN;
    const unsigned sample = uint8_t(map[at]) | unsigned(uint8_t(map[at + 1])) << 8;
    return float(sample) * 0.6f / 256.0f;
}

// The number after `key` in a file of the sample.
float valueInSample(const char* file, const std::string& key) {
    const std::string text = readFile(kSample / file);
    const size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos) << file << ": " << key;
    return at == std::string::npos ? NAN : std::strtof(text.c_str() + at + key.size(), nullptr);
}

// Every warning and error line of the output: the text after its channel's prefix.
std::vector<std::string> warningsAndErrors(const std::string& out) {
    std::vector<std::string> lines;
    for (const char* prefix : {"_WARNING: ", "_ERROR: "})
        for (size_t at = out.find(prefix); at != std::string::npos; at = out.find(prefix, at + 1)) {
            const size_t from = at + std::string(prefix).size();
            lines.push_back(out.substr(from, out.find('\n', from) - from));
        }
    return lines;
}

// What every start prints on the warning and error channels, in order: the missing input devices,
// the archives' folder, the game and the server coming up, the template manager kept at the end.
const std::vector<std::string> kEveryStartWarns = {
    "Error creating singleton \"InputDeviceManager\" using class \"Unknown ID 120508928\"",
    "path to load archives from: mods/KORRIN/Archives/",
    "called Game() constructor",
    "Server is up and running",
    "geom::geometryTemplateManager->deleteAll() temporarly removed, must be put back in order to restart levels",
};

TEST(SampleGameProgram, TinyStandsOnItsGroundAndStartsWithoutWarningsOfItsOwn) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/conquest.con")) << server.out();
    const auto levelUp = std::chrono::steady_clock::now();
    Typist typed(server);

    // The water patch of the patch terrain answers.
    const std::vector<float> deep = coordinates(typed("Water.deepColor"));
    EXPECT_EQ(deep.size(), 3u) << server.out();
    EXPECT_EQ(typed("GeometryTemplate.name"), "TinyTerrain");
    const float water = std::strtof(typed("GeometryTemplate.waterLevel").c_str(), nullptr);
    EXPECT_EQ(water, 4.0f);

    // Props on the base's level ground, on the rolling ground and far out stand at the height map's
    // height, neither in the ground nor above it.
    for (const char* prop : {"hut1", "watchtower1", "farCrate"}) {
        const std::vector<float> p =
            coordinates(typed(std::string("Object.active ") + prop + "\nObject.absolutePosition"));
        ASSERT_EQ(p.size(), 3u) << prop;
        EXPECT_NEAR(p[1], tinyGroundAt(p[0], p[2]), 1e-4) << prop;
    }

    // Ten seconds on, the boat floats on the lake: its height differs from the water's by less
    // than its hull reaches down.
    std::this_thread::sleep_until(levelUp + std::chrono::seconds(10));
    const std::vector<float> boat = coordinates(typed("Object.active boat1\nObject.absolutePosition"));
    ASSERT_EQ(boat.size(), 3u);
    const float draught = valueInSample("objects/Vehicles/Boat.con", "ObjectTemplate.setHullHeight ");
    EXPECT_LT(std::fabs(boat[1] - water), draught) << boat[1];
    EXPECT_NEAR(boat[0], 464.0f, 1.0f);
    EXPECT_NEAR(boat[2], 448.0f, 1.0f);

    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
    // Nothing warns but what every start prints.
    EXPECT_EQ(warningsAndErrors(server.out()), kEveryStartWarns) << server.out();
}

// The level archives are the archive tool's, byte for byte.
TEST(SampleGameProgram, LevelArchivesAreWhatTheToolWrites) {
    ServerProcess scratch;
    for (const char* level : {"Tiny", "Outpost"}) {
        SCOPED_TRACE(level);
        const fs::path made = scratch.dir() / (std::string(level) + ".zpk");
        korrin_test::commandOutput("/usr/bin/python3 '" + korrin_test::sourceDir() +
                                   "/tools/testtools/zpk.py' level '" + made.string() + "' " + level);
        const std::string shipped =
            readFile(kSample / "mods/KORRIN/Archives/Korrin/Levels" / (std::string(level) + ".zpk"));
        EXPECT_FALSE(shipped.empty());
        EXPECT_EQ(readFile(made), shipped);
    }
}

TEST(SampleGameProgram, RunningALevelByNameRestartsOntoIt) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/conquest.con")) << server.out();
    Typist typed(server);
    // The round ends at once rather than after the default pause.
    EXPECT_EQ(typed("game.timeBeforeRestartMap 1"), "");
    EXPECT_EQ(typed("game.setNextLevel Nowhere"), "");
    EXPECT_TRUE(contains(readFile(game.dir() / "mods/KORRIN/Settings/maplist.con"), "game.setCurrentLevel Outpost\n"));
    EXPECT_EQ(typed("game.setNextLevel Tiny"), "");
    EXPECT_TRUE(contains(readFile(game.dir() / "mods/KORRIN/Settings/maplist.con"), "game.setCurrentLevel Tiny\n"));
    EXPECT_EQ(typed("game.setNextLevel Outpost"), "");
    EXPECT_TRUE(contains(readFile(game.dir() / "mods/KORRIN/Settings/maplist.con"), "game.setCurrentLevel Outpost\n"));
    EXPECT_EQ(typed("game.runLevel Outpost"), "");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Outpost/conquest.con"))
        << server.out() << server.err();
    // Outpost's ground object built its ROAM terrain over the level's height map.
    EXPECT_EQ(typed("GeometryTemplate.name"), "OutpostTerrain");
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_DEBUG: init korrin/levels/Outpost/Heightmapf:")) << server.out();
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
    // Only the unknown level was refused, and neither level's files gave a warning.
    EXPECT_EQ(korrin_test::occurrences(server.out(), "Invalid Mapname"), 1) << server.out();
    for (const std::string& line : warningsAndErrors(server.out())) EXPECT_FALSE(contains(line, "levels/")) << line;
}

// The server changes only to a level whose game types offer the running mode (conquest here). A
// copy of the sample whose Outpost offers only capture the flag: a change to it is refused and
// nothing is stored or restarted; once Outpost offers "Conquest" again the next start's catalogue
// lets the change go ahead.
TEST(SampleGameProgram, AMapChangeGoesOnlyToALevelOfferingTheRunningMode) {
    ServerProcess game;
    const fs::path gameTypes = game.dir() / "korrin/levels/Outpost/GameTypes";
    ASSERT_TRUE(fs::remove(gameTypes / "conquest.con"));
    const fs::path maplist = game.dir() / "mods/KORRIN/Settings/maplist.con";
    {
        BackgroundServer server(game.dir());
        ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/conquest.con")) << server.out();
        // The catalogue's scan, once, in the order of the levels' names.
        const std::string scan =
            "\nSTREAM_DEBUG: Parsing directory, looking for levels: Korrin/Levels//Outpost"
            "\nSTREAM_DEBUG: Parsing directory, looking for levels: Korrin/Levels//Tiny"
            "\nSTREAM_DEBUG: found gametype:coop.con"
            "\nSTREAM_DEBUG: found gametype:ctf.con"
            "\nSTREAM_DEBUG: Adding level: OUTPOST in directory: Korrin/Levels/Outpost"
            "\nSTREAM_DEBUG: found gametype:conquest.con"
            "\nSTREAM_DEBUG: found gametype:coop.con"
            "\nSTREAM_DEBUG: Adding level: TINY in directory: Korrin/Levels/Tiny\n";
        EXPECT_TRUE(contains(server.out(), scan)) << server.out();
        EXPECT_EQ(korrin_test::occurrences(server.out(), "Parsing directory"), 2) << server.out();
        Typist typed(server);
        EXPECT_EQ(typed("game.timeBeforeRestartMap 1"), "");
        const std::string listed = readFile(maplist);
        EXPECT_EQ(typed("admin.changeMap Outpost"), "");
        EXPECT_EQ(typed.printed(), "Error: This map does not support the current game type!");
        EXPECT_EQ(typed("game.runLevel Outpost"), "");
        EXPECT_EQ(typed.printed(), "");
        // The round goes on: the server answers, on the same level, with the map list as it was.
        EXPECT_EQ(typed("game.gameLevelPath"), "korrin/levels/Tiny/");
        EXPECT_EQ(readFile(maplist), listed);
        server.send("quit\n");
        EXPECT_NE(server.waitForExit(), -1);
        EXPECT_EQ(korrin_test::occurrences(server.out(), "\nSTREAM_LOG: Level:"), 1) << server.out();
        EXPECT_FALSE(contains(server.out(), "Invalid Mapname")) << server.out();
    }
    std::ofstream(gameTypes / "Conquest.con") << "rem Outpost is played in conquest.\n";
    // Each start moves the map list on to the next level: this one starts on Tiny again.
    fs::copy_file(kSample / "mods/KORRIN/Settings/maplist.con", maplist, fs::copy_options::overwrite_existing);
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/conquest.con")) << server.out();
    Typist typed(server);
    EXPECT_EQ(typed("game.timeBeforeRestartMap 1"), "");
    EXPECT_EQ(typed("admin.changeMap Outpost"), "");
    EXPECT_EQ(typed.printed(), "");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Outpost/conquest.con"))
        << server.out() << server.err();
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
}

// A refused change answers the one line that says why, and nothing else is printed, stored or
// restarted: a level no level folder has (a number, which names a level and not an entry of the
// map list, too) and one whose game types offer conquest but that has no conquest.con are not
// played in the mode; one that is but has no archive cannot be run.
TEST(SampleGameProgram, ARefusedMapChangeAnswersOneLineThatSaysWhy) {
    ServerProcess game;
    const fs::path levels = game.dir() / "korrin/levels";
    fs::copy(levels / "Tiny", levels / "Hollow", fs::copy_options::recursive);
    fs::copy(levels / "Tiny", levels / "Scriptless", fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(levels / "Scriptless/conquest.con"));
    const fs::path archives = game.dir() / "mods/KORRIN/Archives/Korrin/Levels";
    fs::copy_file(archives / "Tiny.zpk", archives / "Scriptless.zpk");
    const fs::path maplist = game.dir() / "mods/KORRIN/Settings/maplist.con";
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/conquest.con")) << server.out();
    const std::string listed = readFile(maplist);
    Typist typed(server);
    EXPECT_EQ(typed("game.timeBeforeRestartMap 1"), "");
    const std::string notThisType = "Error: This map does not support the current game type!";
    const struct {
        const char* level;
        std::string answer;
    } cases[] = {
        {"Nosuch", notThisType},
        // Typed, a number names a level too: the map list's numbers are the map polls'.
        {"1", notThisType},
        {"Scriptless", notThisType},
        {"Hollow",
         "Error: Invalid Mapname: the level Hollow cannot be played: it has no archive "
         "mods/KORRIN/Archives/Korrin/Levels/Hollow.zpk"},
    };
    for (const auto& c : cases) {
        const size_t before = server.out().size();
        EXPECT_EQ(typed(std::string("admin.changeMap ") + c.level), "") << c.level;
        EXPECT_EQ(typed.printed(), c.answer) << c.level;
        EXPECT_FALSE(contains(server.out().substr(before), "STREAM_WARNING")) << server.out().substr(before);
    }
    // The round goes on, on the same level, with the map list as it was.
    EXPECT_EQ(typed("game.gameLevelPath"), "korrin/levels/Tiny/");
    EXPECT_EQ(readFile(maplist), listed);
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
    EXPECT_EQ(korrin_test::occurrences(server.out(), "\nSTREAM_LOG: Level:"), 1) << server.out();
}

// Two clients vote for map 1 of the list; once the poll's time is up it passes and the server
// restarts onto Outpost.
TEST(SampleGameProgram, AMapPollOfTheClientsChangesToOutpost) {
    ServedGame game;
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/conquest.con")) << server.out();
    server.send("admin.votingTime 3\ngame.timeBeforeRestartMap 1\n");
    auto clients = std::async(std::launch::async, [&] {
        return runClients(game.port, std::string("--clients 2 --seconds 6 --levelcheck ") + kTinyLevelCheck +
                                         " --send 0:vote-map:1 --send 1:vote-map:1");
    });
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Outpost/conquest.con"))
        << server.out() << server.err();
    const std::vector<korrin_test::ClientLine> lines = clients.get();
    ASSERT_EQ(lines.size(), 2u) << lines[0].text;
    for (const korrin_test::ClientLine& line : lines) {
        EXPECT_TRUE(contains(line.field("sent"), "vote-map:1")) << line.text;
        EXPECT_TRUE(contains(line.field("texts"), "-1:all:1:1:\"Map-Poll Result 2 Players voted for map #1\""))
            << line.text;
    }
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
    EXPECT_FALSE(contains(server.out(), "Invalid Mapname")) << server.out();
}

// The sample's co-operative game on both levels of its map list: each starts its AI with the bots
// of the free slots, who go into play, and neither level's files give a warning of their own.
TEST(SampleGameProgram, TheCooperativeCyclePlaysBothLevelsWithBots) {
    ServerProcess game;
    korrin_test::replaceInFile(korrin::test::settingsFile(game.dir()), "game.serverGamePlayMode GPM_CQ\n",
                               "game.serverGamePlayMode GPM_COOP\n");
    korrin::test::quickRounds(game.dir());
    BackgroundServer server(game.dir());
    Typist typed(server);
    const std::string botAlive = "\nSTREAM_DEBUG: Bot 0 alive '";
    for (const char* level : {"Tiny", "Outpost"}) {
        SCOPED_TRACE(level);
        const std::string levelLine = "\nSTREAM_LOG: Level:korrin/levels/" + std::string(level) + "/coop.con";
        ASSERT_TRUE(server.waitForOutput(levelLine)) << server.out() << server.err();
        // The level's bots are made after that line; those before it played the level before.
        const int alive = korrin_test::occurrences(server.out().substr(0, server.out().find(levelLine)), botAlive);
        EXPECT_TRUE(server.waitForOutput(botAlive, alive + 1)) << server.out();
        EXPECT_EQ(typed("AI.getBotCount"), "8");
        if (std::string(level) == "Tiny") {
            EXPECT_EQ(typed("game.timeBeforeRestartMap 1\ngame.runNextLevel"), "");
        }
    }
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
    // Beside what every start and the restart print, only the bots' players are told of.
    std::set<std::string> startsAndRestart(kEveryStartWarns.begin(), kEveryStartWarns.end());
    startsAndRestart.insert(
        {"Reconnect password made for 0 returning players", "modId.empty()", "** got reconnectpasswd "});
    for (const std::string& line : warningsAndErrors(server.out()))
        EXPECT_TRUE(startsAndRestart.count(line) == 1 || line.rfind("CreatePlayer (AI): #", 0) == 0) << line;
}

// The smoke of the co-operative game on the real program: eight bots a side and no human, on each
// level of the map list in turn. Every bot goes into play, both commanders follow the level's
// strategy, on Tiny a bot flies the plane off the airfield and back and a bot drives the boat over
// the lake, and no line of the level's AI scripts is refused.
TEST(SampleGameProgram, EightBotsASidePlayEachLevelsCooperativeGame) {
    ServerProcess game;
    korrin_test::replaceInFile(korrin::test::settingsFile(game.dir()), "game.serverGamePlayMode GPM_CQ\n",
                               "game.serverGamePlayMode GPM_COOP\n");
    korrin::test::quickRounds(game.dir());
    korrin_test::replaceInFile(game.dir() / "korrin/Game/AIDefault.con", "aiSettings.setMaxNBots 8",
                               "aiSettings.setMaxNBots 16");
    BackgroundServer server(game.dir());
    Typist typed(server);
    server.send("game.setMinNrOfPlayers 0\n");
    const struct {
        const char* level;
        const char* strategy;
    } levels[] = {{"Tiny", "TakeTheHill"}, {"Outpost", "HoldTheHill"}};
    for (const auto& [level, strategy] : levels) {
        SCOPED_TRACE(level);
        const std::string levelLine = "\nSTREAM_LOG: Level:korrin/levels/" + std::string(level) + "/coop.con";
        ASSERT_TRUE(server.waitForOutput(levelLine)) << server.out() << server.err();
        const int alive = korrin_test::occurrences(server.out().substr(0, server.out().find(levelLine)), " alive '");
        EXPECT_TRUE(server.waitForOutput(" alive '", alive + 16)) << server.out();
        EXPECT_EQ(typed("AI.getBotCount"), "16");
        for (const char* side : {"1", "2"}) EXPECT_EQ(typed(std::string("AI.getActiveStrategy ") + side), strategy);
        if (std::string(level) == "Tiny") {
            // The bot the airfield's spawn point seats in the plane flies it more than 300 m off
            // the place it took it and back within 100 m, within two minutes.
            EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle Plane")) << server.out();
            int pilot = -1;
            for (int bot = 0; bot < 16 && pilot < 0; ++bot)
                if (typed("AI.getBotVehicle " + std::to_string(bot)) == "Plane") pilot = bot;
            EXPECT_GE(pilot, 0) << server.out();
            // The lake's spawn point seats a bot of the second side in the moored boat. Each spawn
            // draws one of its group's points, so one of the first wave's eight is all but sure to
            // draw it; the wait for the boat's driver is bounded all the same. While the plane is
            // flown, the driver takes the boat 10 m or more from its mooring, floating on the lake
            // (its height within the hull's reach of the water's).
            const bool boatTaken = server.waitForOutput("\nSTREAM_DEBUG: entervehicle Boat", 1, 30);
            EXPECT_TRUE(boatTaken) << server.out();
            int skipper = -1;
            for (int bot = 0; boatTaken && bot < 16 && skipper < 0; ++bot)
                if (typed("AI.getBotVehicle " + std::to_string(bot)) == "Boat") skipper = bot;
            EXPECT_GE(skipper, 0) << server.out();
            constexpr float kMooredX = 464.0f, kMooredZ = 448.0f, kLakeWater = 4.0f;  // as the level places them
            const float draught = valueInSample("objects/Vehicles/Boat.con", "ObjectTemplate.setHullHeight ");
            float boatAway = 0.0f;
            float startX = 0.0f, startZ = 0.0f, farthest = 0.0f, back = 1e9f;
            bool started = false;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            const auto flown = [&] { return farthest > 300.0f && back < 100.0f; };
            const auto driven = [&] { return skipper < 0 || boatAway >= 10.0f; };
            while (pilot >= 0 && std::chrono::steady_clock::now() < until && !(flown() && driven())) {
                if (!driven()) {
                    const std::vector<float> boat = coordinates(typed("Object.active boat1\nObject.absolutePosition"));
                    if (boat.size() == 3 && std::fabs(boat[1] - kLakeWater) < draught)
                        boatAway = std::max(boatAway, std::hypot(boat[0] - kMooredX, boat[2] - kMooredZ));
                }
                float x = 0.0f, y = 0.0f, z = 0.0f;
                if (std::sscanf(typed("AI.getBotPosition " + std::to_string(pilot)).c_str(), "%f/%f/%f", &x, &y, &z) !=
                    3)
                    continue;
                if (!started) startX = x, startZ = z, started = true;
                const float away = std::hypot(x - startX, z - startZ);
                farthest = std::max(farthest, away);
                if (farthest > 300.0f) back = std::min(back, away);
            }
            EXPECT_GT(farthest, 300.0f);
            EXPECT_LT(back, 100.0f) << "farthest " << farthest;
            EXPECT_GE(boatAway, 10.0f) << "the boat's driver " << skipper;
            EXPECT_EQ(typed("game.timeBeforeRestartMap 1\ngame.runNextLevel"), "");
        }
    }
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
    for (const char* refusal :
         {"Unknown object or method!", "Too few arguments", "Too many arguments", "is not a valid", "STREAM_ERROR"})
        EXPECT_FALSE(contains(server.out(), refusal)) << refusal << "\n" << server.out();
}

}  // namespace sample_game_program
