// The command path of the line interpreter: lookup, checks in their order, invocation, capture.
#include <gtest/gtest.h>

#include <sstream>

#include "Engine/Core/Debug.h"
#include "TestCommands.h"
#include "engine/console/OldConsole.h"

using namespace vosk::zarn;
using vosk::zarn::io::OldConsole;

namespace {

struct LineCase {
    const char* line;
    unsigned access;
    int status;
    const char* result;
};

// A line typed with its one warning, or none, and what the call it ran logged, or no call.
struct WarnedCase {
    const char* line;
    const char* warning;  // after "STREAM_WARNING: ", or null for none
    const char* logged;   // what the call logged, or null for no call
};

class CommandPath : public ::testing::Test {
protected:
    void SetUp() override {
        testcmd::registerOnce();
        testcmd::calls() = testcmd::Calls();
        console.addVariable("v_x", "old");
        console.addVariable("v_y", "y");
    }
    void check(const LineCase& c) {
        SCOPED_TRACE(c.line);
        std::string result;
        EXPECT_EQ(console.handleCommand(c.line, result, c.access), c.status);
        EXPECT_EQ(result, c.result);
    }
    // Each line runs and says its warning or nothing, and its call logs what it should.
    template <size_t N>
    void checkWarned(const WarnedCase (&cases)[N]) {
        std::ostringstream channel;
        setChannelStream(&channel);
        for (const WarnedCase& c : cases) {
            SCOPED_TRACE(c.line);
            testcmd::calls().log.clear();
            channel.str("");
            std::string result;
            EXPECT_EQ(console.handleCommand(c.line, result, 7), 0);
            EXPECT_EQ(channel.str(), c.warning ? std::string("\nSTREAM_WARNING: ") + c.warning : std::string());
            EXPECT_EQ(testcmd::calls().log, c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
        }
        setChannelStream(nullptr);
    }
    OldConsole console;
};

TEST_F(CommandPath, ChecksGiveTheirMessagesInOrder) {
    const LineCase cases[] = {
        {"", 7, 1, ""},
        {"   ", 7, 1, ""},
        {"Test", 7, 2, "Wrong syntax!"},
        {"Test.nothing", 7, 2, "Unknown object or method!"},
        {"Test.", 7, 2, "Unknown object or method!"},
        {".add", 7, 2, "Unknown object or method!"},
        {"Test.add.x", 7, 2, "Unknown object or method!"},
        {"Test.add 1 v_unknown", 7, 2, "Unknown variable v_unknown!"},
        {"Test.add 1 \"2", 7, 2, "no closing '\"'!"},
        {"Dyn.m", 7, 2, "Unknown object or method!"},  // inactive bindings are skipped by the lookup
        {"Acc0.m", 7, 2, "Unauthorised method!"},
        {"Acc2.m", 1, 2, "Unauthorised method!"},
        {"Acc1.m", 1, 0, "ran"},
        {"Acc3.m", 1, 0, "ran"},
        {"Acc4.m", 1, 0, "ran"},
        {"Test.ro 1", 7, 2, "Property is only readable!"},
        {"Test.setOnly", 7, 2, "Property is only setable!"},
        {"Test.prop 1 2", 7, 2, "Properties only takes one argument!"},
        {"Test.setOnly a b", 7, 2, "Properties only takes one argument!"},
        {"Test.add 1", 7, 2, "Too few arguments, the min no of arguments is 2!"},
        {"Test.add 1 2 3", 7, 2, "Too many arguments, the max no of arguments is 2!"},
        {"Acc2.m 1", 1, 2, "Unauthorised method!"},  // access before the count
        {"Test.ADD 1 2", 7, 0, "3"},
        {"test.add v_y 4", 7, 0, "4"},
        {"Test.ro", 7, 0, "42"},
        {"Test.getRo", 7, 0, "42"},
        {"Test.setRo 1", 7, 2, "Unknown object or method!"},
        {"Test.getPlain", 7, 2, "Unknown object or method!"},
        {"Test.getThing", 7, 0, "method getThing"},
        {"Test.word \"Hello world\"", 7, 0, "Hello"},
    };
    for (const LineCase& c : cases) check(c);
}

TEST_F(CommandPath, PropertyFormsReadAndSet) {
    check({"Test.prop 5", 7, 0, ""});
    EXPECT_EQ(testcmd::calls().property, 5);
    check({"Test.setProp 6", 7, 0, ""});
    check({"Test.getProp", 7, 0, "6"});
    check({"Test.prop", 7, 0, "6"});
    check({"Test.setOnly \"a b\"", 7, 0, ""});
    EXPECT_EQ(testcmd::calls().log.back(), "setOnly|a b");  // a raw-text argument keeps its blanks
}

TEST_F(CommandPath, ResultCapture) {
    const LineCase cases[] = {
        {"Test.add 1 2 -> v_x", 7, 0, "3"},
        {"Test.add 1 2 ->", 7, 2, "A variable is required after \"->\"!"},
        {"Test.add 1 2 -> v_x v_y", 7, 2, "There can only be one variable after \"->\"!"},
        {"Test.add 1 2 -> v_x -> v_y", 7, 2, "There can only be one variable after \"->\"!"},
        {"Test.add 1 2 -> x", 7, 2, "The variable after \"->\" must have a name that begins with \"v_\"!"},
        {"Test.add 1 2 -> v_new", 7, 2, "Unknown variable v_new!"},
        {"Test.add 1 2 -> \"v_new\"", 7, 0, "3"},
    };
    for (const LineCase& c : cases) check(c);
    std::string v;
    EXPECT_TRUE(console.exchangeVariable("v_x", v));
    EXPECT_EQ(v, "3");
    EXPECT_TRUE(console.exchangeVariable("v_new", v));
    EXPECT_EQ(v, "3");

    // Capture sets the nearest visible variable; a new one goes on the current level.
    console.incDepth();
    check({"Test.add 2 2 -> v_x", 7, 0, "4"});
    check({"Test.add 2 3 -> \"v_inner\"", 7, 0, "5"});
    console.decDepth();
    EXPECT_TRUE(console.exchangeVariable("v_x", v));
    EXPECT_EQ(v, "4");
    EXPECT_FALSE(console.exchangeVariable("v_inner", v));
}

// A number argument (int, float, double, vector) that names no finite number: one warning naming
// the command and the text, and the operation does not run (a property keeps its value). Numbers
// out of the float range still read as the largest float, and a longer word ("nano") is no number:
// each of those says what it was taken as.
TEST_F(CommandPath, ArgumentsThatAreNoFiniteNumberAreRefusedWithOneWarning) {
    const WarnedCase cases[] = {
        {"Test.fprop nan", "Test.fprop: \"nan\" refused: not a finite number; nothing is set", nullptr},
        {"Test.fprop -INF", "Test.fprop: \"-INF\" refused: not a finite number; nothing is set", nullptr},
        {"Test.fprop Infinity", "Test.fprop: \"Infinity\" refused: not a finite number; nothing is set", nullptr},
        {"Test.scale 2 nan", "Test.scale: \"nan\" refused: not a finite number; nothing is set", nullptr},
        {"Test.scale 2 +inf", "Test.scale: \"+inf\" refused: not a finite number; nothing is set", nullptr},
        {"Test.aim 1/nan/2", "Test.aim: \"1/nan/2\" refused: not a finite number; nothing is set", nullptr},
        {"Test.aim inf/0/0", "Test.aim: \"inf/0/0\" refused: not a finite number; nothing is set", nullptr},
        {"Test.aim 1/2/-nan", "Test.aim: \"1/2/-nan\" refused: not a finite number; nothing is set", nullptr},
        {"Test.precise NaN", "Test.precise: \"NaN\" refused: not a finite number; nothing is set", nullptr},
        {"Test.scale nan 2", "Test.scale: \"nan\" refused: not a finite number; nothing is set", nullptr},
        {"Test.scale 2 nan(1)", "Test.scale: \"nan(1)\" refused: not a finite number; nothing is set", nullptr},
        {"Test.scale 2 information", "Test.scale: \"information\" is taken as 0", "2|0"},
        {"Test.scale 2 nano", "Test.scale: \"nano\" is taken as 0", "2|0"},
        {"Test.scale 2 1e39", "Test.scale: \"1e39\" is taken as 3.40282e+38", "2|3.40282e+38"},
        {"Test.scale 2 2.5", nullptr, "2|2.5"},
        {"Test.scale 2 na", "Test.scale: \"na\" is taken as 0", "2|0"},
        {"Test.scale 2 in", "Test.scale: \"in\" is taken as 0", "2|0"},
        {"Test.aim 1/2/3", nullptr, "1/2/3"},
        {"Test.aim 1/2", nullptr, "1/2/0"},
        {"Test.precise 0.25", nullptr, "0.25"},
    };
    checkWarned(cases);
    // The refused sets kept the value; a good one sets it, and the next call is not refused.
    EXPECT_EQ(testcmd::calls().floatProperty, 1.5f);
    check({"Test.fprop 4", 7, 0, ""});
    check({"Test.fprop", 7, 0, "4"});
}

// A player id or a port that is not its number ("abc", "0x1", "1.5", a port beyond 65535) is
// refused with one warning naming the command and the text: nothing runs, the port keeps its
// value. A setter that takes another value than the one typed names the typed text and its value.
TEST_F(CommandPath, IdsAndPortsRefuseAnyOtherTextAndSettersSayWhatTheyTook) {
    const WarnedCase cases[] = {
        {"Test.pick 3 x", nullptr, "3|x"},
        {"Test.pick -2 x", nullptr, "-2|x"},
        {"Test.pick +7 x", nullptr, "7|x"},
        {"Test.pick abc x", "Test.pick: \"abc\" refused: not a whole number; nothing is done", nullptr},
        {"Test.pick 0x1 x", "Test.pick: \"0x1\" refused: not a whole number; nothing is done", nullptr},
        {"Test.pick 1.5 x", "Test.pick: \"1.5\" refused: not a whole number; nothing is done", nullptr},
        {"Test.pick 12abc x", "Test.pick: \"12abc\" refused: not a whole number; nothing is done", nullptr},
        {"Test.pick 99999999999 x", "Test.pick: \"99999999999\" refused: not a whole number; nothing is done", nullptr},
        {"Test.pick +-1 x", "Test.pick: \"+-1\" refused: not a whole number; nothing is done", nullptr},
        {"Test.port 99999", "Test.port: \"99999\" refused: not a port number (0 to 65535); nothing is done", nullptr},
        {"Test.port -1", "Test.port: \"-1\" refused: not a port number (0 to 65535); nothing is done", nullptr},
        {"Test.port abc", "Test.port: \"abc\" refused: not a port number (0 to 65535); nothing is done", nullptr},
        {"Test.port 65536", "Test.port: \"65536\" refused: not a port number (0 to 65535); nothing is done", nullptr},
        {"Test.whole 5", nullptr, "5"},
        {"Test.whole 5.5", "Test.whole: \"5.5\" is taken as 5", "5"},
        {"Test.whole -2.25", "Test.whole: \"-2.25\" is taken as -2", "-2"},
    };
    checkWarned(cases);
    EXPECT_EQ(testcmd::calls().port, 4711);
    for (const char* port : {"0", "65535", " 14567 "}) {
        check({(std::string("Test.port ") + port).c_str(), 7, 0, ""});
        EXPECT_EQ(testcmd::calls().port, std::stoi(port));
    }
}

TEST_F(CommandPath, NoExecutionBlocksCheckButDoNotInvoke) {
    console.incDepth();
    check({"beginNoExecution", 7, 1, ""});
    check({"Test.noop", 7, 1, ""});
    check({"Test.nope", 7, 2, "Unknown object or method!"});
    check({"echo hi", 7, 1, ""});
    check({"endNoExecution", 7, 1, ""});
    EXPECT_TRUE(testcmd::calls().log.empty());
    check({"Test.noop", 7, 0, ""});
    EXPECT_EQ(testcmd::calls().log.size(), 1u);
}

TEST_F(CommandPath, InvocationSetsTheActiveConsole) {
    io::activeMethodConsole = nullptr;
    check({"Test.noop", 7, 0, ""});
    EXPECT_EQ(io::activeMethodConsole, &console);
    io::activeMethodConsole = io::mainConsole;
}

TEST_F(CommandPath, ArchiveRestrictedCommandsAfterAnArchiveScript) {
    // The archive mark itself is set by run (see the script tests); here the plain-file case.
    EXPECT_FALSE(console.getScriptFromArchive());
    check({"Acc4.m", 1, 0, "ran"});
}

}  // namespace
