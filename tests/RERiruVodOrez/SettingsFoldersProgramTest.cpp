// The server program on a copy of the sample game: every start makes sure of the standard profiles
// and the per-user settings files, replaces none of the user's files and unprotects the files of
// the top settings folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "ServerProcess.h"

namespace fs = std::filesystem;
using korrin::test::readFile;
using korrin::test::RunResult;
using korrin::test::ServerProcess;

namespace settings_folders_program {

unsigned modeOf(const fs::path& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 01000000;
}

// Every entry below the folder, with its mode and (for a file) its content.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        entries[fs::relative(entry.path(), folder).string()] =
            std::to_string(modeOf(entry.path())) + ":" +
            (entry.is_directory() ? std::string() : readFile(entry.path()));
    return entries;
}

// Starts the program, which quits at once.
void startAndQuit(const ServerProcess& server) {
    RunResult r = server.run("", "quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
}

// A profile as the first start makes it: eleven entries, folders 0700, files 0600, the low presets.
void expectNewProfile(const fs::path& profile, const fs::path& defaults) {
    SCOPED_TRACE(profile.string());
    const auto entries = snapshot(profile);
    EXPECT_EQ(entries.size(), 11u);
    EXPECT_EQ(modeOf(profile), 0700u);
    for (const auto& [name, value] : entries)
        EXPECT_EQ(modeOf(profile / name), fs::is_directory(profile / name) ? 0700u : 0600u) << name;
    for (const char* file : {"Video.con", "VideoCustom.con"})
        EXPECT_EQ(readFile(profile / file), readFile(defaults / "VideoLow.con")) << file;
    EXPECT_EQ(readFile(profile / "Sound.con"), readFile(defaults / "SoundLow.con"));
    for (const char* file : {"Air.con", "Land.con", "Common.con", "Infantry.con", "User.con"})
        EXPECT_EQ(readFile(profile / "Controls" / file), readFile(defaults / "Controls" / file)) << file;
}

class SettingsFoldersProgram : public ::testing::Test {
protected:
    void SetUp() override { mOldMask = umask(022); }
    void TearDown() override { umask(mOldMask); }
    mode_t mOldMask = 0;
};

TEST_F(SettingsFoldersProgram, StartsMakeTheProfilesAndPerUserFilesOnceAndKeepTheUsersChanges) {
    ServerProcess server;
    const fs::path settings = server.dir() / "mods/KORRIN/Settings";
    const fs::path defaults = settings / "Default";
    const std::string sampleProfile = readFile(settings / "Profile.con");
    ASSERT_EQ(chmod((settings / "Default.con").c_str(), 0400), 0);
    ASSERT_EQ(chmod((defaults / "SoundHigh.con").c_str(), 0400), 0);

    startAndQuit(server);
    expectNewProfile(settings / "Profiles/Default", defaults);
    expectNewProfile(settings / "Profiles/Custom", defaults);
    EXPECT_EQ(modeOf(settings / "Profiles"), 0700u);
    for (const char* file : {"Controls.con", "Video.con", "Sound.con", "GeneralOptions.con"}) {
        EXPECT_EQ(readFile(settings / file), readFile(defaults / file)) << file;
        EXPECT_EQ(modeOf(settings / file), 0600u) << file;
    }
    EXPECT_EQ(readFile(settings / "Profile.con"), sampleProfile);
    EXPECT_FALSE(fs::exists(settings / "TempFileName"));
    EXPECT_EQ(modeOf(settings / "Default.con"), 0600u) << "a file of \"Settings/\" is unprotected";
    EXPECT_EQ(modeOf(defaults / "SoundHigh.con"), 0400u) << "one in a sub-folder is not";

    // A second start changes no file but the map list, whose current level moves on at every start.
    auto first = snapshot(settings);
    startAndQuit(server);
    auto second = snapshot(settings);
    first.erase("maplist.con");
    second.erase("maplist.con");
    EXPECT_EQ(second, first);

    // A profile missing a file gets it back; what the user edited stays.
    fs::remove(settings / "Profiles/Custom/Controls/Land.con");
    std::ofstream(settings / "Profiles/Custom/Sound.con", std::ios::trunc) << "rem edited\n";
    startAndQuit(server);
    EXPECT_EQ(readFile(settings / "Profiles/Custom/Controls/Land.con"), readFile(defaults / "Controls/Land.con"));
    EXPECT_EQ(readFile(settings / "Profiles/Custom/Sound.con"), "rem edited\n");
}

TEST_F(SettingsFoldersProgram, ARestrictedUsersProfilesAreMadeInsideTheGameFolder) {
    ServerProcess server;
    const fs::path settings = server.dir() / "mods/KORRIN/Settings";
    fs::create_directory(settings / "TempFileName");
    startAndQuit(server);
    const fs::path own = server.dir() / "Fendral/mods/KORRIN/Settings";
    expectNewProfile(own / "Profiles/Default", settings / "Default");
    expectNewProfile(own / "Profiles/Custom", settings / "Default");
    EXPECT_EQ(readFile(own / "Video.con"), readFile(settings / "Default/Video.con"));
    EXPECT_FALSE(fs::exists("/Fendral"));
}

}  // namespace settings_folders_program
