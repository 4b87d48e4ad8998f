// Key-binding lines on the real program: the start-up loads the profile's four key-binding files,
// which make the control maps; typed lines then bind to them, a map's name made again makes that
// map the active one, and the sample's infantry key-binding script runs twice without a failure.
// A profile without its air file starts all the same and gets none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ServerProcess.h"
#include "support/TextCount.h"
#include "support/TextPattern.h"

using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::ServerProcess;
using korrin::test::Typist;

TEST(ControlMapProgram, TheStartUpMakesTheMapsAndTypedLinesBindToThem) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    // No line of the four files failed.
    for (const char* failure : {"Unknown object or method!", "Too few", "Too many"})
        EXPECT_FALSE(contains(server.out(), failure)) << failure << "\n" << server.out();
    Typist typed(server);

    const struct {
        const char* line;
        const char* answer;
    } cases[] = {
        // The last file's map is the active one.
        {"ControlMap.setButtonRiseTime 0.5", ""},
        {"ControlMap.create defaultPlayerInputControlMap", ""},
        {"ControlMap.setButtonRiseTime 0.5", ""},
        {"ControlMap.create keys", ""},
        {"ControlMap.addKeysToAxisMapping c_PIThrottle IDFKeyboard IDKey_W IDKey_S", ""},
        {"ControlMap.addKeysToAxisMapping c_PIThrottle IDFKeyboard IDKey_W IDKey_S 0 1",
         "Too many arguments, the max no of arguments is 5!"},
        {"ControlMap.create other", ""},
        {"ControlMap.deleteControlMap other", ""},
        // The deleted map is still the active one.
        {"ControlMap.setButtonRiseTime 0.5", ""},
        {"ControlMap.addKeyAndButtonToAxisMapping c_PIYaw IDFKeyboard IDKey_A IDFMouse",
         "Too few arguments, the min no of arguments is 5!"},
        // The server has no input device.
        {"InputDevices.setInvertAxis IDFMouse IDAxis_1 1", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(typed(c.line), c.answer) << c.line;

    // The start-up made the profiles from the sample's defaults, the infantry script with them.
    const std::string script = "mods/KORRIN/Settings/Profiles/Default/Controls/Infantry.con";
    const std::string text = readFile(game.dir() / script);
    ASSERT_TRUE(contains(text, "\nControlMap.create defaultPlayerInputControlMap\n")) << text;
    ASSERT_GT(korrin_test::occurrences(text, "\nControlMap.add"), 0);
    // Run twice: the second run binds into the same map again.
    for (int run = 0; run < 2; ++run) {
        const std::string before = server.out();
        EXPECT_EQ(typed("run " + script), "");
        const std::string output = server.out().substr(before.size());
        EXPECT_EQ(korrin_test::occurrences(output, "Infantry.con ("), 0) << output;
        EXPECT_FALSE(contains(output, "Unknown object or method!")) << output;
    }

    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
}

TEST(ControlMapProgram, AProfileWithoutItsAirFileStartsAndGetsNone) {
    ServerProcess game;
    const std::filesystem::path settings = game.dir() / "mods/KORRIN/Settings";
    std::filesystem::remove(settings / "Default/Controls/Air.con");
    std::filesystem::remove(settings / "Profiles/Custom/Controls/Air.con");
    {
        BackgroundServer server(game.dir());
        ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
        EXPECT_FALSE(contains(server.out(), "Unknown object or method!")) << server.out();
        server.send("quit\n");
        EXPECT_NE(server.waitForExit(), -1);
    }
    for (const char* profile : {"Default", "Custom"})
        EXPECT_FALSE(std::filesystem::exists(settings / "Profiles" / profile / "Controls/Air.con")) << profile;
}
