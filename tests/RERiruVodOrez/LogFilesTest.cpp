// Debug routing into the log files and the renaming of the logs, on real files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Engine/Io/File.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "ServerProcess.h"

namespace fs = std::filesystem;
namespace io = vosk::zarn::io;
using korrin::test::readFile;

namespace {

// A file manager over a fresh temporary folder that is the working directory of the test.
class LogFiles : public ::testing::Test {
protected:
    // The folder has to be entered first, because the logs are opened by paths relative to the
    // working directory. The two names are set by hand to the file names of those paths. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(mFolder.enter("/tmp/korrin-logs-XXXXXX"));
        mDir = mFolder.dir();
        mSetup = std::make_unique<vosk::qv::Setup>();
        mSetup->mDebugLogName = "Debug_host.log";
        mSetup->mQvLogName = "QvLog_host.log";
        // As the start-up opens them: written where they lie.
        ASSERT_TRUE(
            mSetup->mDebugLog->open("mods/KORRIN/Logs/Debug_host.log", io::Create, io::Write, io::OpenWritesInPlace));
        ASSERT_TRUE(
            mSetup->mQvLog->open("mods/KORRIN/Logs/QvLog_host.log", io::Create, io::Write, io::OpenWritesInPlace));
        mSetup->mDebugOutputOnlyToFile = true;  // keep standard error quiet
    }
    void TearDown() override {
        // Setup goes first, so that its open logs are let go while the test's folder is still the
        // working directory.
        mSetup.reset();
        mFolder.leave();
    }
    // Reads the file from disk while Setup may still hold it open, so the tests also require that
    // an entry reaches the file without waiting for a close.
    std::string log(const std::string& name) { return readFile(mDir / "mods/KORRIN/Logs" / name); }
    // The callback is handed no Setup, yet its output is expected in the logs of the fixture's
    // one. "P", 210 and "M" come back in the text as "P(210): Warning: M: ", while "f.cpp" does
    // not appear there.
    void send(vosk::zarn::DebugType type, const std::string& expression, const std::string& message) {
        vosk::qv::debugCallback(type, "M", "f.cpp", 210, expression, message, "P");
    }

    korrin::test::WorkingFolder mFolder;
    fs::path mDir;
    std::unique_ptr<vosk::qv::Setup> mSetup;
};

}  // namespace

TEST_F(LogFiles, DebugMessagesAreFormattedIntoTheRightLog) {
    send(vosk::zarn::DTWarning, "", "x");
    send(vosk::zarn::DTAssert, "value > 0", "5");
    send(vosk::zarn::DTLog, "", "pure text");
    // The expression is put in parentheses before the message only when there is one: "value > 0"
    // with "5" gives "(value > 0) 5". DTLog text goes to the other log with no prefix, just a line
    // end.
    EXPECT_EQ(log("Debug_host.log"), "P(210): Warning: M: x\nP(210): Assert: M: (value > 0) 5\n");
    EXPECT_EQ(log("QvLog_host.log"), "pure text\n");

    // Disabled: only assertions and errors still pass.
    mSetup->mDebugCallbackDisabled = true;
    send(vosk::zarn::DTWarning, "", "dropped");
    send(vosk::zarn::DTLog, "", "dropped");
    send(vosk::zarn::DTError, "", "kept");
    EXPECT_EQ(log("Debug_host.log"),
              "P(210): Warning: M: x\nP(210): Assert: M: (value > 0) 5\nP(210): Error: M: kept\n");
    EXPECT_EQ(log("QvLog_host.log"), "pure text\n");
}

TEST_F(LogFiles, RenamingKeepsEarlierEntriesAndAppendsLaterOnes) {
    // A file of the target name is replaced.
    fs::path logs = mDir / "mods/KORRIN/Logs";
    { std::ofstream(logs / "Log_alpha_20031224_1830_Server.log") << "old"; }
    // These entries bring their own line ends, unlike the messages sent through the callback.
    mSetup->addLogEntry("before\n");
    mSetup->addPureLogEntry("pure before\n");
    mSetup->renameAndReOpenPureLog("alpha_20031224_1830_Server");
    mSetup->addLogEntry("after\n");
    mSetup->addPureLogEntry("pure after\n");

    // The given name is set between a prefix and ".log". The second log's prefix changes from
    // "QvLog_" to "Log_", which is why the stale file above bears that name.
    EXPECT_EQ(mSetup->mDebugLogName, "Debug_alpha_20031224_1830_Server.log");
    EXPECT_EQ(mSetup->mQvLogName, "Log_alpha_20031224_1830_Server.log");
    EXPECT_FALSE(fs::exists(logs / "Debug_host.log"));
    EXPECT_FALSE(fs::exists(logs / "QvLog_host.log"));
    EXPECT_EQ(log("Debug_alpha_20031224_1830_Server.log"), "before\nafter\n");
    EXPECT_EQ(log("Log_alpha_20031224_1830_Server.log"), "pure before\npure after\n");

    // Renaming to the current name keeps the log and its contents.
    mSetup->renameAndReOpenPureLog("alpha_20031224_1830_Server");
    // Here source and target are the same file, so clearing away the target as a leftover would
    // lose the two earlier entries.
    mSetup->addLogEntry("again\n");
    EXPECT_EQ(log("Debug_alpha_20031224_1830_Server.log"), "before\nafter\nagain\n");
}

TEST_F(LogFiles, AClosedLogIsLeftAloneByRenaming) {
    mSetup->mQvLog->close();
    mSetup->addPureLogEntry("nowhere\n");
    mSetup->renameAndReOpenPureLog("beta");
    EXPECT_EQ(mSetup->mQvLogName, "QvLog_host.log");
    // Each log is handled by itself: the closed one keeps its name and file, while the open one is
    // still renamed. Nothing was written to it, but opening it with Create already made the file
    // that is moved.
    EXPECT_EQ(mSetup->mDebugLogName, "Debug_beta.log");
    EXPECT_TRUE(fs::exists(mDir / "mods/KORRIN/Logs/QvLog_host.log"));
    EXPECT_TRUE(fs::exists(mDir / "mods/KORRIN/Logs/Debug_beta.log"));
}
