// The real program as a new admin meets it on the sample: a damaged ban list keeps every ban, a map
// list skips the levels it cannot play, settings say which value they took, and the log shows what
// the remote console did without a line typed on standard input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ServerProcess.h"
#include "TextCount.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::ServerProcess;

namespace {

const char* const kReady = "\nSTREAM_LOG: Level:";

std::string ban(const std::string& address) { return "admin.addAddressToBanList " + address + "\n"; }

}  // namespace

// Four valid bans around a line with a zero byte: the start loads all four, keeps the old file as
// banlist.con.bad and warns once naming it and the line; one more ban then writes the four and the
// new one, and the kept copy still holds the file byte for byte.
TEST(AdminProgram, ABanListWithAZeroByteKeepsEveryBanAndTheOldFile) {
    ServerProcess game;
    const fs::path settings = game.dir() / "mods/KORRIN/Settings";
    const std::string damaged =
        ban("10.0.0.1") + ban("10.0.0.2") + std::string("admin.addAddressToBanList 10.0\0.0.3\n", 36) +
        ban("10.0.0.4") + ban("10.0.0.5");
    std::ofstream(settings / "banlist.con", std::ios::binary) << damaged;
    BackgroundServer server(game.dir());
    const std::string warning = "STREAM_WARNING: Settings/banlist.con: line 3 cannot be read (it holds a zero byte); "
                                "the readable bans are loaded, the file as it was is kept in Settings/banlist.con.bad";
    ASSERT_TRUE(server.waitForOutput(warning)) << server.out() << server.err();
    server.send("admin.listBannedAddresses\n");
    ASSERT_TRUE(server.waitForOutput("10.0.0.1:0\n10.0.0.2:0\n10.0.0.4:0\n10.0.0.5:0\n")) << server.out();
    EXPECT_EQ(korrin_test::occurrences(server.out(), warning), 1) << server.out();
    EXPECT_EQ(readFile(settings / "banlist.con.bad"), damaged);
    const std::string four = ban("10.0.0.1") + ban("10.0.0.2") + ban("10.0.0.4") + ban("10.0.0.5");
    EXPECT_EQ(readFile(settings / "banlist.con"), four);

    server.send("admin.addAddressToBanList 10.0.0.9\n");
    ASSERT_TRUE(server.waitForOutput("Address 10.0.0.9 added to banList")) << server.out();
    EXPECT_EQ(readFile(settings / "banlist.con"), four + ban("10.0.0.9"));
    EXPECT_EQ(readFile(settings / "banlist.con.bad"), damaged);
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1);
    EXPECT_EQ(korrin_test::occurrences(server.out(), "banlist.con: line"), 1);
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
        EXPECT_EQ(korrin_test::occurrences(out, "STREAM_WARNING: maplist.con: the level Nosuch is skipped: it has no "
                                                "archive mods/KORRIN/Archives/Korrin/Levels/Nosuch.zpk"),
                  1)
            << out;
        EXPECT_EQ(korrin_test::occurrences(out, "STREAM_WARNING: maplist.con: the level Hollow is skipped: it has no "
                                                "korrin/levels/Hollow/Init.con"),
                  1)
            << out;
        EXPECT_TRUE(contains(out, "\nSTREAM_LOG: Level:korrin/levels/Outpost/")) << out;
        server.send("quit\n");
        EXPECT_EQ(server.waitForExit(), 1);
    }
    std::ofstream(settings / "maplist.con") << "game.addLevel Nosuch\ngame.addLevel Hollow\ngame.setCurrentLevel Nosuch\n";
    const korrin::test::RunResult r = game.run("", "");
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(contains(r.out, "STREAM_ERROR: maplist.con: no level of the map list can be played")) << r.out;
    EXPECT_FALSE(contains(r.out, "Server is up and running")) << r.out;
}
