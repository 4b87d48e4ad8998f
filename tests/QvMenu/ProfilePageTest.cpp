// The profile page of a real menu controller over a settings folder on the disk: the profile list,
// the current profile with its choice file and pointer scripts run back through "game." commands,
// the start-up load, the player name of a profile's file, and taking into use and deleting
// profile folders. The built-in profiles' texts come from a lexicon, so that the folder names and
// the names shown differ.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/ConsoleLine.h"
#include "support/DiskConsole.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/ILexicon.h"
#include "Engine/Core/Locale.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/Tool/LexiconFiles.h"
#include "Engine/Tool/ToolModule.h"
#include "QvMenu/MenuModule.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/MenuSound.h"
#include "QvMenu/QvMenu.h"
#include "support/SettingsFolderRoot.h"
#include "support/TestServerHost.h"
#include "support/TextCount.h"
#include "menuframework/Data.h"

namespace {

namespace fs = std::filesystem;
namespace io = vosk::zarn::io;
namespace pg = vosk::qv::menu;

// The localised texts of the lexicon: the custom one holds blanks and forbidden characters.
const char* const kCustomText = "My Own: Setup!";
const char* const kDefaultText = "Factory Default";
const char* const kDefaultPlayer = "Soldier";

// The start-up as the profile page sees it: restarts and quit requests are recorded.
struct ProfileHost : korrin_test::ServerHost {
    std::vector<std::string> calls;
    void restart(const std::string& options, const std::string& modId) override {
        calls.push_back("restart '" + options + "' '" + modId + "'");
    }
    void requestQuit() override { calls.push_back("quit"); }
};

// The menu's sounds by number: 5 ok, 6 cancel, 8 highlight, 9 invalid.
struct ProfilePageSounds final : vosk::qv::MenuSoundHandle, vosk::qv::MenuSoundChannel {
    MenuSoundChannel* channel(int index) override { return index == 0 ? this : nullptr; }
    void play(int number) override { played.push_back(number); }
    std::vector<int> played;
};

std::string profileFileText(const fs::path& path) { return korrin_test::readText(path.string()); }

class ProfilePage : public ::testing::Test {
protected:
    void SetUp() override {
        mPreviousHost = vosk::qv::gameServerHost;
        vosk::qv::gameServerHost = &host;
        // Relative to the working folder, as the program's settings path is.
        folders.root = "korrin_profiles_" + std::to_string(::getpid());
        fs::remove_all(folders.root);
        fs::create_directories(profiles() / "Custom/Controls");
        fs::create_directories(profiles() / "Default");
        vosk::qv::settingsFolders = &folders;
        disk = std::make_unique<korrin_test::DiskConsole>();
        io::mainConsole->setUseRelativePaths(true);
        loadLexicon();
        module->init();
        menu = std::make_unique<vosk::qv::QvMenu>();
        menu->setSoundHandle(vosk::qv::MSKMenu, &sounds);
        // In the menus: their sounds play.
        menu->setMenuState(0);
        vosk::zarn::setChannelStream(&channels);
    }
    void TearDown() override {
        vosk::zarn::setChannelStream(nullptr);
        menu.reset();
        module->close();
        module->release();
        disk.reset();
        vosk::zarn::locale.removeAllLexicon();
        vosk::qv::settingsFolders = nullptr;
        vosk::qv::gameServerHost = mPreviousHost;
        fs::remove_all(folders.root);
    }
    static void loadLexicon() {
        namespace zarn = vosk::zarn;
        std::string name;
        if (!zarn::classManager->getClassName(zarn::tool::CID_ExcelLexicon, name))
            zarn::classManager->registerServer(new zarn::tool::ToolModule());
        korrintest::TempFolder lexicons;
        zarn::locale.setLocale(zarn::LOCALE_ENGLISH);
        zarn::locale.loadLexicon(
            korrintest::writeLexicon(lexicons, "Profiles.lex",
                                     std::string(R"({"rows": [["Key", "English"], ["Custom", ")") + kCustomText +
                                         R"("], ["Default", ")" + kDefaultText + R"("], ["DEFAULT_PLAYER_NAME", ")" +
                                         kDefaultPlayer + R"("]]})"),
            false);
        ASSERT_EQ(zarn::locale.getAnsiLocale("Custom"), kCustomText);
    }

    fs::path settings() const { return fs::path(folders.root) / "Settings"; }
    fs::path profiles() const { return settings() / "Profiles"; }
    void write(const fs::path& path, const std::string& text) const { korrin_test::writeText(path.string(), text); }
    // A profile folder whose general options name the player ("" writes no file).
    void makeProfile(const std::string& folder, const std::string& player) const {
        fs::create_directories(profiles() / folder);
        if (!player.empty())
            write(profiles() / folder / "GeneralOptions.con", "game.setPlayerName \"" + player + "\"\n");
    }
    std::string output() { return korrin_test::takeChannelText(channels); }
    pg::Profile& page() { return *pg::menuManager->getProfilePage(); }
    pg::GeneralOptions& general() { return *pg::menuManager->getGeneralOptions(); }
    // The rows as "player|profile".
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        vosk::mosk::QvListBoxData& list = page().getProfileList();
        for (int row = 0; row < list.getNumberOfRows(); ++row)
            out.push_back(list.getCellData(0, row) + "|" + list.getCellData(1, row));
        return out;
    }
    // What the player typed into the page's name field.
    void type(const std::string& name) {
        auto* field =
            static_cast<vosk::mosk::StringData*>(menu->getMenuSystem()->findNamedObject("Profile/ProfileName"));
        ASSERT_NE(field, nullptr);
        field->set(*menu->getMenuSystem(), name.c_str());
    }
    std::string item(const char* path) {
        auto* data = static_cast<vosk::mosk::StringData*>(menu->getMenuSystem()->findNamedObject(path));
        if (data == nullptr) return "<none>";
        char text[300] = "";
        data->stringCopy(*menu->getMenuSystem(), text, sizeof text);
        return text;
    }
    // The debug lines of the output that begin with one of the texts.
    std::vector<std::string> debugLines(const std::string& text, std::initializer_list<const char*> starts) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("STREAM_DEBUG: ", 0) != 0) continue;
            line = line.substr(14);
            for (const char* start : starts)
                if (line.rfind(start, 0) == 0) lines.push_back(line);
        }
        return lines;
    }
    // Every entry below the settings folder with its contents, for "nothing changed" checks.
    std::string snapshot() const {
        std::string all;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(settings()))
            all += entry.path().string() + (entry.is_regular_file() ? "=" + profileFileText(entry.path()) : "/") + "\n";
        return all;
    }

    ProfileHost host;
    ProfilePageSounds sounds;
    korrin_test::SettingsFolderRoot folders;
    std::unique_ptr<korrin_test::DiskConsole> disk;
    pg::MenuModule* module = new pg::MenuModule();
    std::unique_ptr<vosk::qv::QvMenu> menu;
    std::ostringstream channels;
    vosk::qv::IGameServerHost* mPreviousHost = nullptr;
};

TEST_F(ProfilePage, TheListShowsEveryProfileFolderButDefaultAndFocusesTheCurrentOne) {
    EXPECT_EQ(page().getProfile(), "Custom");
    EXPECT_EQ(item("Options/Profile"), "Custom");
    EXPECT_EQ(page().getProfileName(), "");
    EXPECT_EQ(page().getShowMainProfile(), 1);
    EXPECT_EQ(page().getShowProfile(), 0);
    EXPECT_EQ(page().getShowProfileError(), 0);
    EXPECT_EQ((std::vector<int>{page().getHeldSoundQuality(), page().getHeldSoundDetail(), page().getHeldLightmaps(),
                                page().getHeldDetailTexture()}),
              (std::vector<int>{-1, -1, -1, -1}));

    makeProfile("Custom", "Cus");
    makeProfile("Alpha_Team", "Ann");
    write(profiles() / "notes.con", "rem a plain file\n");
    page().getProfileList().setFocusIndex(5);
    page().initProfile();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Ann|Alpha_Team", std::string("Cus|") + kCustomText}));
    EXPECT_EQ(page().getProfileList().getActiveRow(), 1);
    EXPECT_EQ(general().getPlayerName(), "Cus");

    // CUSTOM is shown as the custom profile, but only the exact current profile is focused.
    fs::rename(profiles() / "Custom", profiles() / "CUSTOM");
    page().getProfileList().setFocusIndex(0);
    general().setPlayerName("Joe");
    page().initProfile();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Ann|Alpha_Team", std::string("Cus|") + kCustomText}));
    EXPECT_EQ(page().getProfileList().getActiveRow(), 0);
    EXPECT_EQ(general().getPlayerName(), "Joe");
    fs::rename(profiles() / "CUSTOM", profiles() / "Custom");
    page().initProfile();

    // Past the end: the focus goes to the last row and nothing is saved.
    const std::string before = snapshot();
    page().getProfileList().setFocusIndex(2);
    output();
    page().selectProfile();
    EXPECT_EQ(page().getProfileList().getActiveRow(), 1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(debugLines(output(), {"Selecting"}), (std::vector<std::string>{"Selecting profile:  FocusIndex. 2"}));
    // The missing row's empty player name was taken all the same.
    EXPECT_EQ(general().getPlayerName(), kDefaultPlayer);
    EXPECT_TRUE(sounds.played.empty());

    // A busy menu selects and empties nothing.
    page().getProfileList().setFocusIndex(0);
    menu->setMenuSoundBlocked(true);
    page().selectProfile();
    page().newProfile();
    EXPECT_EQ(page().getProfile(), "Custom");
    EXPECT_EQ(general().getPlayerName(), kDefaultPlayer);
    menu->setMenuSoundBlocked(false);

    // A row: its player name first, then the switch, then the highlight sound.
    page().selectProfile();
    EXPECT_EQ(debugLines(output(), {"Selecting", "setPlayerName"}).front(), "setPlayerName Ann");
    EXPECT_EQ(page().getProfile(), "Alpha_Team");
    EXPECT_EQ(page().getProfileName(), "Alpha Team");
    EXPECT_EQ(item("Profile/ProfileName"), "Alpha Team");
    EXPECT_EQ(sounds.played, std::vector<int>{8});

    page().newProfile();
    EXPECT_EQ(item("Profile/ProfileName"), "");
    EXPECT_EQ(page().getProfileName(), "");
    EXPECT_EQ(general().getPlayerName(), "");
}

TEST_F(ProfilePage, ASaveWritesTheChoiceFileAndThePointerScriptsAndKeepsThePlayerName) {
    makeProfile("Alpha_Team", "Ann");
    general().setPlayerName("Joe");
    menu->getMenuManager()->getSoundOptions()->setOldQuality(3);
    page().setProfileName("Alpha_Team");
    page().saveProfile();
    EXPECT_EQ(profileFileText(settings() / "Profile.con"), "rem ** Alpha_Team **\ngame.setProfile \"Alpha_Team\"");
    EXPECT_EQ(profileFileText(settings() / "Controls.con"),
              "rem ** Alpha_Team **\nrun Profiles/Alpha_Team/Controls/Common.con\n"
              "run Profiles/Alpha_Team/Controls/Infantry.con\nrun Profiles/Alpha_Team/Controls/Land.con\n"
              "run Profiles/Alpha_Team/Controls/Air.con\n");
    for (const char* file : {"Sound.con", "Video.con", "GeneralOptions.con"})
        EXPECT_EQ(profileFileText(settings() / file),
                  std::string("rem ** Alpha_Team **\nrun Profiles/Alpha_Team/") + file + "\n");
    EXPECT_EQ(page().getProfile(), "Alpha_Team");
    EXPECT_EQ(item("Options/Profile"), "Alpha_Team");
    EXPECT_EQ(page().getProfileName(), "Alpha Team");
    // The player name in use stays, and the profile keeps it.
    EXPECT_EQ(general().getPlayerName(), "Joe");
    EXPECT_NE(profileFileText(profiles() / "Alpha_Team/GeneralOptions.con").find("game.setPlayerName \"Joe\"\n"),
              std::string::npos);
    EXPECT_EQ(page().getHeldSoundQuality(), 3);
    page().initProfile();
    EXPECT_EQ(page().getHeldSoundQuality(), -1);

    // The choice file runs back to the same profile.
    page().setProfile("Custom");
    EXPECT_EQ(page().getProfileName(), kCustomText);
    EXPECT_TRUE(vosk::qv::runOnMainConsole((settings() / "Profile.con").string()));
    EXPECT_EQ(page().getProfile(), "Alpha_Team");

    // The custom text in another case names Custom; Default is never saved into.
    page().setProfileName("my own: SETUP!");
    page().saveProfile();
    EXPECT_EQ(page().getProfile(), "Custom");
    EXPECT_EQ(page().getProfileName(), kCustomText);
    page().setProfile("Default");
    EXPECT_EQ(page().getProfile(), "Default");
    EXPECT_EQ(page().getProfileName(), kDefaultText);
    page().saveProfile();
    EXPECT_EQ(page().getProfile(), "Custom");
    EXPECT_EQ(profileFileText(settings() / "Profile.con"), "rem ** Custom **\ngame.setProfile \"Custom\"");
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ProfilePage, OnlyAPlainNameWithAFolderBecomesCurrentAndOnlyTheStartUpFallsBack) {
    makeProfile("Alpha_Team", "Ann");
    page().setProfile("Alpha_Team");
    EXPECT_EQ(page().getProfile(), "Alpha_Team");
    EXPECT_EQ(page().getProfileName(), "Alpha Team");
    EXPECT_EQ(output(), "\nSTREAM_DEBUG: profilepath: " + (profiles() / "Alpha_Team").string());

    const std::string before = snapshot();
    for (const std::string& name : std::vector<std::string>{"../x", "a\"b", "/tmp", std::string(65, 'p'), ""}) {
        page().setProfile(name);
        const std::string lines = output();
        EXPECT_EQ(korrin_test::occurrences(lines, "\nSTREAM_WARNING: game.setProfile: the profile \""), 1) << lines;
        EXPECT_EQ(korrin_test::occurrences(lines, "is not one plain name of at most 64 characters; nothing changed"), 1)
            << lines;
        EXPECT_EQ(page().getProfile(), "Alpha_Team") << name;
    }
    EXPECT_EQ(snapshot(), before);

    // At start-up a profile without a folder falls back to Custom, saved, and restarts, once;
    // the folder is looked for by the name as given.
    page().setProfile("Alpha Team");
    EXPECT_EQ(page().getProfile(), "Custom");
    EXPECT_EQ(host.calls, std::vector<std::string>{"restart '' ''"});
    EXPECT_EQ(profileFileText(settings() / "Profile.con"), "rem ** Custom **\ngame.setProfile \"Custom\"");
    EXPECT_EQ(profileFileText(settings() / "Sound.con"), "rem ** Custom **\nrun Profiles/Custom/Sound.con\n");
    page().setProfile("Nowhere");
    EXPECT_EQ(page().getProfile(), "Custom");
    EXPECT_EQ(host.calls.size(), 1u);

    // Once the start-up load ran, a missing profile only warns.
    page().setProfile("Alpha_Team");
    page().loadProfile();
    const std::string loaded = snapshot();
    output();
    korrin_test::runLine("game.setProfile Nowhere");
    EXPECT_NE(output().find("\nSTREAM_WARNING: game.setProfile: the profile \"Nowhere\" has no folder "),
              std::string::npos);
    EXPECT_EQ(page().getProfile(), "Custom");
    EXPECT_EQ(snapshot(), loaded);
    EXPECT_EQ(host.calls.size(), 1u);
}

TEST_F(ProfilePage, TheStartUpLoadRunsTheChoiceFileOnceAndFillsTheList) {
    makeProfile("Alpha_Team", "Ann");
    write(settings() / "Profile.con", "rem ** Alpha_Team **\ngame.setProfile \"Alpha_Team\"");
    menu->init();
    menu->init();
    EXPECT_TRUE(page().getProfileLoaded());
    EXPECT_EQ(page().getLoadCount(), 1);
    EXPECT_EQ(page().getProfile(), "Alpha_Team");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Ann|Alpha_Team", std::string("|") + kCustomText}));
    EXPECT_EQ(page().getProfileList().getActiveRow(), 0);
    EXPECT_EQ(general().getPlayerName(), "Ann");
    const std::string lines = output();
    EXPECT_EQ(korrin_test::occurrences(lines, "profilepath: "), 1) << lines;
    EXPECT_EQ(korrin_test::occurrences(lines, "loadAirControls"), 1) << lines;
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ProfilePage, AChoiceFileThatCannotRunEndsTheProgramAfterTheLoad) {
    menu->init();
    EXPECT_NE(output().find("\nSTREAM_ERROR: Failed to load profile"), std::string::npos);
    EXPECT_EQ(host.calls, std::vector<std::string>{"quit"});
    EXPECT_TRUE(page().getProfileLoaded());
    EXPECT_EQ(page().getProfile(), "Custom");
    EXPECT_EQ(rows(), (std::vector<std::string>{std::string("|") + kCustomText}));
}

TEST_F(ProfilePage, AChoiceFileNamingAMissingProfileRestartsOnceOntoCustom) {
    write(settings() / "Profile.con", "rem ** Gone **\ngame.setProfile \"Gone\"");
    menu->init();
    EXPECT_EQ(host.calls, std::vector<std::string>{"restart '' ''"});
    EXPECT_EQ(page().getProfile(), "Custom");
    EXPECT_EQ(profileFileText(settings() / "Profile.con"), "rem ** Custom **\ngame.setProfile \"Custom\"");
    EXPECT_EQ(profileFileText(settings() / "GeneralOptions.con"),
              "rem ** Custom **\nrun Profiles/Custom/GeneralOptions.con\n");
}

TEST_F(ProfilePage, ThePlayerNameIsTheLastNameLineUpToTheFirstCommand) {
    struct Case {
        const char* text;
        const char* name;
    };
    const Case cases[] = {
        {"PlayerName=Ann\ngame.setPlayerName \"Bob\"\n", "Bob"},
        {"game.setPlayerName \"Bob\"\nPlayerName=Ann\n", "Bob"},
        {"PlayerName=Ann\nPlayerName=Cy\n", "Cy"},
        {"PlayerName=Ann\r\n\r\ngame.setPlayerName \"Bob\"\r\nPlayerName=Cy\r\n", "Bob"},
        {"PlayerName=Ann\r\n", "Ann"},
        {"PlayerName=\n", kDefaultPlayer},
        {"game.setPlayerName x\n", kDefaultPlayer},
        {"game.setPlayerName \"\"\n", kDefaultPlayer},
        {"playername=Ann\nrem nothing\n", kDefaultPlayer},
        // One inner double quote goes; a name that begins with one keeps them all.
        {"PlayerName=Jo\"e\n", "Joe"},
        {"PlayerName=Jo\"e\"y\n", "Joe\"y"},
        {"PlayerName=\"Jo\"e\n", "\"Jo\"e"},
    };
    for (const Case& c : cases) {
        write(profiles() / "Alpha_Team/GeneralOptions.con", c.text);
        EXPECT_EQ(page().getPlayerName("Alpha_Team"), c.name) << c.text;
    }
    EXPECT_EQ(page().getPlayerName("Missing"), "");
    EXPECT_EQ(pg::Profile::getValidSaveProfileName("A b_c  d"), "A_b_c__d");
    EXPECT_EQ(pg::Profile::getValidLoadProfileName("A b_c__d"), "A b c  d");
}

TEST_F(ProfilePage, ATypedNameIsCheckedAndNamesItsFolder) {
    struct Case {
        std::string typed;
        const char* folder;  // the profile made current; null when refused
    };
    const Case cases[] = {
        {"", nullptr},
        {".hidden", nullptr},
        {"/x", nullptr},
        {"back\\slash", nullptr},
        {"end!", nullptr},
        {"it's", nullptr},
        {"a;b", nullptr},
        {"tab\tbed", nullptr},
        {std::string(65, 'q'), nullptr},
        {"Alpha Team", "Alpha_Team"},
        {"  ", "__"},
        {kCustomText, "Custom"},
        // Only the exact text is spared the character test.
        {"my own: SETUP!", nullptr},
        // Default is switched to, and a save leaves it for Custom.
        {"Default", "Custom"},
        // Its blank became an underscore before the comparison.
        {kDefaultText, "Factory_Default"},
    };
    for (const Case& c : cases) {
        page().setProfile("Custom");
        fs::remove(settings() / "Profile.con");
        sounds.played.clear();
        page().setShowMainProfile(1);
        page().setShowProfile(1);
        type(c.typed);
        page().useProfile();
        if (c.folder == nullptr) {
            EXPECT_EQ(page().getShowProfileError(), 1) << c.typed;
            EXPECT_FALSE(fs::exists(settings() / "Profile.con")) << c.typed;
            EXPECT_TRUE(sounds.played.empty()) << c.typed;
            EXPECT_EQ(page().getShowMainProfile(), 1) << c.typed;
        } else {
            EXPECT_EQ(page().getProfile(), c.folder) << c.typed;
            EXPECT_TRUE(fs::is_directory(profiles() / c.folder)) << c.typed;
            EXPECT_EQ(profileFileText(settings() / "Profile.con"),
                      std::string("rem ** ") + c.folder + " **\ngame.setProfile \"" + c.folder + "\"")
                << c.typed;
            EXPECT_EQ(page().getShowProfile(), 0) << c.typed;
            EXPECT_EQ(page().getShowMainProfile(), 0) << c.typed;
            // After the campaign page's own sounds.
            ASSERT_FALSE(sounds.played.empty()) << c.typed;
            EXPECT_EQ(sounds.played.back(), 5) << c.typed;
        }
        fs::remove_all(profiles() / "Alpha_Team");
        page().setShowProfileError(0);
    }
    // A name is cut to 255 characters before it is looked at.
    type(std::string(300, 'z'));
    page().useProfile();
    EXPECT_EQ(page().getProfileName(), std::string(255, 'z'));

    // A busy menu takes nothing.
    menu->setMenuSoundBlocked(true);
    type("Bravo");
    page().useProfile();
    page().deleteProfile();
    EXPECT_FALSE(fs::exists(profiles() / "Bravo"));
    EXPECT_EQ(page().getProfileName(), std::string(255, 'z'));
}

TEST_F(ProfilePage, ANewProfileIsMadeFromTheCurrentOnesFilesOneFolderDeep) {
    makeProfile("Custom", "Cus");
    write(profiles() / "Custom/Notes.con", "rem the player's notes\n");
    write(profiles() / "Custom/Controls/Common.con", "rem the common bindings\n");
    write(profiles() / "Custom/Controls/Deep/Inner.con", "rem two folders down\n");
    general().setPlayerName("Joe");
    output();
    type("Alpha Team");
    page().useProfile();
    const fs::path made = profiles() / "Alpha_Team";
    EXPECT_EQ(profileFileText(made / "Notes.con"), "rem the player's notes\n");
    EXPECT_EQ(profileFileText(made / "Controls/Common.con"), "rem the common bindings\n");
    EXPECT_FALSE(fs::exists(made / "Controls/Deep"));
    // The general options were copied, then saved with the player name in use.
    EXPECT_NE(profileFileText(made / "GeneralOptions.con").find("game.setPlayerName \"Joe\"\n"), std::string::npos);
    EXPECT_EQ(debugLines(output(), {"Looking for files in: "}),
              std::vector<std::string>{"Looking for files in: " + (profiles() / "Custom/Controls").string()});
    // No probe file stays; the list shows the new profile, focused.
    EXPECT_FALSE(fs::exists(profiles() / "Alpha_Team/Controls/Deep"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Joe|Alpha_Team", std::string("Cus|") + kCustomText}));
    EXPECT_EQ(page().getProfileList().getActiveRow(), 0);
    EXPECT_EQ(profileFileText(settings() / "Sound.con"), "rem ** Alpha_Team **\nrun Profiles/Alpha_Team/Sound.con\n");

    // An existing profile is only switched to: nothing is copied into it.
    page().setProfile("Custom");
    write(profiles() / "Custom/Notes.con", "rem changed\n");
    type("Alpha_Team");
    page().useProfile();
    EXPECT_EQ(page().getProfile(), "Alpha_Team");
    EXPECT_EQ(profileFileText(made / "Notes.con"), "rem the player's notes\n");
}

TEST_F(ProfilePage, DeletingRemovesOneProfilesFilesAndFoldersAndMovesTheFocus) {
    makeProfile("Alpha_Team", "Ann");
    write(profiles() / "Alpha_Team/Controls/Common.con", "rem bindings\n");
    makeProfile("Bravo", "Bo");
    makeProfile("Delta", "Di");
    write(profiles() / "Delta/Controls/Deep/Inner.con", "rem two folders down\n");
    page().initProfile();
    ASSERT_EQ(rows(),
              (std::vector<std::string>{"Ann|Alpha_Team", "Bo|Bravo", std::string("|") + kCustomText, "Di|Delta"}));

    // The custom profile is refused.
    page().getProfileList().setFocusIndex(2);
    const std::string before = snapshot();
    page().deleteProfile();
    EXPECT_EQ(menu->getShowErrorText(), 1);
    EXPECT_EQ(menu->getErrorText(), u"ERROR_DELETE_CUSTOM_PROFILE");
    EXPECT_EQ(sounds.played, (std::vector<int>{9, 6}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(rows().size(), 4u);

    // The first row: a file and a sub-folder with a file.
    page().getProfileList().setFocusIndex(0);
    output();
    page().deleteProfile();
    const std::string alpha = (profiles() / "Alpha_Team").string();
    EXPECT_EQ(
        debugLines(output(), {"profilepath", "fileInfo", "fullFile", "directory", "secondFull", "Deleted", "Failed",
                              "Trying", "Removed"}),
        (std::vector<std::string>{
            "profilepath: " + alpha, "fileInfo.name: Controls", "fullFileName: " + alpha + "/Controls",
            "directory second level: " + alpha + "/Controls", "secondFullFileName: " + alpha + "/Controls/Common.con",
            "Deleted file: " + alpha + "/Controls/Common.con", "Trying to remove dir: " + alpha + "/Controls",
            "Removed dir: " + alpha + "/Controls", "fileInfo.name: GeneralOptions.con",
            "fullFileName: " + alpha + "/GeneralOptions.con", "Deleted file: " + alpha + "/GeneralOptions.con",
            "directory: " + alpha, "Trying to remove dir: " + alpha, "Removed dir: " + alpha}));
    EXPECT_FALSE(fs::exists(alpha));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Bo|Bravo", std::string("|") + kCustomText, "Di|Delta"}));
    EXPECT_EQ(page().getProfileList().getActiveRow(), 0);

    // The third row: a folder two levels down stays, and so do its parents.
    page().getProfileList().setFocusIndex(2);
    output();
    page().deleteProfile();
    const std::string lines = output();
    const std::string delta = (profiles() / "Delta").string();
    EXPECT_NE(lines.find("\nSTREAM_DEBUG: Failed to remove dir: " + delta + "/Controls\n"), std::string::npos);
    EXPECT_NE(lines.find("\nSTREAM_DEBUG: Failed to remove dir: " + delta), std::string::npos);
    EXPECT_TRUE(fs::exists(delta + "/Controls/Deep/Inner.con"));
    EXPECT_FALSE(fs::exists(delta + "/GeneralOptions.con"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Bo|Bravo", std::string("|") + kCustomText}));
    EXPECT_EQ(page().getProfileList().getActiveRow(), 1);

    // The profile named on the page: the newly focused one is selected and used, the page's flags
    // stay as they were.
    page().getProfileList().setFocusIndex(0);
    page().selectProfile();
    ASSERT_EQ(page().getProfileName(), "Bravo");
    page().setShowProfile(1);
    page().setShowMainProfile(1);
    page().deleteProfile();
    EXPECT_FALSE(fs::exists(profiles() / "Bravo"));
    EXPECT_EQ(page().getProfile(), "Custom");
    // What stayed of Delta is listed again.
    EXPECT_EQ(rows(), (std::vector<std::string>{std::string(kDefaultPlayer) + "|" + kCustomText, "|Delta"}));
    EXPECT_EQ(page().getShowProfile(), 1);
    EXPECT_EQ(page().getShowMainProfile(), 1);

    // No row names a profile: nothing at all is deleted.
    page().getProfileList().clearAll();
    const std::string left = snapshot();
    page().deleteProfile();
    EXPECT_EQ(snapshot(), left);
}

}  // namespace
