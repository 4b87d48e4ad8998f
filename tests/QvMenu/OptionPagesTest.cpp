// The general, sound and video option pages of a real menu controller: their setters' rules, the
// settings files their saves write into a settings folder on the disk, and those files run back
// through the module's "game." commands on the main console.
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
#include "Engine/Core/Debug.h"
#include "QvMenu/Controls.h"
#include "QvMenu/MenuModule.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/ISettingsFolders.h"
#include "support/SettingsFolderRoot.h"
#include "StandInMenuGame.h"
#include "support/TestServerHost.h"
#include "menuframework/Data.h"

namespace {

namespace fs = std::filesystem;
namespace io = vosk::zarn::io;
namespace pg = vosk::qv::menu;

struct OptionsHost : korrin_test::ServerHost {
    std::string language;
    bool allRates = false;
    std::vector<std::string> calls;
    std::string getLanguageStr() const override { return language; }
    bool getAllowAllRefreshRates() const override { return allRates; }
    void setConnectionType(int type) override { calls.push_back("type " + std::to_string(type)); }
    void setViewDistance(float distance) override { calls.push_back("view " + std::to_string(int(distance))); }
    void clearSkipStandardUpdate() override { calls.push_back("clear skip"); }
};

// A client game: it answers the networked-game interface and not the server's.
struct ClientGame : korrin_test::MenuGame {
    std::vector<std::string> renames;
    IBase* queryInterface(uint32_t id) const override { return id == 120003 ? const_cast<ClientGame*>(this) : nullptr; }
    bool changePlayerName(const std::string& name) override {
        renames.push_back(name);
        return true;
    }
};

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class OptionPages : public ::testing::Test {
protected:
    void SetUp() override {
        mPreviousHost = vosk::qv::gameServerHost;
        vosk::qv::gameServerHost = &host;
        // Relative to the working folder, as the program's settings path is (the console takes a
        // leading "/" as the game folder's root).
        folders.root = "korrin_options_" + std::to_string(::getpid());
        fs::remove_all(folders.root);
        fs::create_directories(folders.root + "/Settings/Profiles/Custom");
        fs::create_directories(folders.root + "/Settings/Default");
        vosk::qv::settingsFolders = &folders;
        disk = std::make_unique<korrin_test::DiskConsole>();
        // As the start-up sets it: "run" lines name files beside their script.
        io::mainConsole->setUseRelativePaths(true);
        module->init();
        menu = std::make_unique<vosk::qv::QvMenu>();
        vosk::zarn::setChannelStream(&channels);
    }
    void TearDown() override {
        vosk::zarn::setChannelStream(nullptr);
        vosk::qv::game = nullptr;
        menu.reset();
        module->close();
        module->release();
        disk.reset();
        vosk::qv::settingsFolders = nullptr;
        vosk::qv::gameServerHost = mPreviousHost;
        fs::remove_all(folders.root);
    }
    std::string output() { return korrin_test::takeChannelText(channels); }
    std::string settings(const std::string& name) const { return fileText(folders.root + "/Settings/" + name); }
    void writeSettings(const std::string& name, const std::string& text) const {
        std::ofstream(folders.root + "/Settings/" + name, std::ios::binary) << text;
    }
    vosk::mosk::Data* item(const char* path) {
        return static_cast<vosk::mosk::Data*>(menu->getMenuSystem()->findNamedObject(path));
    }
    pg::GeneralOptions& general() { return *pg::menuManager->getGeneralOptions(); }
    pg::SoundOptions& sound() { return *pg::menuManager->getSoundOptions(); }
    pg::VideoOptions& video() { return *pg::menuManager->getVideoOptions(); }

    OptionsHost host;
    korrin_test::SettingsFolderRoot folders;
    std::unique_ptr<korrin_test::DiskConsole> disk;
    pg::MenuModule* module = new pg::MenuModule();
    std::unique_ptr<vosk::qv::QvMenu> menu;
    std::ostringstream channels;
    vosk::qv::IGameServerHost* mPreviousHost = nullptr;
};

TEST_F(OptionPages, ThePlayerNameRules) {
    struct Case {
        const char* given;
        const char* stored;
        const char* warnings;  // the warning lines, in order
    };
    const Case cases[] = {
        {"", "DEFAULT_PLAYER_NAME", ""},
        {"\\\\\\", "", ""},
        {"Jo\ne\r\\y", "Joey",
         "\nSTREAM_WARNING: Found newline in playername: Jo\ne\r\\y\nSTREAM_WARNING: Found return in playername: "
         "Jo\ne\r\\y"},
        // Such names could not read back from the file: refused, the old name stays.
        {"Say \"hi\"", "Old",
         "\nSTREAM_WARNING: setPlayerName refused \"Say \\\"hi\\\"\": a double quote or a control character would "
         "not read back from the general options file"},
        {"tab\there", "Old",
         "\nSTREAM_WARNING: setPlayerName refused \"tab\\x09here\": a double quote or a control character would "
         "not read back from the general options file"},
    };
    for (const Case& c : cases) {
        general().setPlayerName("Old");
        output();
        general().setPlayerName(c.given);
        std::string warnings;
        for (std::string text = output(); !text.empty();) {
            const std::size_t next = text.find("\nSTREAM_", 1);
            const std::string line = text.substr(0, next);
            if (line.rfind("\nSTREAM_WARNING: ", 0) == 0) warnings += line;
            text = next == std::string::npos ? std::string() : text.substr(next);
        }
        EXPECT_EQ(general().getPlayerName(), c.stored) << c.given;
        EXPECT_EQ(warnings, c.warnings) << c.given;
        // The menu item shows what is stored.
        EXPECT_EQ(general().convertPlayerName(), c.stored) << c.given;
    }
}

TEST_F(OptionPages, TheGeneralSaveWritesBothFilesInTheirLayoutAndReadsThemBack) {
    menu->setIgnoreRadioText(true);
    pg::menuManager->setProfile("Default");
    for (const char* line : {"game.setCrossHairColor 300 -5 12.9", "game.setConnection 4", "game.setToolTip 1",
                             "game.setMinimapTransparency 35", "game.setSkirmishPercentageOfBots 150",
                             "game.setCampaignPercentageOfCpu -3", "game.setDefaultIp 10.1.2.3 15000",
                             "game.setRadioToolTipColor 0.25 2 -1"})
        EXPECT_EQ(korrin_test::runLine(line), "") << line;
    general().setPlayerName("Ann");
    // A component below 1 set through its menu item is written as 0.
    item("CrossHair/CrossHairGreen")->set(*menu->getMenuSystem(), 0.75f);
    output();
    EXPECT_TRUE(general().saveGeneralOptions());
    // The save switched to "Custom" before writing anything.
    EXPECT_EQ(pg::menuManager->getProfile(), "Custom");
    EXPECT_EQ(settings("GeneralOptions.con"), "rem ** Custom **\nrun Profiles/Custom/GeneralOptions.con\n");
    const std::string written = settings("Profiles/Custom/GeneralOptions.con");
    EXPECT_EQ(written,
              "rem *** Generated ***\n\n"
              "game.setPlayerName \"Ann\"\n"
              "game.setConnection 4\n"
              "game.setToolTip 1\n"
              "game.setRadioToolTip 0\n"
              "game.setCrossHairColor 255.000000 0.000000 12.000000\n"
              "game.setStaticMinimap 1\n"
              "game.setMinimapTransparency 35\n"
              "game.setSkirmishPercentageOfBots 150\n"
              "game.setSkirmishPercentageOfCpu 20\n"
              "game.setCampaignPercentageOfBots 100\n"
              "game.setCampaignPercentageOfCpu -3\n"
              "game.setDefaultIp \"10.1.2.3\" 15000\n"
              "game.setRadioToolTipColor 0.250000 2.000000 -1.000000\n"
              "chat.setChatMessageSize " +
                  std::to_string(menu->getChatMessageSize()) +
                  "\n"
                  "chat.setGameInfoMessageSize " +
                  std::to_string(menu->getGameInfoMessageSize()) +
                  "\n"
                  "chat.setKillMessageSize " +
                  std::to_string(menu->getKillMessageSize()) +
                  "\n"
                  "chat.setOldChatListStyle 0\n"
                  "chat.setOldChatListHistory " +
                  std::to_string(menu->getOldChatListHistory()) +
                  "\n"
                  "chat.setIgnoreRadioText 1\n"
                  "chat.setIgnoreRadioAudio 0\n");
    // The reload inside the save ran the pointer script: the debug lines show the setters again.
    const std::string debug = output();
    EXPECT_NE(debug.find("Setting: Profiles/Custom/GeneralOptions.con in Settings/GeneralOptions.con"),
              std::string::npos);
    EXPECT_NE(debug.find("Opening: Settings/Profiles/Custom/GeneralOptions.con"), std::string::npos);

    // Other values, then the file read back: every value of the page returns.
    general().setPlayerName("Bob");
    general().setConnection(1);
    general().setCrossHairColor(1, 1, 1);
    general().setSkirmishPercentageOfBots(5);
    general().setCampaignPercentageOfCpu(5);
    korrin_test::runLine("game.setDefaultIp 1.1.1.1 1");
    general().setRadioToolTipColor(0, 0, 0);
    EXPECT_TRUE(general().loadGeneralOptions());
    EXPECT_EQ(general().getPlayerName(), "Ann");
    EXPECT_EQ(general().getConnection(), 4);
    EXPECT_EQ(general().getCrossHairColor()[0], 255.0f);
    EXPECT_EQ(general().getCrossHairColor()[1], 0.0f);
    EXPECT_EQ(general().getCrossHairColor()[2], 12.0f);
    EXPECT_EQ(general().getSkirmishPercentageOfBots(), 150);
    EXPECT_EQ(general().getCampaignPercentageOfCpu(), -3);
    EXPECT_EQ(pg::menuManager->getInternetMenu()->getIp(), "10.1.2.3");
    EXPECT_EQ(pg::menuManager->getInternetMenu()->getPort(), 15000);
    EXPECT_EQ(general().getRadioToolTipColor()[0], 0.25f);
    // Saved again unchanged, the file is the same.
    general().saveGeneralOptions();
    EXPECT_EQ(settings("Profiles/Custom/GeneralOptions.con"), written);
}

TEST_F(OptionPages, ADefaultAddressThatCouldNotReadBackIsRefused) {
    pg::InternetMenu& internet = *pg::menuManager->getInternetMenu();
    internet.setDefaultIp("10.0.0.1", 14567);
    output();
    for (const char* address : {"10.0.0.2 home", "say\"x", "a\nb"}) {
        internet.setDefaultIp(address, 1);
        EXPECT_NE(output().find("\nSTREAM_WARNING: setDefaultIp refused"), std::string::npos) << address;
        EXPECT_EQ(internet.getIp(), "10.0.0.1") << address;
        EXPECT_EQ(internet.getPort(), 14567) << address;
    }
}

TEST_F(OptionPages, TheProfileFilesPlayerNameLinesAndNamesWithBlanks) {
    struct Case {
        const char* file;
        const char* name;
    };
    const Case cases[] = {
        // The script runs after the "PlayerName=" line: its name wins.
        {"PlayerName=Early\r\ngame.setPlayerName Late\n", "Late"},
        {"rem x\nPlayerName=Early\n", "Early"},
        // Nothing after it: ignored; case matters.
        {"PlayerName=\nplayername=Lower\n", "Before"},
        // A name written with blanks reads back as its first word.
        {"game.setPlayerName \"Big Joe\"\n", "Big"},
    };
    writeSettings("GeneralOptions.con", "rem ** Custom **\nrun Profiles/Custom/GeneralOptions.con\n");
    for (const Case& c : cases) {
        general().setPlayerName("Before");
        writeSettings("Profiles/Custom/GeneralOptions.con", c.file);
        general().loadGeneralOptions();
        EXPECT_EQ(general().getPlayerName(), c.name) << c.file;
    }
    // A missing profile file loads nothing.
    fs::remove(folders.root + "/Settings/Profiles/Custom/GeneralOptions.con");
    general().setPlayerName("Kept");
    general().loadGeneralOptions();
    EXPECT_EQ(general().getPlayerName(), "Kept");
}

TEST_F(OptionPages, TheConnectionIsToldToAClientGameOnly) {
    struct Case {
        int connection;
        bool client;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {1, true, {"type 2"}}, {4, true, {"type 5"}}, {0, true, {}}, {5, true, {}}, {3, false, {}},
    };
    for (const Case& c : cases) {
        ClientGame client;
        korrin_test::MenuGame server;
        vosk::qv::game = c.client ? static_cast<vosk::qv::IGame*>(&client) : &server;
        host.calls.clear();
        korrin_test::runLine("game.setConnection " + std::to_string(c.connection));
        EXPECT_EQ(general().getConnection(), c.connection);
        EXPECT_EQ(host.calls, c.calls) << c.connection;
        vosk::qv::game = nullptr;
    }
}

TEST_F(OptionPages, SavesMadeByCodeNestOnceAtMost) {
    writeSettings("GeneralOptions.con", "rem ** Custom **\nrun Profiles/Custom/GeneralOptions.con\n");
    ClientGame running;
    vosk::qv::game = &running;
    auto saves = [this] {
        const std::string text = output();
        int count = 0;
        for (std::size_t at = text.find("saveGeneralOptions\n"); at != std::string::npos;
             at = text.find("saveGeneralOptions\n", at + 1))
            ++count;
        return count;
    };
    // The first save writes the file whose radio colour line saves again while a game exists.
    general().saveGeneralOptions();
    output();
    menu->setShowConfirmText(3);
    pg::GeneralOptions::saveGeneralOptionsFromCode();
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(menu->getShowConfirmText(), 0);
    EXPECT_FALSE(general().isSaving());
    // Started by the menu function, the reload's radio colour line runs one save by code.
    EXPECT_TRUE(menu->getMenuSystem()->callFunction("Options/General/SaveGeneralOptions"));
    EXPECT_EQ(saves(), 2);
    // The player name changed on the page while a game is being played renames the player.
    menu->setStartingGame(3);
    item("Options/General/PlayerName")->set(*menu->getMenuSystem(), "Newcomer");
    pg::GeneralOptions::saveGeneralOptionsFromCode();
    EXPECT_EQ(running.renames, std::vector<std::string>{"Newcomer"});
    vosk::qv::game = nullptr;
}

TEST_F(OptionPages, DefaultOptionsAreLoadedFromTheDefaultProfileAndSavedIntoTheCurrentOne) {
    fs::create_directories(folders.root + "/Settings/Profiles/Default");
    writeSettings("Profiles/Default/GeneralOptions.con", "game.setMinimapTransparency 77\n");
    // The load opens the current profile's file first: without one nothing is loaded.
    EXPECT_TRUE(general().defaultGeneralOptions());
    EXPECT_EQ(general().getMinimapTransparency(), 20);
    EXPECT_TRUE(general().defaultGeneralOptions());
    EXPECT_EQ(general().getMinimapTransparency(), 77);
    EXPECT_EQ(settings("GeneralOptions.con"), "rem ** Custom **\nrun Profiles/Custom/GeneralOptions.con\n");
    EXPECT_NE(settings("Profiles/Custom/GeneralOptions.con").find("game.setMinimapTransparency 77\n"),
              std::string::npos);
}

TEST_F(OptionPages, TheSoundFileAndItsChangeBits) {
    for (const char* line : {"game.setMasterVolume 0", "game.setMenuMusicVolume 0", "game.setMusicOnOff 5"})
        korrin_test::runLine(line);
    pg::menuManager->setProfile("Default");
    sound().saveSoundOptions();
    EXPECT_EQ(pg::menuManager->getProfile(), "Custom");
    EXPECT_EQ(settings("Sound.con"), "rem ** Custom **\nrun Profiles/Custom/Sound.con\n");
    EXPECT_EQ(
        settings("Profiles/Custom/Sound.con"),
        "rem *** 3D settings ***\nSound.setDopplerFactor 1\nSound.setRolloffFactor 1\nSound.setDistanceFactor 1\n\n"
        "rem *** Performance settings ***\nSound.setPitchChangeRate 15\n\n"
        "rem *** Sound info settings ***\nSound.showSoundInfo 0\nSound.drawSoundObjects 0\n\n"
        "rem *** Generated ***\n\n"
        "game.setDisableSound 0\ngame.setChannels 0\ngame.setMasterVolume 0\ngame.setMenuMusicVolume 0\n"
        "game.setMusicOnOff 1\ngame.setLocalizedDialog 0\ngame.setQuality 0\ngame.setSoundDetail 0\n"
        "game.setHardware 0\n");
    // The first save set the change bits of the values their setters had not set yet.
    sound().setPendingMask(pg::SoundOptions::kReady);
    // A command's change raises nothing; the save makes the apply pending and asks to wait.
    korrin_test::runLine("game.setQuality 2");
    sound().saveSoundOptions();
    EXPECT_EQ(sound().getPendingMask(), pg::SoundOptions::kReady | pg::SoundOptions::kApplyPending);
    EXPECT_EQ(menu->getShowInfoText(), 2);
    sound().update(nullptr);
    EXPECT_EQ(menu->getShowInfoText(), 0);
    EXPECT_FALSE(sound().getRestartNeeded());
    // The menu's change of "Quality" raises its bit, and the update asks for a restart.
    item("Options/Sound/Quality")->set(*menu->getMenuSystem(), 3.0f);
    sound().saveSoundOptions();
    EXPECT_EQ(sound().getPendingMask(),
              pg::SoundOptions::kReady | pg::SoundOptions::kApplyPending | pg::SoundOptions::kQualityChanged);
    sound().update(nullptr);
    EXPECT_TRUE(sound().getRestartNeeded());
    EXPECT_EQ(menu->getShowInfoText(), 1);
    EXPECT_EQ(sound().getPendingMask(), pg::SoundOptions::kReady);
    // The file runs back to the same values.
    sound().setMasterVolume(90);
    sound().setQuality(0);
    sound().resetSoundOptions();
    EXPECT_EQ(sound().getQuality(), 3);
    EXPECT_EQ(sound().getMasterVolume(), 0.0f);
}

TEST_F(OptionPages, TheVoiceLanguageFolder) {
    const std::pair<const char*, const char*> cases[] = {{"Japanese", "Japanese"},
                                                         {"German", "German"},
                                                         {"german", "UsEnglish"},
                                                         {"English", "UsEnglish"},
                                                         {"", "UsEnglish"}};
    for (const auto& [language, folder] : cases) {
        host.language = language;
        EXPECT_EQ(sound().getDefaultLanguage(), folder) << language;
    }
}

TEST_F(OptionPages, TheVideoSettersAndTheDisplayModes) {
    struct Case {
        bool allRates;
        const char* row;  // the selected display-mode row, or null for an empty list
        const char* line;
        int refresh;  // stored
    };
    const Case cases[] = {
        {true, nullptr, "game.setGameDisplayMode 800 600 32 0\n", 60},
        {false, nullptr, "game.setGameDisplayMode 800 600 32 0\n", 0},
        {false, "1024x768x16", "game.setGameDisplayMode 1024 768 16 0\n", 0},
        {true, "1280x1024x32 @ 85", "game.setGameDisplayMode 1280 1024 32 85\n", 85},
        {true, "1280x1024", "game.setGameDisplayMode 1280 1024 32 0\n", 60},
    };
    {
        vosk::mosk::QvListBoxData& list = *video().getDisplayModeList();
        EXPECT_EQ(list.getNumberOfCols(), 1);
        list.setActiveCol(0);
        EXPECT_EQ(list.getMaxStringWidth(), 200);
        EXPECT_EQ(vosk::qv::menu::getStandardMeshShaderBuilder(), nullptr);
    }
    for (const Case& c : cases) {
        host.allRates = c.allRates;
        vosk::mosk::QvListBoxData& list = *video().getDisplayModeList();
        list.clearAll();
        if (c.row != nullptr) list.addCellData(0, c.row, 1, 1, 1, 1);
        video().saveVideoOptions();
        const std::string written = settings("Profiles/Custom/Video.con");
        EXPECT_EQ(written.substr(0, written.find('\n', 23) + 1), std::string("rem *** Generated ***\n\n") + c.line)
            << c.line;
        EXPECT_EQ(video().getGameDisplayMode()[3], c.refresh) << c.line;
    }
    host.allRates = false;
    korrin_test::runLine("game.setGameDisplayMode 1024 768 32 85");
    EXPECT_EQ(video().getGameDisplayMode()[3], 0);
    const std::pair<const char*, int> distances[] = {{"150", 100}, {"-20", -20}, {"100", 100}};
    for (const auto& [given, stored] : distances) {
        korrin_test::runLine(std::string("game.setMenuViewdistance ") + given);
        EXPECT_EQ(video().getMenuViewdistance(), stored) << given;
    }
}

TEST_F(OptionPages, TheVideoSaveHandsTheViewDistanceAndWritesTheCustomPresetForCustomOnly) {
    pg::VideoOptions::setViewDistance(800.0f);
    struct Case {
        int menuDistance;
        int performance;
        std::vector<std::string> calls;
        bool customPreset;
    };
    const std::vector<Case> cases = {
        {50, 0, {"view 400"}, true},
        {50, 2, {"view 400"}, false},
        // A share not above 0 leaves the game's view distance as it is.
        {-20, 0, {}, true},
        {0, 0, {}, true},
    };
    for (const Case& c : cases) {
        fs::remove(folders.root + "/Settings/Profiles/Custom/VideoCustom.con");
        host.calls.clear();
        video().setMenuViewdistance(c.menuDistance);
        video().setPerformance(c.performance);
        video().saveVideoOptions();
        EXPECT_EQ(host.calls, c.calls) << c.menuDistance;
        EXPECT_EQ(fs::exists(folders.root + "/Settings/Profiles/Custom/VideoCustom.con"), c.customPreset);
    }
    // The layouts, and the file run back to the same values.
    video().setShadows(false);
    video().setDetailTexture(3);
    video().setPerformance(0);
    video().setMenuViewdistance(70);
    video().saveVideoOptions();
    const std::string written = settings("Profiles/Custom/Video.con");
    EXPECT_EQ(written,
              "rem *** Generated ***\n\ngame.setGameDisplayMode 800 600 32 0\ngame.setDetailTexture 3\n"
              "game.setShadows 0\ngame.setEnvironmentMapping 0\ngame.setGraphicsQuality 0\ngame.setLightmaps 0\n"
              "game.setRenderWhenSpawnMenu 1\ngame.setMenuViewdistance 70\ngame.setEffectsQuality 2\n"
              "game.setPerformance 0\n");
    EXPECT_EQ(settings("Profiles/Custom/VideoCustom.con"),
              "rem *** Video Performance Custom ***\n\ngame.setGameDisplayMode 800 600 32 0\n"
              "game.setDetailTexture 3\ngame.setShadows 0\ngame.setEnvironmentMapping 0\ngame.setGraphicsQuality 0\n"
              "game.setLightmaps 0\ngame.setMenuViewdistance 70\ngame.setEffectsQuality 2\n");
    video().setShadows(true);
    video().setMenuViewdistance(10);
    video().resetVideoOptions();
    EXPECT_FALSE(video().getShadows());
    EXPECT_EQ(video().getMenuViewdistance(), 70);
    pg::VideoOptions::setViewDistance(-1.0f);
}

TEST_F(OptionPages, ThePerformancePresets) {
    writeSettings("Default/VideoHigh.con", "game.setShadows 1\ngame.setDetailTexture 2\n");
    writeSettings("Default/VideoMedium.con", "game.setDetailTexture 5\n");
    // Shadows turned off under the high preset: performance falls to custom, the values stay.
    video().setPerformance(3);
    video().setDetailTexture(2);
    item("Options/Video/Shadows")->set(*menu->getMenuSystem(), 0.0f);
    video().updateVideoPerformance();
    EXPECT_EQ(video().getPerformance(), 0);
    EXPECT_FALSE(video().getShadows());
    EXPECT_EQ(video().getDetailTexture(), 2);
    // Values that match the preset keep it; a missing preset keeps it too.
    video().setShadows(true);
    video().setPerformance(3);
    video().updateVideoPerformance();
    EXPECT_EQ(video().getPerformance(), 3);
    video().setPerformance(1);
    video().updateVideoPerformance();
    EXPECT_EQ(video().getPerformance(), 1);
    // Picking medium runs its preset and keeps the applied detail texture: the next save sees the change.
    video().setPerformance(2);
    EXPECT_TRUE(video().changeVideoPerformance());
    EXPECT_EQ(video().getDetailTexture(), 5);
    EXPECT_EQ(video().getOldDetailTexture(), 2);
    video().saveVideoOptions();
    EXPECT_EQ(video().getReApplyMask(), pg::VideoOptions::kDetailTextureChanged);
    video().update(nullptr);
    EXPECT_EQ(video().getReApplyMask(), 0);
    video().reApplyAllVideoOptions();
    EXPECT_EQ(video().getReApplyMask(), 6);
}

// One frame of the main menu: the video preset is checked against its file only while the main
// menu is shown (the loading menu leaves the performance as it is), and every frame sets the
// menu's mouse from the common sensitivity, not inverted, in any menu, and ends by clearing the
// main loop's skip of its standard update.
TEST_F(OptionPages, TheMainMenuFrameChecksTheVideoPresetInTheMainMenuOnlyAndSetsTheMenuMouse) {
    writeSettings("Default/VideoHigh.con", "game.setShadows 1\n");
    pg::Controls& controls = *pg::menuManager->getControls();
    controls.getCommonControls()->setCommonMouseSensitivity(0.3f);
    video().setPerformance(3);
    video().setShadows(false);
    menu->setMenuMode(3);
    menu->setLoadState(1);
    menu->updateMainMenu(0.1f, 1.0f);
    EXPECT_EQ(menu->getMenuMode(), 3);
    EXPECT_EQ(video().getPerformance(), 3);
    EXPECT_EQ(controls.getMouseSensitivity(), 0.3f);
    EXPECT_FALSE(controls.getMouseInvert());
    EXPECT_EQ(host.calls, std::vector<std::string>{"clear skip"});

    controls.getCommonControls()->setCommonMouseSensitivity(0.6f);
    menu->setMenuMode(0);
    menu->updateMainMenu(0.1f, 1.0f);
    EXPECT_EQ(video().getPerformance(), 0);
    EXPECT_FALSE(video().getShadows());
    EXPECT_EQ(controls.getMouseSensitivity(), 0.6f);
}

}  // namespace
