// The menu module's 95 commands of the object "Game": their registration values against the
// table, the lookup in any capitalisation, and script lines on the main console reaching the
// crosshair, the level catalogue and the pages of a real menu controller with the conversion
// rules; commands whose target is missing are not found. Also the pages' state accessors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <functional>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/CommandDescriptor.h"
#include "support/ConsoleLine.h"
#include "Engine/Core/Debug.h"
#include "support/MenuCommandTable.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/MenuModule.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "support/TestServerHost.h"
#include "engine/console/ConsoleObjects.h"

namespace pg = vosk::qv::menu;

namespace {

std::string alternatingCase(std::string text, bool upperFirst) {
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        text[i] = static_cast<char>((i % 2 == 0) == upperFirst ? std::toupper(c) : std::tolower(c));
    }
    return text;
}

TEST(MenuCommands, TheNinetyFiveAreRegisteredAsTheTableSaysAndFoundInAnyCase) {
    std::vector<std::string> registered;
    for (vosk::zarn::ConsoleObject* command : pg::moduleConsoleObjects())
        registered.push_back(korrin_test::commandDescriptor(command));
    EXPECT_EQ(registered, korrin_test::menuCommandDescriptors());
    for (vosk::zarn::ConsoleObject* command : pg::moduleConsoleObjects())
        EXPECT_FALSE(command->hasReturnValue()) << command->getFunctionName();
    // The module answers the base, module and class-server interfaces only.
    pg::MenuModule module;
    for (uint32_t id : {1u, 40000u, 40003u}) EXPECT_NE(module.queryInterface(id), nullptr) << id;
    for (uint32_t id : {0u, 40001u, 40002u}) EXPECT_EQ(module.queryInterface(id), nullptr) << id;

    // Unknown to a registry until it is handed the list; then found whatever the case, as long as
    // its target exists (a page manager and a HUD here, a level catalogue).
    korrin_test::ServerHost host;
    vosk::qv::IGameServerHost* previous = vosk::qv::gameServerHost;
    vosk::qv::gameServerHost = &host;
    {
        vosk::qv::QvMenu menu;
        pg::LevelManager catalogue;
        vosk::zarn::ConsoleObjects registry;
        for (const korrin_test::MenuCommandRow& row : korrin_test::menuCommandRows())
            EXPECT_EQ(registry.getConsoleObject("game", row.name), nullptr) << row.name;
        registry.registerConsoleObjects(pg::moduleConsoleObjects());
        auto command = pg::moduleConsoleObjects().begin();
        for (const korrin_test::MenuCommandRow& row : korrin_test::menuCommandRows()) {
            for (bool upperFirst : {false, true})
                EXPECT_EQ(registry.getConsoleObject(alternatingCase("Game", upperFirst),
                                                    alternatingCase(row.name, upperFirst)),
                          *command)
                    << row.name;
            ++command;
        }
    }
    vosk::qv::gameServerHost = previous;
}

// A menu controller (its HUD and page manager with every page), a level catalogue with one
// level, and the module's commands on the main console; the channels are captured.
class MenuCommandLines : public ::testing::Test {
protected:
    void SetUp() override {
        mPrevious = vosk::qv::gameServerHost;
        vosk::qv::gameServerHost = &mHost;
        mModule->init();
        mMenu = std::make_unique<vosk::qv::QvMenu>();
        mCatalogue = std::make_unique<pg::LevelManager>();
        auto* level = new pg::Level("TINY", "Tiny", "Korrin/Levels/", "");
        mCatalogue->mLevels.push_back(level);
        mCatalogue->mCurrentLevel = level;
        vosk::zarn::setChannelStream(&mChannels);
    }
    void TearDown() override {
        vosk::zarn::setChannelStream(nullptr);
        mCatalogue.reset();
        mMenu.reset();
        mModule->close();
        mModule->release();
        vosk::qv::gameServerHost = mPrevious;
    }
    std::string output() { return korrin_test::takeChannelText(mChannels); }

    pg::MenuManager& pages() { return *pg::menuManager; }
    pg::Level& level() { return *mCatalogue->mCurrentLevel; }

    korrin_test::ServerHost mHost;
    vosk::qv::IGameServerHost* mPrevious = nullptr;
    pg::MenuModule* mModule = new pg::MenuModule();
    std::unique_ptr<vosk::qv::QvMenu> mMenu;
    std::unique_ptr<pg::LevelManager> mCatalogue;
    std::ostringstream mChannels;
};

TEST_F(MenuCommandLines, ArgumentsAreConvertedByTheirTypesAndReachTheirTarget) {
    struct Case {
        std::vector<const char*> lines;  // the last line's answer is checked
        const char* answer;
        std::function<std::string()> value;  // what the target holds afterwards
        const char* expected;
    };
    auto text = [](auto v) {
        std::ostringstream out;
        out << v;
        return out.str();
    };
    // The pages of the case's controller.
    auto sound = [this]() -> pg::SoundOptions& { return *pages().getSoundOptions(); };
    auto video = [this]() -> pg::VideoOptions& { return *pages().getVideoOptions(); };
    auto controls = [this]() -> pg::Controls& { return *pages().getControls(); };
    auto internet = [this]() -> pg::InternetMenu& { return *pages().getInternetMenu(); };
    auto single = [this]() -> pg::SingleplayerMenu& { return *pages().getSingleplayerMenu(); };
    auto colour = [&] {
        const float* c = pg::GeneralOptions::current().getCrossHairColor();
        return text(c[0]) + " " + text(c[1]) + " " + text(c[2]);
    };
    const Case cases[] = {
        // The value commands: a read prints six significant digits, a write prints nothing.
        {{"game.crossHairRadius"},
         "5",
         [&] { return text(pg::hudManager->getCrossHair()->getCrossHairRadius()); },
         "5"},
        {{"game.crossHairRadius 7.5"},
         "",
         [&] { return text(pg::hudManager->getCrossHair()->getCrossHairRadius()); },
         "7.5"},
        {{"game.crossHairRadius 7.5", "game.crossHairRadius"}, "7.5", [] { return std::string(); }, ""},
        {{"game.crossHairSize 0.333333333", "GAME.CROSSHAIRSIZE"}, "0.333333", [] { return std::string(); }, ""},
        // Two signs make no number, not a word naming an infinity: 0, as a stream reads it.
        {{"game.crossHairRadius --inf"},
         "",
         [&] { return text(pg::hudManager->getCrossHair()->getCrossHairRadius()); },
         "0"},
        {{"game.setChannels 4", "game.setChannels +-nan"}, "", [&] { return text(sound().getChannels()); }, "0"},
        {{"game.fontRatio 2", "game.fontRatio"}, "1", [] { return std::string(); }, ""},
        // int: a decimal number up to its first other character; no number is 0.
        {{"game.setMasterVolume 80%"}, "", [&] { return text(sound().getMasterVolume()); }, "0.8"},
        {{"game.setMasterVolume loud"}, "", [&] { return text(sound().getMasterVolume()); }, "0"},
        {{"game.setChannels 3.9"}, "", [&] { return text(sound().getChannels()); }, "3"},
        {{"game.setMusicOnOff 5"}, "", [&] { return text(sound().getMusicOnOff()); }, "1"},
        {{"game.setMusicOnOff 5", "game.setMusicOnOff off"}, "", [&] { return text(sound().getMusicOnOff()); }, "0"},
        {{"game.setMenuViewdistance 150"}, "", [&] { return text(video().getMenuViewdistance()); }, "100"},
        {{"game.setGameDisplayMode 1024 768 16 75"},
         "",
         [&] {
             const int* m = video().getGameDisplayMode();
             return text(m[0]) + " " + text(m[1]) + " " + text(m[2]) + " " + text(m[3]);
         },
         "1024 768 16 0"},
        // bool: a number, of which only 1 is true.
        {{"game.setLocalized 1"}, "", [&] { return text(level().mLocalized); }, "1"},
        {{"game.setLocalized 1", "game.setLocalized 2"}, "", [&] { return text(level().mLocalized); }, "0"},
        {{"game.setLocalized 1", "game.setLocalized true"}, "", [&] { return text(level().mLocalized); }, "0"},
        {{"game.setAirMouseInvert 1"}, "", [&] { return text(controls().getAirMouseInvert()); }, "1"},
        // float.
        {{"game.setLandSeaKeyboardSensitivity 0.25x"},
         "",
         [&] { return text(controls().getLandSeaKeyboardSensitivity()); },
         "0.25"},
        {{"game.setCrossHairColor 12.7 300 -4"}, "", colour, "12 255 0"},
        {{"game.setCrossHairColor 255.9 -0.5 128"}, "", colour, "255 0 128"},
        {{"game.setCrossHairColor 1e30 -1e30 7"}, "", colour, "255 0 7"},
        // A text: its first word; a text without a word passes the empty text (which the page
        // turns into the default name, the lexicon's key without a lexicon).
        {{"game.setPlayerName \"Big Joe\""}, "", [] { return pg::GeneralOptions::current().getPlayerName(); }, "Big"},
        {{"game.setPlayerName Joe", "game.setPlayerName \"\""},
         "",
         [] { return pg::GeneralOptions::current().getPlayerName(); },
         "DEFAULT_PLAYER_NAME"},
        {{"game.setDefaultIp \"10.0.0.7 home\" 14567"},
         "",
         [&] { return internet().getIp() + ":" + text(internet().getPort()); },
         "10.0.0.7:14567"},
        // A profile without a folder is not made current.
        {{"game.setProfile \"Big Joe\""}, "", [&] { return pages().getProfile(); }, "Custom"},
        // A saved server's field: its text whole, as the saved list writes it.
        {{"game.begin", "game.hostname \"Night Raid\"", "game.mapId map_7", "game.end"},
         "",
         [&] { return internet().getServer().hostname + " " + internet().getServer().mapId; },
         "Night Raid map_7"},
        {{"game.hostname x", "game.begin"}, "", [&] { return internet().getServer().hostname; }, ""},
        // The single-player pages.
        {{"game.setSkirmishTeam 1"}, "", [&] { return text(single().getTeam()); }, "1"},
        {{"game.setSavedSkirmishMap Tiny"},
         "",
         [&] { return single().getSkirmishMenu()->getSavedSkirmishMap(); },
         "Tiny"},
        {{"game.setSkirmishDifficulty 3"},
         "",
         [&] { return text(single().getSkirmishMenu()->getSkirmishDifficulty()); },
         "3"},
        {{"game.setCampaignAiSkill 4"}, "", [&] { return text(single().getCampaignAiSkill()); }, "4"},
        // A level text goes to the level read last.
        {{"game.setMapId first", "game.setMapId second"}, "", [&] { return level().mMapId; }, "second"},
        // Counts: exactly the command's own.
        {{"game.setGameDisplayMode 1 2 3"},
         "Too few arguments, the min no of arguments is 4!",
         [&] { return text(video().getGameDisplayMode()[0]); },
         "800"},
        {{"game.end 1"}, "Too many arguments, the max no of arguments is 0!", [] { return std::string(); }, ""},
        {{"game.fontRatio 1 2"}, "Properties only takes one argument!", [] { return std::string(); }, ""},
    };
    for (const Case& c : cases) {
        // Each case on fresh pages and a fresh level.
        TearDown();
        mModule = new pg::MenuModule();
        SetUp();
        pg::GeneralOptions::current().setPlayerName("");
        pg::GeneralOptions::current().setCrossHairColor(1, 1, 1);
        std::string answer;
        for (const char* line : c.lines) answer = korrin_test::runLine(line);
        EXPECT_EQ(answer, c.answer) << c.lines.back();
        EXPECT_EQ(c.value(), c.expected) << c.lines.back();
    }
    output();
}

TEST_F(MenuCommandLines, ThePagesWriteTheirDebugLinesAndTextsThatCannotBeKeptAreRefused) {
    struct Case {
        const char* line;
        const char* output;
    };
    const Case cases[] = {
        {"game.setMasterVolume loud",
         "\nSTREAM_WARNING: game.setMasterVolume: \"loud\" is taken as 0\nSTREAM_DEBUG: setMasterVolume: 0"},
        {"game.setLocalizedDialog true",
         "\nSTREAM_WARNING: game.setLocalizedDialog: \"true\" is taken as 0\nSTREAM_DEBUG: setLocalizedDialog: 0"},
        {"game.setCrossHairColor 12.7 300 -4", "\nSTREAM_DEBUG: setCrossHairColor: 12 300 -4"},
        {"game.setMinimapTransparency 30", "\nSTREAM_DEBUG: setmMinimapTransparency: 30"},
        {"game.setSkirmishTeam 1", "\nSTREAM_DEBUG: setSkirmishTeam: 1"},
        {"game.setCampaignPercentageOfCpu 40", "\nSTREAM_DEBUG: setCampaignPercentageOfCpu: 40"},
        // A word with a control character or a quote would break the line the page writes.
        {"game.setPlayerName a\x01z",
         "\nSTREAM_WARNING: game.setPlayerName: \"a\\x01z\" refused: a text with a quote or a control character "
         "cannot be kept in a script"},
        {"game.setSavedSkirmishMap a\x02z",
         "\nSTREAM_WARNING: game.setSavedSkirmishMap: \"a\\x02z\" refused: a text with a quote, a control character "
         "or a beginning of \"v_\" or \"c_\" cannot be kept in a script"},
        // Between quotes a word may begin like a constant.
        {"game.hostname \"c_x\"", ""},
        // No number: refused by the family, nothing set.
        {"game.setCommonMouseSensitivity nan",
         "\nSTREAM_WARNING: game.setCommonMouseSensitivity: \"nan\" refused: not a finite number; nothing is set"},
    };
    pg::GeneralOptions::current().setPlayerName("Joe");
    output();
    pg::SkirmishMenu& skirmish = *pages().getSingleplayerMenu()->getSkirmishMenu();
    for (const Case& c : cases) {
        EXPECT_EQ(korrin_test::runLine(c.line), "") << c.line;
        EXPECT_EQ(output(), c.output) << c.line;
    }
    EXPECT_EQ(pg::GeneralOptions::current().getPlayerName(), "Joe");
    EXPECT_EQ(skirmish.getSavedSkirmishMap(), "");
    EXPECT_EQ(pages().getInternetMenu()->getServer().hostname, "c_x");
    EXPECT_FLOAT_EQ(pages().getControls()->getCommonMouseSensitivity(), 0.2f);
}

TEST_F(MenuCommandLines, ACommandIsFoundOnlyWhileItsTargetExists) {
    auto found = [](const char* name) {
        return korrin_test::runLine(std::string("game.") + name) != "Unknown object or method!";
    };
    // Everything here; the registry passes over a command whose target has gone.
    for (const korrin_test::MenuCommandRow& row : korrin_test::menuCommandRows())
        EXPECT_TRUE(found(row.name)) << row.name;
    mCatalogue.reset();
    EXPECT_FALSE(found("setMapId"));
    EXPECT_FALSE(found("setLocalized"));
    EXPECT_TRUE(found("crossHairRadius"));
    mMenu.reset();
    // The campaign difficulty is the start-up's too: it stays while a start-up is there.
    for (const korrin_test::MenuCommandRow& row : korrin_test::menuCommandRows())
        EXPECT_EQ(found(row.name), std::string(row.name) == "setCampaignDifficulty") << row.name;
    output();
}

// The pages' accessors: the conversions they make and the copies they return.
TEST(MenuPageAccessors, ConversionsCopiesAndStartValues) {
    pg::SoundOptions sound;
    sound.setMasterVolume(75);
    EXPECT_FLOAT_EQ(sound.getMasterVolume(), 0.75f);
    sound.setMasterVolume(0);
    EXPECT_EQ(sound.getMasterVolume(), 0.0f);
    EXPECT_FLOAT_EQ(sound.getMenuMusicVolume(), -0.01f);
    sound.setMusicOnOff(-7);
    EXPECT_EQ(sound.getMusicOnOff(), 1);
    const std::string& voice = sound.getVoiceLanguage();
    sound.setVoiceLanguage("German");
    EXPECT_EQ(voice, "German");

    pg::VideoOptions video;
    for (int countdown : {0, -1, 3}) {
        video.setApplyCountdown(countdown);
        EXPECT_EQ(video.isApplyingVideoOptions(), countdown > 0) << countdown;
    }
    video.setFontRatio(3.0f);
    EXPECT_EQ(video.getFontRatio(), 1.0f);

    pg::HudManager hud;
    pg::Soldier& soldier = *hud.getSoldier();
    EXPECT_EQ(soldier.getHitPoints(), 1.0f);
    EXPECT_EQ(soldier.getMaxHitPoints(), 1.0f);
    soldier.setIcon("prone");
    std::string icon = soldier.getIcon();
    icon += "_changed";
    EXPECT_EQ(soldier.getIcon(), "prone");
    pg::Vehicle& vehicle = *hud.getVehicle();
    EXPECT_EQ(vehicle.getHitPoints(), 1.0f);
    EXPECT_EQ(vehicle.getDirectcionBar(), vehicle.getDirectionBar());

    pg::SpawnInterface& spawn = *hud.getSpawnInterface();
    EXPECT_TRUE(spawn.getShowSpawnText());
    EXPECT_EQ(spawn.getSelectedKit(), 1);
    EXPECT_EQ(spawn.getKit(), 1);
    spawn.setSpawnText(u"ready");
    std::u16string spawnText = spawn.getSpawnText();
    spawnText += u"!";
    EXPECT_EQ(spawn.getSpawnText(), u"ready");
    for (bool on : {true, false}) {
        spawn.setChangeKit(on);
        EXPECT_EQ(spawn.isKitChangeEnabled(), on);
        EXPECT_EQ(spawn.getChangeKit(), on);
    }

    pg::ToolTipManager& tips = *hud.getToolTipManager();
    for (bool on : {true, false}) {
        tips.setShowToolTip(on);
        EXPECT_EQ(tips.isShowToolTip(), on);
        EXPECT_EQ(tips.getShowToolTip(), on);
    }
    int marker = 0;  // the list holds pointers only
    auto* keys = reinterpret_cast<pg::ToolTipKeyString*>(&marker);
    tips.addActiveToolTip(keys);
    std::list<pg::ToolTipKeyString*> active = tips.getActiveToolTipList();
    active.clear();
    EXPECT_EQ(tips.getActiveToolTipList(), std::list<pg::ToolTipKeyString*>{keys});

    pg::SingleplayerMenu single;
    EXPECT_EQ(single.getSkirmishMenu()->getSkirmishDifficulty(), 1);
    single.getSkirmishMenu()->setSkirmishTeam(1);
    EXPECT_EQ(single.getTeam(), 1);
}

}  // namespace
