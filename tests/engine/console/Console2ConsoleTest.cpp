// The consoles of the second model: the local console's lines and completion, and the
// interactive console's line handling, reports and Tab completion through it.
#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <vector>

#include "Console2Probe.h"
#include "Engine/Core/Debug.h"
#include "Console2Interactive.h"
#include "Engine/Io/GameInput.h"
#include "engine/console/Console2Consoles.h"

using namespace vosk::zarn;
using console::InteractiveConsole;
using console::LocalConsole;
using console::Object;
using console2test::Interactive;
using console2test::Probe;

namespace {

// Fixture for both consoles: a manager holding four probes, a local console over that manager, and
// an interactive console over the local one. Tests type keys or call methods on mConsole, then
// look at its history, at the debug channel or at the parser that mLocal hands out.
class Console2Consoles : public ::testing::Test {
protected:
    void SetUp() override {
        setChannelStream(&mChannel);
        mManager.registerObjects(mObjects, "test", "");
    }
    // mChannel dies with the fixture, so the global channel must let go of it first; otherwise a
    // later message would write to a destroyed stream.
    void TearDown() override { setChannelStream(nullptr); }

    // Feeds one key at a time, as a keyboard would. In these tests a tab completes, "\r" runs the
    // line, and a single "\x7f" empties the whole input line, not just its last character.
    void type(const std::string& keys) {
        for (char k : keys) mConsole.updateAsciiKey(k);
    }
    // Returns the history lines added since the previous call and moves mSeen past them, so each
    // line is handed out once. This relies on the history only growing: if old lines were dropped,
    // mSeen could point beyond its end.
    std::vector<std::string> newLines() {
        std::vector<std::string> lines(mConsole.getHistory().begin() + long(mSeen), mConsole.getHistory().end());
        mSeen = mConsole.getHistory().size();
        return lines;
    }

    std::ostringstream mChannel;
    // Members are built in declaration order, and the later ones take references or pointers to
    // the earlier: registry before manager, probes before mObjects, manager before mLocal, mLocal
    // before mConsole. Keep that order.
    ConsoleObjects mRegistry;
    console::Manager mManager{mRegistry};
    Probe mHello{"helloWorld", nullptr};
    Probe mFire{"Fire", "Tank"};
    Probe mFixate{"fiXate", "Tank"};
    Probe mMove{"move", "Tank"};
    std::vector<Object*> mObjects{&mHello, &mFire, &mFixate, &mMove};
    LocalConsole* mLocal = new LocalConsole(&mManager);
    Interactive mConsole{mLocal};
    size_t mSeen = 0;
};

TEST_F(Console2Consoles, LocalConsoleRunsEachLineUnchangedAndKeepsEveryResult) {
    std::list<std::pair<console::Console::ResultType, std::string>> results;
    // The call returns true although the last line ends in an error; failures show only in the
    // result type of their own entry. Even a line with no output gets an entry, so results match
    // lines one to one.
    EXPECT_TRUE(mLocal->executeLines({"rem nothing", "echo a b", "var x"}, results));
    using R = console::Console::ResultType;
    const std::list<std::pair<R, std::string>> expected{
        {console::Console::RTNothing, ""},
        {console::Console::RTEcho, "ab"},
        {console::Console::RTError, "The variable name must begin with \"v_\"!"}};
    EXPECT_EQ(results, expected);
    // A text with line feeds is one line to the parser.
    std::string result;
    // The line feed merely separates words here, so "a\nb" gives "ab" just as "a b" does above.
    EXPECT_EQ(mLocal->executeLine("echo a\nb", result), console::Console::RTEcho);
    EXPECT_EQ(result, "ab");
    EXPECT_TRUE(mLocal->connect("127.0.0.1", 1, nullptr));
    EXPECT_TRUE(mLocal->isConnected());
    // Disconnecting reports success but changes nothing: a local console stays connected.
    EXPECT_TRUE(mLocal->disconnect());
    EXPECT_TRUE(mLocal->isConnected());
    EXPECT_EQ(&mLocal->getParser(), &mLocal->getParser());
}

TEST_F(Console2Consoles, LocalCompletionGivesTheCommonPrefixOrNoMatch) {
    // length is the size of the common prefix, compared without regard to case, or -1 for no
    // match. "fi" finds Fire and fiXate, which share 2 letters; "FIR" finds only Fire, so the
    // whole name counts, 4. An empty text matches all three Tank methods with 0 letters in common,
    // which differs from -1. A null object finds only the probe that has no object name.
    struct Case {
        const char* text;
        const char* object;
        int length;
        std::list<std::string> candidates;
    } cases[] = {
        {"fi", "tank", 2, {"Fire", "fiXate"}},
        {"FIR", "TANK", 4, {"Fire"}},
        {"", "Tank", 0, {"Fire", "fiXate", "move"}},
        {"x", "Tank", -1, {}},
        {"fire", "Nobody", -1, {}},
        {"hel", nullptr, 10, {"helloWorld"}},
        {"helloWorldAndMore", nullptr, -1, {}},
    };
    for (const Case& c : cases) {
        std::list<std::string> candidates;
        EXPECT_EQ(mLocal->autoComplete(c.text, c.object, candidates), c.length) << c.text;
        EXPECT_EQ(candidates, c.candidates) << c.text;
    }
    // With nothing registered, as in the server, nothing ever completes.
    ConsoleObjects registry;
    console::Manager empty(registry);
    LocalConsole bare(&empty);
    // The entry put in beforehand shows that a failed completion leaves the caller's list alone
    // instead of clearing it.
    std::list<std::string> candidates{"kept"};
    EXPECT_EQ(bare.autoComplete("", nullptr, candidates), -1);
    EXPECT_EQ(candidates, std::list<std::string>{"kept"});
}

TEST_F(Console2Consoles, TabCompletesTheFirstWordAndListsOnTheNextPress) {
    type("hel");
    type("\t");
    EXPECT_EQ(mConsole.getInputLine(), "helloWorld");  // no blank added
    EXPECT_TRUE(newLines().empty());
    // The line can't grow any further, so this press prints it with "> " and lists the candidates,
    // even when there is just one.
    type("\t");
    EXPECT_EQ(newLines(), (std::vector<std::string>{"> helloWorld", "helloWorld"}));

    // The object part as typed, the method part in the manager's letter case.
    type(
        "\x7f"
        "tANK.fi\t");
    // Fire and fiXate differ in the case of their second candidate letter's neighbours, yet the
    // shared part is written "Fi", as in Fire, the first candidate.
    EXPECT_EQ(mConsole.getInputLine(), "tANK.Fi");
    type("\t");
    EXPECT_EQ(newLines(), (std::vector<std::string>{"> tANK.Fi", "tANK.Fire", "tANK.fiXate"}));

    // Further words are lost when the first word completes, kept when it does not.
    type(
        "\x7f"
        "hel more words\t");
    EXPECT_EQ(mConsole.getInputLine(), "helloWorld");
    type(
        "\x7f"
        "zzz more\t");
    EXPECT_EQ(mConsole.getInputLine(), "zzz more");

    // Two dots: a debug line and nothing else; more dots: nothing at all.
    type(
        "\x7f"
        "Tank.fi.x\t");
    EXPECT_EQ(mConsole.getInputLine(), "Tank.fi.x");
    EXPECT_EQ(mChannel.str(), "\nSTREAM_DEBUG: Not supported yet!!!");
    type(
        "\x7f"
        "a.b.c.d.e.f\t");
    EXPECT_EQ(mConsole.getInputLine(), "a.b.c.d.e.f");
    // The channel is not emptied in between, so the same text again proves that the second line
    // added no message.
    EXPECT_EQ(mChannel.str(), "\nSTREAM_DEBUG: Not supported yet!!!");
}

TEST_F(Console2Consoles, TypedLinesReportWhateverTheEchoSettings) {
    mConsole.setEcho(false);
    mConsole.setEchoErrors(false);
    type("var x\r");
    type("echo hi\r");
    EXPECT_EQ(newLines(), (std::vector<std::string>{"> var x", "Error: The variable name must begin with \"v_\"!",
                                                    "> echo hi", "Echo: hi"}));
    // The line that failed is kept for recall too.
    EXPECT_EQ(mConsole.getCommandHistory(), (std::deque<std::string>{"var x", "echo hi"}));
    EXPECT_EQ(mConsole.getInputLine(), "");
    EXPECT_EQ(mChannel.str(), "");
}

TEST_F(Console2Consoles, ScriptErrorsNameTheParsersFileAndLineAndStayOffStandardOutput) {
    std::string result;
    mConsole.executeLine("var x\nrem fine\nvar y\nvar z", result, false, false, false, false, true);
    // Lines count from 0: "var x" is 0, "rem fine" 1, "var y" 2. Each of the two errors gives a
    // pair of entries, one with the line number and one without. "var z" adds nothing to the
    // history.
    EXPECT_EQ(newLines(), (std::vector<std::string>{"Error  (0): The variable name must begin with \"v_\"!",
                                                    "Error : The variable name must begin with \"v_\"!",
                                                    "Error  (2): The variable name must begin with \"v_\"!",
                                                    "Error : The variable name must begin with \"v_\"!"}));
    EXPECT_EQ(mLocal->getParser().getLineNumber(), 3);  // the last line had no line feed
    EXPECT_EQ(mChannel.str(), "");

    // Lines longer than the parser takes are refused with a message.
    mConsole.executeLine("echo " + std::string(123, 'x') + "\n", result, false, true, false, true, false);
    EXPECT_EQ(newLines(), std::vector<std::string>{"Error: Line is too long, the max no of characters is 127!"});
}

TEST_F(Console2Consoles, OperationsGoToTheWrappedParser) {
    console::Parser& parser = mLocal->getParser();
    EXPECT_TRUE(mConsole.addVariable("v_a", "1"));
    EXPECT_FALSE(mConsole.addVariable("v_a", "2"));
    std::string value;
    // Reading through the parser, not mConsole, shows where the variable really lives. The refused
    // second add left "1" in place.
    EXPECT_TRUE(parser.exchangeVariable("v_a", value));
    EXPECT_EQ(value, "1");
    EXPECT_TRUE(mConsole.setVariable("v_a", "3"));
    EXPECT_TRUE(mConsole.exchangeVariable("v_a", value));
    EXPECT_EQ(value, "3");
    EXPECT_TRUE(mConsole.addConstant("c_k", "7"));
    EXPECT_TRUE(mConsole.exchangeConstant("c_k", value));
    EXPECT_EQ(mConsole.listConstants("c_"), "c_k 7\n");

    // Being static, the counter can be used by the lambda without a capture.
    static int exits = 0;
    mConsole.setExitCallBack([] { ++exits; });
    std::string result;
    EXPECT_EQ(mConsole.handleCommand("quit", result, c_noAccess), console::Console::RTDone);
    EXPECT_EQ(exits, 1);

    // Script keys are stored but never run.
    EXPECT_TRUE(mConsole.bindKeyToConsoleScript(1, "never"));
    io::GameInput input;
    input.mValues[io::GIScript1] = 1.0f;
    // Both the value and its bit in the mapped set are filled in; 1ull keeps the shift 64 bits
    // wide.
    input.mMappedSet = 1ull << io::GIScript1;
    mConsole.updateKeyMacros(input);
    mConsole.updateGameInput(input);
    EXPECT_EQ(mChannel.str(), "");
}

}  // namespace
