// The general options on the real program: a chat setting typed while the round runs saves the
// general options file into the current profile, and a restarted server reads it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ServerProcess.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::readFile;
using korrin::test::RunResult;
using korrin::test::ServerProcess;
using korrin::test::Typist;

namespace options_program {

TEST(OptionsProgram, AChatSettingTypedWhileTheRoundRunsIsSavedAndReadBackAfterARestart) {
    ServerProcess game;
    const fs::path settings = game.dir() / "mods/KORRIN/Settings";
    const fs::path profileFile = settings / "Profiles/Custom/GeneralOptions.con";
    {
        BackgroundServer server(game.dir());
        ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
        Typist typed(server);
        EXPECT_EQ(typed("chat.setIgnoreRadioText 1"), "");
        EXPECT_EQ(readFile(settings / "GeneralOptions.con"),
                  "rem ** Custom **\nrun Profiles/Custom/GeneralOptions.con\n");
        const std::string written = readFile(profileFile);
        EXPECT_EQ(written.rfind("rem *** Generated ***\n\ngame.setPlayerName \"", 0), 0u) << written;
        EXPECT_NE(written.find("\nchat.setIgnoreRadioText 1\nchat.setIgnoreRadioAudio 0\n"), std::string::npos)
            << written;
        // 21 lines after the header's empty line.
        int lines = 0;
        for (char c : written) lines += c == '\n';
        EXPECT_EQ(lines, 22) << written;
        // The crosshair as the command clamps it, written by the next chat setting's save.
        EXPECT_EQ(typed("game.setCrossHairColor 300 -5 12.9"), "");
        EXPECT_EQ(typed("chat.setIgnoreRadioAudio 1"), "");
        EXPECT_NE(readFile(profileFile).find("\ngame.setCrossHairColor 255.000000 0.000000 12.000000\n"),
                  std::string::npos)
            << readFile(profileFile);
        server.send("quit\n");
        EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    }
    BackgroundServer again(game.dir());
    ASSERT_TRUE(again.waitForOutput("\nSTREAM_LOG: Level:")) << again.out() << again.err();
    Typist typed(again);
    EXPECT_EQ(typed("chat.ignoreRadioText"), "1");
    EXPECT_EQ(typed("chat.ignoreRadioAudio"), "1");
    again.send("quit\n");
    EXPECT_EQ(again.waitForExit(), 0) << again.out() << again.err();
}

// Start-up reads the general options after the profile choice ("PlayerName=" first, then the
// file's lines), and the command line's player name after every option load and the menu's
// profile load.
TEST(OptionsProgram, StartUpLoadsTheGeneralOptionsThenTheCommandLinesPlayerName) {
    ServerProcess game;
    const fs::path settings = game.dir() / "mods/KORRIN/Settings";
    fs::create_directories(settings / "Profiles/Custom");
    std::ofstream(settings / "GeneralOptions.con") << "rem ** Custom **\nrun Profiles/Custom/GeneralOptions.con\n";
    std::ofstream(settings / "Profiles/Custom/GeneralOptions.con")
        << "PlayerName=Early\ngame.setPlayerName Ann\nchat.setChatMessageSize 6\n";
    const RunResult r = game.run("+playerName Zed", "echo <<\nchat.chatMessageSize\nquit\n");
    const std::size_t early = r.out.find("setPlayerName Early"), ann = r.out.find("setPlayerName Ann"),
                      zed = r.out.find("setPlayerName Zed");
    ASSERT_NE(zed, std::string::npos) << r.out << r.err;
    EXPECT_LT(early, ann) << r.out;
    EXPECT_LT(ann, zed) << r.out;
    // The menu's profile load takes the profile's name; the command line's is given again after it.
    EXPECT_EQ(r.out.rfind("\nSTREAM_DEBUG: setPlayerName "), r.out.rfind("\nSTREAM_DEBUG: setPlayerName Zed")) << r.out;
    // The list's reading of the unquoted line takes the text between its first and last letter.
    EXPECT_NE(r.out.find("\nSTREAM_DEBUG: setPlayerName n\n", zed), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("<<6"), std::string::npos) << r.out;
}

}  // namespace options_program
