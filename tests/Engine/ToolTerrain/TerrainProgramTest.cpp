// The "TerrainEditor" commands on the real program with the sample's tiny level: answers and the
// height-map and road-map files on standard input, and over the remote console no name that leaves
// the game folder and no file that is no height map touches anything, while a client's soldier
// stands on the level's ground, also once the terrain is built again from a copy the remote user saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"

namespace terrain_program {

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::Typist;

TEST(TerrainProgram, StandardInputSavesExportsAndWritesTheRoadMapInTheLevelFolder) {
    korrin::test::ServerProcess game;
    BackgroundServer server(game.dir());
    // Typing before the level is up would reach a program without a terrain, so the level's log
    // line is awaited first.
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    EXPECT_EQ(typed("terrainEditor.isStrafing"), "1");
    EXPECT_EQ(typed("terrainEditor.setStrafing true"), "");
    EXPECT_EQ(typed("terrainEditor.isStrafing"), "0");
    EXPECT_EQ(typed("terrainEditor.getNoBrushes"), "0");
    // 5 is not a valid mode; the refusal shows up as a warning in the output, not as an answer.
    typed("terrainEditor.setEditMode 5");
    EXPECT_TRUE(contains(server.out(), "\nFORMAT_WARNING: Invalid TerrainEditor Mode")) << server.out();

    const fs::path level = game.dir() / "korrin/levels/Tiny";
    typed("terrainEditor.saveHeightMap teqcopy");
    const std::string samples = readFile(level / "Heightmap.raw");
    // 32768 bytes are 128 x 128 samples of two bytes. The fatal check also guards the loop below,
    // which reads bytes in pairs and needs an even size.
    ASSERT_EQ(samples.size(), 32768u);
    EXPECT_EQ(readFile(level / "teqcopy.raw"), samples);
    typed("terrainEditor.exportHeightMap teqexp");
    // Samples are stored low byte first, so a height of 0x1234 lies in the file as 34 12. The
    // export splits it: 12 goes to teqexp.raw and 34 to teqexp_d.raw, each half as long as the
    // source.
    std::string high, low;
    for (size_t i = 0; i < samples.size(); i += 2) {
        low += samples[i];
        high += samples[i + 1];
    }
    EXPECT_EQ(readFile(level / "teqexp.raw"), high);
    EXPECT_EQ(readFile(level / "teqexp_d.raw"), low);

    // The answer is empty with the editor off and with it on, so the file is what tells the two
    // apart: none before enable, then 512 x 512 zero bytes, a road map with nothing painted.
    EXPECT_EQ(typed("terrainEditor.saveRoadMap"), "");
    EXPECT_FALSE(fs::exists(level / "roadMap8Bit.raw"));
    typed("terrainEditor.enable");
    EXPECT_EQ(typed("terrainEditor.saveRoadMap"), "");
    EXPECT_EQ(readFile(level / "roadMap8Bit.raw"), std::string(512 * 512, '\0'));
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
}

TEST(TerrainProgram, OverTheRemoteConsoleNamesStayInTheGameFolderAndTheGroundStays) {
    const int rconPort = korrin::test::freeTcpPort();
    korrin_test::ServedGame game([](const fs::path& dir) { korrin::test::quickRounds(dir); });
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    // The echo is sent last, so seeing its text means the two lines before it have been taken and
    // the remote console can be used.
    server.send("game.setMinNrOfPlayers 0\nadmin.enableRemoteConsole boss Pw7xQz " + std::to_string(rconPort) +
                "\necho [ready]\n");
    ASSERT_TRUE(server.waitForOutput("[ready]")) << server.out();
    korrin_test::ClientsUntilStopped client(game.port,
                                            std::string("--team 1 --spawn-group 1 --kit 1 --levelcheck ") +
                                                korrin_test::kTinyLevelCheck + " --name Stander --content '" +
                                                game.files.dir().string() + "' --soldier NorthUniform",
                                            game.files.dir() / "stander.pid");
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform")) << server.out();
    // The soldier settles on the base's level ground (7.03125; its origin a metre above).
    const std::string soldier = "Stander0NorthUniform";
    // Asks for the soldier's place up to 300 times, as it may still be falling or not yet exist.
    // The server's output accumulates, so each question carries its own marker, prefix plus
    // number; otherwise an old answer could pass for a new one. The height wanted is 7.03125 + 1 =
    // 8.03125.
    auto standing = [&](const std::string& marker) {
        for (int i = 0; i < 300; ++i) {
            const korrin_test::ConsolePlace place =
                korrin_test::objectPlace(server, soldier, marker + std::to_string(i));
            if (place.found && std::abs(place.y - 8.03125f) < 0.05f) return true;
        }
        return false;
    };
    ASSERT_TRUE(standing("[settled")) << server.out();

    const fs::path level = game.files.dir() / "korrin/levels/Tiny";
    // Read before the refused commands run, to show afterwards that the level's own file has not
    // changed.
    const std::string samples = readFile(level / "Heightmap.raw");
    const std::string reply = korrin::test::rconClient(
        rconPort, "boss", "Pw7xQz",
        "[\"ConsoleMessage\", \"terrainEditor.saveHeightMap ../../../../x\", \"terrainEditor.initRoamTerrain /x\", "
        "\"terrainEditor.initRoamTerrain nothere\", \"terrainEditor.exportHeightMap ../x\", "
        "\"terrainEditor.loadNewBrush ../../../../x\"]");
    // The first four commands return nothing whether they work or not, and the brush's 0 would
    // also follow from a missing file. The reply therefore cannot prove a refusal; the checks on
    // the server's output and on the disk do.
    EXPECT_TRUE(contains(reply, "\"batches\": [[\"\", \"\", \"\", \"\", \"0\"]]")) << reply;
    ASSERT_TRUE(standing("[after")) << server.out();
    const std::string out = server.out();
    EXPECT_TRUE(contains(out,
                         "terrainEditor.saveHeightMap: path \"korrin/levels/Tiny/../../../../x.raw\" refused for a "
                         "remote user"))
        << out;
    // The messages show the name as completed by the command: the save and the export put the
    // level folder in front and add ".raw", while this one takes the name from the game folder and
    // just adds the extension.
    EXPECT_TRUE(contains(out, "terrainEditor.initRoamTerrain: path \"/x.raw\" refused for a remote user")) << out;
    EXPECT_TRUE(contains(out, "terrainEditor.exportHeightMap: path \"korrin/levels/Tiny/../x.raw\" refused")) << out;
    EXPECT_TRUE(contains(out, "terrainEditor.loadNewBrush: path \"../../../../x.raw\" refused")) << out;
    // The brush must be refused before the loader tries the file, so the loader's own message
    // about it has to be absent.
    EXPECT_FALSE(contains(out, "HeightMap::load, ../../../../x.raw")) << out;
    EXPECT_TRUE(contains(out, "terrainEditor.initRoamTerrain: nothere.raw is no height map; the terrain stays")) << out;
    EXPECT_FALSE(contains(out, "FORMAT_DEBUG: Saving")) << out;
    // The places the names would have led to. From korrin/levels/Tiny, four steps up pass levels,
    // korrin and the game folder and end in its parent; one step up ends in levels, where an
    // export would leave two files.
    for (const fs::path& p : {game.files.dir().parent_path() / "x.raw", fs::path("/x.raw"),
                              level.parent_path() / "x.raw", level.parent_path() / "x_d.raw"})
        EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_EQ(readFile(level / "Heightmap.raw"), samples);

    // A copy saved remotely reads back: the terrain is built from it, and the soldier stands on it.
    const size_t before = server.out().size();
    // The save takes a bare name and puts it in the level folder, but the rebuild wants the path
    // from the game folder, hence the two spellings of one file.
    const std::string rebuilt =
        korrin::test::rconClient(rconPort, "boss", "Pw7xQz",
                                 "[\"ConsoleMessage\", \"terrainEditor.saveHeightMap teqback\", "
                                 "\"terrainEditor.initRoamTerrain korrin/levels/Tiny/teqback\"]");
    EXPECT_TRUE(contains(rebuilt, "\"batches\": [[\"\", \"\"]]")) << rebuilt;
    EXPECT_EQ(readFile(level / "teqback.raw"), samples);
    ASSERT_TRUE(standing("[rebuilt")) << server.out();
    // Cut to what was printed since the save, because the size line could also stem from the
    // level's first load.
    const std::string after = server.out().substr(before);
    EXPECT_TRUE(contains(after, "\nFORMAT_DEBUG: heightmap size 128")) << after;
    EXPECT_FALSE(contains(after, "initRoamTerrain: korrin")) << after;
    EXPECT_FALSE(contains(after, "PatchTerrain::init")) << after;
    client.stop();
}

}  // namespace terrain_program
