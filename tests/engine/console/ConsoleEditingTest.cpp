// The console's line editor: keys, command recall, page scrolling, visible lines, the extended-key
// prefix, Tab completion from the registry, game input and script keys.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "Engine/Io/GameInput.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/OldConsole.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;

namespace {

std::list<ConsoleObject*> gEditList;

// A Memory object stands in for the core's, whatever else the test program has registered.
SetConsoleClassDefaults sMemoryDefaults("Memory", c_fullAccess);
ConsoleMethod<std::string()> sMemoryInfo(gEditList, "info", [] { return std::string("memory"); });
SetConsoleClassDefaults sZapOne("ZapOne", c_fullAccess);
ConsoleMethod<void()> sZapOneGo(gEditList, "go", [] {});
SetConsoleClassDefaults sZapTwo("ZapTwo", c_fullAccess);
ConsoleMethod<void()> sZapTwoGo(gEditList, "go", [] {});
SetConsoleClassDefaults sEdDefaults("EdTest", c_endUserAccess);
ConsoleMethod<void()> sEcho(gEditList, "echo", [] {});
ConsoleMethod<void()> sEchoErrors(gEditList, "echoErrors", [] {});
ConsoleMethod<bool(int, float)> sSig(gEditList, "sig", [](int, float) { return true; }, {.minArgs = 1});
ConsoleMethod<void()> sSecret(gEditList, "secretThing", [] {}, {.access = int(c_fullAccess)});
ConsoleMethod<void()> sSeldom(gEditList, "seldom", [] {});

void registerEditCommands() {
    static bool done = mainConsoleObjects.registerConsoleObjects(gEditList);
    (void)done;
}

void type(OldConsole& c, const std::string& keys) {
    for (char k : keys) c.updateAsciiKey(k);
}

// The history lines newer than `from`.
std::vector<std::string> since(const OldConsole& c, size_t from) {
    return {c.getHistory().begin() + long(from), c.getHistory().end()};
}

TEST(ConsoleEditing, TypingDeletingAndClearing) {
    OldConsole c;
    struct Case {
        std::string keys;
        std::string line;
    } cases[] = {
        {"abc", "abc"},
        {"abc\b", "ab"},
        {"\b\b", ""},
        {std::string("ab") + char(127) + "c", "c"},
        {std::string("a\nb", 3), "a\nb"},               // 10 is typed like any character
        {std::string("a\0b", 3), "ab"},                 // 0 does nothing
        {std::string(100, 'x'), std::string(77, 'x')},  // the configured line size
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line);
        c.updateAsciiKey(char(127));
        type(c, k.keys);
        EXPECT_EQ(c.getInputLine(), k.line);
    }
    // A line size beyond the buffer still stops at the buffer's capacity.
    c.setMaxLineSize(100000);
    c.updateAsciiKey(char(127));
    type(c, std::string(400, 'y'));
    EXPECT_EQ(c.getInputLine().size(), size_t(OldConsole::MaxInputLine));
}

TEST(ConsoleEditing, EnterExecutesEchoesAndRecordsTheLine) {
    OldConsole c;
    type(c, "var v_e = 7\r");
    EXPECT_EQ(c.getInputLine(), "");
    ASSERT_EQ(c.getCommandHistory().size(), 1u);
    EXPECT_EQ(c.getCommandHistory().back(), "var v_e = 7");
    std::string v;
    EXPECT_TRUE(c.exchangeVariable("v_e", v));
    EXPECT_EQ(v, "7");
    size_t before = c.getHistory().size();
    type(c, "v_e\r");
    EXPECT_EQ(since(c, before), (std::vector<std::string>{"> v_e", "7"}));
    before = c.getHistory().size();
    c.updateAsciiKey('\r');  // an empty line is still passed on: its echo is the bare prompt
    EXPECT_EQ(since(c, before), std::vector<std::string>{"> "});
}

TEST(ConsoleEditing, PasswordsAreMaskedInTheEchoAndTheCommandHistory) {
    OldConsole c;
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"admin.enableRemoteAdmin hunter2", "admin.enableRemoteAdmin ***"},
        {"Admin.EnableRemoteConsole boss Pw7xQz 4712", "Admin.EnableRemoteConsole ***"},
        {"game.serverPassword \"join me\"", "game.serverPassword ***"},
        {"game.setServerPassword abc", "game.setServerPassword ***"},
        {"game.serverPassword", "game.serverPassword"},  // a read carries nothing
        {"game.serverPasswordHint abc", "game.serverPasswordHint abc"},
        {"var v_note = serverPassword", "var v_note = serverPassword"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        size_t before = c.getHistory().size();
        type(c, std::string(k.typed) + "\r");
        ASSERT_GT(c.getHistory().size(), before);
        EXPECT_EQ(c.getHistory()[before], std::string("> ") + k.shown);
        EXPECT_EQ(c.getCommandHistory().back(), k.shown);
    }
    for (const std::string& line : c.getHistory()) {
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
        EXPECT_EQ(line.find("Pw7xQz"), std::string::npos) << line;
    }
}

TEST(ConsoleEditing, RecallWalksTheCommandHistoryAndWraps) {
    OldConsole c;
    type(c, "var v_1\rvar v_2\rvar v_3\r");
    ASSERT_EQ(c.getCommandHistory().size(), 3u);
    struct Case {
        std::string keys;  // after a plain key that resets the position
        std::string line;
    } cases[] = {
        {"\x10", "var v_3"},                                           // back: the newest
        {"\x10\x10", "var v_2"},     {"\x10\x10\x10\x10", "var v_3"},  // past the oldest wraps to the newest
        {"\x0e", "var v_2"},                                           // forward first: entry 1
        {"\x0e\x0e\x0e", "var v_1"},                                   // past the newest wraps to the oldest
        {"\x10\x0e", "var v_1"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line);
        c.updateAsciiKey('x');
        type(c, k.keys);
        EXPECT_EQ(c.getInputLine(), k.line);
    }
    OldConsole one;
    type(one, "var v_only\r");
    one.updateAsciiKey('\x0e');
    EXPECT_EQ(one.getInputLine(), "var v_only");
    OldConsole none;
    type(none, "ab\x10\x0e");
    EXPECT_EQ(none.getInputLine(), "ab");
}

std::vector<std::string> lines(const OldConsole& c, int n, std::vector<std::string> start = {}) {
    c.getLines(n, start);
    return start;
}

std::vector<std::string> historyLines(int from, int to) {
    std::vector<std::string> v;
    for (int i = from; i <= to; ++i) v.push_back("line " + std::to_string(i));
    return v;
}

TEST(ConsoleEditing, ScrollingAndVisibleLines) {
    OldConsole c;
    for (int i = 0; i < 20; ++i) c.output("line " + std::to_string(i));
    type(c, "ab");
    const std::string marker(60, '+');
    auto newest = historyLines(16, 19);
    newest.push_back("> ab");
    EXPECT_EQ(lines(c, 5), newest);
    EXPECT_EQ(lines(c, 5, {"kept"}).front(), "kept");

    auto page1 = historyLines(8, 10);
    page1.push_back(marker);
    page1.push_back("> ab");
    c.updateAsciiKey(2);
    EXPECT_EQ(lines(c, 5), page1);
    c.updateAsciiKey(2);  // 20 lines make 2 pages of 8: already on the last one
    EXPECT_EQ(lines(c, 5), page1);
    c.updateAsciiKey(6);
    EXPECT_EQ(lines(c, 5), newest);
    c.updateAsciiKey(2);
    c.updateAsciiKey(0);  // any other key returns to the newest page
    EXPECT_EQ(lines(c, 5), newest);

    // More lines asked than held: all of them.
    EXPECT_EQ(lines(c, 100).size(), 21u);

    OldConsole small;
    for (int i = 0; i < 10; ++i) small.output("line " + std::to_string(i));
    small.updateAsciiKey(2);  // one page only: no scrolling
    EXPECT_EQ(lines(small, 3), (std::vector<std::string>{"line 8", "line 9", "> "}));
    small.setPrompt("]");
    EXPECT_EQ(lines(small, 1), std::vector<std::string>{"] "});
}

TEST(ConsoleEditing, UpdateHandlesTheExtendedPrefixAndReturnsNewOutput) {
    OldConsole c;
    type(c, "var v_1\rvar v_2\r");
    std::string line = "unchanged";
    std::vector<std::string> out;
    c.update(char(224), line, out);  // prefix alone: nothing returned yet
    EXPECT_EQ(line, "unchanged");
    EXPECT_TRUE(out.empty());
    c.update('H', line, out);  // up arrow
    EXPECT_EQ(line, "var v_2");
    EXPECT_EQ(out, (std::vector<std::string>{"> var v_1", "> var v_2"}));  // output since the last update
    out.clear();
    c.update(char(224), line, out);
    c.update(char(224), line, out);  // still pending
    c.update('H', line, out);
    EXPECT_EQ(line, "var v_1");
    c.update(char(224), line, out);
    c.update('P', line, out);  // down arrow
    EXPECT_EQ(line, "var v_2");
    c.update(char(224), line, out);
    c.update('x', line, out);  // any other key passes unchanged
    EXPECT_EQ(line, "var v_2x");
    EXPECT_TRUE(out.empty());
    c.update(0, line, out);
    EXPECT_EQ(line, "var v_2x");
    c.output("fresh");
    c.update(0, line, out);
    EXPECT_EQ(out, std::vector<std::string>{"fresh"});
    EXPECT_EQ(c.getNewLineCount(), 0);
}

TEST(ConsoleEditing, TabCompletesObjectNames) {
    registerEditCommands();
    OldConsole c;
    type(c, "Mem\t");
    EXPECT_EQ(c.getInputLine(), "Memory.");
    c.updateAsciiKey(char(127));
    type(c, "mEm\t");
    EXPECT_EQ(c.getInputLine(), "Memory.");  // the registry's letter case

    OldConsole z;
    type(z, "zap\t");
    EXPECT_EQ(z.getInputLine(), "Zap");
    size_t before = z.getHistory().size();
    z.updateAsciiKey('\t');  // second press: echo and list
    EXPECT_EQ(since(z, before), (std::vector<std::string>{"> Zap", "ZapOne.", "ZapTwo."}));
    before = z.getHistory().size();
    z.updateAsciiKey('\t');  // third press: object mode has no signatures
    EXPECT_EQ(z.getHistory().size(), before);
    EXPECT_EQ(z.getInputLine(), "Zap");

    OldConsole none;
    type(none, "Qqq\t");
    EXPECT_EQ(none.getInputLine(), "Qqq");
    before = none.getHistory().size();
    none.updateAsciiKey('\t');
    EXPECT_EQ(since(none, before), std::vector<std::string>{"> Qqq"});
}

TEST(ConsoleEditing, TabCompletesMethodNamesAndShowsSignatures) {
    registerEditCommands();
    struct Case {
        std::string typed, completed;
    } cases[] = {
        {"EdTest.echo", "EdTest.echo"},  // echo and echoErrors disagree at the 13th character
        {"EdTest.echoE", "EdTest.echoErrors "},
        {"edtest.si", "EdTest.sig "},
        {"EdTest.se", "EdTest.se"},  // secretThing and seldom
        {"ZapOne.", "ZapOne.go "},
        {"EdTest.si extra", "EdTest.si extra"},  // two words: nothing to complete
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        OldConsole c;
        type(c, k.typed + "\t");
        EXPECT_EQ(c.getInputLine(), k.completed);
    }

    OldConsole c;
    type(c, "EdTest.si\t");
    size_t before = c.getHistory().size();
    type(c, "\t\t");
    EXPECT_EQ(since(c, before), (std::vector<std::string>{"> EdTest.sig ", "EdTest.sig ", "> EdTest.sig ",
                                                          "EdTest.sig  int [float] -> bool"}));

    // Without full access the methods that need it are not offered.
    OldConsole user;
    user.setAccess(c_endUserAccess);
    type(user, "EdTest.se\t");
    EXPECT_EQ(user.getInputLine(), "EdTest.seldom ");
}

// Records what the interface calls reach, to show they go through the console interface.
class RecordingConsole : public OldConsole {
public:
    bool run(const std::string& fileName, const std::string&, const std::string&, const std::string&,
             const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
             std::string&) override {
        runs.push_back(fileName);
        return true;
    }
    void updateAsciiKey(char key) override {
        keys.push_back(int(static_cast<unsigned char>(key)));
        OldConsole::updateAsciiKey(key);
    }
    std::vector<std::string> runs;
    std::vector<int> keys;
};

GameInput inputWith(std::initializer_list<std::pair<int, float>> actions) {
    GameInput in;
    for (auto [action, value] : actions) {
        in.mMappedSet |= uint64_t(1) << action;
        in.mValues[action] = value;
    }
    return in;
}

TEST(ConsoleEditing, GameInputBecomesOneNavigationKey) {
    struct Case {
        GameInput input;
        std::vector<int> keys;
    } cases[] = {
        {inputWith({{GIUp, 1.f}, {GIDown, 1.f}}), {16}},
        {inputWith({{GIDown, 1.f}, {GIPageDown, 1.f}}), {14}},
        {inputWith({{GIPageUp, 0.6f}}), {2}},
        {inputWith({{GIPageDown, 1.f}}), {6}},
        {inputWith({{GIUp, 0.5f}}), {}},  // not above one half
        {GameInput{}, {}},
    };
    for (auto& k : cases) {
        RecordingConsole c;
        c.updateGameInput(k.input);
        EXPECT_EQ(c.keys, k.keys);
    }
    GameInput unmapped;
    unmapped.mValues[GIUp] = 1.f;  // a value without its bit is not there
    RecordingConsole c;
    c.updateGameInput(unmapped);
    EXPECT_TRUE(c.keys.empty());
}

TEST(ConsoleEditing, ScriptKeysRunTheFirstBoundScript) {
    RecordingConsole c;
    EXPECT_TRUE(c.bindKeyToConsoleScript(2, "two"));
    EXPECT_TRUE(c.bindKeyToConsoleScript(4, "four"));
    EXPECT_FALSE(c.bindKeyToConsoleScript(6, "six"));
    c.updateKeyMacros(inputWith({{GIScript1, 1.f}, {GIScript4, 1.f}, {GIScript2, 1.f}}));
    EXPECT_EQ(c.runs, std::vector<std::string>{"two"});  // key 1 has no script and is passed over
    c.updateKeyMacros(inputWith({{GIScript4, 1.f}}));
    c.updateKeyMacros(inputWith({{GIScript5, 1.f}, {GIScript2, 0.1f}}));
    EXPECT_EQ(c.runs, (std::vector<std::string>{"two", "four"}));
}

}  // namespace
