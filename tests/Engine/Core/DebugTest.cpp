/*
 * Checks the two ways out for debug text: channel lines written straight to a stream, and debug
 * messages handed to a callback set for each type. A message from Debug::constdebug stays pending
 * until the next one starts or flushPending is called, so tests flush before they count what
 * record() stored in gDelivered. The fixture turns every type on and installs that callback, then
 * undoes this afterwards, since switches and callbacks outlive a test.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/SilencedLines.h"

using namespace vosk::zarn;

namespace {

struct Delivered {
    DebugType type;
    std::string folder, fileName, expression, message, path;
    int line;
};
std::vector<Delivered> gDelivered;

void record(DebugType type, const std::string& folder, const std::string& fileName, int line,
            const std::string& expression, const std::string& message, const std::string& path) {
    gDelivered.push_back({type, folder, fileName, expression, message, path, line});
}

class DebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Flushed before the list is cleared, or a message left pending earlier would be counted
        // in this test.
        Debug::flushPending();
        gDelivered.clear();
        for (int t = 0; t < DebugTypeCount; ++t) {
            turnOnAllDebug(t);
            setDebugCallback(static_cast<DebugType>(t), &record);
        }
    }
    void TearDown() override {
        // Flushed while the callbacks are still set, so that nothing pending is carried into a
        // later test.
        Debug::flushPending();
        for (int t = 0; t < DebugTypeCount; ++t) {
            turnOnAllDebug(t);
            setDebugCallback(static_cast<DebugType>(t), nullptr);
        }
    }
    // Raises an assertion from `path` and returns whether it reached the callback.
    bool heard(const std::string& path) {
        // Forgets earlier deliveries, so a test that counts messages cannot rely on the list after
        // calling this.
        gDelivered.clear();
        Debug::constdebug(DTAssert, path, 1, "x") << "m";
        Debug::flushPending();
        return !gDelivered.empty();
    }
};

TEST_F(DebugTest, ChannelPrefixesStartANewLineAndEndWithout) {
    std::ostringstream out;
    setChannelStream(&out);
    streamError() << "abc";
    formatWarning("%d items", 3);
    streamDebug() << "d";
    streamLog() << "l";
    streamInfo() << "i";
    formatError("%s", "e");
    // The stream is local to the test, so the channel is detached before it goes out of scope.
    setChannelStream(nullptr);
    EXPECT_EQ(out.str(),
              "\nSTREAM_ERROR: abc\nFORMAT_WARNING: 3 items\nSTREAM_DEBUG: d\nSTREAM_LOG: l\nSTREAM_INFO: i"
              "\nFORMAT_ERROR: e");
}

// While a silenced scope lives, neither form writes a line, however many values follow; a scope
// that does not silence leaves an outer one in force, and the lines come back when it ends.
TEST_F(DebugTest, SilencedLinesWriteNothingUntilTheScopeEnds) {
    std::ostringstream out;
    setChannelStream(&out);
    {
        const SilencedLines quiet;
        streamWarning() << "hidden " << 3 << ' ' << 2.5;
        formatError("%s", "hidden");
        {
            const SilencedLines notSilencing(false);
            streamLog() << "still hidden";
            EXPECT_TRUE(SilencedLines::active());
        }
    }
    EXPECT_FALSE(SilencedLines::active());
    {
        const SilencedLines notSilencing(false);
        streamLog() << "seen";
    }
    formatInfo("%d", 1);
    setChannelStream(nullptr);
    EXPECT_EQ(out.str(), "\nSTREAM_LOG: seen\nFORMAT_INFO: 1");
}

TEST_F(DebugTest, PendingMessageIsDeliveredWhenTheNextStarts) {
    // The text is appended after constdebug has returned, so the call itself cannot deliver the
    // complete message; the list is therefore still empty on the next line.
    Debug::constdebug(DTAssert, "REZudizUruruz/GameEventManager", 153, "msg") << " Failed to create event";
    EXPECT_TRUE(gDelivered.empty());
    Debug::constdebug(DTAssert, "Engine/Math/Math", 7, "a < b") << "second";
    ASSERT_EQ(gDelivered.size(), 1u);
    const Delivered& d = gDelivered[0];
    EXPECT_EQ(d.type, DTAssert);
    EXPECT_EQ(d.message, " Failed to create event");
    // Without a backslash in the path, folder and file name are both the whole path.
    EXPECT_EQ(d.folder, "REZudizUruruz/GameEventManager");
    EXPECT_EQ(d.fileName, "REZudizUruruz/GameEventManager");
    EXPECT_EQ(d.line, 153);
    EXPECT_EQ(d.expression, "msg");
    Debug::flushPending();
    ASSERT_EQ(gDelivered.size(), 2u);
    EXPECT_EQ(gDelivered[1].message, "second");
}

TEST_F(DebugTest, PathSplitsAtBackslashes) {
    std::string folder, file;
    // Only the last two parts count: of X\Y\Z, the folder is Y, the file is Z and X is dropped.
    splitDebugPath("X\\Y\\Z", folder, file);
    EXPECT_EQ(folder, "Y");
    EXPECT_EQ(file, "Z");
    splitDebugPath("Y\\Z", folder, file);
    EXPECT_EQ(folder, "Y");
    EXPECT_EQ(file, "Z");
    splitDebugPath("Engine/Math/Math", folder, file);
    EXPECT_EQ(folder, "Engine/Math/Math");
    EXPECT_EQ(file, "Engine/Math/Math");
}

TEST_F(DebugTest, SwitchesSilenceAndHearFolders) {
    const std::string p = "Engine/Core/MemoryPool";
    EXPECT_TRUE(heard(p));
    turnOffDebug(DTAssert, p);
    turnOffDebug(DTAssert, p);  // added once only
    EXPECT_FALSE(heard(p));
    EXPECT_TRUE(heard("Other"));
    // A single turn-on undoes both turn-offs above.
    turnOnDebug(DTAssert, p);
    EXPECT_TRUE(heard(p));

    turnOffAllDebug(DTAssert);
    EXPECT_FALSE(heard(p));
    // With the whole type off, this makes an exception for one folder; "Other" stays silent.
    turnOnDebug(DTAssert, p);
    EXPECT_TRUE(heard(p));
    EXPECT_FALSE(heard("Other"));
    turnOnAllDebug(DTAssert);
    EXPECT_TRUE(heard("Other"));
    EXPECT_TRUE(heard(p));

    // Other types are not touched by the assertion switches.
    turnOffAllDebug(DTAssert);
    gDelivered.clear();
    // Raised directly because heard() only sends assertions.
    Debug::constdebug(DTLog, p, 1, "x") << "log";
    Debug::flushPending();
    EXPECT_EQ(gDelivered.size(), 1u);
}

TEST_F(DebugTest, NoCallbackAndBadTypesAreHarmless) {
    setDebugCallback(DTAssert, nullptr);
    // Without a callback the message is dropped when flushed.
    EXPECT_FALSE(heard("p"));
    // Type numbers outside the range are ignored by the switches and read as disabled.
    turnOffAllDebug(17);
    turnOnDebug(-1, "p");
    EXPECT_FALSE(isDebugTypeEnabled(6));
}

TEST_F(DebugTest, AssertMacroReportsOnlyOnFailure) {
    int x = 1;
    VOSK_ASSERT_MSG(x == 1, "Engine/Core/Test", "never");
    // The last argument is a stream expression, so values can be chained into the message, while
    // the reported expression is the source text of the condition.
    VOSK_ASSERT_MSG(x == 2, "Engine/Core/Test", "value " << x);
    Debug::flushPending();
    ASSERT_EQ(gDelivered.size(), 1u);
    EXPECT_EQ(gDelivered[0].expression, "x == 2");
    EXPECT_EQ(gDelivered[0].message, "value 1");
}

}  // namespace
