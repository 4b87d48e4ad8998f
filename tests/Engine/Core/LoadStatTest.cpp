/*
 * Checks how load statistics turn byte counts into a percentage, trace opened files and notify a
 * callback. Each test but the last builds its own LoadStat and sets the public counters directly,
 * so a result follows from the few lines before it. The channel stream and the callback counter
 * outlive a single test, so the tests that use them detach or zero them themselves.
 */
#include "Engine/Core/LoadStat.h"

#include <gtest/gtest.h>

#include <sstream>

#include "Engine/Core/Debug.h"

using namespace vosk::zarn;

namespace {

// The callback is a bare function pointer without an argument, so its count has to live at file
// scope and be zeroed before use.
int gCallbackCalls = 0;
void countCall() { ++gCallbackCalls; }

TEST(LoadStat, WithoutAnExpectedSizeProgressGoesRoundInStepsOfFour) {
    LoadStat stat;
    stat.mBytesRead = 123456;  // not looked at
    // Calls 1 to 25 give 4, 8 and so on up to 100; call 26 wraps to 0 and call 27 gives 4 again.
    for (int step = 1; step <= 25; ++step) EXPECT_EQ(stat.getLoadPercent(), 4.0f * step);
    EXPECT_EQ(stat.getLoadPercent(), 0.0f);
    EXPECT_EQ(stat.getLoadPercent(), 4.0f);
}

TEST(LoadStat, ProgressAgainstAnExpectedSize) {
    struct Case {
        uint32_t read, expected;
        float percent;
        uint32_t expectedAfter;
    };
    // Values up to 95 percent come back as they are and higher ones jump to 100: 950 of 1000 gives
    // 95, 951 gives 100. Reading past the expected size raises it, so 1500 against 1000 leaves
    // 1500.
    const Case cases[] = {
        {0, 1000, 0.0f, 1000},
        {500, 1000, 50.0f, 1000},
        {950, 1000, 95.0f, 1000},
        {951, 1000, 100.0f, 1000},
        {1000, 1000, 100.0f, 1000},
        {1500, 1000, 100.0f, 1500},
        {4000000000u, 4294967295u, 93.13226f, 4294967295u},  // unsigned, no overflow in the division
        {3000000000u, 4000000000u, 75.0f, 4000000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.read << "/" << c.expected);
        LoadStat stat;
        stat.mBytesRead = c.read;
        stat.mBytesExpected = c.expected;
        EXPECT_NEAR(stat.getLoadPercent(), c.percent, 0.0001);
        EXPECT_EQ(stat.mBytesExpected, c.expectedAfter);
    }
}

TEST(LoadStat, TraceWritesOpenLinesForNonEmptyNames) {
    std::ostringstream out;
    setChannelStream(&out);
    LoadStat stat;
    stat.setCurrentFile("Init.con");
    EXPECT_EQ(out.str(), "");
    stat.mOutputLoadStats = true;
    stat.setCurrentFile("Init.con");
    stat.setCurrentFile("");
    stat.setCurrentFile("mods/KORRIN/Levels/x.zpk");
    // The stream is a local variable, so the channel must let go of it before the test returns.
    setChannelStream(nullptr);
    EXPECT_EQ(out.str(), "\nSTREAM_INFO: Open:Init.con\nSTREAM_INFO: Open:mods/KORRIN/Levels/x.zpk");
    EXPECT_EQ(stat.mCurrentFile, "");  // recorded only while a callback is installed
}

TEST(LoadStat, ResetKeepsTheTraceSwitchAndTheRecordedFile) {
    LoadStat stat;
    stat.mLoadCallback = countCall;
    stat.setCurrentFile("a.con");
    stat.mOutputLoadStats = true;
    stat.mBytesRead = 10;
    stat.mBytesExpected = 20;
    stat.mFilesOpened = 3;
    stat.mFileQueries = 4;
    std::ostringstream out;
    setChannelStream(&out);
    stat.setCurrentFile(stat.mCurrentFile);  // the same string object is left alone
    setChannelStream(nullptr);
    stat.resetLoadStats();
    EXPECT_EQ(stat.mCurrentFile, "a.con");
    EXPECT_TRUE(stat.mOutputLoadStats);
    EXPECT_EQ(stat.mLoadCallback, &countCall);
    EXPECT_EQ(stat.mBytesRead + stat.mBytesExpected + stat.mFilesOpened + stat.mFileQueries, 0u);
    stat.mLoadCallback = nullptr;
}

TEST(LoadStat, UnregisteringACallbackFinishesTheLoad) {
    LoadStat stat;
    stat.unregisterLoadCallback();  // no callback: nothing changes
    stat.mBytesExpected = 1000;
    stat.mBytesRead = 10;
    // 10 of 1000 is 1 percent, which shows that unregistering without a callback did not mark the
    // load as finished.
    EXPECT_FLOAT_EQ(stat.getLoadPercent(), 1.0f);

    gCallbackCalls = 0;
    stat.mLoadCallback = countCall;
    stat.unregisterLoadCallback();
    EXPECT_EQ(gCallbackCalls, 5);
    EXPECT_EQ(stat.mLoadCallback, nullptr);
    // Finishing pulls the expected size down to the 10 bytes actually read.
    EXPECT_EQ(stat.mBytesExpected, 10u);
    stat.mBytesExpected = 1000000;
    EXPECT_EQ(stat.getLoadPercent(), 100.0f);  // finished until the next reset
    stat.resetLoadStats();
    EXPECT_EQ(stat.getLoadPercent(), 4.0f);
}

TEST(LoadStat, TheGlobalInstanceExistsBeforeMain) {
    ASSERT_NE(loadStat, nullptr);
    EXPECT_FALSE(loadStat->mOutputLoadStats);
}

}  // namespace
