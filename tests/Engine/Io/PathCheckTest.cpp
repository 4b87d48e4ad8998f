// The path check for remote users: what stays inside the game folder (the working directory).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Io/PathCheck.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
namespace fs = std::filesystem;

namespace {

// Makes a temporary game folder and a second folder outside it, then enters the first, because
// paths are judged against the working directory. That directory belongs to the whole process, so
// it is put back after each test.
class GameFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Arrays rather than pointers to literals, since mkdtemp writes the final name over the X
        // characters.
        char inside[] = "/tmp/korrin-game-XXXXXX";
        char outside[] = "/tmp/korrin-outside-XXXXXX";
        ASSERT_NE(mkdtemp(inside), nullptr);
        ASSERT_NE(mkdtemp(outside), nullptr);
        mInside = inside;
        mOutside = outside;
        mOld = fs::current_path();
        fs::current_path(mInside);
        fs::create_directories("mods/KORRIN/Settings");
        fs::create_symlink(mOutside, "mods/away");              // leads out
        fs::create_symlink(mInside / "mods/KORRIN", "korrin");  // stays inside, though absolute
    }
    void TearDown() override {
        // Leave the folder before deleting it, or the process would be left in a directory that no
        // longer exists. remove_all deletes symbolic links themselves and does not follow them.
        fs::current_path(mOld);
        fs::remove_all(mInside);
        fs::remove_all(mOutside);
    }
    fs::path mInside, mOutside, mOld;
};

// A \"..\" part is refused even where the path would stay inside, as in mods/KORRIN/.., while dots
// within a name, as in a..b, are accepted. Names that do not exist yet pass too.
TEST_F(GameFolder, PathsThatStayInsideAndPathsThatLeave) {
    struct Case {
        const char* path;
        const char* reason;  // empty: inside
    } cases[] = {
        {"mods/KORRIN/Settings/ServerSettings.con", ""},
        {"mods/KORRIN/Settings/", ""},
        {"not/made/yet.txt", ""},
        {"MODS/korrin/settings/x.con", ""},
        {"korrin/Settings/x.con", ""},
        {"", ""},
        {"a..b/c...", ""},
        {"/etc/shadow", "absolute"},
        {"\\etc\\shadow", "absolute"},
        {"C:\\boot.ini", "drive"},
        {"c:x", "drive"},
        {"..", "\"..\""},
        {"../../x", "\"..\""},
        {"mods/../../x", "\"..\""},
        {"mods\\..\\..\\x", "\"..\""},
        {"mods/KORRIN/..", "\"..\""},
        {"mods/x\ny", "control character"},
        {"mods/x\ty", "control character"},
        {"mods/away/x", "symbolic link"},
        {"mods/away", "symbolic link"},
        {"MODS/AWAY/new/file", "symbolic link"},  // found ignoring case, as the file layer would
    };
    for (const auto& c : cases) {
        std::string reason = pathOutsideGameFolder(c.path);
        // The empty reason needs its own branch: find(\"\") succeeds on any string, so an
        // unexpected refusal would go unnoticed.
        if (*c.reason == '\0')
            EXPECT_EQ(reason, "") << c.path;
        else
            EXPECT_NE(reason.find(c.reason), std::string::npos) << c.path << ": " << reason;
    }
}

// Names taken relative to a folder of the game folder, which need not exist yet.
TEST_F(GameFolder, PathsRelativeToAnotherFolder) {
    // Only links below the folder count: mods with away/x is refused, mods/away with x is
    // accepted.
    struct Case {
        const char* folder;
        const char* path;
        const char* reason;  // empty: inside
    } cases[] = {
        {"Downloads", "maps/a.txt", ""},
        {"Downloads", "../x", "\"..\""},
        {"Downloads", "/etc/x", "absolute"},
        {"mods", "KORRIN/Settings/x.con", ""},
        {"mods", "away/x", "symbolic link"},
        {"mods/KORRIN", "../away/x", "\"..\""},
        {"mods/away", "x", ""},  // a folder that is itself a link: names stay within where it leads
    };
    for (const auto& c : cases) {
        // The path comes first and the folder second, the reverse of the table's order.
        std::string reason = pathOutsideFolder(c.path, c.folder);
        if (*c.reason == '\0')
            EXPECT_EQ(reason, "") << c.folder << " " << c.path;
        else
            EXPECT_NE(reason.find(c.reason), std::string::npos) << c.folder << " " << c.path << ": " << reason;
    }
}

TEST_F(GameFolder, OnlyRemoteRequestsAreCheckedAndARefusalIsWarned) {
    std::ostringstream log;
    // Warnings go to this local stream, so the channel must be reset before the stream is
    // destroyed at the end of the test.
    setChannelStream(&log);
    EXPECT_FALSE(isRemoteRequest());
    EXPECT_TRUE(checkRemotePath("FileManager.copyFile", "/etc/hostname"));  // standard input, own scripts
    {
        RemoteRequestScope remote;
        {
            RemoteRequestScope nested;  // a remote line that runs a script
            EXPECT_TRUE(isRemoteRequest());
        }
        // The end of the inner scope must not end the outer one, or the rest of a remote line
        // would run unchecked.
        EXPECT_TRUE(isRemoteRequest());
        EXPECT_TRUE(checkRemotePath("FileManager.copyFile", "mods/KORRIN/x"));
        EXPECT_FALSE(checkRemotePath("FileManager.copyFile", "/etc/host\x01name"));
    }
    EXPECT_FALSE(isRemoteRequest());
    setChannelStream(nullptr);
    // The control byte appears in the log as the four characters \\x01, not as the raw byte.
    EXPECT_NE(log.str().find("\nSTREAM_WARNING: FileManager.copyFile: path \"/etc/host\\x01name\" refused"),
              std::string::npos)
        << log.str();
}

}  // namespace
