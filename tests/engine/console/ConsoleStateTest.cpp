// Console state: levels, variables and constants, argument splitting, output and line execution.
#include <gtest/gtest.h>

#include <sstream>

#include "Engine/Core/Debug.h"
#include "engine/console/OldConsole.h"

using namespace vosk::zarn;
using vosk::zarn::io::OldConsole;

namespace {

// Exercises OldConsole from its small parts up to whole lines: levels and the names stored in
// them, substitution of one word, splitting into arguments, then executeLine, which reports
// through a result string, the history and the channel. The tests build a console of their own,
// except the one that adds constants to the shared main and remote consoles. ChannelCapture
// redirects the shared channel stream, so one capture must end before the next begins.
TEST(OldConsole, ConstructedWithItsDefaults) {
    OldConsole c;
    EXPECT_EQ(c.getMaxHistorySize(), 1024);
    EXPECT_EQ(c.getMaxCommandHistorySize(), 10);
    EXPECT_EQ(c.getMaxLineSize(), 77);
    EXPECT_EQ(c.getAccess(), 2);
    EXPECT_TRUE(c.getEchoErrors());
    EXPECT_TRUE(c.getEcho());
    EXPECT_FALSE(c.getUseRelativePaths());
    EXPECT_EQ(c.getWorkingPath(), "");
    EXPECT_EQ(c.getDepth(), 0);
    EXPECT_FALSE(c.getScriptFromArchive());
}

// Level 0 holds 0 and level 2 holds 3 under one name, compared without case. Leaving level 2 drops
// its entry, so the lookup finds 0 again. setVariable must change the innermost entry; written to
// level 0, the last read would give 3.
TEST(OldConsole, LevelsShadowAndAreResetWhenLeft) {
    OldConsole c;
    EXPECT_FALSE(c.decDepth());
    EXPECT_TRUE(c.addVariable("V_Count", "0"));
    ASSERT_TRUE(c.incDepth());
    ASSERT_TRUE(c.incDepth());
    EXPECT_TRUE(c.addVariable("v_count", "2"));
    EXPECT_TRUE(c.setVariable("v_COUNT", "3"));
    std::string v;
    EXPECT_TRUE(c.exchangeVariable("v_count", v));
    EXPECT_EQ(v, "3");
    c.decDepth();
    c.decDepth();
    EXPECT_TRUE(c.exchangeVariable("v_count", v));
    EXPECT_EQ(v, "0");
    EXPECT_EQ(c.listVariables(""), "V_Count 0\n");  // stored as first written

    // Levels run from 0 to 9, so nine steps succeed and the tenth is refused with the depth
    // unchanged.
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(c.incDepth());
    EXPECT_FALSE(c.incDepth());
    EXPECT_EQ(c.getDepth(), 9);
    while (c.decDepth()) {
    }
    // Setting needs an existing name; an unknown one is refused, not created.
    EXPECT_FALSE(c.setVariable("v_nowhere", "1"));
    EXPECT_FALSE(c.exchangeVariable("v_nowhere", v));
}

TEST(OldConsole, RedefinitionRules) {
    OldConsole c;
    EXPECT_TRUE(c.addVariable("v_x", "1"));
    // False does not mean that nothing was written: the second addVariable overwrites, and v_x
    // reads 2 below.
    EXPECT_FALSE(c.addVariable("v_x", "2"));
    EXPECT_TRUE(c.addConstant("c_x", "1"));
    // A constant keeps its first value, so c_x still reads 1.
    EXPECT_FALSE(c.addConstant("c_x", "2"));
    std::string v;
    c.exchangeVariable("v_x", v);
    EXPECT_EQ(v, "2");
    c.exchangeConstant("c_x", v);
    EXPECT_EQ(v, "1");
}

TEST(OldConsole, ListingMarksLevelsAboveZero) {
    OldConsole c;
    c.addVariable("v_b", "2");
    c.addVariable("v_a", "1");
    c.incDepth();
    c.addVariable("v_c", "3");
    c.addConstant("c_k", "x");
    // Levels come in rising order with names sorted inside a level: v_a precedes v_b although it
    // was added later. Level 0 carries no mark.
    EXPECT_EQ(c.listVariables(""), "v_a 1\nv_b 2\nv_c 3 (1)\n");
    EXPECT_EQ(c.listVariables("V_A"), "v_a 1\n");
    EXPECT_EQ(c.listConstants(""), "c_k x (1)\n");
    EXPECT_EQ(c.listVariables("v_z"), "");
}

// A word with the v_ or c_ prefix must resolve or the call fails, while another word that matches
// no constant passes through unchanged.
TEST(OldConsole, SubstitutionOfOneWord) {
    OldConsole c;
    c.addVariable("v_a", "va");
    c.addConstant("c_b", "cb");
    c.addConstant("plain", "p");  // a constant without the prefix replaces its exact word
    struct Case {
        const char* word;
        bool ok;
        const char* out;
    } cases[] = {
        {"V_A", true, "va"},
        {"c_B", true, "cb"},
        {"plain", true, "p"},
        {"other", true, "other"},
        {"v_q", false, "Unknown variable v_q!"},
        {"c_q", false, "Unknown constant c_q!"},
    };
    for (const Case& k : cases) {
        std::string out, error;
        bool ok = c.exchangeVarsAndConsts(k.word, out, error);
        EXPECT_EQ(ok, k.ok) << k.word;
        EXPECT_EQ(ok ? out : error, k.out) << k.word;
    }
}

// One row for getArgs. firstSubstituted is the index of the first argument whose names are
// replaced; with 1, argument 0 stays as written and may not be quoted. expected is the argument
// count, or -1 when error holds the message.
struct SplitCase {
    const char* line;  // the words after the first
    int firstSubstituted;
    int expected;
    std::vector<std::string> args;
    const char* error;
};

TEST(OldConsole, ArgumentSplitting) {
    OldConsole c;
    c.addVariable("v_x", "X");
    // A quote opens a quoted argument at the start of a word, and its closing quote ends the
    // argument even without a blank: "abc"def gives two, x"y stays one. Quoting keeps inner blanks
    // and allows an empty argument. Of fourteen numbers, thirteen are taken and the last is left
    // without an error.
    const SplitCase cases[] = {
        {"a \"b c\" d", 0, 3, {"a", "b c", "d"}, ""},
        {"\"abc\"def", 0, 2, {"abc", "def"}, ""},
        {"x\"y", 0, 1, {"x\"y"}, ""},
        {"\"\" v_x", 0, 2, {"", "X"}, ""},
        {"\"v_x\"", 0, 1, {"v_x"}, ""},       // a quoted word is never substituted
        {"v_x v_x", 1, 2, {"v_x", "X"}, ""},  // the first word is taken as written
        {"\"a\"", 1, -1, {}, "'\"' not allowed in arg 0!"},
        {"a \"open", 0, -1, {}, "no closing '\"'!"},
        {"v_none", 0, -1, {}, "Unknown variable v_none!"},
        {"1 2 3 4 5 6 7 8 9 10 11 12 13 14",
         0,
         13,
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"},
         ""},
        {"  \t ", 0, 0, {}, ""},
        {"\ta\r\nb\v\"c\td\"\fe\n", 0, 4, {"a", "b", "c\td", "e"}, ""},
        {"a\"b \"c d\"e", 0, 3, {"a\"b", "c d", "e"}, ""},
        {"\"a\" \"b", 0, -1, {}, "no closing '\"'!"},
        {"a v_none", 1, -1, {}, "Unknown variable v_none!"},
    };
    for (const SplitCase& k : cases) {
        SCOPED_TRACE(k.line);
        std::istringstream in(k.line);
        std::string args[OldConsole::MaxArgs], raw[OldConsole::MaxArgs], error;
        int n = c.getArgs(in, args, raw, OldConsole::MaxArgs, error, k.firstSubstituted);
        EXPECT_EQ(n, k.expected);
        if (n >= 0)
            for (int i = 0; i < n; ++i) EXPECT_EQ(args[i], k.args[i]);
        else
            EXPECT_EQ(error, k.error);
    }

    // Reading stops after the last word it may take and leaves the rest to the stream.
    std::istringstream in(" 1 2 3 4 5 6 7 8 9 10 11 12 13  fourteen fifteen");
    std::string args[OldConsole::MaxArgs], raw[OldConsole::MaxArgs], error;
    ASSERT_EQ(c.getArgs(in, args, raw, OldConsole::MaxArgs, error, 0), OldConsole::MaxArgs);
    std::string next;
    EXPECT_TRUE(in >> next);
    EXPECT_EQ(next, "fourteen");
    std::string fewer[2], fewerRaw[2];
    std::istringstream two("x \"y z\" w");
    // The limit passed in bounds the writes to the caller's arrays. A quoted group counts as one
    // argument, so x and y z fill both slots.
    ASSERT_EQ(c.getArgs(two, fewer, fewerRaw, 2, error, 0), 2);
    EXPECT_EQ(fewer[1], "y z");
    EXPECT_TRUE(two >> next);
    EXPECT_EQ(next, "w");
    // A word as written keeps what the quote opened, up to the line's end.
    std::istringstream open("a \"b c");
    std::string openArgs[2], openRaw[2];
    // With no closing quote the read runs to the end of the text, so the call fails with nothing
    // left in the stream.
    EXPECT_EQ(c.getArgs(open, openArgs, openRaw, 2, error, 0), -1);
    EXPECT_EQ(openRaw[1], "b c");
    EXPECT_FALSE(open >> next);
}

// The shared consoles outlast this test and a constant cannot be redefined, so no other test may
// use this name. Case is ignored: c_statetestconstant counts as a duplicate and its 8 is dropped.
TEST(OldConsole, ConstantsForAllConsolesNeedThePrefix) {
    std::string v;
    EXPECT_FALSE(io::addConstantToAllConsoles("k_test", "1"));
    EXPECT_TRUE(io::addConstantToAllConsoles("C_StateTestConstant", "9"));
    EXPECT_FALSE(io::addConstantToAllConsoles("c_statetestconstant", "8"));
    auto* main = static_cast<OldConsole*>(io::mainConsole);
    auto* remote = static_cast<OldConsole*>(io::remoteConsole);
    EXPECT_TRUE(main->exchangeConstant("c_stateTestConstant", v));
    EXPECT_EQ(v, "9");
    EXPECT_TRUE(remote->exchangeConstant("c_stateTestConstant", v));
    EXPECT_FALSE(main->exchangeConstant("k_test", v));
}

// At line size 77 an entry holds up to 78 characters, including the blank that starts a
// continuation. The 78 a's fill one entry and leave a continuation of just the blank; 200 b's
// split into 78, 77 and 45. Empty lines are dropped, so the total is 2 + 3 + 2 = 7.
TEST(OldConsole, OutputWrapsAtTheLineSizeWithAnIndent) {
    OldConsole c;
    c.output(std::string(78, 'a'));
    c.output(std::string(200, 'b'));
    c.output("\nx\n\ny\n");
    const auto& h = c.getHistory();
    ASSERT_EQ(h.size(), 7u);
    EXPECT_EQ(h[0], std::string(78, 'a'));
    EXPECT_EQ(h[1], " ");
    EXPECT_EQ(h[2].size(), 78u);
    EXPECT_EQ(h[3], " " + std::string(77, 'b'));
    EXPECT_EQ(h[4], " " + std::string(45, 'b'));
    EXPECT_EQ(h[5], "x");
    EXPECT_EQ(h[6], "y");
    EXPECT_EQ(c.getNewLineCount(), 7);

    // Lowering the limit trims at once, without waiting for the next output.
    c.setMaxHistorySize(2);
    EXPECT_EQ(c.getHistory().size(), 2u);
    c.output("z");
    EXPECT_EQ(c.getHistory().back(), "z");
    EXPECT_EQ(c.getHistory().size(), 2u);
    c.setMaxHistorySize(0);
    c.output("nothing kept");
    EXPECT_TRUE(c.getHistory().empty());
    c.setMaxLineSize(0);  // a width of 0 still makes progress
    c.setMaxHistorySize(100);
    c.output("abc");
    EXPECT_EQ(c.getHistory().size(), 3u);
}

// Captures channel output for one test.
class ChannelCapture {
public:
    ChannelCapture() { setChannelStream(&mStream); }
    // Runs before mStream is destroyed, so the channel is not left with a dangling pointer. It
    // sets null and restores no earlier stream, so a nested capture would end the outer one too.
    ~ChannelCapture() { setChannelStream(nullptr); }
    std::string text() const { return mStream.str(); }

private:
    std::ostringstream mStream;
};

TEST(OldConsole, ExecuteLineReportsByStatusAndSwitches) {
    OldConsole c;
    {
        ChannelCapture cap;
        std::string result;
        // Errors with the echo flags applied: two history lines and two warnings.
        c.executeLine("v_none\n", result, false, false, false, false, false);
        EXPECT_EQ(result, "Unknown variable v_none!");
        ASSERT_EQ(c.getHistory().size(), 2u);
        EXPECT_EQ(c.getHistory()[0], "Error  (0): Unknown variable v_none!");
        EXPECT_EQ(c.getHistory()[1], "Error : Unknown variable v_none!");
        EXPECT_EQ(cap.text(),
                  "\nSTREAM_WARNING: Error  (0): Unknown variable v_none!\nSTREAM_WARNING: Error : Unknown variable "
                  "v_none!");
    }
    c.clearHistory();
    {
        ChannelCapture cap;
        std::string result;
        // Standard input's switches: the error once in the history, nothing on the channel.
        c.executeLine("v_none\n", result, true, true, false, true, false);
        EXPECT_EQ(cap.text(), "");
        ASSERT_EQ(c.getHistory().size(), 2u);
        EXPECT_EQ(c.getHistory()[0], "> v_none");
        EXPECT_EQ(c.getHistory()[1], "Error: Unknown variable v_none!");
    }
    c.clearHistory();
    c.setEcho(false);
    std::string r;
    // With echo off the history stays empty, yet the result string still receives a.
    c.executeLine("echo a\n", r, false, false, false, false, false);
    EXPECT_TRUE(c.getHistory().empty());
    c.executeLine("echo b\n", r, false, true, false, true, false);
    ASSERT_EQ(c.getHistory().size(), 1u);
    EXPECT_EQ(c.getHistory()[0], "Echo: b");
    EXPECT_EQ(r, "ab");  // results are appended without separator
}

TEST(OldConsole, ExecuteLineRunsOnlyCompleteLinesAndRecordsHistory) {
    OldConsole c;
    std::string r;
    c.executeLine("var v_a = 1\nvar v_b = 2", r, false, false, false, false, false);
    std::string v;
    EXPECT_TRUE(c.exchangeVariable("v_a", v));
    EXPECT_FALSE(c.exchangeVariable("v_b", v));

    // The unfinished var v_b = 2 was not kept, or this newline would complete it. An empty line is
    // echoed as a bare prompt but not recorded as a command.
    c.executeLine("\n", r, true, false, true, false, false);
    EXPECT_EQ(c.getHistory().back(), "> ");
    EXPECT_TRUE(c.getCommandHistory().empty());
    // A command equal to the one just before it is recorded once; v_a appears again because rem x
    // came between.
    c.executeLine("v_a\nv_a\nrem x\nv_a\n", r, false, false, true, false, false);
    EXPECT_EQ(c.getCommandHistory(), (std::deque<std::string>{"v_a", "rem x", "v_a"}));
    c.setMaxCommandHistorySize(2);
    EXPECT_EQ(c.getCommandHistory(), (std::deque<std::string>{"rem x", "v_a"}));

    std::list<std::string> results;
    // These lines need no newline, and rem still adds an empty result, so results stay aligned
    // with the input.
    c.executeLines({"v_a", "rem nothing", "echo e"}, results, false, false, false);
    EXPECT_EQ(results, (std::list<std::string>{"1", "", "e"}));
}

TEST(OldConsole, OverlongLineIsRefusedAndTheNextLineRuns) {
    OldConsole c;
    ChannelCapture cap;
    std::string r;
    // The first line has 10 + 2000 = 2010 characters, over the limit of 1022. It is refused whole:
    // no shortened v_x is stored, and execution resumes after its newline.
    c.executeLine("var v_x = " + std::string(2000, 'a') + "\nvar v_y = 1\n", r, false, false, false, true, false);
    std::string v;
    EXPECT_FALSE(c.exchangeVariable("v_x", v));
    EXPECT_TRUE(c.exchangeVariable("v_y", v));
    EXPECT_EQ(r, "Line is too long, the max no of characters is 1022!");
}

TEST(OldConsole, SettersStoreUncheckedAndKeySlotsAreBounded) {
    OldConsole c;
    c.setAccess(1);
    EXPECT_EQ(c.getAccess(), 1);
    c.setWorkingPath("mods/base/");
    EXPECT_EQ(c.getWorkingPath(), "mods/base/");
    // Binding counts keys from 1 to 5 while reading counts slots from 0, so key 5 is found in slot
    // 4.
    EXPECT_TRUE(c.bindKeyToConsoleScript(5, "five"));
    EXPECT_EQ(c.getKeyMacroScript(4), "five");
    EXPECT_FALSE(c.bindKeyToConsoleScript(0, "x"));
    EXPECT_FALSE(c.bindKeyToConsoleScript(6, "x"));
    std::string longLine(300, 'k');
    c.setCurrentLine(longLine);
    EXPECT_EQ(c.getInputLine().size(), 255u);
}

}  // namespace
