// The statement language: comments, blocks, conditions, loops, definitions, aliases and echo.
#include <gtest/gtest.h>

#include <sstream>

#include "Engine/Core/Debug.h"
#include "TestCommands.h"
#include "engine/console/OldConsole.h"

using namespace vosk::zarn;
using vosk::zarn::io::OldConsole;

namespace {

// Feeds statements to an OldConsole without any script files and checks the status, the result
// text and the variables left behind. line sends a single line through handleCommand and hands
// back its status, while script sends a block of lines through executeLine and drops the result.
// Both work on the same console, so variables, aliases, open blocks and depth carry over from one
// call to the next within a test. A new console is at depth 0, where block statements are refused;
// tests that need them call script or incDepth first.
class Statements : public ::testing::Test {
protected:
    void SetUp() override {
        testcmd::registerOnce();
        // The call log is shared between tests, so it is emptied here for a later check that
        // nothing was called.
        testcmd::calls() = testcmd::Calls();
        setChannelStream(&mChannel);
    }
    void TearDown() override { setChannelStream(nullptr); }

    // One line through the interpreter with full access.
    int line(const std::string& text, std::string* result = nullptr) {
        std::string r;
        int status = c.handleCommand(text, r, c_totalAccess);
        if (result) *result = r;
        return status;
    }
    // Lines as a script would run them on a level of its own (depth 1).
    void script(const std::string& text) {
        // The depth is raised only from 0 and never lowered again, so later calls continue on the
        // same level and see the variables of earlier ones.
        if (c.getDepth() == 0) c.incDepth();
        std::string r;
        c.executeLine(text, r, false, false, false, false, true);
    }
    std::string var(const std::string& name) {
        std::string v;
        return c.exchangeVariable(name, v) ? v : "<undefined>";
    }

    OldConsole c;
    std::ostringstream mChannel;
};

// One row of a table whose rows run in order on one console, so a row may rely on what earlier
// rows defined. In these tables a refusal has status 2, and echo without an arrow has 3.
struct Case {
    const char* line;
    int status;
    const char* result;
};

TEST_F(Statements, HighestLevelRefusesBlocksButNotDefinitions) {
    // Order matters around v_y: the refused redefinition still stores 6, which the later rows
    // read, while the refused one of c_k leaves 1 in place. An assignment returns the former
    // value, so "V_Y = 7" gives 6, and the capital letters name the same variable.
    const Case cases[] = {
        {"if 1", 2, "\"if\" not allowed on the highest level!"},
        {"while 1", 2, "\"while\" not allowed on the highest level!"},
        {"return", 2, "\"return\" not allowed on the highest level!"},
        {"beginRem", 2, "\"beginRem\" not allowed on the highest level!"},
        {"beginNoExecution", 2, "\"beginNoExecution\" not allowed on the highest level!"},
        {"endRem", 2, "Can not have a \"endRem\" without a \"beginRem\"!"},
        {"endNoExecution", 2, "Can not have a \"endNoExecution\" without a \"beginNoExecution\"!"},
        {"endWhile", 2, "Can not have a \"endWhile\" without a \"while\"!"},
        {"endWhile x", 2, "\"endWhile\" takes no arguments!"},
        {"endIf", 2, "Can not have an \"endIf\" without an \"if\"!"},
        {"else", 2, "Can not have an \"else\" without an \"if\"!"},
        {"elseIf 1", 2, "Can not have an \"elseIf\" without an \"if\"!"},
        {"rem anything \"unclosed", 1, ""},
        {"REM x", 1, ""},
        {"var v_x", 1, ""},
        {"var v_y = 5", 1, ""},
        {"var v_y = 6", 2, "Variable redefinition \"v_y\"!"},
        {"var x", 2, "The variable name must begin with \"v_\"!"},
        {"var v_z 5", 2, "\"var\" syntax: (variableName [= initValue])!"},
        {"var \"v_q\"", 2, "'\"' not allowed in arg 0!"},
        {"const c_k = 1", 1, ""},
        {"const c_k = 2", 2, "Constant redefinition \"c_k\"!"},
        {"const c_j", 2, "\"const\" syntax: (constName = value)!"},
        {"const k = 1", 2, "The constant name must begin with \"c_\"!"},
        {"c_k", 0, "1"},
        {"c_k = 7", 2, "Wrong syntax!"},
        {"v_y", 0, "6"},
        {"V_Y = 7", 1, "6"},
        {"v_y 7", 2, "Wrong syntax!"},
        {"v_unknown = 7", 2, "Unknown variable v_unknown!"},
        {"echo a b \"c d\"", 3, "abc d"},
        {"echo a -> v_x", 0, "a"},
        {"quit", 0, "*** Game will exit! ***"},
        {"EXIT now", 0, "*** Game will exit! ***"},
        {"run", 2, "\"run/include\" requires atleast 1 argument (filename [arg1 arg2 arg3 arg4])!"},
        {"run 1 2 3 4 5 6 7 8 9 10", 2, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        std::string r;
        EXPECT_EQ(line(k.line, &r), k.status);
        EXPECT_EQ(r, k.result);
    }
    EXPECT_EQ(var("v_y"), "7");
    EXPECT_EQ(var("v_x"), "a");
    // None of the refused block statements may have opened or closed a level.
    EXPECT_EQ(c.getDepth(), 0);
}

TEST_F(Statements, ALineSeesOnlyItsOwnWords) {
    // Lines one after another, with fewer words than the line before, after an error that stopped
    // in the middle of a word, and inside a loop run from a line with more words.
    const Case cases[] = {
        {"echo a b c d e f g h i j k l m", 3, "abcdefghijklm"},
        {"echo x", 3, "x"},
        {"echo", 3, ""},
        {"echo p \"q r", 2, "no closing '\"'!"},
        {"echo \"\" s", 3, "s"},
        {"var v_only", 1, ""},
        {"v_only", 0, ""},
        {"echo v_none t u", 2, "Unknown variable v_none!"},
        {"echo t", 3, "t"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        std::string r;
        EXPECT_EQ(line(k.line, &r), k.status);
        EXPECT_EQ(r, k.result);
    }
    // The first pass makes v_log "n" and then "n1111", the second adds "n" and "2222". A word left
    // over from the longer echo line would show up behind one of the single n's.
    script(
        "var v_n = 0\nvar v_log = \"\"\n"
        "while v_n < 2\n"
        " Test.add v_n 1 -> v_n\n"
        " echo v_log n -> v_log\n"
        " echo v_log v_n v_n v_n v_n -> v_log\n"
        "endWhile\n");
    EXPECT_EQ(var("v_log"), "n1111n2222");
}

TEST_F(Statements, QuitCallsTheExitFunction) {
    // It is static so that the lambda can use it without a capture.
    static int exits = 0;
    c.setExitCallBack([] { ++exits; });
    line("quit");
    EXPECT_EQ(exits, 1);
}

TEST_F(Statements, RunNeedsFullAccessIncludeDoesNot) {
    std::string r;
    // The same missing name gives different statuses: run without the needed access ends with 1,
    // while include gives 2, the status of a failed statement.
    EXPECT_EQ(c.handleCommand("run missing", r, c_endUserAccess), 1);
    EXPECT_EQ(c.handleCommand("include missing", r, c_endUserAccess), 2);
}

TEST_F(Statements, ConditionalBranches) {
    script(
        "var v_log = \"\"\n"
        "if 1\n v_log = \"a\"\nelse\n v_log = \"b\"\nendIf\n"
        "if 0\nv_log = \"x\"\nelseIf 1\necho v_log 1 -> v_log\nelseIf 1\necho v_log 2 -> v_log\n"
        "else\necho v_log 3 -> v_log\nendIf\n");
    // The first block stores "a". In the second, the first true elseIf adds "1"; the next one is
    // true as well, but a branch has already been taken, so neither it nor the else adds anything.
    EXPECT_EQ(var("v_log"), "a1");
    EXPECT_EQ(c.getDepth(), 1);

    // In a false branch an inner if is skipped as a unit; elseIf after a taken branch is not
    // evaluated, so an unknown operator there is no error.
    script(
        "var v_r = 0\n"
        "if 0\n if 1\n  v_r = 1\n endIf\n v_r = 2\nelse\n v_r = 3\nendIf\n"
        "if 1\nelseIf 1 bogus 2\nendIf\n");
    // Both assignments in the false branch are skipped, the one after the inner endIf too, and
    // only the else stores 3.
    EXPECT_EQ(var("v_r"), "3");
    EXPECT_EQ(c.getDepth(), 1);

    std::string r;
    EXPECT_EQ(line("if 1 2 3 4", &r), 2);
    EXPECT_EQ(r, "Syntax error in boolean expression!");
    EXPECT_EQ(line("if", &r), 2);
    EXPECT_EQ(r, "\"if\" requires a expression!");
    EXPECT_EQ(line("if 1 bogus 2", &r), 2);
    // A refused if opens no level, so it needs no endIf.
    EXPECT_EQ(c.getDepth(), 1);
    EXPECT_EQ(line("if 1"), 1);
    EXPECT_EQ(line("else"), 1);
    EXPECT_EQ(line("else", &r), 2);
    EXPECT_EQ(r, "Can not have an \"else\" after an \"else\"!");
    EXPECT_EQ(line("elseIf 1", &r), 2);
    EXPECT_EQ(r, "Can not have an \"elseIf\" after an \"else\"!");
    // A refused else, elseIf or endIf leaves the block open, so the plain endIf below is still
    // needed to close it.
    EXPECT_EQ(line("endIf x", &r), 2);
    EXPECT_EQ(r, "\"endIf\" takes no arguments!");
    EXPECT_EQ(line("endIf"), 1);
    EXPECT_EQ(c.getDepth(), 1);
}

TEST_F(Statements, InnerIfWithElseClosesTheSkipCount) {
    // Each of elseIf, else and endIf closes one counted inner if, so the inner endIf ends the
    // outer block.
    script("var v_r = 0\nif 0\nif 1\nelse\nendIf\nv_r = 1\nendIf\n");
    EXPECT_EQ(var("v_r"), "1");
}

TEST_F(Statements, WhileLoops) {
    script("var v_s = a\nwhile v_s != axxx\necho v_s x -> v_s\nendWhile\n");
    EXPECT_EQ(var("v_s"), "axxx");

    // A body's var lives for one run; an outer assignment accumulates; return ends one run.
    script(
        "var v_n = 0\nvar v_seen = \"\"\n"
        "while v_n < 3\n"
        " var v_local = 1\n"
        " Test.add v_n 1 -> v_n\n"
        " echo v_seen v_local -> v_seen\n"
        " return\n"
        " v_seen = broken\n"
        "endWhile\n");
    EXPECT_EQ(var("v_n"), "3");
    EXPECT_EQ(var("v_seen"), "111");
    EXPECT_EQ(var("v_local"), "<undefined>");

    // Nested loops each have their own count.
    script(
        "var v_i = 0\nvar v_total = 0\n"
        "while v_i < 3\n Test.add v_i 1 -> v_i\n var v_j = 0\n"
        " while v_j < 4\n  Test.add v_j 1 -> v_j\n  Test.add v_total 1 -> v_total\n endWhile\n"
        "endWhile\n");
    EXPECT_EQ(var("v_total"), "12");
    EXPECT_EQ(c.getDepth(), 1);
}

TEST_F(Statements, WhileLimitAndFalseStart) {
    std::string r;
    c.incDepth();
    EXPECT_EQ(line("var v_k = 0"), 1);
    // Even a loop that is false from the start takes in lines up to its endWhile.
    EXPECT_EQ(line("while 0"), 1);
    EXPECT_EQ(line("v_k = 9"), 1);  // recorded, not run
    EXPECT_EQ(line("endWhile"), 1);
    EXPECT_EQ(var("v_k"), "0");

    EXPECT_EQ(line("while 1"), 1);
    // Status 1 shows that the line was only recorded; a Test.add that runs at once gives 0.
    EXPECT_EQ(line("Test.add v_k 1 -> v_k"), 1);
    EXPECT_EQ(line("endWhile", &r), 2);
    EXPECT_EQ(r, "Number of loops in while loop exceeded 1000, breaking!!");
    // The body runs the full 1000 times before the loop is broken off, and what it stored stays.
    EXPECT_EQ(var("v_k"), "1000");

    EXPECT_EQ(line("while", &r), 2);
    EXPECT_EQ(r, "\"while\" requires a expression!");
    EXPECT_EQ(line("while 1 bogus 2", &r), 2);
    EXPECT_EQ(line("while 1 2 3 4", &r), 2);
    EXPECT_EQ(r, "Syntax error in boolean expression!");
    EXPECT_EQ(line("v_k"), 0);  // nothing is being recorded after the refusals
}

TEST_F(Statements, CommentAndNoExecutionBlocks) {
    c.incDepth();
    for (int i = 0; i < 10; ++i) ASSERT_EQ(line("beginRem"), 1);
    std::string r;
    EXPECT_EQ(line("beginRem", &r), 2);
    EXPECT_EQ(r, "\"beginRem\" max depth has been reached!");
    EXPECT_EQ(line("var v_hidden = 1"), 1);
    EXPECT_EQ(line("if 1"), 1);
    // Ten are enough because the refused eleventh beginRem wasn't counted. The if inside the
    // comment opened no level either, so the depth is still 1.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(line("endRem"), 1);
    EXPECT_EQ(var("v_hidden"), "<undefined>");
    EXPECT_EQ(c.getDepth(), 1);

    // Unlike a comment block, this one still carries out var. The method call and the include are
    // passed over with status 1, and the call log stays empty.
    EXPECT_EQ(line("beginNoExecution"), 1);
    EXPECT_EQ(line("var v_seen = 1"), 1);
    EXPECT_EQ(line("Test.noop"), 1);
    EXPECT_EQ(line("include nothing"), 1);
    EXPECT_EQ(line("endNoExecution"), 1);
    EXPECT_EQ(var("v_seen"), "1");
    EXPECT_TRUE(testcmd::calls().log.empty());
}

TEST_F(Statements, NestingBeyondTheLevelsIsRefusedCleanly) {
    // Empty text does nothing except raise the depth to 1; eight ifs then lead to 9, the deepest
    // level.
    script("");
    for (int i = 0; i < 8; ++i) ASSERT_EQ(line("if 1"), 1);
    ASSERT_EQ(c.getDepth(), 9);
    std::string r;
    EXPECT_EQ(line("var v_deep = 1"), 1);
    EXPECT_EQ(line("if 1", &r), 2);
    EXPECT_EQ(r, "\"if\" max depth has been reached!");
    // while only starts recording and needs no level yet. The level is needed when endWhile runs
    // the body, so the refusal comes there but names "while".
    EXPECT_EQ(line("while 1"), 1);
    EXPECT_EQ(line("endWhile", &r), 2);
    EXPECT_EQ(r, "\"while\" max depth has been reached!");
    EXPECT_EQ(var("v_deep"), "1");  // the deepest level's state is intact
    for (int i = 0; i < 8; ++i) ASSERT_EQ(line("endIf"), 1);
    EXPECT_EQ(c.getDepth(), 1);
}

TEST_F(Statements, Aliases) {
    // Names are kept in lower case, so K finds k. Asking for an unknown alias or removing one
    // twice is no error. "loop" expands to a line that begins with itself, which only the limit on
    // alias depth ends.
    const Case cases[] = {
        {"alias k Test.add", 1, ""},
        {"alias K", 0, "Alias: k = \"Test.add\""},
        {"alias k other", 1, ""},  // the first expansion stays
        {"k 3 4", 0, "7"},
        {"K 1 1", 0, "2"},
        {"alias nosuch", 1, ""},
        {"alias", 2, "Wrong syntax!: most have 2 arg."},
        {"alias a b c", 2, "Wrong syntax!: most have 2 arg."},
        {"alias quit x", 2, "Wrong syntax!: \"quit\" not allowed as alias."},
        {"alias LISTALIAS x", 2, "Wrong syntax!: \"listalias\" not allowed as alias."},
        {"alias list-all x", 2, "Wrong syntax!: \"list-all\" not allowed as alias."},
        {"alias My_Alias2 \"echo hi\"", 1, ""},
        {"my_alias2", 3, "hi"},
        {"alias loop \"loop again\"", 1, ""},
        {"loop", 2, "Alias Error: Max alias depth has been reached!"},
        {"listalias x", 2, "Wrong syntax!"},
        {"unalias", 2, "Wrong syntax!: most have 1 arg."},
        {"unalias K", 1, ""},
        {"unalias K", 1, ""},
        {"k 1 2", 2, "Wrong syntax!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        std::string r;
        EXPECT_EQ(line(k.line, &r), k.status);
        EXPECT_EQ(r, k.result);
    }
    // Drops what the rows above left in the history, so that the comparison sees just the listing.
    // k is missing from it because it was removed.
    c.clearHistory();
    EXPECT_EQ(line("listalias"), 1);
    EXPECT_EQ(c.getHistory(),
              (std::deque<std::string>{"Alias: loop = \"loop again\"", "Alias: my_alias2 = \"echo hi\""}));
}

TEST_F(Statements, AliasExpansionTakesTheRestFromTheWordsLength) {
    std::string r;
    line("alias abcde \"echo\"");
    c.clearHistory();
    EXPECT_EQ(line("   abcde x", &r), 3);
    // The rest is taken from the start of the line, not from the end of the word: five letters and
    // a separator skip 6 characters. The three leading spaces use up part of that, so "de x"
    // remains and echo joins it to "dex".
    EXPECT_EQ(c.getHistory().front(), "echo de x");
    EXPECT_EQ(r, "dex");
    c.clearHistory();
    line("abcde " + std::string(300, 'y'));
    // That makes 261 characters: three rows of 78 and one of 27.
    EXPECT_EQ(c.getHistory().size(), 4u);  // "echo " and 256 characters, wrapped at 78
    // An alias inside a comment block is still expanded and shown.
    c.incDepth();
    line("beginRem");
    c.clearHistory();
    EXPECT_EQ(line("abcde q"), 1);
    EXPECT_EQ(c.getHistory().front(), "echo q");
}

}  // namespace
