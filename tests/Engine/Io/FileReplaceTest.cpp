// Rewriting a file as a whole: the old file survives every failure, a full disk included.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Io/FileReplace.h"
#include "SmallDisk.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The mask drops the file type and keeps the permission bits: an st_mode of 0100640 gives 0640. A
// path that stat cannot reach gives 0.
unsigned modeOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Counts direct children only, a subfolder as one, so a temporary file left beside a saved one
// raises the number.
size_t entriesIn(const fs::path& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return n;
}

// Each test gets a fresh folder and an empty log for the channel output. The log is a member, so
// TearDown takes it off the channel before the fixture, and the stream with it, is destroyed.
class Replace : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
        char pattern[] = "/tmp/korrin-replace-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mDir = pattern;
        setChannelStream(&mLog);
    }
    void TearDown() override {
        setChannelStream(nullptr);
        fs::remove_all(mDir);
    }
    fs::path mDir;
    std::ostringstream mLog;
};

TEST_F(Replace, ReplacesTheTextAndKeepsOrSetsThePermissions) {
    const fs::path settings = mDir / "Settings";
    fs::create_directories(settings);
    std::ofstream(settings / "maplist.con") << "game.addLevel old\n";
    // Set by hand so that the check after the save can tell a kept mode from the 0644 a new file
    // usually gets.
    fs::permissions(settings / "maplist.con", fs::perms(0640));

    EXPECT_TRUE(replaceFileContents((mDir / "SETTINGS/MapList.con").string(), "game.addLevel new\n"));
    EXPECT_EQ(readAll(settings / "maplist.con"), "game.addLevel new\n");  // the existing spelling
    EXPECT_EQ(modeOf(settings / "maplist.con"), 0640u);
    EXPECT_TRUE(replaceFileContents((settings / "maplist.con").string(), ""));
    EXPECT_EQ(readAll(settings / "maplist.con"), "");

    EXPECT_TRUE(replaceFileContents((settings / "AdminSettings.con").string(), "secret\n", FileAccessMode::Private));
    EXPECT_EQ(modeOf(settings / "AdminSettings.con"), 0600u);
    EXPECT_TRUE(replaceFileContents((mDir / "new/folder/banlist.con").string(), "x\n"));  // folders are made
    EXPECT_EQ(readAll(mDir / "new/folder/banlist.con"), "x\n");
    EXPECT_EQ(entriesIn(settings), 2u);  // no temporary file left behind
    EXPECT_EQ(mLog.str(), "");
}

TEST_F(Replace, AFolderThatCannotBeWrittenKeepsTheOldFileAndWarns) {
    if (::geteuid() == 0) {
        // Permissions do not stop root: a path through a plain file fails for everyone.
        std::ofstream(mDir / "plain") << "file";
        EXPECT_FALSE(replaceFileContents((mDir / "plain/x.con").string(), "text"));
    } else {
        // The owner can still list and enter the folder but can make no new entry in it.
        fs::permissions(mDir, fs::perms(0500));
        EXPECT_FALSE(replaceFileContents((mDir / "x.con").string(), "text"));
        fs::permissions(mDir, fs::perms(0700));
    }
    // No command is running here, so the message opens with a capital. Inside a CommandScope the
    // command's name comes first and "could not save" follows in lower case.
    EXPECT_NE(mLog.str().find("Could not save"), std::string::npos) << mLog.str();
    EXPECT_NE(mLog.str().find("the previous file is kept"), std::string::npos);
}

TEST_F(Replace, AFullDiskKeepsThePreviousFileWhole) {
    korrin_test::SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    std::string before;
    // The lines add up to 4108 bytes: 114 times 34 fixed characters, and 232 digits for the
    // numbers 0 to 113.
    for (int i = 0; i < 114; ++i) before += "admin.addAddressToBanList 10.0." + std::to_string(i) + ".1\n";
    const fs::path banList = disk.path() / "banlist.con";
    ASSERT_TRUE(replaceFileContents(banList.string(), before));
    // The first save needs room, so the disk is filled only after it.
    disk.fill();
    // The new text begins with the whole old one, so only a comparison of the full contents shows
    // that nothing was appended or cut.
    std::string after = before + std::string(64 * 1024, 'x');
    EXPECT_FALSE(replaceFileContents(banList.string(), after));
    EXPECT_EQ(readAll(banList), before);
    EXPECT_EQ(entriesIn(disk.path()), 2u);  // the list and the filler: no partial temporary file
    EXPECT_NE(mLog.str().find("No space left on device"), std::string::npos) << mLog.str();
}

TEST_F(Replace, ALinkIsReplacedByTheFileWhileAPipeOrAFolderIsNeverRenamedOver) {
    // A name that is a symbolic link becomes a plain file, as a rename makes it; what the link led to
    // is untouched. A pipe (as a device) or a folder is refused with one warning naming the command.
    std::ofstream(mDir / "real.con") << "old\n";
    fs::create_symlink(mDir / "real.con", mDir / "link.con");
    ASSERT_EQ(::mkfifo((mDir / "pipe.con").c_str(), 0600), 0);
    fs::create_directories(mDir / "folder.con");
    {
        // The braces end the scope before the checks below, the last of which expects no current
        // command.
        CommandScope command("admin", "save");
        EXPECT_TRUE(replaceFileContents((mDir / "link.con").string(), "new\n"));
        // Opening a pipe for writing normally blocks until someone reads it, so a save that tried
        // would hang the test here.
        EXPECT_FALSE(replaceFileContents((mDir / "pipe.con").string(), "x"));
        EXPECT_FALSE(replaceFileContents((mDir / "folder.con").string(), "x"));
    }
    EXPECT_FALSE(fs::is_symlink(mDir / "link.con"));
    EXPECT_EQ(readAll(mDir / "link.con"), "new\n");
    EXPECT_EQ(readAll(mDir / "real.con"), "old\n");
    EXPECT_EQ(fs::status(mDir / "pipe.con").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_directory(mDir / "folder.con"));
    const std::string refused = "\": it is not a plain file; the previous file is kept";
    // The whole log is compared, so the successful save through the link must have written
    // nothing.
    EXPECT_EQ(mLog.str(), "\nSTREAM_WARNING: admin.save: could not save \"" + (mDir / "pipe.con").string() + refused +
                              "\nSTREAM_WARNING: admin.save: could not save \"" + (mDir / "folder.con").string() +
                              refused);
    EXPECT_EQ(entriesIn(mDir), 4u);   // no temporary file stays
    EXPECT_EQ(currentCommand(), "");  // the scope ended
}

TEST_F(Replace, AReplacerTakesTheTextInsteadOfTheDiskUntilItIsUnset) {
    struct Taken {
        std::string path, text;
        FileAccessMode access = FileAccessMode::Keep;
        int calls = 0;
    };
    // The lambda below captures nothing, so its record and its answer are statics, which it can
    // name without a capture.
    static Taken taken;
    taken = Taken();
    static bool answer = true;
    setFileReplacer([](const std::string& path, const std::string& text, FileAccessMode access) {
        // The new count is worked out from the old record before the assignment overwrites it.
        taken = {path, text, access, taken.calls + 1};
        return answer;
    });
    const fs::path file = mDir / "Settings/ServerSettings.con";
    EXPECT_TRUE(replaceFileContents(file.string(), "game.serverName \"a\"\n", FileAccessMode::Private));
    answer = false;  // its answer is the caller's
    EXPECT_FALSE(replaceFileContents(file.string(), "x"));
    // Left in place, the replacer would also take the save below and those of later tests.
    setFileReplacer(nullptr);
    EXPECT_EQ(taken.calls, 2);
    EXPECT_EQ(taken.path, file.string());
    EXPECT_EQ(taken.text, "x");
    // The second call names no access mode, so this is the default one.
    EXPECT_EQ(taken.access, FileAccessMode::Keep);
    EXPECT_FALSE(fs::exists(mDir / "Settings"));  // nothing reached the disk

    EXPECT_TRUE(replaceFileContents(file.string(), "on disk\n"));
    EXPECT_EQ(readAll(file), "on disk\n");
    EXPECT_EQ(taken.calls, 2);
}

}  // namespace
