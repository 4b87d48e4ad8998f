// The saves of the real program against a hostile disk: on a full disk, under a file-size limit and
// beside leftovers of a killed save, every file is replaced whole or not at all, one warning names the
// command, the file and the reason, and the server answers the next line.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Io/SmallDisk.h"
#include "ServerProcess.h"
#include "support/TextCount.h"

namespace saves_program {

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::ServerProcess;
using korrin::test::Typist;
using korrin_test::occurrences;

// From the level folder (where the terrain editor writes) up to the game folder.
const std::string kUpFromLevel = "../../../";

void plant(const fs::path& path, const std::string& text, fs::perms mode = fs::perms(0644)) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    fs::permissions(path, mode);
}

std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The program started in the game folder, waited for until its level is loaded.
struct Started {
    explicit Started(const ServerProcess& game) : server(game.dir()), typed(server) {
        loaded = server.waitForOutput("\nSTREAM_LOG: Level:");
    }
    BackgroundServer server;
    Typist typed;
    bool loaded = false;
};

// Each save into a full disk: the file planted before it stays as it was, nothing else is left in
// the folder, and the save's warning names the command, the file and "No space left on device".
// The height maps, both files of an export, the editor's template and object saves and the
// benchmark's script are each written on the small disk.
TEST(SavesProgram, EachSaveOnAFullDiskKeepsTheOldFileWholeAndWarns) {
    ServerProcess game;
    const fs::path full = game.dir() / "full";
    fs::create_directories(full);
    korrin_test::SmallDisk disk(full, "size=256k");
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    Started s(game);
    ASSERT_TRUE(s.loaded) << s.server.out() << s.server.err();
    s.typed("ObjectTemplate.defaultSaveFile full/ot.con");
    s.typed("toolBenchmark.addSplinePoint 1/2/3");
    const std::string kLevelToFull = "korrin/levels/Tiny/" + kUpFromLevel + "full/";
    const struct {
        const char* line;
        const char* command;
        std::string path;                // as the save names the folder
        std::vector<std::string> files;  // in the full folder
    } cases[] = {
        {"terrainEditor.saveHeightMap ../../../full/hm", "TerrainEditor.saveHeightMap", kLevelToFull, {"hm.raw"}},
        {"terrainEditor.exportHeightMap ../../../full/hx",
         "TerrainEditor.exportHeightMap",
         kLevelToFull,
         {"hx.raw", "hx_d.raw"}},
        {"Editor.saveAllTemplates", "Editor.saveAllTemplates", "full/", {"ot.con"}},
        {"Editor.saveAllObjects ../../../full/objects.con", "Editor.saveAllObjects", kLevelToFull, {"objects.con"}},
        {"toolBenchmark.save full/bench.con", "toolBenchmark.save", "full/", {"bench.con"}},
    };
    for (const auto& c : cases)
        for (const std::string& file : c.files) plant(full / file, "old " + file + "\n");
    const std::vector<std::string> before = entriesOf(full);
    disk.fill();
    for (const auto& c : cases) {
        s.typed(c.line);
        for (const std::string& file : c.files) {
            EXPECT_EQ(readFile(full / file), "old " + file + "\n") << c.line;
            EXPECT_EQ(occurrences(s.server.out(), std::string(c.command) + ": could not save \"" + c.path + file +
                                                      "\": cannot write the text (No space left on device); the "
                                                      "previous file is kept"),
                      1)
                << c.line << "\n"
                << s.server.out();
        }
    }
    std::vector<std::string> after = entriesOf(full);
    after.erase(std::remove(after.begin(), after.end(), ".filler"), after.end());
    EXPECT_EQ(after, before);  // no temporary file stays
    EXPECT_EQ(s.typed("echo [answering]"), "[answering]");
    fs::remove(full / ".filler");
    s.server.send("quit\n");
    EXPECT_NE(s.server.waitForExit(), -1);
}

// Under a file-size limit smaller than the road map, its save fails with "File too large" instead of
// ending the program: the old file stays, no temporary file is left, and the server answers on; a
// height map below the limit is still saved.
TEST(SavesProgram, ASaveOverTheFileSizeLimitFailsAndTheServerAnswersOn) {
    ServerProcess game;
    Started s(game);
    ASSERT_TRUE(s.loaded) << s.server.out() << s.server.err();
    const fs::path level = game.dir() / "korrin/levels/Tiny";
    plant(level / "roadMap8Bit.raw", "old road map\n");
    s.typed("terrainEditor.enable");
    const rlimit limit{240 * 1024, 240 * 1024};  // the road map takes 256 kB
    ASSERT_EQ(prlimit(s.server.pid(), RLIMIT_FSIZE, &limit, nullptr), 0) << std::strerror(errno);

    EXPECT_EQ(s.typed("terrainEditor.saveRoadMap"), "");
    EXPECT_TRUE(contains(s.server.out(),
                         "TerrainEditor.saveRoadMap: could not save \"korrin/levels/Tiny/roadMap8Bit.raw\": "
                         "cannot write the text (File too large); the previous file is kept"))
        << s.server.out();
    EXPECT_EQ(readFile(level / "roadMap8Bit.raw"), "old road map\n");
    for (const std::string& name : entriesOf(level))
        EXPECT_EQ(name.rfind("roadMap8Bit.raw.", 0), std::string::npos) << name;
    EXPECT_EQ(s.typed("echo [answering]"), "[answering]");
    s.typed("terrainEditor.saveHeightMap small");
    EXPECT_EQ(readFile(level / "small.raw").size(), 32768u);
    EXPECT_FALSE(s.server.exited());
    s.server.send("quit\n");
    EXPECT_NE(s.server.waitForExit(), -1);
}

// A kill between making a temporary file and renaming it leaves "<name>.korrin-tmp-XXXXXX" beside
// the file, of the temporary mode or (after the last change of mode) of the file's own: the next save
// of that file removes it, beside a bare name too. Files of another form stay, whatever their mode:
// an admin's copy named like a file and six letters ("hm.raw.backup", read only) among them.
TEST(SavesProgram, ALeftoverOfAKilledSaveIsGoneAfterTheNextSave) {
    ServerProcess game;
    const fs::path saves = game.dir() / "saves";
    fs::create_directories(saves);
    const fs::perms own = fs::perms::owner_read;  // the mode of the server's temporary files
    const struct {
        const char* name;
        fs::perms mode;
        bool stays;
    } files[] = {
        {"saves/players.con.korrin-tmp-Ab12Cd", own, false},
        {"saves/players.con.korrin-tmp-Zz99Yy", fs::perms(0644), false},
        {"saves/hm.raw.korrin-tmp-Qw34Er", fs::perms(0600), false},
        {"players.con.korrin-tmp-Bare01", own, false},  // beside the bare name
        {"saves/players.con.backup", own, true},
        {"saves/hm.raw.backup", own, true},
        {"hm.raw.backup", own, true},
        {"saves/players.con.Ab12Cd", own, true},
        {"saves/players.con.korrin-tmp-Ab12C-", own, true},
        {"saves/players.con.korrin-tmp-Ab12Cde", own, true},
        {"saves/other.con.korrin-tmp-Ab12Cd", own, true},
        {"players.con.korrin.tmp.Ab12Cd", own, true},
    };
    for (const auto& f : files) plant(game.dir() / f.name, "left\n", f.mode);
    Started s(game);
    ASSERT_TRUE(s.loaded) << s.server.out() << s.server.err();
    EXPECT_EQ(s.typed("Player.saveAll saves/players.con"), "1");
    EXPECT_EQ(s.typed("Player.saveAll players.con"), "1");
    s.typed("terrainEditor.saveHeightMap " + kUpFromLevel + "saves/hm");
    EXPECT_EQ(readFile(saves / "hm.raw").size(), 32768u);
    for (const auto& f : files) EXPECT_EQ(fs::exists(game.dir() / f.name), f.stays) << f.name;
    EXPECT_EQ(readFile(game.dir() / "hm.raw.backup"), "left\n");
    s.server.send("quit\n");
    EXPECT_NE(s.server.waitForExit(), -1);
}

// The files anywhere in the folder that look like a save's temporary file: their name holds the
// server's mark, or is another file's of their folder with a dot and six letters or digits (the
// admin's copy "hm.raw.backup" aside).
std::vector<std::string> temporariesIn(const fs::path& folder) {
    auto sixLetters = [](const std::string& s) {
        return s.size() == 7 && s[0] == '.' &&
               std::all_of(s.begin() + 1, s.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
    };
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        bool temporary = name.find(".korrin-tmp-") != std::string::npos;
        if (!temporary && name != "hm.raw.backup" && name.size() > 7)
            temporary = sixLetters(name.substr(name.size() - 7)) &&
                        fs::is_regular_file(e.path().parent_path() / name.substr(0, name.size() - 7));
        if (temporary) names.push_back(fs::relative(e.path(), folder).string());
    }
    return names;
}

// 48 rounds of a server killed (SIGKILL) in the middle of its saves: files with bare names in the
// game folder (the players and the templates), the templates' own files in a folder, and a height
// map beside an admin's read-only copy named like a file and six letters. Then two clean starts
// that save each file once: no temporary file is left anywhere, and the admin's copy is untouched.
TEST(SavesProgram, KillsDuringSavesLeaveNoTemporaryFileAfterTwoCleanStarts) {
    ServerProcess game;
    plant(game.dir() / "hm.raw.backup", "the admin's copy\n", fs::perms::owner_read);
    const std::string saves =
        "Player.saveAll players.con\nEditor.saveAllTemplates\nterrainEditor.saveHeightMap " + kUpFromLevel + "hm\n";
    auto start = [&](BackgroundServer& server) {
        if (!server.waitForOutput("\nSTREAM_LOG: Level:")) return false;
        server.send("ObjectTemplate.defaultSaveFile used.con\n");
        return true;
    };
    size_t leftByKills = 0;
    for (int round = 0; round < 48; ++round) {
        BackgroundServer server(game.dir());
        ASSERT_TRUE(start(server)) << server.out() << server.err();
        // Standard input takes a few lines a frame: each round saves a few times whole, then is
        // killed a while (another each round) after the next saves were sent.
        for (int i = 0; i <= round % 3; ++i) {
            server.send(saves + "echo [saved" + std::to_string(i) + "]\n");
            ASSERT_TRUE(server.waitForOutput("[saved" + std::to_string(i) + "]", 1, 30)) << server.out();
        }
        server.send(saves);
        std::this_thread::sleep_for(std::chrono::microseconds(round * 1931 % 20000));
        ::kill(server.pid(), SIGKILL);
        server.waitForExit();
        leftByKills += temporariesIn(game.dir()).size();
    }
    for (int clean = 0; clean < 2; ++clean) {
        BackgroundServer server(game.dir());
        ASSERT_TRUE(start(server)) << server.out() << server.err();
        server.send(saves + "echo [saved]\n");
        EXPECT_TRUE(server.waitForOutput("[saved]", 1, 30)) << server.out();
        server.send("quit\n");
        EXPECT_NE(server.waitForExit(), -1);
    }
    EXPECT_EQ(temporariesIn(game.dir()), std::vector<std::string>{}) << leftByKills << " left by the kills";
    EXPECT_EQ(readFile(game.dir() / "hm.raw.backup"), "the admin's copy\n");
    EXPECT_EQ(fs::status(game.dir() / "hm.raw.backup").permissions(), fs::perms::owner_read);
    std::cout << "[ info ] temporary files seen after the kills, summed over the rounds: " << leftByKills << "\n";
}

// A height map whose name cannot be opened (a folder that is a file, a name too long for the file
// system) writes nothing and says so, typed on standard input or sent over the remote console: the
// command, the file and the reason.
TEST(SavesProgram, AHeightMapNameThatCannotBeOpenedWarnsWhoeverAsked) {
    ServerProcess game;
    Started s(game);
    ASSERT_TRUE(s.loaded) << s.server.out() << s.server.err();
    const int port = korrin::test::freeTcpPort();
    s.server.send("admin.enableRemoteConsole boss Pw7xQz " + std::to_string(port) + "\n");
    ASSERT_TRUE(s.server.waitForOutput("\nSTREAM_WARNING: initServices")) << s.server.out();
    const std::string init = readFile(game.dir() / "korrin/levels/Tiny/Init.con");
    const struct {
        std::string name;
        const char* reason;
        bool remote;
    } cases[] = {
        {"Init.con/copy", "Not a directory", false},
        {std::string(300, 'n'), "File name too long", false},
        {"Init.con/remote", "Not a directory", true},
    };
    for (const auto& c : cases) {
        const std::string line = "terrainEditor.saveHeightMap " + c.name;
        const std::string warning =
            "\nSTREAM_WARNING: TerrainEditor.saveHeightMap: could not save \"korrin/levels/Tiny/" + c.name +
            ".raw\": cannot create a temporary file beside it (" + c.reason + "); the previous file is kept";
        if (c.remote)
            korrin::test::rconClient(port, "boss", "Pw7xQz", "[\"ConsoleMessage\", \"" + line + "\"]");
        else
            s.typed(line);
        EXPECT_TRUE(s.server.waitForOutput(warning, 1, 20)) << c.name << "\n" << s.server.out();
    }
    const fs::path level = game.dir() / "korrin/levels/Tiny";
    EXPECT_EQ(readFile(level / "Init.con"), init);
    for (const std::string& name : entriesOf(level)) EXPECT_NE(name.rfind("nnnn", 0), 0u) << name;
    s.server.send("quit\n");
    EXPECT_NE(s.server.waitForExit(), -1);
}

}  // namespace saves_program
