// The settings folders on real folders: load and save paths with their write test and their guard,
// the restricted user, write protection, profile copying and the standard profiles made at start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "RERiruVodOrez/Program/ConsoleAccess.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "ServerProcess.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;
using korrin::test::readFile;

namespace settings_folders {

const char* const kProfileFiles[] = {"Controls",
                                     "Controls/Air.con",
                                     "Controls/Land.con",
                                     "Controls/Common.con",
                                     "Controls/Infantry.con",
                                     "Controls/User.con",
                                     "Video.con",
                                     "VideoCustom.con",
                                     "Sound.con",
                                     "GeneralOptions.con",
                                     "SinglePlayerSettings.con"};

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

unsigned modeOf(const fs::path& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 01000000;
}

// Every entry below the folder, with its mode and (for a file) its content.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    if (!fs::exists(folder)) return entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        entries[fs::relative(entry.path(), folder).string()] =
            std::to_string(modeOf(entry.path())) + ":" +
            (entry.is_directory() ? std::string() : readFile(entry.path()));
    return entries;
}

size_t entryCount(const fs::path& folder) { return snapshot(folder).size(); }

// A fresh game folder made the working directory, holding a copy of the sample's settings folder,
// with a fixed file-creation mask and one Setup object.
class SettingsFolders : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vosk::qv::registerGameLayerCommands(); }
    void SetUp() override {
        mOldMask = umask(022);
        ASSERT_TRUE(mFolder.enter("/tmp/korrin-folders-XXXXXX"));
        mDir = mFolder.dir();
        fs::create_directories(mDir / "mods/KORRIN");
        fs::copy(fs::path(korrin_test::sourceDir()) / "sample/mods/KORRIN/Settings", settings(),
                 fs::copy_options::recursive);
        mSetup = std::make_unique<vosk::qv::Setup>();
        vosk::zarn::setChannelStream(&mChannels);
    }
    void TearDown() override {
        vosk::zarn::setChannelStream(nullptr);
        mSetup.reset();
        mFolder.leave();
        umask(mOldMask);
    }
    std::string takeChannels() {
        vosk::zarn::channelStream().flush();
        std::string text = mChannels.str();
        mChannels.str("");
        return text;
    }
    fs::path settings() const { return mDir / "mods/KORRIN/Settings"; }
    fs::path defaults() const { return settings() / "Default"; }

    korrin::test::WorkingFolder mFolder;
    fs::path mDir;
    mode_t mOldMask = 0;
    std::unique_ptr<vosk::qv::Setup> mSetup;
    std::ostringstream mChannels;
};

TEST_F(SettingsFolders, LoadAndSavePathsAreThePlainPathsAndSavingTestsTheirPlace) {
    vosk::qv::Setup& s = *mSetup;
    EXPECT_EQ(s.getValidLoadSettingsDir("Settings/none.con"), "mods/KORRIN/Settings/none.con");
    EXPECT_FALSE(fs::exists(settings() / "none.con")) << "a load path is not tested";

    // A missing file is created empty with its missing folders.
    EXPECT_EQ(s.getValidSaveSettingsDir("Settings/New/Deeper/x.con"), "mods/KORRIN/Settings/New/Deeper/x.con");
    EXPECT_EQ(readFile(settings() / "New/Deeper/x.con"), "");
    EXPECT_EQ(modeOf(settings() / "New/Deeper/x.con"), 0600u);
    EXPECT_EQ(modeOf(settings() / "New"), 0700u);
    EXPECT_EQ(modeOf(settings() / "New/Deeper"), 0700u);

    // An existing file keeps its content; a place that cannot be written is left as it was.
    const std::string maplist = readFile(settings() / "maplist.con");
    ASSERT_FALSE(maplist.empty());
    EXPECT_EQ(s.getValidSaveSettingsDir("Settings/maplist.con"), "mods/KORRIN/Settings/maplist.con");
    EXPECT_EQ(readFile(settings() / "maplist.con"), maplist);
    EXPECT_EQ(s.getValidSaveSettingsDir("Settings/Default"), "mods/KORRIN/Settings/Default");
    EXPECT_TRUE(fs::is_directory(defaults()));

    // Nothing is added or taken away between the settings path and the name.
    s.setSettingsPath("mods/KORRIN");
    EXPECT_EQ(s.getValidSaveSettingsDir("Settings/x.con"), "mods/KORRINSettings/x.con");
    EXPECT_TRUE(fs::exists(mDir / "mods/KORRINSettings/x.con"));
    s.setSettingsPath("");
    EXPECT_EQ(s.getValidLoadSettingsDir("Settings/maplist.con"), "Settings/maplist.con");
    EXPECT_EQ(s.getValidSaveSettingsDir("top.con"), "top.con");
    EXPECT_TRUE(fs::exists(mDir / "top.con"));
    EXPECT_EQ(takeChannels(), "");
}

TEST_F(SettingsFolders, NamesThatCouldLeadOutOfTheSettingsFolderGetNoPath) {
    vosk::qv::Setup& s = *mSetup;
    const auto before = snapshot(mDir);
    const struct {
        std::string name, shown, reason;
    } cases[] = {
        {"../x", "../x", "climbs out"},
        {"Settings/..\\..\\x", "Settings/..\\\\..\\\\x", "climbs out"},
        {"/etc/x", "/etc/x", "absolute path"},
        {"Settings/a\tb", "Settings/a\\x09b", "control character"},
        {"Settings/" + std::string(247, 'a'), "Settings/" + std::string(247, 'a'), "longer than 255"},
    };
    for (const auto& c : cases) {
        for (bool save : {false, true}) {
            EXPECT_EQ(save ? s.getValidSaveSettingsDir(c.name) : s.getValidLoadSettingsDir(c.name), "") << c.shown;
            const std::string warning = takeChannels();
            EXPECT_NE(warning.find("\nSTREAM_WARNING: Settings file \"" + c.shown + "\" refused: "), std::string::npos)
                << warning;
            EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
        }
    }
    EXPECT_EQ(snapshot(mDir), before) << "nothing is created";
    EXPECT_FALSE(fs::exists(mDir / "mods/x"));

    // At the longest a name may be, the file is made.
    const std::string longest = "Settings/" + std::string(246, 'a');
    EXPECT_EQ(s.getValidSaveSettingsDir(longest), "mods/KORRIN/" + longest);
    EXPECT_TRUE(fs::exists(mDir / "mods/KORRIN" / longest));
    EXPECT_EQ(takeChannels(), "");
}

TEST_F(SettingsFolders, ARestrictedUserCannotWriteTheTestFileAndGetsAFolderInTheGameFolder) {
    vosk::qv::Setup& s = *mSetup;
    EXPECT_EQ(s.getMyDocumentsFolder(), ".");
    EXPECT_FALSE(s.isRestrictedUser());
    EXPECT_FALSE(fs::exists(settings() / "TempFileName"));
    writeFile(settings() / "TempFileName", "was there");
    EXPECT_EQ(s.getRestrcitedUserPrefix(), "mods/KORRIN/");
    EXPECT_FALSE(fs::exists(settings() / "TempFileName")) << "also one that was there before goes";

    // The test makes the missing "Settings" folder, which stays.
    s.setSettingsPath("other/");
    EXPECT_FALSE(s.isRestrictedUser());
    EXPECT_TRUE(fs::is_directory(mDir / "other/Settings"));
    EXPECT_FALSE(fs::exists(mDir / "other/Settings/TempFileName"));

    // A folder of that name makes both opens fail.
    s.setSettingsPath("mods/KORRIN/");
    fs::create_directory(settings() / "TempFileName");
    EXPECT_TRUE(s.isRestrictedUser());
    EXPECT_EQ(s.getRestrcitedUserPrefix(), "./Fendral//mods/KORRIN//");
    EXPECT_TRUE(fs::is_directory(settings() / "TempFileName"));
    EXPECT_EQ(takeChannels(), "");
}

TEST_F(SettingsFolders, WriteProtectionIsRemovedFromTheFilesDirectlyInAFolder) {
    const struct {
        const char* name;
        unsigned before, after;
    } files[] = {{"a.con", 0400, 0600}, {"b.con", 0444, 0644}, {"c.con", 0640, 0640},
                 {"d.sh", 0755, 0755},  {"e.con", 0, 0600},    {"f.con", 04200, 04600}};
    fs::path folder = mDir / "mods/KORRIN/Settings/Restart";
    for (const auto& f : files) {
        writeFile(folder / f.name, "x");
        ASSERT_EQ(chmod((folder / f.name).c_str(), f.before), 0);
    }
    writeFile(folder / "Sub/inner.con", "x");
    chmod((folder / "Sub/inner.con").c_str(), 0400);
    chmod((folder / "Sub").c_str(), 0500);

    mSetup->checkSettingsFiles(mSetup->getValidLoadSettingsDir("Settings/Restart/"));
    for (const auto& f : files) EXPECT_EQ(modeOf(folder / f.name), f.after) << f.name;
    EXPECT_EQ(modeOf(folder / "Sub"), 0500u) << "sub-folders and their files stay as they are";
    EXPECT_EQ(modeOf(folder / "Sub/inner.con"), 0400u);
    mSetup->checkSettingsFiles("mods/KORRIN/Settings/None/");  // lists nothing

    // A folder is unprotected as a file; a path that does not exist changes nothing.
    vosk::qv::removeWriteProtection("mods/KORRIN/Settings/Restart/Sub/");
    EXPECT_EQ(modeOf(folder / "Sub"), 0700u);
    vosk::qv::removeWriteProtection("mods/KORRIN/Settings/Restart/none.con");
    EXPECT_FALSE(fs::exists(folder / "none.con"));
}

// The start's unprotecting of the settings files changes what lies in the settings folder only: a
// link there to a file outside, and a file reached through a linked folder inside, keep their
// modes; the folder's own file beside them is unprotected. Before, both outside files became 0600.
TEST_F(SettingsFolders, WriteProtectionIsRemovedNeverThroughALink) {
    const fs::path outside = mDir / "outside";
    writeFile(outside / "secret.con", "x");
    writeFile(outside / "Folder/inner.con", "x");
    ASSERT_EQ(chmod((outside / "secret.con").c_str(), 0400), 0);
    ASSERT_EQ(chmod((outside / "Folder/inner.con").c_str(), 0400), 0);
    ASSERT_EQ(chmod((outside / "Folder").c_str(), 0500), 0);
    const fs::path restart = settings() / "Restart";
    writeFile(restart / "own.con", "x");
    ASSERT_EQ(chmod((restart / "own.con").c_str(), 0400), 0);
    fs::create_symlink(outside / "secret.con", restart / "linked.con");
    fs::create_directory_symlink(outside / "Folder", settings() / "Linked");

    mSetup->checkSettingsFiles(mSetup->getValidLoadSettingsDir("Settings/Restart/"));
    vosk::qv::removeWriteProtection("mods/KORRIN/Settings/Linked/inner.con");
    vosk::qv::removeWriteProtection("mods/KORRIN/Settings/Linked/");
    const struct {
        fs::path file;
        unsigned mode;
    } expected[] = {{outside / "secret.con", 0400},
                    {outside / "Folder/inner.con", 0400},
                    {outside / "Folder", 0500},
                    {restart / "own.con", 0600}};
    for (const auto& e : expected) EXPECT_EQ(modeOf(e.file), e.mode) << e.file;
    EXPECT_TRUE(fs::is_symlink(restart / "linked.con"));
    chmod((outside / "Folder").c_str(), 0700);  // the folder can be removed
}

TEST_F(SettingsFolders, ProfileCopyTakesTheBindingsThePresetsOfItsLevelAndTheSinglePlayerSettings) {
    const char* const presetSource[5][3] = {{nullptr},
                                            {"VideoLow.con", "SoundLow.con", "GeneralOptionsLow.con"},
                                            {"VideoMedium.con", "SoundMedium.con", "GeneralOptionsMedium.con"},
                                            {"VideoHigh.con", "SoundHigh.con", "GeneralOptionsHigh.con"},
                                            {nullptr}};
    const std::string source = "mods/KORRIN/Settings/Default/";
    for (int level = 0; level <= 4; ++level) {
        SCOPED_TRACE(level);
        // A profile that holds all ten files already (0644); at the levels without presets the
        // preset files are write-protected.
        const bool presets = level >= 1 && level <= 3;
        const fs::path profile = mDir / ("P" + std::to_string(level));
        for (const char* file : kProfileFiles)
            if (std::string(file) != "Controls") writeFile(profile / file, "old");
        for (const char* file : {"Video.con", "VideoCustom.con", "Sound.con", "GeneralOptions.con"}) {
            if (!presets) chmod((profile / file).c_str(), 0400);
        }
        mSetup->copyProfile(source, "P" + std::to_string(level) + "/", level);

        for (const char* file : {"Air.con", "Land.con", "Common.con", "Infantry.con"})
            EXPECT_EQ(readFile(profile / "Controls" / file), readFile(defaults() / "Controls" / file)) << file;
        EXPECT_EQ(readFile(profile / "SinglePlayerSettings.con"), readFile(defaults() / "SinglePlayerSettings.con"));
        const char* const* preset = presetSource[level];
        const std::string video = preset[0] ? readFile(defaults() / preset[0]) : "old";
        EXPECT_EQ(readFile(profile / "Video.con"), video);
        EXPECT_EQ(readFile(profile / "VideoCustom.con"), video);
        EXPECT_EQ(readFile(profile / "Sound.con"), preset[0] ? readFile(defaults() / preset[1]) : "old");
        EXPECT_EQ(readFile(profile / "GeneralOptions.con"), preset[0] ? readFile(defaults() / preset[2]) : "old");
        for (const char* file : kProfileFiles) {
            if (std::string(file) != "Controls") {
                EXPECT_TRUE((modeOf(profile / file) & 0600) == 0600) << file;
            }
        }
        if (!presets) {
            EXPECT_EQ(modeOf(profile / "Video.con"), 0600u);
        }
        EXPECT_EQ(entryCount(profile), 11u);
    }

    // Without the source's single-player settings the profile keeps its own; without the
    // profile's "Controls" folder the bindings are not copied and no folder is made.
    fs::remove(defaults() / "SinglePlayerSettings.con");
    writeFile(mDir / "Q/SinglePlayerSettings.con", "mine");
    mSetup->copyProfile(source, "Q/", 1);
    EXPECT_EQ(readFile(mDir / "Q/SinglePlayerSettings.con"), "mine");
    EXPECT_FALSE(fs::exists(mDir / "Q/Controls"));
    EXPECT_EQ(readFile(mDir / "Q/Video.con"), readFile(defaults() / "VideoLow.con"));
    EXPECT_EQ(entryCount(mDir / "Q"), 5u);
    EXPECT_EQ(takeChannels(), "");
}

// The profiles' folders and files as a first start makes them: the folders 0700, the files copies
// of the low presets, 0600.
void expectNewProfile(const fs::path& profile, const fs::path& defaults) {
    SCOPED_TRACE(profile.string());
    EXPECT_EQ(entryCount(profile), 11u);
    EXPECT_EQ(modeOf(profile), 0700u);
    EXPECT_EQ(modeOf(profile / "Controls"), 0700u);
    const struct {
        const char* file;
        const char* source;
    } copies[] = {{"Controls/Air.con", "Controls/Air.con"},
                  {"Controls/Land.con", "Controls/Land.con"},
                  {"Controls/Common.con", "Controls/Common.con"},
                  {"Controls/Infantry.con", "Controls/Infantry.con"},
                  {"Video.con", "VideoLow.con"},
                  {"VideoCustom.con", "VideoLow.con"},
                  {"Sound.con", "SoundLow.con"},
                  {"GeneralOptions.con", "GeneralOptionsLow.con"},
                  {"SinglePlayerSettings.con", "SinglePlayerSettings.con"}};
    for (const auto& c : copies) {
        EXPECT_EQ(readFile(profile / c.file), readFile(defaults / c.source)) << c.file;
        EXPECT_EQ(modeOf(profile / c.file), 0600u) << c.file;
    }
}

TEST_F(SettingsFolders, TheStandardProfilesAndPerUserFilesAreMadeWhereMissingAndNothingIsReplaced) {
    const std::string sampleProfile = readFile(settings() / "Profile.con");
    mSetup->checkDefaultProfile();
    expectNewProfile(settings() / "Profiles/Default", defaults());
    expectNewProfile(settings() / "Profiles/Custom", defaults());
    EXPECT_EQ(modeOf(settings() / "Profiles"), 0700u);
    for (const char* file : {"Controls.con", "Video.con", "Sound.con", "GeneralOptions.con"}) {
        EXPECT_EQ(readFile(settings() / file), readFile(defaults() / file)) << file;
        EXPECT_EQ(modeOf(settings() / file), 0600u) << file;
    }
    EXPECT_EQ(readFile(settings() / "Profile.con"), sampleProfile) << "a present file is not replaced";
    EXPECT_EQ(modeOf(settings() / "Profile.con"), 0644u);
    EXPECT_FALSE(fs::exists(settings() / "TempFileName"));

    // Again: nothing changes.
    const auto made = snapshot(settings());
    mSetup->checkDefaultProfile();
    EXPECT_EQ(snapshot(settings()), made);

    // Custom lists 9 entries: its missing file comes back, its edited one stays. Default lists 10
    // although a file is missing: it is left alone.
    fs::remove(settings() / "Profiles/Custom/Controls/Land.con");
    writeFile(settings() / "Profiles/Custom/Sound.con", "edited");
    fs::remove(settings() / "Profiles/Default/Controls/Air.con");
    writeFile(settings() / "Profiles/Default/Extra.con", "extra");
    // One per-user file missing: only it is copied.
    fs::remove(settings() / "Sound.con");
    writeFile(settings() / "Video.con", "edited");
    mSetup->checkDefaultProfile();
    EXPECT_EQ(readFile(settings() / "Profiles/Custom/Controls/Land.con"), readFile(defaults() / "Controls/Land.con"));
    EXPECT_EQ(readFile(settings() / "Profiles/Custom/Sound.con"), "edited");
    EXPECT_EQ(entryCount(settings() / "Profiles/Custom"), 11u);
    EXPECT_FALSE(fs::exists(settings() / "Profiles/Default/Controls/Air.con"));
    EXPECT_EQ(readFile(settings() / "Sound.con"), readFile(defaults() / "Sound.con"));
    EXPECT_EQ(readFile(settings() / "Video.con"), "edited");
    EXPECT_EQ(takeChannels(), "");
}

TEST_F(SettingsFolders, ARestrictedUsersProfilesAreMadeInItsOwnFolderFromTheSharedDefaults) {
    fs::create_directory(settings() / "TempFileName");
    mSetup->checkDefaultProfile();
    const fs::path own = mDir / "Fendral/mods/KORRIN/Settings";
    for (const char* folder : {"Fendral", "Fendral/mods", "Fendral/mods/KORRIN", "Fendral/mods/KORRIN/Settings",
                               "Fendral/mods/KORRIN/Settings/Profiles"})
        EXPECT_EQ(modeOf(mDir / folder), 0700u) << folder;
    expectNewProfile(own / "Profiles/Default", defaults());
    expectNewProfile(own / "Profiles/Custom", defaults());
    // The per-user files are tested under the settings path, where the sample has one, and made
    // in the user's folder.
    for (const char* file : {"Controls.con", "Profile.con", "Video.con", "Sound.con", "GeneralOptions.con"})
        EXPECT_EQ(readFile(own / file), readFile(defaults() / file)) << file;
    EXPECT_EQ(entryCount(settings() / "Profiles"), 0u) << "the shared profiles folder is made, empty";
    EXPECT_FALSE(fs::exists(settings() / "Video.con"));
    EXPECT_FALSE(fs::exists("/Fendral"));

    // With all five present under the settings path nothing is copied, not even into the
    // user's folder that lacks them.
    fs::remove_all(mDir / "Fendral");
    for (const char* file : {"Controls.con", "Video.con", "Sound.con", "GeneralOptions.con"})
        writeFile(settings() / file, "mine");
    mSetup->checkDefaultProfile();
    EXPECT_FALSE(fs::exists(own / "Profile.con"));
    EXPECT_EQ(entryCount(own / "Profiles/Custom"), 11u);
    EXPECT_EQ(takeChannels(), "");
}

TEST_F(SettingsFolders, TheSettingsPathStaysWhileTheCustomGamesAreScanned) {
    writeFile(mDir / "mods/Other/init.con", "game.settingsPath elsewhere/\n");
    mSetup->initCustomGames();
    EXPECT_EQ(mSetup->getSettingsPath(), "mods/KORRIN/");
    EXPECT_TRUE(mSetup->isInstalledMod("Other"));
    vosk::qv::runScript("mods/Other/init.con");
    EXPECT_EQ(mSetup->getSettingsPath(), "elsewhere/");
}

}  // namespace settings_folders
