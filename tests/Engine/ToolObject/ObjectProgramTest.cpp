// The object commands on the real program: the sample game's tiny level places its crates
// without unknown commands, standard input creates, names and deletes objects, a level's templates
// and objects are saved and load again to the same scripts, and a remote console user saves only
// inside the game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RERiruVodOrez/ServerProcess.h"
#include "support/TestPaths.h"
#include "support/TextPattern.h"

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
    const std::vector<std::string> m = korrin_test::firstMatch(r.out, "id([0-9]+)id([0-9]+)crateNoObjectNoObject");
    ASSERT_FALSE(m.empty()) << r.out;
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
    {"korrin/levels/Tiny/temp/ControlPoints.con", "ControlPoints.con"},
    {"korrin/levels/Tiny/temp/ControlPointTemplates.con", "ControlPointTemplates.con"},
    {"korrin/levels/Tiny/temp/ObjectSpawns.con", "ObjectSpawns.con"},
    {"korrin/levels/Tiny/temp/ObjectSpawnTemplates.con", "ObjectSpawnTemplates.con"},
};

// A lens flare template is never written back, so neither it nor its objects can load again: the
// round trip takes the sample's sun, its template and its place in the level, out of the game
// folder.
void leaveOutTheSun(const fs::path& dir) {
    ASSERT_TRUE(fs::remove(dir / "objects/Effects/Sun.con"));
    const fs::path placements = dir / "korrin/levels/Tiny/StaticObjects.con";
    std::string text = readFile(placements);
    const std::string sun = "Object.create Sun\nObject.name sun1\nObject.absolutePosition 256/1000/256\n";
    const size_t at = text.find(sun);
    ASSERT_NE(at, std::string::npos) << text;
    text.erase(at, sun.size());
    std::ofstream(placements, std::ios::trunc) << text;
}

TEST(ObjectProgram, SavedLevelLoadsAgainToTheSameScripts) {
    ServerProcess first;
    leaveOutTheSun(first.dir());
    fs::copy_file(golden("LevelObjects.con"), first.dir() / "korrin/levels/Tiny/Objects.con",
                  fs::copy_options::overwrite_existing);
    const auto r = first.run("", saveLines);
    EXPECT_FALSE(contains(r.out, "Unknown object or method")) << r.out;
    for (const auto& [file, expected] : savedFiles)
        EXPECT_EQ(readFile(first.dir() / file), readFile(golden(expected))) << file;

    // A fresh start whose level runs the saved scripts saves the same bytes again.
    ServerProcess second;
    leaveOutTheSun(second.dir());
    for (const auto& [file, expected] : savedFiles) {
        fs::create_directories((second.dir() / file).parent_path());
        fs::copy_file(first.dir() / file, second.dir() / file);
    }
    fs::copy_file(golden("LevelReload.con"), second.dir() / "korrin/levels/Tiny/Objects.con",
                  fs::copy_options::overwrite_existing);
    // The saved objects hold those of the level's static objects script, which would place them twice.
    std::ofstream(second.dir() / "korrin/levels/Tiny/StaticObjects.con", std::ios::trunc);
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
    for (const std::string& refused : {std::string("Object.saveAll ../../../escape.con"),
                                       std::string("Editor.saveAllUsedTemplates ") + outside.string()}) {
        SCOPED_TRACE(refused);
        const std::string reply = remote(refused);
        EXPECT_TRUE(contains(reply, "\"batches\": [[\"0\"]]")) << reply;
    }
    const std::string reply = remote("Object.saveAll");
    EXPECT_TRUE(contains(reply, "\"batches\": [[\"1\"]]")) << reply;
    // The object editor's mesh preview names a file to read: refused before any of its lines runs.
    remote("Editor.viewMesh StandardMesh ../../hut");
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
    const std::string out = server.out();
    EXPECT_TRUE(contains(out, "Object.saveAll: path \"korrin/levels/Tiny/../../../escape.con\" refused")) << out;
    EXPECT_TRUE(contains(out, "Editor.saveAllUsedTemplates: path \"" + outside.string() + "\" refused")) << out;
    EXPECT_FALSE(fs::exists(game.dir() / "escape.con"));
    EXPECT_FALSE(fs::exists(game.dir().parent_path() / "escape.con"));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_TRUE(contains(readFile(game.dir() / "korrin/levels/Tiny/level/Objects.con"), "Object.name crate1\n"));
    EXPECT_TRUE(contains(out, "editor.viewMesh: path \"../../hut\" refused")) << out;
    EXPECT_FALSE(contains(out, "GeometryTemplate.create StandardMesh ../../hut")) << out;
}

// The object editor exists from start-up: its settings answer in their text forms with their start
// values, the state is kept while an object is active (the level leaves its last one active) and a
// lower-case word is none, and moving all objects moves the level's placed hut.
TEST(ObjectProgram, TheObjectEditorAnswersOnStandardInput) {
    ServerProcess game;
    const auto r = game.run("",
                            "echo |\nEditor.fixToGround\necho |\nEditor.fixToGround 1\necho |\nEditor.fixToGround\n"
                            "echo |\nEditor.randScaleHeight\necho |\nEditor.randColorMin\necho |\n"
                            "Editor.enableRandScale\necho |\nEditor.randOffset\necho |\nEditor.getRotatingAxisYPR\n"
                            "echo |\nEditor.setState MOVE\nEditor.getState\necho |\nObject.active hut1\n"
                            "Editor.setState rotate\nEditor.getState\necho |\nObject.absolutePosition\necho |\n"
                            "Editor.moveAllObjects 0/1/0\nObject.absolutePosition\necho |\n"
                            "quit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(contains(r.out, "Method is not active!")) << r.out;
    EXPECT_FALSE(contains(r.out, "Unknown object or method!")) << r.out;
    EXPECT_TRUE(contains(r.out,
                         "|0||1|0.8/1.2|0.45/0.45/0.45|1|-0.5|1 1 1 |MOVE|SELECT|256/7.03125/244|"
                         "256/8.03125/244|"))
        << r.out;
}

// Nothing on the server makes an assembler the command's target: the command is refused and the
// server goes on to the next line.
TEST(ObjectProgram, TheAssemblerCommandIsRefusedOnStandardInput) {
    ServerProcess game;
    const auto r = game.run("", "objectAssembler.addModifiedTemplate Crate\necho |after|\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "Unknown object or method!")) << r.out;
    EXPECT_TRUE(contains(r.out, "|after|")) << r.out;
}

// Nor does anything activate a second object editor: its commands have no active binding.
TEST(ObjectProgram, TheEditorCommandsAreRefusedOnStandardInput) {
    ServerProcess game;
    const auto r = game.run("", "objectEditor.invertMouse\necho |after|\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "Unknown object or method!")) << r.out;
    EXPECT_TRUE(contains(r.out, "|after|")) << r.out;
}

}  // namespace

namespace {

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The sequence of lines after `from` that begin with `prefix`.
std::vector<std::string> linesWith(const std::string& text, const std::string& prefix, size_t from) {
    std::vector<std::string> found;
    for (size_t at = text.find(prefix, from); at != std::string::npos; at = text.find(prefix, at + 1))
        found.push_back(text.substr(at, text.find('\n', at + prefix.size()) - at));
    return found;
}

TEST(ObjectProgram, QuickReloadReadsTheEditedTemplateAndPutsTheObjectsBack) {
    ServerProcess game;
    const std::filesystem::path folder = game.dir() / "Objects/Vehicles/Land/Truck";
    for (const char* script : {"Geometries.con", "Network.con", "Effects.con", "Weapons.con", "Objects.con"})
        writeFile(folder / script, "rem " + std::string(script) + "\n");
    const std::string physics =
        "ObjectTemplate.create SimpleObject Truck\nObjectTemplate.hasMobilePhysics "
        "1\nObjectTemplate.hasCollisionPhysics 1\n";
    writeFile(folder / "Physics.con", physics);
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();

    server.send("run Objects/Vehicles/Land/Truck/Physics\n");
    for (const char* place : {"10/5/20", "-30/7/40"})
        server.send(std::string("Object.create Truck\nObject.absolutePosition ") + place +
                    "\nObject.rotation 45/0/0\n");
    server.send("echo placed\n");
    ASSERT_TRUE(server.waitForOutput("placed")) << server.out();
    const std::string before = server.out();
    // The object grid's first rebalancing report may come between the two answers: channel lines
    // are left out of them.
    std::string answers;
    std::istringstream lines(before);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("STREAM_", 0) != 0 && line.rfind("FORMAT_", 0) != 0) answers += line;
    const std::vector<std::string> ids = korrin_test::firstMatch(answers, "id([0-9]+)id([0-9]+)placed");
    ASSERT_FALSE(ids.empty()) << before;

    // The template's script changes on disk; the reload reads it and makes the trucks anew.
    writeFile(folder / "Physics.con", physics + "ObjectTemplate.mass 2500\n");
    server.send("Editor.quickReloadTemplate Truck\n");
    ASSERT_TRUE(server.waitForOutput("Running: run Objects/Vehicles/Land/Truck/Objects.con")) << server.out();
    server.send("ObjectTemplate.printScript Truck\n");
    // The replacements are found by their template: other objects (a spawner's vehicle and its
    // pooled shots) may take the ids after the trucks'.
    server.send("echo trucks:\nObject.listObjectsOfTemplate Truck\necho :trucks\n");
    ASSERT_TRUE(server.waitForOutput(":trucks")) << server.out();
    const std::string listed = server.out().substr(server.out().rfind("trucks:"));
    for (const auto& m : korrin_test::allMatches(listed, "with ID ([0-9]+) of template"))
        server.send("Object.printScript id" + m[1] + "\n");
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
    const std::string out = server.out();
    const size_t from = before.size();

    EXPECT_EQ(out.find("Unknown object or method"), std::string::npos) << out;
    EXPECT_NE(out.find("\nSTREAM_DEBUG: Quick reload: Truck", from), std::string::npos) << out;
    EXPECT_EQ(linesWith(out, "STREAM_DEBUG: Testing path ", from),
              (std::vector<std::string>{"STREAM_DEBUG: Testing path Objects/Vehicles/Assembly/Truck/",
                                        "STREAM_DEBUG: Testing path Objects/Vehicles/Assembly/Tr/",
                                        "STREAM_DEBUG: Testing path Objects/Vehicles/Land/Truck/"}));
    EXPECT_EQ(linesWith(out, "STREAM_DEBUG: Deleted object", from).size(), 2u);
    const auto running = linesWith(out, "STREAM_DEBUG: Running: ", from);
    ASSERT_EQ(running.size(), 6u);
    EXPECT_EQ(running[0], "STREAM_DEBUG: Running: run Objects/Vehicles/Land/Truck/Geometries.con");
    EXPECT_NE(out.find("ObjectTemplate.mass 2500\n", from), std::string::npos) << out;
    // The replacements stand where the trucks stood (physics may have let them sink since), unrotated:
    // no rotation line.
    std::vector<std::string> places;
    for (const auto& m : korrin_test::allMatches(
             out.substr(from), "Object\\.create Truck \nObject\\.absolutePosition ([-0-9./]+)\n(Object\\.rotation)?")) {
        places.push_back(m[1]);
        EXPECT_EQ(m[2], "") << out;
    }
    ASSERT_EQ(places.size(), 2u) << out;
    EXPECT_TRUE(korrin_test::matchesWhole(places[0], "10/[-0-9.]+/20")) << places[0];
    EXPECT_TRUE(korrin_test::matchesWhole(places[1], "-30/[-0-9.]+/40")) << places[1];
}

}  // namespace
