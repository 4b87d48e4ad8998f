// The co-operative level's path maps in the program: the shipped files loaded at start-up and
// answering, reproduced by their making script and read by the formats' own reader, damaged files
// refused, the create commands' reports, and the remote console kept inside the game folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>
#include <string>

#include "ClientReport.h"
#include "support/CommandOutput.h"
#include "ServerProcess.h"
#include "ShippedPathMaps.h"
#include "support/TestPaths.h"
#include "support/TextCount.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::ServerProcess;
using korrin::test::Typist;

namespace {

// A copy of the sample in the co-operative mode, its server started on it up to the loaded level;
// `landOnly` declares Tiny's boat without its map of the lake, so that a place on land lies in an
// area of every vehicle that has maps.
struct CooperativeServer {
    explicit CooperativeServer(bool landOnly = false)
        : game(), server((cooperative(game.dir(), landOnly), game.dir())) {}
    static void cooperative(const fs::path& dir, bool landOnly = false) {
        korrin_test::replaceInFile(dir / "mods/KORRIN/Settings/ServerSettings.con", "game.serverGamePlayMode GPM_CQ",
                                   "game.serverGamePlayMode GPM_COOP");
        if (landOnly)
            korrin_test::replaceInFile(dir / "korrin/levels/Tiny/coop.con", "AI.addSearchType Boat 2 1",
                                       "AI.addSearchType Boat");
    }
    bool loaded() { return server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/coop.con"); }
    ServerProcess game;
    BackgroundServer server;
};

fs::path mapFolder(const fs::path& game) { return korrin_test::tinysPathMapFolder(game); }

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::set<std::string> rawFiles(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// What the server wrote on its channels from the typed line on, once it holds `awaited` (the
// program's own lines and its channels reach standard output through different buffers).
std::string channels(BackgroundServer& server, Typist& typed, const std::string& line, const std::string& awaited) {
    const size_t before = server.out().size();
    typed(line);
    const int seen = korrin_test::occurrences(server.out().substr(0, before), awaited);
    EXPECT_TRUE(server.waitForOutput(awaited, seen + 1)) << line << ": " << server.out().substr(before);
    return server.out().substr(before);
}

}  // namespace

// The start in the co-operative mode declares the three search maps and loads them; they agree with
// each other, the jeep drives on the vehicles' map and the boat on the lake's, a spawn point of the
// first base lies in no area of the boat's strategic map (so not in one of every vehicle's) and a
// position far off the grid in none, and the server goes on.
TEST(PathMapsProgram, TheCooperativeStartLoadsTheShippedMapsAndTheyAnswer) {
    CooperativeServer run;
    BackgroundServer& server = run.server;
    ASSERT_TRUE(run.loaded()) << server.out();
    for (const char* line : {"\nSTREAM_DEBUG: Added searchmap: 0", "\nSTREAM_DEBUG: Added searchmap: 1",
                             "\nSTREAM_DEBUG: Added searchmap: 2", "\nSTREAM_DEBUG: Successfully loaded maps"})
        EXPECT_TRUE(contains(server.out(), line)) << line << server.out();
    Typist typed(server);
    const std::string report = channels(server, typed, "AI.validateMaps", "\nSTREAM_DEBUG: ");
    for (const char* failure : {"incompatible", "is invalid"}) EXPECT_FALSE(contains(report, failure)) << report;
    EXPECT_EQ(typed("AI.getVehicleLocalMapName 1"), "Land");
    EXPECT_EQ(typed("AI.getVehicleLocalMapName 2"), "Water");
    EXPECT_EQ(typed("AI.getVehicleStrategicMapName 2"), "Boat");
    EXPECT_EQ(typed("AI.checkStrategicPositionForAll 244/0/236"), "0");
    EXPECT_EQ(typed("AI.checkStrategicPositionForAll 100000/0/100000"), "0");
    EXPECT_EQ(typed("AI.getNSearchMaps"), "3");
    // Compiling the AI meshes is not available here: one line on standard error, and no file.
    EXPECT_EQ(typed("AI.compileAIMeshes"), "");
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    EXPECT_EQ(korrin_test::occurrences(server.err(), "STUB: findfirst/findnext stuff {AI/AIPathfinding:2342}.\n"), 1)
        << server.err();
    bool aimFile = false;
    for (const auto& entry : fs::recursive_directory_iterator(run.game.dir()))
        aimFile = aimFile || entry.path().extension() == ".aim";
    EXPECT_FALSE(aimFile);
}

// The making script on a fresh copy of the sample gives each co-operative level's shipped files
// byte for byte, and the formats' reader, written from the formats alone, reads every one of them.
TEST(PathMapsProgram, TheShippedMapsAreWhatTheirScriptMakesAndTheFormatsReaderReadsThem) {
    const std::string source = korrin_test::sourceDir();
    for (const char* level : {"Tiny", "Outpost"}) {
        SCOPED_TRACE(level);
        ServerProcess made;
        int status = -1;
        const std::string log = korrin_test::commandOutput(
            source + "/tools/make-pathmaps.sh " + korrin_test::binaryDir() + "/src/Server/korrinsrv " + source +
                "/sample " + made.dir().string() + " " + level + " 2>&1",
            &status);
        ASSERT_EQ(status, 0) << log;
        const fs::path shipped = fs::path(source) / "sample/korrin/levels" / level / "Pathfinding";
        const fs::path remade = made.dir() / "korrin/levels" / level / "Pathfinding";
        ASSERT_EQ(rawFiles(remade), rawFiles(shipped));
        // The soldiers' three levels and the vehicles' four with the two strategic maps, and on Tiny
        // the boat's four levels of the lake with its strategic map.
        EXPECT_EQ(rawFiles(shipped).size(), std::string(level) == "Tiny" ? 17u : 11u);
        for (const std::string& name : rawFiles(shipped)) {
            EXPECT_EQ(readFile(remade / name), readFile(shipped / name)) << name;
            const bool strategic = name == "Soldier.raw" || name == "Jeep.raw" || name == "Boat.raw";
            const std::string read = korrin_test::commandOutput(
                "/usr/bin/python3 " + source + "/tools/testtools/pathmaps.py " +
                    (strategic ? "read-strategic " : "read-raw ") + (shipped / name).string() + " >/dev/null 2>&1",
                &status);
            EXPECT_EQ(status, 0) << name << read;
        }
    }
}

// Outpost's co-operative start runs its AI data without a refused line: both search maps load and
// agree, each base's spawn point lies in an area of every vehicle's strategic map, the three
// strategic areas stand around the bases and the hill's control point, each commander follows the
// level's strategy, and the level's bot script is there.
TEST(PathMapsProgram, OutpostsCooperativeStartLoadsItsMapsAreasStrategyAndScript) {
    ServerProcess game;
    CooperativeServer::cooperative(game.dir());
    korrin_test::replaceInFile(game.dir() / "mods/KORRIN/Settings/maplist.con", "game.setCurrentLevel Tiny",
                               "game.setCurrentLevel Outpost");
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Outpost/coop.con")) << server.out();
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_DEBUG: Successfully loaded maps")) << server.out();
    Typist typed(server);
    const std::string report = channels(server, typed, "AI.validateMaps", "\nSTREAM_DEBUG: ");
    for (const char* failure : {"incompatible", "is invalid"}) EXPECT_FALSE(contains(report, failure)) << report;
    for (const char* base : {"120/0/512", "904/0/512", "512/0/528"})
        EXPECT_EQ(typed(std::string("AI.checkStrategicPositionForAll ") + base), "1") << base;
    const std::string areas = typed("AIStrategicArea.list");
    for (const char* area : {"WestBase", "EastBase", "Hill"}) EXPECT_TRUE(contains(areas, area)) << areas;
    // Each area is centred where its soldiers are sent and spawn: the hill's on its control point,
    // each base's among its spawn points. (An area is made from its top-left corner and its centre,
    // so a script that gives two corners puts the centre off and stops soldiers short of the point.)
    const struct {
        const char* area;
        const char* centre;
    } centres[] = {{"WestBase", "120/520"}, {"EastBase", "904/512"}, {"Hill", "512/528"}};
    for (const auto& [area, centre] : centres) {
        EXPECT_EQ(typed(std::string("AIStrategicArea.setActive ") + area), "1") << area;
        EXPECT_EQ(typed("AIStrategicArea.getPosition"), centre) << area;
    }
    EXPECT_EQ(typed("AIStrategicArea.setActive Hill"), "1");
    EXPECT_EQ(typed("AIStrategicArea.getNeighbours"), "WestBase\nEastBase");
    for (const char* side : {"1", "2"}) EXPECT_EQ(typed(std::string("AI.getActiveStrategy ") + side), "HoldTheHill");
    // The script is there (it holds variables only, no statement to run yet), an unknown one is not.
    EXPECT_FALSE(contains(typed("aiScript.runScript HillLookout"), "Failed to find script"));
    EXPECT_TRUE(contains(typed("aiScript.runScript HillWatch"), "Failed to find script"));
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    for (const char* refusal :
         {"Unknown object or method!", "Too few arguments", "Too many arguments", "is not a valid", "STREAM_ERROR"})
        EXPECT_FALSE(contains(server.out(), refusal)) << refusal << "\n" << server.out();
}

// Level 0 of a shipped local map as the formats' reader prints it: a row of '0' and '1' a z.
std::vector<std::string> levelZero(const std::string& name) {
    int status = -1;
    std::string printed;
    std::vector<std::string> rows =
        korrin_test::localMapLevelZero(mapFolder(korrin_test::sourceDir() + "/sample") / name, status, printed);
    EXPECT_EQ(status, 0) << printed;
    return rows;
}

// The free pixels a 4-connected walk from (x, z) reaches within `limit` steps of it, with the
// `closed` pixels taken as blocked.
size_t walk(const std::vector<std::string>& rows, int x, int z, const std::set<std::pair<int, int>>& closed,
            int limit) {
    std::set<std::pair<int, int>> seen{{x, z}};
    std::vector<std::pair<int, int>> open{{x, z}};
    while (!open.empty()) {
        const auto [px, pz] = open.back();
        open.pop_back();
        for (const auto& [dx, dz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = px + dx, nz = pz + dz;
            if (std::abs(nx - x) > limit || std::abs(nz - z) > limit || rows[size_t(nz)][size_t(nx)] != '0' ||
                closed.count({nx, nz}) != 0 || !seen.insert({nx, nz}).second)
                continue;
            open.emplace_back(nx, nz);
        }
    }
    return seen.size();
}

// The level's static objects are in the shipped maps: the soldiers' map has a one-pixel wall
// around the hut at 256/244 whose only gap is its doorway on the side the door faces, the ground
// inside free; the barbed wire is blocked for the soldiers and not on the vehicles' map, which
// takes no obstacles.
TEST(PathMapsProgram, TheShippedMapsHoldTheHutWithItsDoorwayAndTheWireForSoldiersOnly) {
    const std::vector<std::string> infantry = levelZero("InfantryLevel0Map.raw"), land = levelZero("LandLevel0Map.raw");
    ASSERT_EQ(infantry.size(), 512u);
    ASSERT_EQ(land.size(), 512u);
    EXPECT_EQ(infantry[226][240], '1');
    EXPECT_EQ(land[226][240], '0');
    const int x = 256, z = 244;
    ASSERT_EQ(infantry[z][x], '0');
    std::set<std::pair<int, int>> doorway;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx != 0 || dz != 0) && infantry[size_t(z + dz)][size_t(x + dx)] == '0')
                doorway.insert({x + dx, z + dz});
    ASSERT_FALSE(doorway.empty());
    for (const auto& [px, pz] : doorway) EXPECT_EQ(pz, z + 1) << px << "/" << pz << " is no part of the door's side";
    EXPECT_LT(doorway.size(), 3u);
    // Through the doorway the walk leaves the hut; with the doorway shut it stays on its one pixel.
    EXPECT_GT(walk(infantry, x, z, {}, 8), 100u);
    EXPECT_EQ(walk(infantry, x, z, doorway, 8), 1u);
}

// Tiny's boat goes only on its lake: the water map's free pixels are the one region flooded from
// the lake's middle, all of them water the soldiers cannot stand in, and the boat's mooring by the
// east shore lies in it; the shore behind the mooring, where the soldiers board it and its crew's
// spawn point stands, the lake's west beach and the bases are the soldiers' and not the boat's.
TEST(PathMapsProgram, TheBoatsMapIsTheLakeOutOfTheSoldiersReach) {
    const std::vector<std::string> water = levelZero("WaterLevel0Map.raw"),
                                   infantry = levelZero("InfantryLevel0Map.raw");
    ASSERT_EQ(water.size(), 512u);
    ASSERT_EQ(infantry.size(), 512u);
    size_t free = 0;
    for (size_t z = 0; z < water.size(); ++z)
        for (size_t x = 0; x < water[z].size(); ++x)
            if (water[z][x] == '0') {
                ++free;
                EXPECT_EQ(infantry[z][x], '1') << x << "/" << z;
            }
    EXPECT_GT(free, 800u);
    EXPECT_EQ(walk(water, 448, 448, {}, 64), free);
    for (const auto& [x, z] : {std::pair{448, 448}, {464, 448}})
        EXPECT_EQ(water[size_t(z)][size_t(x)], '0') << x << "/" << z;
    for (const auto& [x, z] : {std::pair{476, 448}, {418, 448}, {244, 236}, {224, 264}}) {
        EXPECT_EQ(water[size_t(z)][size_t(x)], '1') << x << "/" << z;
        EXPECT_EQ(infantry[size_t(z)][size_t(x)], '0') << x << "/" << z;
    }
}

// A level file cut short or naming another cell size ends "AI.loadMaps" at that file (the one cut
// short with its warning; the other cell size is reported as the map's assertion) with no success
// line, and the maps loaded before answer as they did (the boat left without its map of the lake,
// so that the base lies in an area of every vehicle's maps).
TEST(PathMapsProgram, ADamagedLevelFileIsRefusedAndTheLoadedMapsAnswerOn) {
    CooperativeServer run(true);
    ServerProcess& game = run.game;
    BackgroundServer& server = run.server;
    ASSERT_TRUE(run.loaded()) << server.out();
    Typist typed(server);
    const fs::path file = mapFolder(game.dir()) / "InfantryLevel1Map.raw";
    const std::string bytes = readFile(file);
    ASSERT_GT(bytes.size(), 40u);
    std::string otherCellLog = bytes;
    otherCellLog[8] = char(uint8_t(otherCellLog[8]) + 1);  // the third header word, little-endian
    const struct {
        std::string bytes;
        const char* warning;
    } damages[] = {{bytes.substr(0, bytes.size() - 5), "\nSTREAM_WARNING: Refused the map file"},
                   {otherCellLog, "loadAIMaps InfantryLevel1Map.raw"}};
    for (const auto& damaged : damages) {
        writeBytes(file, damaged.bytes);
        const std::string answer = channels(server, typed, "AI.loadMaps", damaged.warning);
        EXPECT_FALSE(contains(answer, "Successfully loaded")) << answer;
        EXPECT_FALSE(contains(answer, "loadAIMaps InfantryLevel2Map.raw")) << answer;  // the first failure ends it
        EXPECT_EQ(typed("AI.checkStrategicPositionForAll 244/0/236"), "1");
    }
    writeBytes(file, bytes);
    channels(server, typed, "AI.loadMaps", "\nSTREAM_DEBUG: Successfully loaded maps");
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
}

// Strategic maps are made only once every local map they need loads; one vehicle's maps are made
// with the three-part report.
TEST(PathMapsProgram, StrategicMapsWaitForTheirLocalMapsAndOneVehiclesMapsAreMade) {
    CooperativeServer run;
    ServerProcess& game = run.game;
    BackgroundServer& server = run.server;
    ASSERT_TRUE(run.loaded()) << server.out();
    Typist typed(server);
    const fs::path folder = mapFolder(game.dir());
    for (const char* name : {"LandLevel2Map.raw", "Soldier.raw", "SoldierInfo.raw", "Jeep.raw", "JeepInfo.raw"})
        fs::remove(folder / name);
    const std::string refused = channels(server, typed, "AI.createAllSearchTypes",
                                         "\nSTREAM_DEBUG: Unable to load local map Land that is necessary for the "
                                         "generation of the strategic map.");
    EXPECT_FALSE(contains(refused, "Strategic search map created")) << refused;
    for (const char* name : {"Soldier.raw", "SoldierInfo.raw", "Jeep.raw", "JeepInfo.raw"})
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    channels(server, typed, "AI.createMaps 0",
             "\nSTREAM_DEBUG: Loading maps for Soldier\nLocal search map for Soldier:Infantry created\nStrategic "
             "search map created for Soldier:Soldier\n");
    EXPECT_EQ(readFile(folder / "Soldier.raw"),
              readFile(mapFolder(korrin_test::sourceDir() + "/sample") / "Soldier.raw"));
    EXPECT_FALSE(fs::exists(folder / "Jeep.raw"));
    channels(server, typed, "AI.createMaps 4", "\nSTREAM_WARNING: Invalid vehicleId");
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
}

// A remote user's map name cannot lead out of the game folder, and the refusal names the command;
// a map file that is a link out of the game folder is neither made nor read through the remote
// console, with the path check's warning, while from standard input the same commands make the
// map (replacing the link) and load it.
TEST(PathMapsProgram, TheRemoteConsoleMakesAndReadsNoMapOutsideTheGameFolder) {
    const int port = korrin::test::freeTcpPort();
    CooperativeServer run;
    ServerProcess& game = run.game;
    BackgroundServer& server = run.server;
    ASSERT_TRUE(run.loaded()) << server.out();
    const fs::path outside = game.dir().parent_path() / (game.dir().filename().string() + "-outside");
    fs::create_directories(outside);
    writeBytes(outside / "OutLevel0Map.raw", "");
    fs::create_symlink(outside / "OutLevel0Map.raw", mapFolder(game.dir()) / "OutLevel0Map.raw");
    server.send("admin.enableRemoteConsole boss Pw7xQz " + std::to_string(port) + "\n");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: initServices")) << server.out();
    Typist typed(server);
    const auto remote = [&](const std::string& command, const std::string& awaited) {
        const size_t before = server.out().size();
        const std::string reply =
            korrin::test::rconClient(port, "boss", "Pw7xQz", "[\"ConsoleMessage\", \"" + command + "\"]");
        EXPECT_TRUE(server.waitForOutput(awaited)) << reply << server.out();
        return server.out().substr(before);
    };
    const std::string refused =
        remote("AI.addSearchMap ../../../x 0 1 40 0.5 0.4 1.5 1 0 2", "refused for a remote user");
    EXPECT_TRUE(contains(refused, "\nSTREAM_WARNING: AI.addSearchMap: path \"")) << refused;
    EXPECT_TRUE(contains(refused, "Pathfinding/../../../x\" refused for a remote user: it climbs out with \"..\""))
        << refused;
    EXPECT_FALSE(contains(refused, "Added searchmap")) << refused;
    channels(server, typed, "AI.addSearchMap Out 0 1 40 0.5 0.4 1.5 1 0 2", "\nSTREAM_DEBUG: Added searchmap: 3");
    // The walker is vehicle 4, after the level's soldier, jeep, boat and plane.
    EXPECT_EQ(typed("AI.addSearchType Walker 3 1"), "1");
    std::string printed = remote("AI.createMaps 4", "OutLevel0Map.raw");
    EXPECT_TRUE(contains(printed, "AI.createMaps")) << printed;
    EXPECT_FALSE(contains(printed, "Local search map for")) << printed;
    EXPECT_EQ(fs::file_size(outside / "OutLevel0Map.raw"), 0u);
    EXPECT_FALSE(fs::exists(mapFolder(game.dir()) / "Walker.raw"));
    for (const char* load : {"AI.loadSearchMaps", "AI.loadMaps"}) {
        printed = remote(load, std::string(load) + ": path");
        EXPECT_TRUE(contains(printed, "OutLevel0Map.raw")) << printed;
        EXPECT_FALSE(contains(printed, "Successfully loaded")) << printed;
        EXPECT_FALSE(contains(printed, "loadAIMaps")) << printed;
    }
    channels(server, typed, "AI.createMaps 4", "Local search map for Walker:Out created");
    EXPECT_TRUE(fs::exists(mapFolder(game.dir()) / "Walker.raw"));
    EXPECT_FALSE(fs::is_symlink(mapFolder(game.dir()) / "OutLevel0Map.raw"));
    channels(server, typed, "AI.loadMaps", "\nSTREAM_DEBUG: Successfully loaded maps");
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    fs::remove_all(outside);
}
