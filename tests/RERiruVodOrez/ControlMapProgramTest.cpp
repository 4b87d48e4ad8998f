// Key-binding lines on the real program: typed on standard input before any key-binding file was
// loaded, then the sample's infantry key-binding script run twice.
#include <gtest/gtest.h>

#include <string>

#include "ServerProcess.h"
#include "TextCount.h"
#include "TextPattern.h"

using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::ServerProcess;
using korrin::test::Typist;

TEST(ControlMapProgram, TypedBindingLinesAndTheSampleInfantryScript) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);

    const struct {
        const char* line;
        const char* answer;
    } cases[] = {
        {"ControlMap.setButtonRiseTime 0.5", "Unknown object or method!"},
        {"ControlMap.create keys", ""},
        {"ControlMap.addKeysToAxisMapping c_PIThrottle IDFKeyboard IDKey_W IDKey_S", ""},
        {"ControlMap.addKeysToAxisMapping c_PIThrottle IDFKeyboard IDKey_W IDKey_S 0 1",
         "Too many arguments, the max no of arguments is 5!"},
        // A name in use: no active map until the next map is made.
        {"ControlMap.create keys", ""},
        {"ControlMap.setButtonRiseTime 0.5", "Unknown object or method!"},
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

    // The start-up made the Default profile from the sample's defaults, the infantry script with it.
    const std::string script = "mods/KORRIN/Settings/Profiles/Default/Controls/Infantry.con";
    const std::string text = readFile(game.dir() / script);
    ASSERT_TRUE(contains(text, "\nControlMap.create defaultPlayerInputControlMap\n")) << text;
    const int bindingLines = korrin_test::occurrences(text, "\nControlMap.add");
    EXPECT_EQ(bindingLines, 21);

    const std::string failed = "Infantry.con (";
    const std::string before = server.out();
    EXPECT_EQ(typed("run " + script), "");
    EXPECT_EQ(korrin_test::occurrences(server.out().substr(before.size()), failed), 0) << server.out();
    // Its map's name is now in use: the create makes no map, and every binding line fails.
    const std::string between = server.out();
    typed("run " + script);
    const std::string second = server.out().substr(between.size());
    EXPECT_EQ(korrin_test::occurrences(second, failed), bindingLines) << second;
    EXPECT_EQ(korrin_test::occurrences(second, "Unknown object or method!"), 2 * bindingLines) << second;

    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
}
