// The object commands on the real program: the sample game's tiny level places its crates
// without unknown commands, standard input creates, names and deletes objects, a level's templates
// and objects are saved and load again to the same scripts, and a remote console user saves only
// inside the game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "RERiruVodOrez/ServerProcess.h"
#include "TestPaths.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::freeTcpPort;
using korrin::test::rconClient;
using korrin::test::readFile;
using korrin::test::ServerProcess;

namespace {

TEST(ObjectProgram, CreateActiveAndDeleteOnStandardInput) {
    ServerProcess game;
    const auto r = game.run("",
                            "Object.create crate\nObject.active\nObjectTemplate.active\nObject.create nosuch\n"
                            "Object.delete\nObject.active\nquit\n");
    EXPECT_EQ(r.out.find("Unknown object or method"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Objects.con"), std::string::npos) << r.out;
    // The level made three crates; the new object's id answers create and active, the answers
    // following one another on the line.
    EXPECT_NE(r.out.find("\nSTREAM_INFO: createObject failed, objectTemplate NULL"), std::string::npos) << r.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("id([0-9]+)id([0-9]+)crateNoObjectNoObject"))) << r.out;
    EXPECT_EQ(m[1], m[2]);
    EXPECT_GT(std::stoi(m[1]), 3);
    EXPECT_NE(r.out.find("Template id: 0 named crate"), std::string::npos);
}

fs::path golden(const char* name) {
    return fs::path(korrin_test::sourceDir()) / "tests" / "Engine" / "ToolObject" / "golden" / name;
}

const char* const saveLines = "ObjectTemplate.saveAll\nObject.saveAll\nEditor.saveAllSpawners\nquit\n";

// The saved scripts, by their place in the game folder and their golden file.
const std::pair<const char*, const char*> savedFiles[] = {
    {"object/ObjectTemplates.con", "ObjectTemplates.con"},
    {"object/tower.con", "tower.con"},
    {"korrin/levels/Tiny/level/Objects.con", "Objects.con"},
    {"korrin/levels/Tiny/temp/SoldierSpawns.con", "SoldierSpawns.con"},
    {"korrin/levels/Tiny/temp/SoldierSpawnTemplates.con", "SoldierSpawnTemplates.con"},
};

TEST(ObjectProgram, SavedLevelLoadsAgainToTheSameScripts) {
    ServerProcess first;
    fs::copy_file(golden("LevelObjects.con"), first.dir() / "korrin/levels/Tiny/Objects.con",
                  fs::copy_options::overwrite_existing);
    const auto r = first.run("", saveLines);
    EXPECT_FALSE(contains(r.out, "Unknown object or method")) << r.out;
    for (const auto& [file, expected] : savedFiles) EXPECT_EQ(readFile(first.dir() / file), readFile(golden(expected))) << file;
    for (const char* empty : {"ObjectSpawns.con", "ControlPoints.con", "ObjectSpawnTemplates.con", "ControlPointTemplates.con"}) {
        ASSERT_TRUE(fs::exists(first.dir() / "korrin/levels/Tiny/temp" / empty)) << empty;
        EXPECT_EQ(fs::file_size(first.dir() / "korrin/levels/Tiny/temp" / empty), 0u) << empty;
    }

    // A fresh start whose level runs the saved scripts saves the same bytes again.
    ServerProcess second;
    for (const auto& [file, expected] : savedFiles) {
        fs::create_directories((second.dir() / file).parent_path());
        fs::copy_file(first.dir() / file, second.dir() / file);
    }
    fs::copy_file(golden("LevelReload.con"), second.dir() / "korrin/levels/Tiny/Objects.con",
                  fs::copy_options::overwrite_existing);
    second.run("", saveLines);
    for (const auto& [file, expected] : savedFiles)
        EXPECT_EQ(readFile(second.dir() / file), readFile(first.dir() / file)) << file;
}

TEST(ObjectProgram, RemoteConsoleSavesOnlyInsideTheGameFolder) {
    ServerProcess game;
    const int port = freeTcpPort();
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    server.send("admin.enableRemoteConsole boss Pw7xQz " + std::to_string(port) + "\n");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: initServices")) << server.out();
    auto remote = [&](const std::string& line) {
        return rconClient(port, "boss", "Pw7xQz", "[\"ConsoleMessage\", \"" + line + "\"]");
    };
    const fs::path outside = game.dir().parent_path() / (game.dir().filename().string() + "-x.con");
    for (const std::string& refused :
         {std::string("Object.saveAll ../../../escape.con"), std::string("Editor.saveAllUsedTemplates ") + outside.string()}) {
        SCOPED_TRACE(refused);
        const std::string reply = remote(refused);
        EXPECT_TRUE(contains(reply, "\"batches\": [[\"0\"]]")) << reply;
    }
    const std::string reply = remote("Object.saveAll");
    EXPECT_TRUE(contains(reply, "\"batches\": [[\"1\"]]")) << reply;
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
    const std::string out = server.out();
    EXPECT_TRUE(contains(out, "Object.saveAll: path \"korrin/levels/Tiny/../../../escape.con\" refused")) << out;
    EXPECT_TRUE(contains(out, "Editor.saveAllUsedTemplates: path \"" + outside.string() + "\" refused")) << out;
    EXPECT_FALSE(fs::exists(game.dir() / "escape.con"));
    EXPECT_FALSE(fs::exists(game.dir().parent_path() / "escape.con"));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_TRUE(contains(readFile(game.dir() / "korrin/levels/Tiny/level/Objects.con"), "Object.name crate1\n"));
}

}  // namespace
