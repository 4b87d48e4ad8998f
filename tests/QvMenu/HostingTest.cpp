// The controller's hosting on a real menu system over a fixture catalogue and a recording host:
// map ids, the create-game page's lists, the settings copied in and out, the host road with its
// refusals, the restart choices, the dialogs, the disconnect and the jumps to the interface pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Debug.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/ServerSettings.h"
#include "MenuDataText.h"
#include "support/TestServerHost.h"
#include "QvMenu/QvEditData.h"
#include "QvMenu/QvEditNode.h"
#include "menuframework/Data.h"
#include "menuframework/System.h"

namespace hosting {

using vosk::qv::QvMenu;
using vosk::qv::ServerSettings;
namespace pg = vosk::qv::menu;

// The start-up as the controller's hosting sees it: its settings script is `script`, its map
// list script sets `mapListScript`; every call is recorded.
struct HostingHost : korrin_test::ServerHost {
    ServerSettings script;
    std::vector<std::string> mapList;
    std::vector<std::string> mapListScript;
    std::string mapListScriptCurrent;
    std::string currentLevel;
    std::string storedCurrent;
    std::vector<ServerSettings> saved;
    std::vector<std::string> calls;
    std::string computerName = "host.example";
    bool noGame = true;
    bool dedicated = false;
    int mode = 0;

    ServerSettings loadServerSettings() override { return script; }
    void saveServerSettings(const ServerSettings& settings) override {
        saved.push_back(settings);
        script = settings;
    }
    void clearMapList() override { mapList.clear(); }
    void addToMapList(const std::string& level) override { mapList.push_back(level); }
    void storeMaplist(const std::string& current) override {
        storedCurrent = current;
        mapListScript = mapList;
        mapListScriptCurrent = current;
    }
    void setCurrentLevel(const std::string& level) override { currentLevel = level; }
    std::string getCurrentLevel() const override { return currentLevel; }
    std::string nextLevelInMaplist(bool wrap) const override {
        for (size_t i = 0; i < mapList.size(); ++i)
            if (mapList[i] == currentLevel) return i + 1 < mapList.size() ? mapList[i + 1] : (wrap ? mapList[0] : "");
        return wrap && !mapList.empty() ? mapList[0] : "";
    }
    bool runScript(const std::string& path) override {
        calls.push_back("run " + path);
        if (path == "Settings/maplist.con") {
            for (const std::string& level : mapListScript) mapList.push_back(level);
            currentLevel = mapListScriptCurrent;
        }
        return true;
    }
    void setDedicated(bool on) override { dedicated = on; }
    void setGamePlayMode(int m) override { mode = m; }
    bool getComputerName(std::string& name) const override {
        name = computerName;
        return !computerName.empty();
    }
    void startHostGame(const std::string& name, int maxPlayers, int scoreLimit, int gameTime, float delay, float second,
                       float soldierFF, float vehicleFF, float tickets, int rounds, int spawnTime,
                       const std::string& password, bool freeCamera) override {
        char line[256];
        std::snprintf(line, sizeof line, "start %s %d %d %d %.2f %.2f %.2f %.2f %.2f %d %d %s %d", name.c_str(),
                      maxPlayers, scoreLimit, gameTime, double(delay), double(second), double(soldierFF),
                      double(vehicleFF), double(tickets), rounds, spawnTime, password.c_str(), freeCamera ? 1 : 0);
        calls.push_back(line);
    }
    void restart(const std::string& options, const std::string& modId) override {
        calls.push_back("restart " + options + " [" + modId + "]");
    }
    void disconnectGame() override { calls.push_back("disconnect"); }
    void setNoGameRunning(bool on) override { noGame = on; }
    bool getNoGameRunning() const override { return noGame; }
};

class Hosting : public ::testing::Test {
protected:
    void SetUp() override {
        previous = vosk::qv::gameServerHost;
        vosk::qv::gameServerHost = &host;
        vosk::zarn::setChannelStream(&out);
        menu = std::make_unique<QvMenu>();
    }
    void TearDown() override {
        menu.reset();
        catalogue.reset();
        vosk::zarn::setChannelStream(nullptr);
        vosk::qv::gameServerHost = previous;
    }
    // A catalogue level: its key (upper case), folder, levels folder, map id and game types.
    pg::Level* addLevel(const std::string& folder, const std::string& mapId, std::vector<std::string> types = {},
                        const std::string& levelsPath = "Korrin/Levels/") {
        if (!catalogue) catalogue = std::make_unique<pg::LevelManager>();
        std::string key = folder;
        for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
        auto* level = new pg::Level(key, folder, levelsPath, folder + "_thumb.tga");
        level->mMapId = mapId;
        level->mLoadPicture = folder + "_load.tga";
        for (const std::string& type : types) {
            level->mGameTypes.push_back(type);
            auto& known = catalogue->mGameTypes;
            if (std::find(known.begin(), known.end(), type) == known.end()) known.push_front(type);
        }
        catalogue->mLevels.push_back(level);
        return level;
    }
    std::string taken() {
        std::string text = out.str();
        out.str("");
        return text;
    }
    std::string text(const char* path) { return korrin_test::menuDataText(*menu->getMenuSystem(), path); }
    void setValue(const char* path, float value) {
        static_cast<vosk::mosk::Data*>(menu->getMenuSystem()->findNamedObject(path))
            ->set(*menu->getMenuSystem(), value);
    }
    void setText(const char* path, const char* value) {
        static_cast<vosk::mosk::Data*>(menu->getMenuSystem()->findNamedObject(path))
            ->set(*menu->getMenuSystem(), value);
    }
    // The keys of a list's rows (column 3), in order.
    static std::vector<std::string> keys(const vosk::mosk::QvListBoxData& list) {
        std::vector<std::string> result;
        for (int row = 0; row < list.getNumberOfRows(); ++row) result.push_back(list.getCellData(3, row));
        return result;
    }

    HostingHost host;
    std::ostringstream out;
    std::unique_ptr<pg::LevelManager> catalogue;
    std::unique_ptr<QvMenu> menu;
    vosk::qv::IGameServerHost* previous = nullptr;
};

TEST_F(Hosting, MapIdsOfTheCatalogue) {
    addLevel("Outpost", "O1");
    addLevel("Berlin", "B1");
    const struct {
        const char* name;
        const char* id;
        int debugLines;
    } cases[] = {
        {"berlin", "B1", 0},
        {"korrin/levels/berlin/", "B1", 2},  // one line per level examined
        {"Korrin/Levels/Berlin", "", 2},
        {"Nowhere", "", 2},
    };
    for (const auto& c : cases) {
        taken();
        EXPECT_EQ(menu->getMapId(c.name), c.id) << c.name;
        const std::string lines = taken();
        int count = 0;
        for (size_t at = lines.find("STREAM_DEBUG: level->getDirectory(): "); at != std::string::npos;
             at = lines.find("STREAM_DEBUG: level->getDirectory(): ", at + 1))
            ++count;
        EXPECT_EQ(count, c.debugLines) << c.name << lines;
    }
    EXPECT_EQ(menu->getMapId("KORRIN/LEVELS/OUTPOST/"), "O1");
    EXPECT_EQ(taken(), "\nSTREAM_DEBUG: level->getDirectory(): Korrin/Levels/level->getFilename(): Outpost");

    // The start-up's current level, case aside, the first of two that differ in case only.
    addLevel("Tiny", "T1");
    addLevel("TINY", "T2");
    for (const auto& [current, id] :
         std::vector<std::pair<std::string, std::string>>{{"tiny", "T1"}, {"BERLIN", "B1"}, {"Missing", ""}}) {
        host.currentLevel = current;
        menu->setCurrentLevel();
        EXPECT_EQ(menu->getCurrentMapId(), id) << current;
    }
    EXPECT_EQ(catalogue->mCurrentLevel, nullptr);
}

TEST_F(Hosting, TheCreateGamePageListsTheLevelsOfItsGameType) {
    addLevel("Alpha", "", {"CTF", "Conquest"});
    addLevel("Bravo", "", {"Conquest", "ctf"});
    addLevel("Charlie", "", {"CTF"});
    addLevel("Delta", "", {"Conquest"});
    addLevel("Echo", "", {"Conquest"});
    addLevel("Foxtrot", "", {"Conquest"});
    host.script.serverMaxPlayers = 24;
    menu->setDedicated(true);
    EXPECT_TRUE(menu->initCreateGame());
    // "Conquest" has the focus (the catalogue lists the newest new type first).
    auto& types = menu->getGameTypeList();
    EXPECT_EQ(types.getActiveCellData(2), "Conquest");
    EXPECT_EQ(menu->getGameType(), 2);
    EXPECT_EQ(keys(menu->getLevelsList()), (std::vector<std::string>{"ALPHA", "BRAVO", "DELTA", "ECHO", "FOXTROT"}));
    EXPECT_FALSE(menu->getDedicated());
    EXPECT_EQ(menu->getMaxPlayers(), 24);
    EXPECT_EQ(menu->getLevelPicture(), "Alpha_thumb.tga");
    EXPECT_EQ(text("Host/Create/LevelPicture"), "Alpha_thumb.tga");

    // Another game type: only the levels naming it exactly; the selection starts anew.
    for (int row = 0; row < types.getNumberOfRows(); ++row)
        if (types.getCellData(2, row) == "CTF") types.setFocusIndex(row);
    taken();
    menu->selectGameType();
    EXPECT_NE(taken().find("STREAM_DEBUG: GPM_CTF"), std::string::npos);
    EXPECT_EQ(menu->getGameType(), 1);
    EXPECT_EQ(keys(menu->getLevelsList()), (std::vector<std::string>{"ALPHA", "CHARLIE"}));
    for (int row = 0; row < types.getNumberOfRows(); ++row)
        if (types.getCellData(2, row) == "ctf") types.setFocusIndex(row);
    taken();
    menu->selectGameType();
    EXPECT_EQ(menu->getGameType(), 1);  // the game mode's name compares case aside
    for (int row = 0; row < types.getNumberOfRows(); ++row)
        if (types.getCellData(2, row) == "Conquest") types.setFocusIndex(row);
    menu->selectGameType();

    // Adding from row 2 of 5 leaves the focus on row 1; the last row scrolls the list up.
    auto& levels = menu->getLevelsList();
    auto& selected = menu->getSelectedLevelsList();
    levels.setFocusIndex(2);
    menu->addLevel();
    EXPECT_EQ(keys(selected), (std::vector<std::string>{"DELTA"}));
    EXPECT_EQ(levels.getActiveRow(), 1);
    EXPECT_TRUE(menu->getLevelSelectGuard());
    levels.setFocusIndex(3);
    menu->addLevel();
    EXPECT_EQ(keys(selected), (std::vector<std::string>{"DELTA", "FOXTROT"}));
    EXPECT_EQ(levels.getActiveRow(), 2);
    EXPECT_EQ(selected.getActiveRow(), 1);
    levels.setFocusIndex(0);
    menu->addLevel();
    EXPECT_EQ(keys(selected), (std::vector<std::string>{"DELTA", "FOXTROT", "ALPHA"}));
    EXPECT_EQ(levels.getActiveRow(), -1);  // row 0 taken: no row keeps the focus
    levels.setFocusIndex(5);               // no level in focus: nothing moves
    menu->addLevel();
    EXPECT_EQ(selected.getNumberOfRows(), 3);

    // Moves: up at row 0 and down at the last row do nothing; down from the next-to-last appends.
    selected.setFocusIndex(0);
    menu->moveUpLevelsList();
    EXPECT_EQ(keys(selected), (std::vector<std::string>{"DELTA", "FOXTROT", "ALPHA"}));
    selected.setFocusIndex(2);
    menu->moveDownLevelsList();
    EXPECT_EQ(keys(selected), (std::vector<std::string>{"DELTA", "FOXTROT", "ALPHA"}));
    selected.setFocusIndex(1);
    taken();
    menu->moveDownLevelsList();
    EXPECT_EQ(keys(selected), (std::vector<std::string>{"DELTA", "ALPHA", "FOXTROT"}));
    EXPECT_EQ(taken(),
              "\nSTREAM_DEBUG: row: 1 nrOfRows: 3\nSTREAM_DEBUG: AddCellData!\nSTREAM_DEBUG: setFocusIndex: 2");
    selected.setFocusIndex(0);
    menu->moveDownLevelsList();
    EXPECT_EQ(keys(selected), (std::vector<std::string>{"ALPHA", "DELTA", "FOXTROT"}));
    menu->moveUpLevelsList();
    EXPECT_EQ(keys(selected), (std::vector<std::string>{"DELTA", "ALPHA", "FOXTROT"}));
    EXPECT_EQ(selected.getActiveRow(), 0);

    // Removing the last selected row: its focus on the new last row, the level at the end of the
    // level list with the focus on it.
    selected.setFocusIndex(2);
    menu->removeLevel();
    EXPECT_EQ(keys(selected), (std::vector<std::string>{"DELTA", "ALPHA"}));
    EXPECT_EQ(selected.getActiveRow(), 1);
    EXPECT_EQ(keys(levels).back(), "FOXTROT");
    EXPECT_EQ(levels.getActiveRow(), levels.getNumberOfRows() - 1);
    EXPECT_FALSE(menu->getLevelSelectGuard());

    // Selecting a selected row shows its thumbnail and takes the focus off the level list; the
    // same key again changes nothing.
    menu->selectSelectedLevel();  // the guard drops one call
    selected.setFocusIndex(0);
    menu->selectSelectedLevel();
    EXPECT_EQ(menu->getLevelPicture(), "Delta_thumb.tga");
    EXPECT_EQ(levels.getActiveRow(), levels.getNumberOfRows());
    setText("Host/Create/LevelPicture", "changed");
    menu->selectSelectedLevel();
    menu->selectSelectedLevel();
    EXPECT_EQ(text("Host/Create/LevelPicture"), "changed");
}

TEST_F(Hosting, TheSettingsPassThroughThePage) {
    ServerSettings& s = host.script;
    s.serverName = "Sample Host";
    s.serverGamePlayMode = static_cast<vosk::qv::GamePlayMode>(7);
    s.serverNumberOfRounds = -1;
    s.serverSoldierFriendlyFire = 40;
    s.serverVehicleFriendlyFire = 90;
    s.serverAlliedTeamRatio = 3;
    s.serverAxisTeamRatio = 2;
    s.serverCoopAiSkill = 55;
    s.serverCoopCpu = 35;
    s.serverInternet = false;
    s.serverSpawnDelay = 9;  // not the page's
    s.welcomeLineCount = 2;
    s.welcomeLines[0] = "Hello";
    s.welcomeLines[1] = "World";
    menu->loadServerSettings();
    EXPECT_EQ(menu->getGameType(), 2);  // mode 7 leaves the page's value
    EXPECT_EQ(menu->getServerName(), "Sample Host");
    EXPECT_EQ(menu->getAlliedTeamRatio(), 3);
    EXPECT_EQ(menu->getAxisTeamRatio(), 2);
    EXPECT_EQ(menu->getCoopAiSkill(), 55);
    EXPECT_EQ(menu->getCoopCpu(), 35);
    EXPECT_FALSE(menu->getHostInternet());
    EXPECT_EQ(menu->getWelcomeCount(), 2);
    EXPECT_EQ(menu->getWelcomeMessage(1), "World");
    EXPECT_EQ(text("InfoMenu/InfoMenuComments2"), "World");

    setValue("Host/Create/NrOfRounds", 0.0f);
    menu->saveServerSettings();
    ASSERT_EQ(host.saved.size(), 1u);
    const ServerSettings& w = host.saved.back();
    EXPECT_EQ(w.serverNumberOfRounds, -1);
    EXPECT_EQ(w.serverSoldierFriendlyFire, 40);
    EXPECT_EQ(w.serverVehicleFriendlyFire, 40);  // the vehicle value the script had is lost
    EXPECT_EQ(w.serverGamePlayMode, 2);
    EXPECT_EQ(w.serverSpawnDelay, 9);
    EXPECT_EQ(w.welcomeLineCount, 2);
    EXPECT_EQ(w.welcomeLines[0], "Hello");
    menu->loadServerSettings();
    EXPECT_EQ(static_cast<int>(
                  static_cast<vosk::mosk::Data*>(menu->getMenuSystem()->findNamedObject("Host/Create/NrOfRounds"))
                      ->value(*menu->getMenuSystem())),
              -1);
}

TEST_F(Hosting, HostGameRefusesThePageOrHostsItsLevels) {
    addLevel("Golf", "", {"Conquest"});
    addLevel("Hotel", "", {"Conquest"});
    addLevel("India", "", {"Conquest"});
    menu->initCreateGame();
    // Refusals: a blank in the password, no players, no selected level.
    const struct {
        const char* password;
        int players;
        const char* error;
    } refusals[] = {{" lead", 16, "ERROR_PASSWORD"},
                    {"a b", 16, "ERROR_PASSWORD"},
                    {"", 0, "ERROR_MAX_PLAYERS"},
                    {"", 16, "ERROR_SERVER_LIST"}};
    for (const auto& r : refusals) {
        setText("Host/Create/Password", r.password);
        setValue("Host/Create/MaxPlayers", float(r.players));
        menu->setShowHostDisconnectConfirm(false, 0);
        EXPECT_FALSE(menu->hostLanGame()) << r.password;
        EXPECT_EQ(menu->getShowErrorText(), 1);
        EXPECT_EQ(text("InfoErrorMessage/ErrorText"), r.error);
        EXPECT_TRUE(host.saved.empty());
    }
    EXPECT_TRUE(host.mapList.empty());

    // Three selected levels: their folders in row order, the first current and played first; an
    // empty server name takes the computer's name, cut as the settings keep it.
    host.computerName = std::string(40, 'h');
    for (int i = 0; i < 3; ++i) {
        menu->getLevelsList().setFocusIndex(0);
        menu->addLevel();
    }
    setText("Host/Create/ServerName", "");
    host.calls.clear();
    EXPECT_TRUE(menu->hostLanGame());
    EXPECT_EQ(host.mapListScript, (std::vector<std::string>{"Golf", "Hotel", "India"}));
    EXPECT_EQ(host.storedCurrent, "Hotel");  // the host road stored the following level
    EXPECT_EQ(menu->getServerName(), std::string(31, 'h'));
    ASSERT_FALSE(host.saved.empty());
    EXPECT_FALSE(host.saved.back().serverInternet);
    EXPECT_EQ(host.mode, 2);
    EXPECT_EQ(menu->getStartingGame(), 3);
    // In this process: the maps read back, the game started on the first level with the page's values.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"run Settings/maplist.con", "start " + std::string(31, 'h') +
                                                                        " 16 0 0 20.00 20.00 1.00 1.00 1.00 5 20  0"}));
    EXPECT_EQ(menu->getCurrentMap(), "Golf");
    EXPECT_EQ(text("Load/LevelName"), "BRIEFING_LOADING Golf");
    EXPECT_EQ(text("Briefing/EscapeToCancel"), "LOADING_PRESS_ESCAPE_TO_CANCEL");
    EXPECT_EQ(text("Load/LoadPicture"), "Golf_load.tga");
    EXPECT_EQ(catalogue->mCurrentLevel, catalogue->mLevels.front());
    EXPECT_FALSE(host.noGame);

    // A dedicated host restarts the program; the internet choice is saved with it.
    setValue("Host/Create/Dedicated", 1.0f);
    host.calls.clear();
    menu->setLoadState(0);
    EXPECT_TRUE(menu->hostInternetGame());
    EXPECT_TRUE(host.saved.back().serverInternet);
    EXPECT_TRUE(host.dedicated);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"restart +hostServer 1 []"}));
}

TEST_F(Hosting, AGameUnderWayAsksToConfirmFirst) {
    addLevel("Golf", "", {"Conquest"});
    menu->initCreateGame();
    menu->addLevel();
    menu->setStartingGame(3);
    menu->setLoadState(5);
    host.calls.clear();
    // Not yet confirmed: the page asks and nothing is hosted.
    EXPECT_TRUE(menu->hostInternetGame());
    EXPECT_EQ(menu->getShowHostDisconnectConfirm(true), 1);
    EXPECT_TRUE(host.calls.empty());
    // Asked: it hosts, the confirmation stays; confirmed (2): it resets and hosts.
    EXPECT_TRUE(menu->hostInternetGame());
    EXPECT_EQ(menu->getShowHostDisconnectConfirm(true), 1);
    EXPECT_FALSE(host.calls.empty());
    menu->setShowHostDisconnectConfirm(false, 2);
    EXPECT_TRUE(menu->hostLanGame());
    EXPECT_EQ(menu->getShowHostDisconnectConfirm(false), 0);
    EXPECT_FALSE(menu->getHostInternet());
    // Nothing started: it hosts at once.
    menu->setStartingGame(-1);
    menu->setShowHostDisconnectConfirm(true, 0);
    EXPECT_TRUE(menu->hostInternetGame());
    EXPECT_EQ(menu->getShowHostDisconnectConfirm(true), 0);
    EXPECT_TRUE(menu->getHostInternet());
}

TEST_F(Hosting, DialogsDisconnectAndInterfacePages) {
    // Every dialog first takes the focus from the edit fields a menu file bound to the edit data;
    // the integer field's data is marked as such and every field it names gives the focus up.
    const char* const fields[] = {"ConfirmEdit/ConfirmEditJoinServerIp",
                                  "ConfirmEdit/ConfirmEditJoinServerPort",
                                  "ConfirmEdit/ConfirmEditPlayerName",
                                  "ConfirmEdit/ConfirmEditProfileName",
                                  "ConfirmEdit/PlayerNameEditData",
                                  "ConfirmEdit/ServerNameEditData",
                                  "ConfirmEdit/PasswordEditData",
                                  "Filter/FilterServerEditData",
                                  "Filter/FilterPlayersEditData",
                                  "Filter/FilterPingEditData",
                                  "Filter/FilterGameTypeEditData",
                                  "Filter/FilterMapEditData",
                                  "ConfirmEdit/EditDataInt"};
    vosk::mosk::System& system = *menu->getMenuSystem();
    const int unlocked = system.focusLockCount();
    std::vector<std::unique_ptr<vosk::mosk::QvEditNode>> bound;
    for (size_t i = 0; i < std::size(fields); ++i) {
        auto* data = static_cast<vosk::mosk::QvEditData*>(system.findNamedObject(fields[i]));
        ASSERT_NE(data, nullptr) << fields[i];
        const bool last = i + 1 == std::size(fields);
        for (int copies = last ? 2 : 1; copies > 0; --copies) {
            if (last || data->getIsInt()) {
                bound.push_back(std::make_unique<vosk::mosk::QvEditNodeInt>());
            } else {
                bound.push_back(std::make_unique<vosk::mosk::QvEditNode>());
            }
            data->bind(bound.back().get());
            bound.back()->m_line.takeFocus(system);
        }
    }
    ASSERT_EQ(system.focusLockCount(), unlocked + 14);
    menu->showInfoDialog("INFO");
    for (size_t i = 0; i < bound.size(); ++i) EXPECT_FALSE(bound[i]->hasFocus()) << i;
    EXPECT_EQ(system.focusLockCount(), unlocked);
    auto* integer = static_cast<vosk::mosk::QvEditData*>(system.findNamedObject(fields[12]));
    EXPECT_TRUE(integer->getIsInt());
    bound.clear();  // the fields leave their data
    EXPECT_EQ(integer->getEditNode(), nullptr);

    menu->showErrorDialogWithExit("ERROR_ONE");
    menu->showErrorDialog("ERROR_TWO");
    EXPECT_EQ(menu->getShowErrorText(), 1);
    EXPECT_EQ(text("InfoErrorMessage/ErrorText"), "ERROR_TWO");
    menu->showInfoDialogYesNo("QUESTION");
    EXPECT_EQ(menu->getShowInfoText(), 3);
    menu->hideInfoDialogNoOk();
    EXPECT_EQ(menu->getShowInfoText(), 0);
    EXPECT_EQ(text("InfoErrorMessage/InfoText"), "QUESTION");

    for (const auto& [starting, call] : std::vector<std::pair<int, std::string>>{{4, "restart +goToInterface 1 []"},
                                                                                 {3, "restart +goToInterface 3 []"},
                                                                                 {0, "restart +goToInterface 0 []"},
                                                                                 {2, "disconnect"}}) {
        host.calls.clear();
        menu->setStartingGame(starting);
        EXPECT_TRUE(menu->disconnect());
        EXPECT_EQ(host.calls, std::vector<std::string>{call}) << starting;
    }
    EXPECT_EQ(menu->getStartingGame(), -1);
    EXPECT_TRUE(menu->getDisconnectRequested());

    taken();
    menu->goToInterface(5);
    EXPECT_EQ(taken(), "\nSTREAM_DEBUG: goToInterface: 5");
    EXPECT_EQ(menu->getNavigate(), 5);
    EXPECT_EQ(menu->getInitEffect(), 2);
    EXPECT_TRUE(menu->getShowBackground());
    EXPECT_FLOAT_EQ(menu->getMainMenuDelay(), 2.0f);

    // The delay counts down by frame time, and the call after it fell below 1 shows the main menu.
    menu->setIsMainMenu(false);
    menu->setMainMenuDelay(1.5f);
    menu->updateMainMenu(0.6f, 1.0f);
    EXPECT_NEAR(menu->getMainMenuDelay(), 0.9f, 1e-6);
    EXPECT_FALSE(menu->getIsMainMenu());
    menu->updateMainMenu(5.0f, 1.0f);
    EXPECT_EQ(menu->getMainMenuDelay(), 0.0f);
    EXPECT_TRUE(menu->getIsMainMenu());
    // The loading menu with a load just begun keeps its mode and hides the main menu.
    menu->setMenuMode(3);
    menu->setLoadState(1);
    menu->updateMainMenu(0.1f, 1.0f);
    EXPECT_EQ(menu->getMenuMode(), 3);
    EXPECT_FALSE(menu->getIsMainMenu());
    menu->setLoadState(4);
    host.noGame = true;
    menu->updateMainMenu(0.1f, 1.0f);
    EXPECT_EQ(menu->getMenuMode(), 0);
}

}  // namespace hosting
