// The real program as a new admin meets it on the sample: a damaged ban list keeps every ban, and
// one with lines the console refuses keeps them beside the list, a ban typed while the list cannot
// be rewritten is kept beside it, a map list skips the levels it
// cannot play, settings say which value they took, the log shows what the remote console did
// without a line typed on standard input and ends each frame and every stop at a line end, and a
// settings file named on the command line that cannot be opened or is refused ends the start.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "ClientReport.h"
#include "ServerProcess.h"
#include "support/TextCount.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::ServerProcess;

namespace {

const char* const kReady = "\nSTREAM_LOG: Level:";

std::string ban(const std::string& address) { return "admin.addAddressToBanList " + address + "\n"; }

// The end of a log, for a message.
std::string tailOf(const std::string& log) { return log.substr(log.size() - std::min<size_t>(log.size(), 300)); }

}  // namespace

// A ban list the rewrite would lose lines of keeps them: four valid bans around a line with a zero
// byte, and three around two lines the console refuses (an extra word, a host name). The start
// loads the bans, keeps the old file as banlist.con.bad and warns once naming it and the (first)
// line; one more ban then writes the loaded ones and the new one, and the kept copy still holds the
// file byte for byte.
TEST(AdminProgram, ABanListWithALineTheRewriteWouldLoseKeepsTheOldFile) {
    const std::string kept = "the readable bans are loaded, the file as it was is kept in Settings/banlist.con.bad";
    const struct {
        std::string file, warning;
        std::vector<std::string> loaded;
    } cases[] = {
        {ban("10.0.0.1") + ban("10.0.0.2") + std::string("admin.addAddressToBanList 10.0\0.0.3\n", 36) +
             ban("10.0.0.4") + ban("10.0.0.5"),
         "line 3 cannot be read (it holds a zero byte); " + kept,
         {"10.0.0.1", "10.0.0.2", "10.0.0.4", "10.0.0.5"}},
        {ban("10.0.0.1") + ban("10.0.0.2 extra") + ban("10.0.0.3") + ban("banned.example.org") + ban("10.0.0.5"),
         "line 2 and 1 more line are not bans the list keeps (admin.addAddressToBanList and an address of four "
         "dotted numbers); " +
             kept + " and the ban list is written anew",
         {"10.0.0.1", "10.0.0.3", "10.0.0.5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        ServerProcess game;
        const fs::path settings = game.dir() / "mods/KORRIN/Settings";
        std::ofstream(settings / "banlist.con", std::ios::binary) << c.file;
        BackgroundServer server(game.dir());
        const std::string warning = "STREAM_WARNING: Settings/banlist.con: " + c.warning;
        ASSERT_TRUE(server.waitForOutput(warning)) << server.out() << server.err();
        std::string listed, written;
        for (const std::string& address : c.loaded) {
            listed += address + ":0\n";
            written += ban(address);
        }
        server.send("admin.listBannedAddresses\n");
        ASSERT_TRUE(server.waitForOutput(listed)) << server.out();
        EXPECT_EQ(korrin_test::occurrences(server.out(), warning), 1) << server.out();
        EXPECT_EQ(readFile(settings / "banlist.con.bad"), c.file);
        EXPECT_EQ(readFile(settings / "banlist.con"), written);

        server.send("admin.addAddressToBanList 10.0.0.9\n");
        ASSERT_TRUE(server.waitForOutput("Address 10.0.0.9 added to banList")) << server.out();
        EXPECT_EQ(readFile(settings / "banlist.con"), written + ban("10.0.0.9"));
        EXPECT_EQ(readFile(settings / "banlist.con.bad"), c.file);
        server.send("quit\n");
        EXPECT_EQ(server.waitForExit(), 0);
        EXPECT_EQ(korrin_test::occurrences(server.out(), "banlist.con: line"), 1);
    }
}

// Two starts in a row, each with lines of its own that the console refuses: the second adds its
// lines to the copy the first kept, each line once, and its warning names the copy. Before, the
// second start's copy replaced the first's, and the first file's refused lines were in no file.
TEST(AdminProgram, RefusedBanLinesOfEveryStartAreKept) {
    ServerProcess game;
    const fs::path settings = game.dir() / "mods/KORRIN/Settings";
    const std::string first = ban("10.0.0.1") + ban("10.0.0.2 extra") + ban("banned.example.org");
    const std::string second =
        ban("10.0.0.3") + ban("10.0.0.2 extra") + "admin.addAddressToBanList\n" + ban("10.0.0.4");
    std::ofstream(settings / "banlist.con", std::ios::binary) << first;
    const korrin::test::RunResult one = game.run("", "quit\n");
    EXPECT_TRUE(contains(one.out, "the file as it was is kept in Settings/banlist.con.bad")) << tailOf(one.out);
    std::ofstream(settings / "banlist.con", std::ios::binary) << second;
    const korrin::test::RunResult two = game.run("", "quit\n");
    EXPECT_TRUE(contains(two.out,
                         "the file's lines are kept in Settings/banlist.con.bad beside those an earlier "
                         "start kept there"))
        << tailOf(two.out);
    EXPECT_EQ(readFile(settings / "banlist.con.bad"),
              first + ban("10.0.0.3") + "admin.addAddressToBanList\n" + ban("10.0.0.4"));
    EXPECT_EQ(readFile(settings / "banlist.con"), ban("10.0.0.3") + ban("10.0.0.4"));

    // A third start that refuses only lines the copy holds leaves the copy as it was.
    std::ofstream(settings / "banlist.con", std::ios::binary) << ban("banned.example.org");
    const std::string copy = readFile(settings / "banlist.con.bad");
    game.run("", "quit\n");
    EXPECT_EQ(readFile(settings / "banlist.con.bad"), copy);
}

// A ban list left as it is for the run (its copy banlist.con.bad cannot be kept: a folder of that
// name stands there): a ban typed then goes to banlist.con.added, which the start's warning names,
// and is in force after a map change, after the stop and at the next start, while banlist.con
// stays byte for byte. The first start that can keep the copy writes the ban into the list and
// empties the added file. Where banlist.con.added cannot be written either (a folder), the typed
// ban holds for the run, the map change hands it on, and the stop ends with status 3. Before, the
// ban was gone after the map change and after the stop, which ended 0.
TEST(AdminProgram, ABanTypedWhileTheListIsLeftAsItIsOutlivesTheRun) {
    ServerProcess game;
    const fs::path settings = game.dir() / "mods/KORRIN/Settings";
    // The end of a round, and so a map change, lasts a second.
    std::ofstream(game.dir() / "korrin/levels/Tiny/conquest.con", std::ios::app) << "Game.timeBeforeRestartMap 1\n";
    const std::string list = ban("10.0.0.1") + ban("banned.example.org");
    std::ofstream(settings / "banlist.con", std::ios::binary) << list;
    fs::create_directory(settings / "banlist.con.bad");
    {
        BackgroundServer server(game.dir());
        ASSERT_TRUE(
            server.waitForOutput("so it is not rewritten while the server runs; bans added meanwhile are kept "
                                 "in Settings/banlist.con.added, which the next start reads after it"))
            << server.out();
        server.send("admin.addAddressToBanList 11.11.11.11\n");
        ASSERT_TRUE(server.waitForOutput("Address 11.11.11.11 added to banList")) << server.out();
        EXPECT_EQ(readFile(settings / "banlist.con.added"), ban("11.11.11.11"));
        server.send("admin.changeMap Outpost\n");
        ASSERT_TRUE(server.waitForOutput(std::string(kReady) + "korrin/levels/Outpost/")) << server.out();
        EXPECT_EQ(korrin::test::Typist(server)("admin.listBannedAddresses"), "10.0.0.1:0\n11.11.11.11:0");
        server.send("quit\n");
        EXPECT_EQ(server.waitForExit(), 0);
    }
    EXPECT_EQ(readFile(settings / "banlist.con"), list);
    const korrin::test::RunResult again = game.run("", "admin.listBannedAddresses\nquit\n");
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(contains(again.out, "10.0.0.1:0\n11.11.11.11:0")) << tailOf(again.out);
    EXPECT_EQ(readFile(settings / "banlist.con"), list);

    fs::remove(settings / "banlist.con.bad");
    EXPECT_EQ(game.run("", "quit\n").status, 0);
    EXPECT_EQ(readFile(settings / "banlist.con"), ban("10.0.0.1") + ban("11.11.11.11"));
    EXPECT_EQ(readFile(settings / "banlist.con.bad"), list);
    EXPECT_EQ(readFile(settings / "banlist.con.added"), "");

    // Neither the list nor the added bans' file can be written.
    std::ofstream(settings / "banlist.con", std::ios::binary) << list;
    fs::remove(settings / "banlist.con.bad");
    fs::remove(settings / "banlist.con.added");
    fs::create_directory(settings / "banlist.con.bad");
    fs::create_directory(settings / "banlist.con.added");
    // The ban holds for the run, across a map change too, and the stop ends with status 3 (before,
    // the map change lost it and the stop ended 0).
    BackgroundServer unsaved(game.dir());
    ASSERT_TRUE(unsaved.waitForOutput(kReady)) << unsaved.out();
    unsaved.send("admin.addAddressToBanList 12.12.12.12\n");
    ASSERT_TRUE(
        unsaved.waitForOutput("STREAM_WARNING: Settings/banlist.con.added: the ban list's change is not "
                              "saved: it holds in this run"))
        << unsaved.out();
    unsaved.send("admin.changeMap Outpost\n");
    ASSERT_TRUE(unsaved.waitForOutput(std::string(kReady) + "korrin/levels/Outpost/")) << unsaved.out();
    EXPECT_EQ(korrin::test::Typist(unsaved)("admin.listBannedAddresses"), "10.0.0.1:0\n12.12.12.12:0");
    unsaved.send("quit\n");
    EXPECT_EQ(unsaved.waitForExit(), 3) << tailOf(unsaved.out());
    EXPECT_EQ(readFile(settings / "banlist.con"), list);
}

// Each frame's write ends at a line end: on Outpost with a zero-byte ban list, the ban list's
// warning, written after the ready line, is a whole line in the redirected log while the server
// runs on (a reader by lines, tail -f | grep, sees the last line at once). The log named the game
// port.
TEST(AdminProgram, TheLogEndsAtALineEndAfterEachFrame) {
    ServerProcess game;
    const int port = game.serveOnLoopback();
    const fs::path settings = game.dir() / "mods/KORRIN/Settings";
    std::ofstream(settings / "maplist.con")
        << "game.addLevel Tiny\ngame.addLevel Outpost\ngame.setCurrentLevel Outpost\n";
    std::ofstream(settings / "banlist.con", std::ios::binary)
        << ban("10.0.0.1") << std::string("admin.addAddressToBanList 10.0\0.0.3\n", 36);
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Outpost/")) << server.out() << server.err();
    const std::string warning =
        "Settings/banlist.con: line 2 cannot be read (it holds a zero byte); "
        "the readable bans are loaded, the file as it was is kept in Settings/banlist.con.bad";
    ASSERT_TRUE(server.waitForOutput(warning, 1, 10)) << server.out();
    // The frames after it print nothing more for a while; whatever their last write was, it ended
    // its line (before, the log's last line stayed open until the server stopped).
    bool atLineEnd = false;
    for (int tries = 0; tries < 100 && !atLineEnd; ++tries) {
        atLineEnd = server.out().back() == '\n';
        if (!atLineEnd) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(atLineEnd) << tailOf(server.out());
    EXPECT_TRUE(contains(server.out(), warning + " and the ban list is written anew\n")) << server.out();
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_LOG: Game clients connect on UDP port " + std::to_string(port) +
                                           "\nFORMAT_WARNING: Server is up and running"))
        << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
}

// The log's last byte is a line end after every stop: quit typed on standard input, SIGTERM, and a
// start that ends by itself (a settings file that cannot be opened). Before, the lines the stop
// printed last stayed without one, and a reader by lines lost the last of them.
TEST(AdminProgram, TheLogEndsAtALineEndAfterEveryStop) {
    for (const char* stop : {"quit", "SIGTERM"}) {
        SCOPED_TRACE(stop);
        ServerProcess game;
        BackgroundServer server(game.dir());
        ASSERT_TRUE(server.waitForOutput(kReady)) << server.out() << server.err();
        if (std::string(stop) == "quit")
            server.send("quit\n");
        else
            ::kill(server.pid(), SIGTERM);
        EXPECT_EQ(server.waitForExit(), 0);
        const std::string out = server.out();
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), '\n') << tailOf(out);
    }
    ServerProcess game;
    const korrin::test::RunResult r = game.run("+config missing.con", "");
    EXPECT_EQ(r.status, 1) << r.out;
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.back(), '\n') << tailOf(r.out);
}

// "+config" naming a settings file that cannot be opened, or a name the server refuses (one in a
// sub-folder, which is there; one longer than 64 characters), ends the start with one error naming
// it and status 1: no server starts on the sample's settings (another port, no join password).
TEST(AdminProgram, AConfigFileThatCannotBeOpenedOrIsRefusedEndsTheStart) {
    const std::string refused =
        "\" refused: the server settings file is one plain file name of at most 64 "
        "characters in the settings folder: the server does not start\n";
    const std::string longName(65, 'c');
    const struct {
        std::string name, error;
    } cases[] = {
        {"missing.con",
         "+config missing.con: the server settings file \"mods/KORRIN/Settings/missing.con\" cannot be opened: the "
         "server does not start\n"},
        // A name without a dot is the script the console runs, Server2.con: a file named
        // Server2 alone is not read (before, it let the start go on, on the sample's settings).
        {"Server2",
         "+config Server2.con: the server settings file \"mods/KORRIN/Settings/Server2.con\" cannot be opened: the "
         "server does not start\n"},
        {"sub/Server2.con", "+config \"sub/Server2.con" + refused},
        {longName, "+config \"" + longName + refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerProcess game;
        const fs::path settings = game.dir() / "mods/KORRIN/Settings";
        fs::create_directory(settings / "sub");
        fs::copy_file(settings / "ServerSettings.con", settings / "sub/Server2.con");
        fs::copy_file(settings / "ServerSettings.con", settings / "Server2");
        korrin::test::RunResult r = game.run("+config " + c.name, "quit\n");
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_EQ(korrin_test::occurrences(r.out, "STREAM_ERROR: "), 1) << r.out;
        EXPECT_TRUE(contains(r.out, "\nSTREAM_ERROR: " + c.error)) << r.out;
        EXPECT_FALSE(contains(r.out, "Couldn't open console script")) << r.out;
        EXPECT_FALSE(contains(r.out, "Server is up and running")) << r.out;
    }
}

// A map change after the admin mistyped the game port and a player id: the port that is no port is
// not what the restart saves, so the new run serves on the same port; the id that is no whole
// number kicked and banned nobody, so the client with id 0 is sent off only by the restart (25, not
// a kick's 21) and joins the new run from the same address.
TEST(AdminProgram, AMapChangeAfterMistypedPortsAndIdsServesTheSameClientOnTheSamePort) {
    korrin_test::ServedGame game;
    ASSERT_GT(game.port, 0);
    BackgroundServer& server = *game.server;
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/conquest.con")) << server.out();
    korrin_test::ClientsUntilStopped client(game.port, std::string("--levelcheck ") + korrin_test::kTinyLevelCheck,
                                            game.files.dir() / "client.pid");
    ASSERT_GE(korrin::test::waitForConnection(server, " connection ready"), 0) << server.out();
    server.send(
        "game.timeBeforeRestartMap 1\ngame.setServerPort 99999\ngame.setServerPort abc\nadmin.kickPlayer abc\n"
        "admin.banPlayer 0x1\nadmin.changeMap Outpost\n");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Outpost/conquest.con")) << server.out();
    const std::vector<korrin_test::ClientLine> before = client.stop();
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].field("disconnect"), "25") << before[0].text;
    const std::vector<korrin_test::ClientLine> after =
        korrin_test::runClients(game.port, "--seconds 1 --levelcheck 2271560481");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].field("level"), "korrin/levels/Outpost/") << after[0].text;
    EXPECT_EQ(after[0].field("ready"), "yes") << after[0].text;
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
}

// A map list whose current level has no archive, followed by one with its archive but no Init.con:
// each is named once and the next playable level is played; a list with no playable level stops
// the start with an error and an exit status other than 0.
TEST(AdminProgram, TheMapListSkipsLevelsItCannotPlayAndFailsWithoutOne) {
    ServerProcess game;
    const fs::path settings = game.dir() / "mods/KORRIN/Settings";
    const fs::path archives = game.dir() / "mods/KORRIN/Archives/Korrin/Levels";
    fs::copy_file(archives / "Tiny.zpk", archives / "Hollow.zpk");
    std::ofstream(settings / "maplist.con") << "game.addLevel Tiny\ngame.addLevel Nosuch\ngame.addLevel Hollow\n"
                                               "game.addLevel Outpost\ngame.setCurrentLevel Nosuch\n";
    {
        BackgroundServer server(game.dir());
        ASSERT_TRUE(server.waitForOutput(kReady)) << server.out() << server.err();
        const std::string out = server.out();
        EXPECT_EQ(korrin_test::occurrences(out,
                                           "STREAM_WARNING: maplist.con: the level Nosuch is skipped: it has no "
                                           "archive mods/KORRIN/Archives/Korrin/Levels/Nosuch.zpk"),
                  1)
            << out;
        EXPECT_EQ(korrin_test::occurrences(out,
                                           "STREAM_WARNING: maplist.con: the level Hollow is skipped: it has no "
                                           "korrin/levels/Hollow/Init.con"),
                  1)
            << out;
        EXPECT_TRUE(contains(out, "\nSTREAM_LOG: Level:korrin/levels/Outpost/")) << out;
        server.send("quit\n");
        EXPECT_EQ(server.waitForExit(), 0);
    }
    std::ofstream(settings / "maplist.con")
        << "game.addLevel Nosuch\ngame.addLevel Hollow\ngame.setCurrentLevel Nosuch\n";
    const korrin::test::RunResult r = game.run("", "");
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(contains(r.out, "STREAM_ERROR: maplist.con: no level of the map list can be played")) << r.out;
    EXPECT_FALSE(contains(r.out, "Server is up and running")) << r.out;
}

// Capture the flag over a map list whose levels are not played in it: Tiny's game types do not
// offer it, and Outpost's do but its ctf.con is gone. Each is named once with the mode, no level
// is left, and the start ends with the error and status 1.
TEST(AdminProgram, AMapListWithNoLevelOfTheModeSkipsEachAndDoesNotStart) {
    ServerProcess game;
    korrin_test::replaceInFile(korrin::test::settingsFile(game.dir()), "game.serverGamePlayMode GPM_CQ\n",
                               "game.serverGamePlayMode GPM_CTF\n");
    ASSERT_TRUE(fs::remove(game.dir() / "korrin/levels/Outpost/ctf.con"));
    const korrin::test::RunResult r = game.run("", "quit\n");
    EXPECT_EQ(r.status, 1);
    for (const char* skipped : {"Tiny is skipped: its game types (korrin/levels/Tiny/GameTypes/) do not offer ctf\n",
                                "Outpost is skipped: it has no korrin/levels/Outpost/ctf.con for ctf\n"})
        EXPECT_EQ(korrin_test::occurrences(r.out, std::string("\nSTREAM_WARNING: maplist.con: the level ") + skipped),
                  1)
            << r.out;
    EXPECT_TRUE(contains(r.out, "STREAM_ERROR: maplist.con: no level of the map list can be played")) << r.out;
    EXPECT_FALSE(contains(r.out, "Server is up and running")) << r.out;
    EXPECT_FALSE(contains(r.out, "Couldn't open console script")) << r.out;
}

// Settings typed on the console that take another value than the text (an unknown name, a clamp,
// no number, a number with more after it, a truth value other than 0 or 1) keep the value they
// always took and say so in one warning naming the command, the text and the value; so does a
// player limit below 1, which the game does not take; a value taken as typed says nothing, and a
// non-finite number is still refused. A server name longer than the
// browsers show, from the settings script, is cut with the same warning.
TEST(AdminProgram, EverySettingThatTakesAnotherValueSaysWhichOne) {
    ServerProcess game;
    const std::string longName(40, 'N');
    std::ofstream(game.dir() / "mods/KORRIN/Settings/ServerSettings.con", std::ios::app)
        << "\ngame.serverName " << longName << "\n";
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput(kReady)) << server.out() << server.err();
    EXPECT_EQ(korrin_test::occurrences(server.out(), "STREAM_WARNING: game.serverName: \"" + longName +
                                                         "\" is taken as " + std::string(31, 'N')),
              1)
        << server.out();
    korrin::test::Typist typed(server);
    struct Case {
        std::string setting, text, taken;  // taken: the value read back
        bool warned;                       // a warning "<setting>: "<text>" is taken as <taken>"
    } cases[] = {
        {"game.serverGamePlayMode", "GPM_COOOP", "GPM_CQ", true},
        {"game.serverGamePlayMode", "GPM_COOP", "GPM_COOP", false},
        {"game.serverMaxPlayers", "500", "64", true},
        {"game.serverMaxPlayers", "24", "24", false},
        // A limit below 1 is kept, and the warning says what the game makes of it (below).
        {"game.serverMaxPlayers", "0", "0", true},
        {"game.serverMaxPlayers", "-5", "-5", true},
        {"game.serverSpawnTime", "twenty", "0", true},
        {"game.serverSpawnTime", "12abc", "12", true},
        {"game.serverSpawnTime", "2.5", "2", true},
        {"game.serverSpawnTime", "99999999999", "2147483647", true},
        {"game.serverSpawnTime", "15", "15", false},
        {"game.serverInternet", "2", "0", true},
        {"game.serverInternet", "yes", "0", true},
        {"game.serverKickBack", "0.5x", "0.5", true},
        {"game.serverKickBack", "0.25", "0.25", false},
        {"admin.voteMapMajority", "0.7", "0.7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting + " " + c.text);
        // The warnings come before the typed lines' answers: what the line made the server print.
        const size_t before = server.out().size();
        typed(c.setting + " " + c.text);
        const std::string answer = server.out().substr(before);
        const std::string warning = "STREAM_WARNING: " + c.setting + ": \"" + c.text + "\" is taken as " + c.taken;
        EXPECT_EQ(korrin_test::occurrences(answer, warning), c.warned ? 1 : 0) << answer;
        EXPECT_EQ(korrin_test::occurrences(answer, "is taken as"), c.warned ? 1 : 0) << answer;
        EXPECT_TRUE(contains(typed(c.setting), c.taken));
    }
    EXPECT_TRUE(contains(server.out(),
                         "\nSTREAM_WARNING: game.serverMaxPlayers: \"-5\" is taken as -5, a player "
                         "limit below 1: the game keeps its own limit of 16 players, and the browsers "
                         "show -5\n"))
        << server.out();
    // The model: a non-finite number is refused, and the old value stays.
    const size_t before = server.out().size();
    typed("game.serverKickBack nan");
    const std::string refused = server.out().substr(before);
    EXPECT_TRUE(contains(refused, "game.serverKickBack: \"nan\" refused: not a finite number")) << refused;
    EXPECT_FALSE(contains(refused, "is taken as")) << refused;
    EXPECT_TRUE(contains(typed("game.serverKickBack"), "0.25"));
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
}

// A warning the remote console's handler writes (a refused path) reaches the log within the frame
// that wrote it, with no line typed on standard input after the request.
TEST(AdminProgram, ARefusedRemoteRequestIsInTheLogWithoutAStandardInputLine) {
    ServerProcess game;
    const int port = korrin::test::freeTcpPort();
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput(kReady)) << server.out() << server.err();
    server.send("admin.enableRemoteConsole boss Pw7xQz " + std::to_string(port) + "\n");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: initServices")) << server.out();
    // The client stays connected, waiting for a batch that never comes, so that nothing it does
    // afterwards (a close) makes the server print another line.
    auto reply = std::async(std::launch::async, [port] {
        return korrin::test::rconClient(port, "boss", "Pw7xQz", "[\"ConsoleMessage\", \"game.gameLevelPath /etc/\"]",
                                        "--expect-batches 1");
    });
    EXPECT_TRUE(server.waitForOutput("STREAM_WARNING: game.gameLevelPath: path \"/etc/\" refused", 1, 10))
        << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
    EXPECT_TRUE(contains(reply.get(), "\"batches\": [[\"\"]")) << server.out();
}
