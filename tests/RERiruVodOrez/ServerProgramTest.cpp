// Starts the real server program on a copy of the sample game and checks what it prints and
// writes, and the exit status of each way its run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ServerProcess.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;
using korrin::test::contains;
using korrin::test::RunResult;
using korrin::test::ServerProcess;

TEST(ServerProgram, StandardInputEndsTheRun) {
    struct Case {
        std::string input;
        int status;
        const char* shown;
        const char* notShown;
    };
    const Case cases[] = {
        // An abort ends the program at once, and its status says so.
        {"debugabort\n", 2, "\n\n\nDEBUG ABORT.\n\n\n", "Game will exit"},
        {"debugabortnow\n", 2, "\n\n\nDEBUG ABORT NOW.\n\n\n", "Game will exit"},
        // The console's exit ends the main loop; a stop that saved the settings has status 0.
        {"quit\n", 0, "*** Game will exit! ***", "DEBUG ABORT"},
        {"exit\n", 0, "*** Game will exit! ***", "DEBUG ABORT"},
        // The abort words count only as the whole buffer.
        {" debugabort\nquit\n", 0, "*** Game will exit! ***", "DEBUG ABORT"},
        {"\ndebugabort\nquit\n", 0, "*** Game will exit! ***", "DEBUG ABORT"},
        // 511 characters without a line end are thrown away; the rest forms a line of its own.
        {std::string(600, 'x') + "\nquit\n", 0, "\nSTREAM_WARNING: stdin has too much data. Tossing it...\n",
         "DEBUG ABORT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.substr(0, 40));
        ServerProcess server;
        RunResult r = server.run("", c.input);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        EXPECT_TRUE(contains(r.out, c.shown)) << r.out;
        EXPECT_FALSE(contains(r.out, c.notShown)) << r.out;
        // The engine came up before the end: the start-up banner and the system information.
        EXPECT_TRUE(contains(r.out, "\nSTREAM_DEBUG: KORRIN (Ver:1/1)")) << r.out;
        EXPECT_TRUE(contains(r.out, "\nSTREAM_LOG: SystemInfo:")) << r.out;
        // The mod's init script ran: its mod path loaded the mod's lexicon.
        EXPECT_TRUE(contains(r.out, "\nSTREAM_DEBUG: Loaded lexicon \"mods/KORRIN/lexiconAll.dat")) << r.out;
    }
}

// A stop whose save of the admin settings fails (a folder stands where the file goes) says so in
// its status, 3, beside the warning that names the file: a service manager sees that the stop
// lost what it should have kept.
TEST(ServerProgram, AStopThatCannotSaveTheAdminSettingsEndsWithItsOwnStatus) {
    ServerProcess server;
    const fs::path settings = server.dir() / "mods/KORRIN/Settings/AdminSettings.con";
    fs::remove(settings);
    fs::create_directory(settings);
    RunResult r = server.run("", "quit\n");
    EXPECT_EQ(r.status, 3) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "\nSTREAM_WARNING: Could not save \"mods/KORRIN/Settings/AdminSettings.con\""))
        << r.out;
}

TEST(ServerProgram, LogFilesAreNamedAfterTheHostUnderTheModFolder) {
    std::string host = korrin::test::lookUpHostName();
    ASSERT_FALSE(host.empty());
    struct Case {
        const char* args;
        const char* logFolder;
    };
    const Case cases[] = {{"", "mods/KORRIN/Logs"}, {"+game Other", "mods/Other/Logs"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ServerProcess server;
        fs::copy(server.dir() / "mods" / "KORRIN", server.dir() / "mods" / "Other", fs::copy_options::recursive);
        RunResult r = server.run(c.args, "debugabort\n");
        EXPECT_EQ(r.status, 2) << r.out << r.err;
        EXPECT_TRUE(contains(r.out, "\nSTREAM_DEBUG: Running on computer " + host + "\n")) << r.out;
        // Created as Debug_<host>.log and QvLog_<host>.log; the hosted start renames both after
        // its session, <host>_<date>_<time>_Server.
        fs::path logs = server.dir() / c.logFolder;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(logs)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        ASSERT_EQ(names.size(), 2u);
        const std::string prefixes[] = {"Debug_" + host + "_", "Log_" + host + "_"};
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(names[i].rfind(prefixes[i], 0), 0u) << names[i];
            EXPECT_TRUE(names[i].size() > 11 && names[i].compare(names[i].size() - 11, 11, "_Server.log") == 0)
                << names[i];
        }
    }
}

TEST(ServerProgram, MissingModInitScriptEndsStartUp) {
    struct Case {
        const char* args;
        bool removeInit;
        const char* script;  // null: the script is found and the server starts
    };
    const Case cases[] = {
        {"", true, "mods/KORRIN/init.con"},
        {"+game Nope", false, "mods/Nope/init.con"},
        {"+game '\"\"'", false, "mods/init.con"},
        {"+game /KORRIN/", false, nullptr},  // mods//KORRIN// collapses to mods/KORRIN/
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ServerProcess server;
        if (c.removeInit) fs::remove(server.dir() / "mods" / "KORRIN" / "init.con");
        RunResult r = server.run(c.args, "debugabort\n");
        // A start without its mod does not serve: status 1; a found one serves until the abort.
        EXPECT_EQ(r.status, c.script ? 1 : 2) << r.out << r.err;
        std::string message = "\nSTREAM_ERROR: Couldn't find: ";
        if (c.script) {
            EXPECT_TRUE(contains(r.out, message + c.script + " - Please check your working directory!")) << r.out;
            EXPECT_FALSE(contains(r.out, "DEBUG ABORT")) << r.out;
        } else {
            EXPECT_FALSE(contains(r.out, message)) << r.out;
            EXPECT_TRUE(contains(r.out, "DEBUG ABORT")) << r.out;
        }
    }
}

TEST(ServerProgram, CommandLineOptionsAreEchoedAndParsed) {
    struct Case {
        const char* args;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        // Unknown keys, wrong case and a key without value are skipped without a message.
        {"+Restart 1 +bogus 2 +game",
         {"CommandLine: +Restart 1 +bogus 2 +game\n", "CommandString numargs0\n", "Running on computer"},
         {"Key: "}},
        // A quoted value keeps its blank; a '+' inside a value starts a new option.
        {"+playerName '\"John Smith\"' +config a+game b",
         {"Key: 7 +John Smith\n", "Key: 18 +a+game\n", "Key: 19 +b\n", "CommandString numargs3\n"},
         {}},
        // A quote without its closing quote makes the option unrecognised.
        {"+playerName '\"John'", {"CommandString numargs0\n"}, {"Key: 7"}},
        // Passwords never reach standard output.
        {"+password hunter2 +reconnectPassword swordfish",
         {"Key: 8 +\n", "Key: 20 +\n", "\nSTREAM_WARNING: ** got reconnectpasswd \n"},
         {"hunter2", "swordfish"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ServerProcess server;
        fs::copy(server.dir() / "mods" / "KORRIN", server.dir() / "mods" / "b", fs::copy_options::recursive);
        // "+config a+game" names the settings script a+game.con: the same settings, so the server
        // serves on this test's own port, not on the default one another program may hold.
        const fs::path settings = server.dir() / "mods" / "KORRIN" / "Settings";
        fs::copy_file(settings / "ServerSettings.con", settings / "a+game.con");
        RunResult r = server.run(c.args, "debugabort\n");
        EXPECT_EQ(r.status, 2) << r.out << r.err;
        for (const std::string& p : c.present) EXPECT_TRUE(contains(r.out, p)) << p << "\n" << r.out;
        for (const std::string& a : c.absent) EXPECT_FALSE(contains(r.out + r.err, a)) << a << "\n" << r.out;
    }
}

TEST(ServerProgram, EarlyExitOptionsLeaveTheEngineUntouched) {
    const char* const options[] = {"+exeInfo 1", "+makeArchive x", "+restoreFolder y", "+checkForPatch 1"};
    for (const char* args : options) {
        SCOPED_TRACE(args);
        ServerProcess server;
        RunResult r = server.run(args, "");
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_FALSE(contains(r.out, "Running on computer")) << r.out;
        EXPECT_FALSE(fs::exists(server.dir() / "mods" / "KORRIN" / "Logs"));
    }
}

TEST(ServerProgram, ArchivePathLinesFollowTheModPathsOfTheCurrentCustomGame) {
    struct Case {
        const char* args;
        std::vector<std::string> folders;  // in mount order
    };
    const Case cases[] = {
        {"", {"mods/KORRIN/Archives/"}},
        // Found by the scan of Mods: its own path first, then the one it builds on; a path
        // declared twice is mounted twice.
        {"+game Other", {"mods/Other/Archives/", "mods/KORRIN/Archives/", "mods/KORRIN/Archives/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ServerProcess server;
        fs::path mods = server.dir() / "mods";
        fs::create_directories(mods / "Other");
        std::ofstream(mods / "Other" / "init.con")
            << "game.addModPath mods/Other/\ngame.addModPath mods/KORRIN/\ngame.addModPath mods/KORRIN/\n";
        RunResult r = server.run(c.args, "quit\n");
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        std::string expected;
        for (const std::string& f : c.folders) expected += "\nSTREAM_WARNING: path to load archives from: " + f;
        std::string lines;
        for (size_t p = r.out.find("\nSTREAM_WARNING: path to load archives from: "); p != std::string::npos;
             p = r.out.find("\nSTREAM_WARNING: path to load archives from: ", p + 1)) {
            size_t end = r.out.find('\n', p + 1);
            lines += r.out.substr(p, end - p);
        }
        EXPECT_EQ(lines, expected) << r.out;
    }
}

TEST(ServerProgram, ModArchivesAreMountedInTheirOrder) {
    ServerProcess server;
    fs::path archives = server.dir() / "mods" / "KORRIN" / "Archives";
    fs::path pack = server.dir() / "pack";
    // Each archive is packed by the independent writer from a folder of its own.
    auto packArchive = [&](const std::string& archive, const std::string& entry, const std::string& text) {
        fs::remove_all(pack);
        fs::create_directories((pack / entry).parent_path());
        std::ofstream(pack / entry) << text;
        fs::create_directories((archives / archive).parent_path());
        std::string command = "/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/zpk.py pack '" +
                              (archives / archive).string() + "' '" + pack.string() + "' --lzo";
        ASSERT_EQ(std::system(command.c_str()), 0);
    };
    // Each script stores a word in a property of the current custom game; reading the properties
    // back on standard input shows which scripts were found.
    packArchive("texture_001.zpk", "texture/pick.con", "game.customGameName from_patch\n");
    packArchive("texture.zpk", "texture/pick.con", "game.customGameName from_base\n");
    packArchive("Korrin/game.zpk", "Korrin/game/only.con", "game.customGameVersion from_game\n");
    packArchive("Korrin/Levels/Cove.zpk", "Korrin/Levels/Cove/init.con", "game.customGameInfo from_level\n");
    fs::remove_all(pack);

    RunResult r = server.run("",
                             "run texture/pick\nrun Korrin/game/only\nrun Korrin/Levels/Cove/init\n"
                             "game.customGameName\ngame.customGameVersion\ngame.customGameInfo\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // An archive ending in _001 is mounted before (and so overrides) the one without it.
    EXPECT_TRUE(contains(r.out, "from_patch")) << r.out;
    EXPECT_FALSE(contains(r.out, "from_base")) << r.out;
    EXPECT_TRUE(contains(r.out, "from_game")) << r.out;
    // The levels folder of the archives is a merge directory: every archive in it is mounted.
    EXPECT_TRUE(contains(r.out, "from_level")) << r.out;
}

TEST(ServerProgram, WorldSizeSetsUpTheObjectGrid) {
    ServerProcess server;
    RunResult r = server.run("", "console.worldsize 2048\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The hosted level's init script sets its own size first; the typed command builds anew.
    const size_t level = r.out.find("\nSTREAM_DEBUG: initQuadTreeCuller(). mid:256/0/256 radius:618.039");
    const size_t typed = r.out.find("\nSTREAM_DEBUG: initQuadTreeCuller(). mid:1024/0/1024 radius:2448.15");
    EXPECT_NE(level, std::string::npos) << r.out;
    EXPECT_NE(typed, std::string::npos) << r.out;
    EXPECT_LT(level, typed);
}

TEST(ServerProgram, HostingLoadsTheLevelThroughTheGameBase) {
    ServerProcess server;
    RunResult r = server.run("", "quit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("\nSTREAM_LOG: Version v1.31 "), std::string::npos) << r.out;
    size_t at = 0;
    for (const char* line :
         {"\nFORMAT_DEBUG: StartServer", "\nSTREAM_DEBUG: loadAllConFiles from objects/",
          "\nSTREAM_DEBUG: Run precache.con", "\nSTREAM_DEBUG: precache.con ends",
          "\nSTREAM_DEBUG: NumTemplates loaded 76 check sum is 11", "\nFORMAT_WARNING: Server is up and running"}) {
        size_t found = r.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " missing or out of order in:\n" << r.out;
        at = found;
    }
    // Tiny sets its level check; Outpost without its check is warned about.
    EXPECT_EQ(r.out.find("The setLevelCheck should be set"), std::string::npos);
    korrin::test::removeLevelCheck(server.dir() / "korrin/levels/Outpost/Init.con");
    std::ofstream(server.dir() / "mods/KORRIN/Settings/maplist.con")
        << "game.addLevel Tiny\ngame.addLevel Outpost\ngame.setCurrentLevel Outpost\n";
    r = server.run("", "quit\n");
    EXPECT_NE(r.out.find("\nFORMAT_WARNING: The setLevelCheck should be set to improve security for level "
                         "korrin/levels/Outpost/"),
              std::string::npos)
        << r.out;
}
