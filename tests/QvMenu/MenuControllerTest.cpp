// The menu controller on the real menu system: what its construction makes and its tear-down
// clears, the version texts, the frame's order and its pending requests through a recording host,
// the page manager's pages, the state queries and the controller's conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "QvMenu/GeneralOptions.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvEditData.h"
#include "QvMenu/QvEditNode.h"
#include "QvMenu/QvLocaleData.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/Base/Game.h"
#include "MenuDataText.h"
#include "support/TestServerHost.h"
#include "menuframework/System.h"

using vosk::qv::QvMenu;
namespace pg = vosk::qv::menu;

namespace {

// The controller's calls on its host, in order.
struct RecordingHost : korrin_test::ServerHost {
    std::string language = "English";
    bool reconnects = false;
    mutable std::vector<std::string> calls;
    std::string getLanguageStr() const override { return language; }
    void requestQuit() override { calls.push_back("quit"); }
    void toggleGamePause(bool pause) override { calls.push_back(pause ? "pause" : "resume"); }
    void newCampaign(unsigned slot, unsigned loadSlot, const std::string& profile, int r1, int r2, int lives,
                     float skill) override {
        calls.push_back("new " + std::to_string(slot) + " " + std::to_string(loadSlot) + " " + profile + " " +
                        std::to_string(r1) + " " + std::to_string(r2) + " " + std::to_string(lives) + " " +
                        std::to_string(static_cast<int>(skill)));
    }
    void continueCampaign(unsigned slot, const std::string& profile, int r1, int r2, int lives, float skill) override {
        calls.push_back("continue " + std::to_string(slot) + " " + profile + " " + std::to_string(r1) + " " +
                        std::to_string(r2) + " " + std::to_string(lives) + " " +
                        std::to_string(static_cast<int>(skill)));
    }
    bool reconnect(const std::string& password) override {
        calls.push_back("reconnect " + password);
        return reconnects;
    }
    void setConnectionType(int type) override { calls.push_back("type " + std::to_string(type)); }
    void setNoGameRunning(bool on) override { calls.push_back(on ? "no game" : "game"); }
};

class MenuController : public ::testing::Test {
protected:
    void SetUp() override {
        mPrevious = vosk::qv::gameServerHost;
        vosk::qv::gameServerHost = &host;
        menu = std::make_unique<QvMenu>();
    }
    void TearDown() override {
        menu.reset();
        vosk::qv::gameServerHost = mPrevious;
    }
    std::string dataText(const char* path) { return korrin_test::menuDataText(*menu->getMenuSystem(), path); }
    RecordingHost host;
    std::unique_ptr<QvMenu> menu;
    vosk::qv::IGameServerHost* mPrevious = nullptr;
};

TEST_F(MenuController, ConstructionSetsTheGlobalsAndTearDownClearsThemAll) {
    EXPECT_EQ(vosk::qv::qvMenu, menu.get());
    ASSERT_NE(pg::hudManager, nullptr);
    ASSERT_NE(pg::menuManager, nullptr);
    EXPECT_EQ(pg::menuManager, menu->getMenuManager());
    EXPECT_EQ(pg::hudManager, menu->getHudManager());
    // Every page exists and was handed the one menu system.
    pg::MenuManager& pages = *pg::menuManager;
    EXPECT_NE(pages.getSystem(), nullptr);
    EXPECT_EQ(static_cast<vosk::mosk::System*>(pages.getSystem()), menu->getMenuSystem());
    for (pg::MenuPage* page : std::initializer_list<pg::MenuPage*>{
             pages.getGeneralOptions(), pages.getSoundOptions(), pages.getVideoOptions(), pages.getServerInfo(),
             pages.getInternetMenu(), pages.getLanMenu(), pages.getSingleplayerMenu()})
        EXPECT_EQ(page->getSystem(), pages.getSystem());
    EXPECT_EQ(pages.getControls()->getSystem(), pages.getSystem());
    // The locale table and its validity variable resolve by path; the table is the controller's.
    vosk::mosk::System& system = *menu->getMenuSystem();
    EXPECT_EQ(system.findNamedObject("Locale/Locale"), static_cast<vosk::mosk::Object*>(menu->getLocale()));
    ASSERT_NE(system.findNamedObject("Locale/Valid"), nullptr);
    EXPECT_EQ(menu->getLocale()->validVariable(), system.findNamedObject("Locale/Valid"));

    menu->init();
    EXPECT_NE(pg::levelManager, nullptr);
    menu.reset();
    EXPECT_EQ(vosk::qv::qvMenu, nullptr);
    EXPECT_EQ(pg::hudManager, nullptr);
    EXPECT_EQ(pg::menuManager, nullptr);
    EXPECT_EQ(pg::levelManager, nullptr);
}

TEST_F(MenuController, VersionTexts) {
    EXPECT_EQ(QvMenu::versionText(1310), vosk::qv::Game::getFullVersion());
    EXPECT_EQ(QvMenu::versionText(1000), vosk::qv::Game::getFullVersion());
    EXPECT_EQ(QvMenu::versionText(999), "Beta v899");
    EXPECT_EQ(QvMenu::versionText(150), "Beta v50");
    EXPECT_EQ(QvMenu::versionText(101), "Beta v1");
    EXPECT_EQ(QvMenu::versionText(100), "Alpha v90");
    EXPECT_EQ(QvMenu::versionText(60), "Alpha v50");
    EXPECT_EQ(menu->getVersionText(), vosk::qv::Game::getFullVersion());
    EXPECT_EQ(menu->getVersion(), "KORRIN (Ver:1/1) " + vosk::qv::Game::getFullVersion());
}

TEST_F(MenuController, InitLoadsTheProfileOnceAndTheFontsEveryTime) {
    pg::MenuManager& pages = *menu->getMenuManager();
    EXPECT_EQ(pages.getProfile(), "Custom");
    EXPECT_EQ(pages.getProfileName(), "");
    EXPECT_EQ(pages.getShowProfile(), 0);
    EXPECT_EQ(pages.getShowMainProfile(), 1);
    EXPECT_FALSE(pages.getProfileLoaded());
    vosk::mosk::System& system = *menu->getMenuSystem();
    // The options reach the fields a menu file binds to the edit data.
    auto* port = static_cast<vosk::mosk::QvEditData*>(system.findNamedObject("ConfirmEdit/ConfirmEditJoinServerPort"));
    auto* profile = static_cast<vosk::mosk::QvEditData*>(system.findNamedObject("ConfirmEdit/ConfirmEditProfileName"));
    vosk::mosk::QvEditNodeInt portField;
    vosk::mosk::QvEditNode profileField;
    port->bind(&portField);
    profile->bind(&profileField);
    EXPECT_FALSE(port->getIsInt());
    menu->init();
    menu->init();
    EXPECT_TRUE(port->getIsInt() && portField.m_doubleInput);
    EXPECT_EQ(portField.m_maxChar, 5);
    EXPECT_TRUE(profileField.m_doubleInput && profileField.m_notLargerThanNodeRect);
    EXPECT_TRUE(pages.getProfileLoaded());
    EXPECT_EQ(pages.getProfileLoadCount(), 1);
    EXPECT_EQ(pages.getVideoOptions()->getFontUpdateCount(), 2);
}

TEST_F(MenuController, TheFrameReachesTheSoundAndVideoPagesOnly) {
    pg::MenuManager& pages = *menu->getMenuManager();
    menu->update();
    menu->update();
    EXPECT_EQ(pages.getSoundOptions()->getUpdateCount(), 2);
    EXPECT_EQ(pages.getVideoOptions()->getUpdateCount(), 2);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(MenuController, PendingRequestsRunOnePerFrameSkipFirstThenCampaignThenReconnect) {
    pg::SingleplayerMenu& page = menu->getSingleplayerMenu();
    // Grades converted: bot ratio 3 is (1, 2), lives 4 are 20, AI skill 4 is 1.0.
    page.setCampaignBotRatio(3);
    page.setCampaignNrOfLives(4);
    page.setCampaignAiSkill(4);
    page.getCampaignMenu()->setCampaignTeam(2);
    page.getCampaignMenu()->setNewCampaign(false);
    menu->setSkipNextUpdate(true);
    menu->setStartCampaignPending(true);
    menu->setReconnectPending(true);
    menu->setNewPassword("pw");
    menu->setCurrentMap("TOBRUK");
    menu->setLevelNameText(u"OLD LEVEL");

    menu->update();
    EXPECT_FALSE(menu->getSkipNextUpdate());
    EXPECT_TRUE(host.calls.empty());
    // Team 2 (the page's start value) takes the shares the other way round.
    menu->update();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"continue 2 Custom 2 1 20 1", "pause"}));
    // The loading page shows the new level's name, not the one before.
    EXPECT_EQ(menu->getLevelNameText(), u"TOBRUK");
    EXPECT_EQ(dataText("Load/LevelName"), "TOBRUK");
    EXPECT_FALSE(menu->getStartCampaignPending());
    EXPECT_TRUE(menu->getReconnectPending());
    EXPECT_EQ(menu->getTransitionEffect(), 5);
    EXPECT_EQ(menu->getLoadState(), 2);
    host.calls.clear();
    // A failed reconnect changes nothing but is still cleared.
    menu->update();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"reconnect pw"}));
    EXPECT_FALSE(menu->getReconnectPending());

    host.calls.clear();
    page.setTeam(1);
    page.getCampaignMenu()->setNewCampaign(true);
    menu->setStartCampaignPending(true);
    menu->update();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"new 2 2 Custom 1 2 20 1", "pause"}));
}

TEST_F(MenuController, AReconnectSetsTheConnectionTypeOfTheJoin) {
    host.reconnects = true;
    struct Case {
        bool internet;
        int choice;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {true, 1, {"reconnect ", "type 2", "game"}}, {true, 3, {"reconnect ", "type 4", "game"}},
        {true, 4, {"reconnect ", "type 5", "game"}}, {true, 0, {"reconnect ", "game"}},
        {true, 5, {"reconnect ", "game"}},           {false, 1, {"reconnect ", "type 5", "game"}},
    };
    for (const Case& c : cases) {
        host.calls.clear();
        menu->setInternetJoin(c.internet);
        pg::GeneralOptions::current().setConnection(c.choice);
        menu->setReconnectPending(true);
        menu->update();
        EXPECT_EQ(host.calls, c.calls) << c.internet << " " << c.choice;
    }
    pg::GeneralOptions::current().setConnection(0);
}

TEST_F(MenuController, StateQueriesFollowTheStartingGame) {
    struct Case {
        int kind;
        bool skirmish, campaign, join, hostGame, started, multi, single;
    };
    const Case cases[] = {
        {-1, false, false, false, false, false, false, false}, {0, true, false, false, false, true, false, true},
        {1, false, true, false, false, true, false, true},     {2, false, false, true, false, true, true, false},
        {3, false, false, false, true, true, true, false},     {4, false, true, false, false, true, false, true},
    };
    EXPECT_EQ(menu->getStartingGame(), -1);
    for (const Case& c : cases) {
        menu->setStartingGame(c.kind);
        EXPECT_EQ(menu->startingSkirmish(), c.skirmish) << c.kind;
        EXPECT_EQ(menu->startingCampaign(), c.campaign) << c.kind;
        EXPECT_EQ(menu->startingJoin(), c.join) << c.kind;
        EXPECT_EQ(menu->startingHost(), c.hostGame) << c.kind;
        EXPECT_EQ(menu->gameStarted(), c.started) << c.kind;
        EXPECT_EQ(menu->isMultiplayerGame(), c.multi) << c.kind;
        EXPECT_EQ(menu->isSingleplayerGame(), c.single) << c.kind;
    }
    EXPECT_FALSE(menu->isInGame());
    EXPECT_FALSE(menu->hasFinishedLoading());
    menu->setLoadState(3);
    EXPECT_TRUE(menu->hasFinishedLoading());
    // The zoom steps through 2, 0, 1 from its start value 1.
    std::vector<int> zooms;
    for (int i = 0; i < 4; ++i) menu->toggleMapZoomLevel(), zooms.push_back(menu->getMapZoomLevel());
    EXPECT_EQ(zooms, (std::vector<int>{2, 0, 1, 2}));
}

TEST_F(MenuController, ShowEventsStartTheMainMenuDelayOutsideTheMainMenuOnly) {
    testing::internal::CaptureStdout();
    menu->postShowEvent();
    EXPECT_EQ(menu->getMainMenuDelay(), 0.0f);
    menu->setIsMainMenu(false);
    menu->postShowEvent();
    EXPECT_EQ(menu->getMainMenuDelay(), 2.0f);
    menu->setMainMenuDelay(0.5f);
    menu->postShowEvent();
    EXPECT_EQ(menu->getMainMenuDelay(), 0.5f);
    // Each line is flushed at once, and a flush ends the output at a line end.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nSTREAM_DEBUG: postShowEvent\n\nSTREAM_DEBUG: postShowEvent\n\nSTREAM_DEBUG: postShowEvent\n");
    // Exit and the splash screen's web page both ask the host to quit.
    testing::internal::CaptureStderr();
    menu->splashscreenURL();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("{RERiruVodOrez/QVMenu:1545}"), std::string::npos);
    menu->exitWhenError();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"quit", "quit"}));
}

TEST_F(MenuController, TheControllersNamesResolveWithTheirStartValues) {
    vosk::mosk::System& system = *menu->getMenuSystem();
    for (const char* path : {"Exit/Exit",
                             "Filter/Filter",
                             "Locale/Locale",
                             "HitFromDir/HitFromDir",
                             "Time/Time",
                             "ServerMessage/ServerMessage",
                             "StatusMessage/StatusMessage",
                             "DisconnectMessage/DisconnectMessage",
                             "KillMessage/KillMessage",
                             "Password/NewPassword",
                             "Host/Create/Password",
                             "ControlPoint/ControlPoint1",
                             "ControlPoint/ControlPoint7",
                             "InfoMenu/InfoMenuGeneralInfo1",
                             "InfoMenu/InfoMenuGeneralInfo10",
                             "InfoMenu/InfoMenuComments10",
                             "Chat/ChatMessages",
                             "Chat/SayAllData",
                             "Host/Create/ScrollDownLevelsList",
                             "Sound/PlayLoadMenuStartGame",
                             "Coordinates/MapCoordinate"})
        EXPECT_NE(system.findNamedObject(path), nullptr) << path;
    for (const char* path :
         {"ControlPoint/ControlPoint8", "ControlPoint/ControlPoint0", "InfoMenu/InfoMenuGeneralInfo11"})
        EXPECT_EQ(system.findNamedObject(path), nullptr) << path;

    auto value = [&](const char* path) {
        auto* data = dynamic_cast<vosk::mosk::Data*>(system.findNamedObject(path));
        return data != nullptr ? data->value(system) : -1000.0f;
    };
    const std::pair<const char*, float> starts[] = {
        {"Host/Create/MaxPlayers", 32},
        {"Host/Create/ScoreLimit", 10},
        {"Host/Create/Tickets", 100},
        {"Host/Create/Coop/CoopAiSkill", 75},
        {"Host/Create/GameType", 2},
        {"Host/Create/Dedicated", 0},
        {"StartingGame", -1},
        {"InitEffect", -1},
        {"Navigate", -1},
        {"IsMainMenu", 1},
        {"ShowMap", 1},
        {"HudMap", 1},
        {"ShowTicket", 1},
        {"InhibitMenuBehavior", 0},
        {"Splashscreen/IsSplashscreen", 0},
        {"ControlPoint/ControlPoint3", 0},
        {"Host/Create/FriendlyFire", 50},
        {"Host/Create/Coop/CoopCpu", 20},
    };
    for (const auto& [path, start] : starts) EXPECT_EQ(value(path), start) << path;
    // "Version" carries the version text; every other text starts empty.
    char text[64];
    static_cast<vosk::mosk::Data*>(system.findNamedObject("Version"))->stringCopy(system, text, sizeof text);
    EXPECT_EQ(std::string(text), menu->getVersion());

    // A menu write to a bound number is the member's value at once.
    static_cast<vosk::mosk::Data*>(system.findNamedObject("Host/Create/MaxPlayers"))->set(system, 12.0f);
    static_cast<vosk::mosk::Data*>(system.findNamedObject("Host/Create/Tickets"))->set(system, 250.0f);
    static_cast<vosk::mosk::Data*>(system.findNamedObject("StartingGame"))->set(system, 3.0f);
    EXPECT_EQ(menu->getMaxPlayers(), 12);
    EXPECT_EQ(menu->getTicketRatio(), 250);
    EXPECT_TRUE(menu->startingHost());

    // The lists the controller already fills are the registered ones; the layouts of the others.
    EXPECT_EQ(system.findNamedObject("Chat/ChatMessages"), static_cast<vosk::mosk::Object*>(menu->getChatMessages()));
    EXPECT_EQ(system.findNamedObject("CustomGame/CustomGameList"),
              static_cast<vosk::mosk::Object*>(menu->getCustomGameList()));
    auto list = [&](const char* path) { return static_cast<vosk::mosk::QvListBoxData*>(system.findNamedObject(path)); };
    EXPECT_EQ(list("Filter/CustomGameFilterList")->getNumberOfCols(), 4);
    EXPECT_FALSE(list("Filter/CustomGameFilterList")->isVisible(3));
    EXPECT_TRUE(list("Host/Create/GameTypeList")->isVisible(1));
    EXPECT_FALSE(list("Host/Create/GameTypeList")->isVisible(2));
    EXPECT_EQ(list("Scoreboard/AxisScoreboardList")->getNumberOfCols(), 13);
    EXPECT_EQ(list("Scoreboard/AxisScoreboardList")->getNumberOfElementsToDraw(), 25);
    EXPECT_FALSE(list("Scoreboard/AxisScoreboardList")->getShowScrollbar());
    EXPECT_TRUE(list("Host/Create/LevelsList")->getShowScrollbar());
    EXPECT_FALSE(menu->getSayAllData().shouldPaint());
    EXPECT_FALSE(menu->getSayTeamData().shouldPaint());

    // Functions run their members: later pages' answer true, "Exit" asks the host to quit.
    EXPECT_TRUE(system.callFunction("Host/Create/ScrollDownLevelsList"));
    EXPECT_TRUE(system.callFunction("Exit/Exit"));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"quit"}));
}

TEST_F(MenuController, WithoutATextureManagerPreCachingWarnsAndLoadsNothing) {
    EXPECT_EQ(QvMenu::ingamePictureCount(), 185u);
    testing::internal::CaptureStdout();
    EXPECT_EQ(menu->preCacheIngameTextures(), 0);
    EXPECT_EQ(menu->preCacheMainMenuTextures(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nSTREAM_WARNING: PreCache failed! TextureManager not available!\n");
}

TEST_F(MenuController, PathsReportEachMissingNodeAndTheSoundFolderFollowsTheSoundPage) {
    testing::internal::CaptureStdout();
    menu->setPath("Locale/Locale", "No/Such");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nSTREAM_ERROR: Path: No/Such not found\nSTREAM_ERROR: QVMenu::path not found\n");
    // Without an object template manager the language folder of the start-up's language stands.
    host.language = "German";
    EXPECT_EQ(menu->getSoundDirFromTeamSkin("NorthSoldier"), "German");
}

TEST(MenuControllerConversions, AnglesOnTheGround) {
    constexpr float kPi = 3.14159265358979f;
    struct Case {
        float x, z, angle;
    };
    const Case cases[] = {{-1, 1, kPi / 4},    {1, 1, 3 * kPi / 4}, {1, -1, 5 * kPi / 4}, {-1, -1, 7 * kPi / 4},
                          {0, 1, 3 * kPi / 2}, {1, 0, 3 * kPi / 2}, {0, 0, 3 * kPi / 2},  {-1, 2, std::atan(2.0f)}};
    const vosk::zarn::Pos3 origin(0, 0, 0);
    for (const Case& c : cases)
        EXPECT_NEAR(QvMenu::toAngle(origin, vosk::zarn::Pos3(c.x, 5, c.z)), c.angle, 1e-5f) << c.x << " " << c.z;
}

TEST(MenuControllerConversions, NarrowAndWideTextsRoundTripEveryByte) {
    // Zero-extended: an accented letter keeps its code point.
    EXPECT_EQ(QvMenu::stringToWideString("A\xE9"), (std::u16string{u'A', char16_t(0xE9)}));
    EXPECT_EQ(QvMenu::wideStringToString(std::u16string{u'A', char16_t(0xFFE9)}), "A\xE9");
    EXPECT_EQ(QvMenu::wideStringToString(std::u16string{u'A', char16_t(0x0100), u'B'}), "A");
    EXPECT_EQ(QvMenu::stringToWideString(std::string("A\0B", 3)), u"A");
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(QvMenu::wideStringToString(QvMenu::stringToWideString(all)), all);
}

// A menu system that cannot be made, or made but not started, is reported once; the controller
// then registers nothing of its own and of its pages, and still answers and goes cleanly.
struct UnstartableSystem final : vosk::zarn::menu::ZarnSystem {
    UnstartableSystem() : ZarnSystem(800, 600) {}
    bool init() override { return false; }
};

TEST(MenuControllerSystem, AMenuSystemThatCannotBeMadeOrStartedIsReported) {
    const QvMenu::MenuSystemMaker standard = QvMenu::makeMenuSystem;
    for (bool made : {false, true}) {
        SCOPED_TRACE(made ? "made, not started" : "not made");
        QvMenu::makeMenuSystem = made ? +[]() -> vosk::zarn::menu::ZarnSystem* { return new UnstartableSystem(); }
                                      : +[]() -> vosk::zarn::menu::ZarnSystem* { return nullptr; };
        ::testing::internal::CaptureStdout();
        auto menu = std::make_unique<QvMenu>();
        const std::string out = ::testing::internal::GetCapturedStdout();
        QvMenu::makeMenuSystem = standard;
        EXPECT_EQ(out, "\nSTREAM_ERROR: QvMenu init fails\n");
        ASSERT_NE(menu->getMenuManager(), nullptr);
        EXPECT_EQ(menu->getMenuManager()->getSystem(), nullptr);
        if (made) {
            EXPECT_EQ(menu->getMenuSystem()->findNamedObject("Exit/Exit"), nullptr);
            EXPECT_EQ(menu->getMenuSystem()->findNamedObject("Options/Controls/Tab"), nullptr);
        }
        EXPECT_FALSE(menu->ignorePlayerInput());
        menu->update();
        menu.reset();
        EXPECT_EQ(vosk::qv::qvMenu, nullptr);
    }
}

TEST_F(MenuController, PlayerInputIsIgnoredWhileTheSpawnMenuIsOpen) {
    EXPECT_FALSE(menu->ignorePlayerInput());
    pg::hudManager->getSpawnInterface()->activateSpawnMenu(true);
    EXPECT_TRUE(menu->ignorePlayerInput());
    pg::hudManager->getSpawnInterface()->activateSpawnMenu(false);
    EXPECT_FALSE(menu->ignorePlayerInput());
}

TEST_F(MenuController, TheDeveloperMapSwitchesAndTheLevelsMapPictureIsAsked) {
    EXPECT_FALSE(menu->getMapNode()->getDebugMap());
    menu->toggleDebugMap();
    EXPECT_TRUE(menu->getMapNode()->getDebugMap());
    menu->toggleDebugMap();
    EXPECT_FALSE(menu->getMapNode()->getDebugMap());
    menu->setInGameMap();  // without a texture loader the picture has no handle
    EXPECT_EQ(menu->getMapNode()->getPicture(), 0);
    // The general options' minimap settings reach the map node.
    pg::GeneralOptions& general = *menu->getMenuManager()->getGeneralOptions();
    general.setMinimapTransparency(35);
    EXPECT_FLOAT_EQ(menu->getMapNode()->getAlphaModifier(), 0.65f);
    general.setStaticMinimap(true);
    EXPECT_TRUE(menu->getMapNode()->getStaticMap());
    general.setStaticMinimap(false);
    EXPECT_FALSE(menu->getMapNode()->getStaticMap());
}

}  // namespace
