// Profiles on the real program: the start-up runs the profile choice twice, "game.setProfile"
// makes a profile current for the next save, a typo on a running server changes nothing, a remote
// user names no path outside the game folder, and a choice of a missing profile restarts the
// program once onto Custom.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ServerProcess.h"
#include "support/TextCount.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::freeTcpPort;
using korrin::test::rconClient;
using korrin::test::readFile;
using korrin::test::ServerProcess;
using korrin::test::Typist;

namespace profile_program {

// Every file below the settings folder with its contents.
std::string settingsSnapshot(const fs::path& settings) {
    std::string all;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(settings))
        all += entry.path().string() + (entry.is_regular_file() ? "=" + readFile(entry.path()) : "/") + "\n";
    return all;
}

std::string pointerScript(const std::string& profile, const std::string& file) {
    return "rem ** " + profile + " **\nrun Profiles/" + profile + "/" + file + "\n";
}

TEST(ProfileProgram, TheConsoleChoosesTheProfileTheNextSaveWritesInto) {
    ServerProcess game;
    const fs::path settings = game.dir() / "mods/KORRIN/Settings";
    fs::create_directories(settings / "Profiles/Alpha_Team");
    const int port = freeTcpPort();
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    // The settings load and the menu's profile load: each runs the choice and the control maps.
    const std::string started = server.out();
    EXPECT_EQ(korrin_test::occurrences(started, "\nSTREAM_DEBUG: profilepath: mods/KORRIN/Settings/Profiles/Custom\n"),
              2)
        << started;
    EXPECT_EQ(korrin_test::occurrences(started, "\nSTREAM_DEBUG: loadAirControls\n"), 2) << started;
    EXPECT_EQ(readFile(settings / "Profile.con"), "rem ** Custom **\ngame.setProfile \"Custom\"");

    Typist typed(server);
    // Default is never saved into: the save goes to Custom.
    const std::string defaults = readFile(settings / "Profiles/Default/GeneralOptions.con");
    EXPECT_EQ(typed("game.setProfile Default"), "");
    EXPECT_EQ(typed("chat.setIgnoreRadioText 1"), "");
    EXPECT_EQ(readFile(settings / "Profiles/Default/GeneralOptions.con"), defaults);
    EXPECT_TRUE(contains(readFile(settings / "Profiles/Custom/GeneralOptions.con"), "\nchat.setIgnoreRadioText 1\n"));
    EXPECT_EQ(readFile(settings / "GeneralOptions.con"), pointerScript("Custom", "GeneralOptions.con"));

    EXPECT_EQ(typed("game.setProfile Alpha_Team"), "");
    EXPECT_EQ(typed("chat.setIgnoreRadioText 0"), "");
    EXPECT_TRUE(
        contains(readFile(settings / "Profiles/Alpha_Team/GeneralOptions.con"), "\nchat.setIgnoreRadioText 0\n"));
    EXPECT_EQ(readFile(settings / "GeneralOptions.con"), pointerScript("Alpha_Team", "GeneralOptions.con"));

    // A profile without a folder: a warning, and no file changes.
    const std::string before = settingsSnapshot(settings);
    EXPECT_EQ(typed("game.setProfile Nowhere"), "");
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_WARNING: game.setProfile: the profile \"Nowhere\" has no folder "))
        << server.out();
    EXPECT_EQ(typed("chat.ignoreRadioText"), "0");
    EXPECT_EQ(settingsSnapshot(settings), before);

    // A remote user's profile name is checked as a path first.
    server.send("admin.enableRemoteConsole boss Pw7xQz " + std::to_string(port) + "\n");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: initServices")) << server.out();
    const std::string reply = rconClient(port, "boss", "Pw7xQz", "[\"ConsoleMessage\", \"game.setProfile ../x\"]");
    EXPECT_TRUE(contains(reply, "\"login\": 1")) << reply;
    EXPECT_EQ(typed("chat.ignoreRadioText"), "0");
    EXPECT_TRUE(contains(server.out(),
                         "\nSTREAM_WARNING: game.setProfile: path \"mods/KORRIN/Settings/Profiles/../x\" "
                         "refused for a remote user"))
        << server.out();
    EXPECT_FALSE(contains(server.out(), "game.setProfile: the profile \"../x\"")) << server.out();
    server.send("admin.disableRemoteConsole\n");
    EXPECT_EQ(typed("chat.setIgnoreRadioText 1"), "");
    EXPECT_EQ(readFile(settings / "GeneralOptions.con"), pointerScript("Alpha_Team", "GeneralOptions.con"));

    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
}

TEST(ProfileProgram, AChoiceOfAMissingProfileRestartsOnceOntoCustom) {
    ServerProcess game;
    const fs::path settings = game.dir() / "mods/KORRIN/Settings";
    std::ofstream(settings / "Profile.con") << "rem ** Gone **\ngame.setProfile \"Gone\"";
    std::ofstream(settings / "Sound.con") << pointerScript("Gone", "Sound.con");
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    EXPECT_EQ(korrin_test::occurrences(server.out(), "\nSTREAM_DEBUG: *** restartKorrin "), 1) << server.out();
    EXPECT_EQ(readFile(settings / "Profile.con"), "rem ** Custom **\ngame.setProfile \"Custom\"");
    EXPECT_EQ(readFile(settings / "Controls.con"),
              "rem ** Custom **\nrun Profiles/Custom/Controls/Common.con\nrun Profiles/Custom/Controls/Infantry.con\n"
              "run Profiles/Custom/Controls/Land.con\nrun Profiles/Custom/Controls/Air.con\n");
    for (const char* file : {"Sound.con", "Video.con", "GeneralOptions.con"})
        EXPECT_EQ(readFile(settings / file), pointerScript("Custom", file)) << file;
    EXPECT_FALSE(fs::exists(settings / "Profiles/Gone"));
    Typist typed(server);
    EXPECT_EQ(typed("chat.setIgnoreRadioText 1"), "");
    EXPECT_TRUE(contains(readFile(settings / "Profiles/Custom/GeneralOptions.con"), "\nchat.setIgnoreRadioText 1\n"));
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
}

}  // namespace profile_program
