#pragma once
// The page manager and its nine pages: profile, the general, sound and video options, controls,
// the server-information page with its player and rules lists and its counters, the internet and
// LAN pages with their server lists, and the single-player page. The menu controller makes the
// manager on the server as on a client; only a game client browses.
#include <string>
#include <utility>

#include "QvMenu/Controls.h"
#include "QvMenu/GeneralOptions.h"
#include "QvMenu/MenuPage.h"
#include "QvMenu/Profile.h"
#include "QvMenu/QvListBoxData.h"
#include "QvMenu/SingleplayerMenu.h"
#include "QvMenu/SoundOptions.h"
#include "QvMenu/VideoOptions.h"

namespace vosk::matchmaking {
class ServerData;
}

namespace vosk::qv {
class QvMenu;
}

namespace vosk::qv::menu {

class ServerInfo;

// One server of the saved server list as its record lines give it, in the order of those lines
// (the query port after the game port).
struct MenuServer {
    std::string hostname, hostip, hostport, queryport, mapname, numPlayers, maxPlayers, gameType, ping, password,
        dedicated, version, status, gameName, mapId;
};

// The internet server list ("Join/Internet"), the add-server prompt ("Join/AddServer") and the
// column headings' sorts ("Headings"). Every request to the join front end names "gamespy"; without
// a front end (before the first join) none is made.
class InternetMenu final : public MenuPage {
public:
    InternetMenu(QvMenu* menu, ServerInfo* info);
    // Gives the server list back to the menu system's name tree.
    ~InternetMenu();
    InternetMenu(const InternetMenu&) = delete;
    InternetMenu& operator=(const InternetMenu&) = delete;

    bool registerMenuData() override;
    bool registerMenuFunctions() override;
    // frameTime points to the seconds since the last frame; null does nothing. The selected server
    // is shown again every 15 seconds while the information page is up over the internet list, a
    // server being added reports its time-out every 6 seconds, and the updating flag follows the
    // service.
    void update(void* frameTime) override;

    // "InternetServerList": 17 columns, 0 to 8 shown, 9 to 16 data only; 20 rows drawn.
    mosk::QvListBoxData* getServerList() { return &mServerList; }
    int getNumberOfInternetServers() const { return mServerList.getNumberOfRows(); }
    void clearServerList() { mServerList.clearAll(); }

    // Browsing starts (or starts again): the lobby's join front end made, the internet list the one
    // browsed, the custom-game filter rows rebuilt, the selected server shown.
    bool startInternetJoin();
    // The list and the information page emptied, a full update asked for, updating set.
    bool updateInternetServers();
    // Every row asked for again, from the last, its ping shown as "9999" until it answers.
    bool refreshInternetServers();
    // The active row becomes the information page's server; a server it did not ask for yet is
    // queried, its ping shown as "9999".
    bool selectInternetServer();
    // The update stopped, then the filter and the server list saved.
    bool postHideInternetServers();
    bool scrollUpInternetServerList() { return mServerList.scrollUp(), true; }
    bool scrollDownInternetServerList() { return mServerList.scrollDown(), true; }
    // Joins the active row's server: swallowed once after a filtering, confirmed first while a game
    // is being started or played; in this process when no game runs and the server's mod is the
    // running one (or "KORRIN" under "Elmor1"), else by a restart with the join options.
    bool joinInternetGame();
    // Joins the address typed in "IP1" at "Port": in this process when no game runs, else by a
    // restart that keeps the running mod.
    bool joinAddServer();
    // The in-process join: the loading screen set up for the address ("host:port"), then the
    // start-up asked to connect.
    void restartInternetJoin(const std::string& address);
    void continueInternetJoin();

    // The list emptied, the counts cleared and the service asked for its servers sorted; only while
    // the internet list is the one browsed.
    bool sort(bool ascending, const std::string& key, int compareMode);
    bool sortServerAsc() { return sort(true, "hostname", 2); }
    bool sortServerDesc() { return sort(false, "hostname", 2); }
    bool sortPlayersAsc() { return sort(true, "numplayers", 0); }
    bool sortPlayersDesc() { return sort(false, "numplayers", 0); }
    bool sortPingAsc() { return sort(true, "ping", 0); }
    bool sortPingDesc() { return sort(false, "ping", 0); }
    bool sortGameAsc() { return sort(true, "gametype", 3); }
    bool sortGameDesc() { return sort(false, "gametype", 3); }
    bool sortMapAsc() { return sort(true, "mapname", 3); }
    bool sortMapDesc() { return sort(false, "mapname", 3); }

    // ---- The saved server list: the profile's "ServerList.con" ----
    // The relative name of the current profile's file; empty, with a warning, for a profile name
    // that could lead elsewhere.
    static std::string serverListFileName();
    // One record of 17 lines and an empty line per row; nothing without a front end.
    void saveInternetServers();
    // The filter, then the file run; a file that cannot be run starts a full update instead. Every
    // row is then handed to the service to be queried again.
    bool loadInternetServers();
    // The record commands of the file.
    void begin() { mServer = MenuServer{}; }
    void hostname(std::string text) { mServer.hostname = std::move(text); }
    void hostip(std::string text) { mServer.hostip = std::move(text); }
    void hostport(std::string text) { mServer.hostport = std::move(text); }
    void queryport(std::string text) { mServer.queryport = std::move(text); }
    void mapname(std::string text) { mServer.mapname = std::move(text); }
    void numPlayers(std::string text) { mServer.numPlayers = std::move(text); }
    void maxPlayers(std::string text) { mServer.maxPlayers = std::move(text); }
    void gameType(std::string text) { mServer.gameType = std::move(text); }
    void ping(std::string text) { mServer.ping = std::move(text); }
    void password(std::string text) { mServer.password = std::move(text); }
    void dedicated(std::string text) { mServer.dedicated = std::move(text); }
    void status(std::string text) { mServer.status = std::move(text); }
    void version(std::string text) { mServer.version = std::move(text); }
    void gameName(std::string text) { mServer.gameName = std::move(text); }
    void mapId(std::string text) { mServer.mapId = std::move(text); }
    // The record becomes a row and, with a front end, a server record of the front end.
    void end();
    const MenuServer& getServer() const { return mServer; }
    // "AddServer": the address typed in "IP1" and the port; a listed server is selected, a LAN one
    // refused, any other asked for and awaited.
    bool addServer();
    // The prompt's default address and port (kept in the general options).
    void setDefaultIp(std::string address, int port);

    // The host name as the file keeps it: "%" as "%69", then a blank as "%32"; and back.
    static std::string escapeHostName(const std::string& name);
    static std::string unescapeHostName(const std::string& text);

    // ---- State ----
    const std::string& getIp() const { return mIp; }
    void setIp(std::string address) { mIp = std::move(address); }
    int getPort() const { return mPort; }
    void setPort(int port) { mPort = port; }
    bool getUpdating() const { return mUpdating; }
    void setUpdating(bool on) { mUpdating = on; }
    int getShowJoinDisconnectConfirm() const { return mShowJoinDisconnectConfirm; }
    void setShowJoinDisconnectConfirm(int value) { mShowJoinDisconnectConfirm = value; }
    int getShowJoinAddDisconnectConfirm() const { return mShowJoinAddDisconnectConfirm; }
    void setShowJoinAddDisconnectConfirm(int value) { mShowJoinAddDisconnectConfirm = value; }
    float getShowInternetServerTime() const { return mShowInternetServerTime; }
    void setShowInternetServerTime(float seconds) { mShowInternetServerTime = seconds; }
    bool getAddingServer() const { return mAddingServer; }
    void setAddingServer(bool adding) { mAddingServer = adding; }
    float getAddServerTime() const { return mAddServerTime; }
    void setAddServerTime(float seconds) { mAddServerTime = seconds; }
    const std::string& getAddHostIp() const { return mAddHostIp; }
    void setAddHostIp(std::string address) { mAddHostIp = std::move(address); }
    const std::string& getAddHostPort() const { return mAddHostPort; }
    void setAddHostPort(std::string port) { mAddHostPort = std::move(port); }

private:
    QvMenu* mMenu;
    ServerInfo* mServerInfo;
    mosk::QvListBoxData mServerList{"InternetServerList"};
    bool mListRegistered = false;
    float mShowInternetServerTime = 0.0f;
    int mShowJoinDisconnectConfirm = 0;
    int mShowJoinAddDisconnectConfirm = 0;
    MenuServer mServer;
    std::string mIp;
    mosk::StringData* mIpData = nullptr;
    int mPort = 14567;
    bool mUpdating = false;
    bool mAddingServer = false;
    float mAddServerTime = 0.0f;
    std::string mAddHostIp;
    std::string mAddHostPort;
};

// The LAN server list ("Join/Lan"): its rows age out when their servers stop answering, and every
// ageing pass searches again through the "lan" service.
class LanMenu final : public MenuPage {
public:
    LanMenu(QvMenu* menu, ServerInfo* info);
    // Gives the server list back to the menu system's name tree.
    ~LanMenu();
    LanMenu(const LanMenu&) = delete;
    LanMenu& operator=(const LanMenu&) = delete;

    bool registerMenuData() override;
    bool registerMenuFunctions() override;
    // frameTime points to the seconds since the last frame; null does nothing. The ageing timer
    // runs up to 20 seconds; the selected server is shown again every 15 seconds while the
    // information page is up over the LAN list.
    void update(void* frameTime) override;

    // "LanServerList": 13 columns, 0 to 8 shown, 9 to 12 data only; 20 rows drawn.
    mosk::QvListBoxData* getServerList() { return &mServerList; }
    int getNumberOfLanServers() const { return mServerList.getNumberOfRows(); }
    bool startLanJoin();
    // The LAN twins of the internet page's join of the active row and its two in-process stages.
    bool joinLanGame();
    void restartLanJoin(const std::string& address);
    void continueLanJoin();
    // The active row becomes the information page's server, queried when it was not yet.
    bool selectLanServer();
    // An ageing pass, at most one per 5 seconds and only over the LAN list: column 11 goes "Found",
    // "Search", "TimeOut1", "TimeOut2", and a row in "TimeOut2" is removed; then a new search.
    bool updateLanServers();
    // The list, the LAN details and the shown server emptied.
    bool clearLanServers();
    bool postHideLanServers();
    bool scrollUpLanServerList() { return mServerList.scrollUp(), true; }
    bool scrollDownLanServerList() { return mServerList.scrollDown(), true; }
    int getShowJoinDisconnectConfirm() const { return mShowJoinDisconnectConfirm; }
    void setShowJoinDisconnectConfirm(int value) { mShowJoinDisconnectConfirm = value; }
    float getAgeingTime() const { return mAgeingTime; }

private:
    QvMenu* mMenu;
    ServerInfo* mServerInfo;
    mosk::QvListBoxData mServerList{"LanServerList"};
    bool mListRegistered = false;
    float mReselectTime = 0.0f;
    float mAgeingTime = 0.0f;
    int mShowJoinDisconnectConfirm = 0;
};

// The details of the server selected in the list being browsed (the internet list while the menu's
// internet-join flag is set, else the LAN list): its address, name and ping, its players and rules,
// and the counts of listed servers and players.
class ServerInfo final : public MenuPage {
public:
    explicit ServerInfo(QvMenu* menu);
    // Gives the lists back to the menu system's name tree.
    ~ServerInfo();
    ServerInfo(const ServerInfo&) = delete;
    ServerInfo& operator=(const ServerInfo&) = delete;

    // Keeps the system and takes the internet and LAN pages from the page manager.
    void init(zarn::menu::ZarnSystem* system) override;
    bool registerMenuData() override;
    bool registerMenuFunctions() override;
    // Takes the two pages' server lists.
    void done();

    // Players: column 0 position and name, 1 to 4 the player's numbers, 7 the refresh mark.
    // Rules: column 0 the key and ":", column 2 the value.
    mosk::QvListBoxData* getInternetPlayerInfoList() { return &mInternetPlayers; }
    mosk::QvListBoxData* getInternetRulesList() { return &mInternetRules; }
    mosk::QvListBoxData* getLanPlayerInfoList() { return &mLanPlayers; }
    mosk::QvListBoxData* getLanRulesList() { return &mLanRules; }

    // The server whose details were asked for last.
    const std::string& getQueryHostIp() const { return mQueryHostIp; }
    const std::string& getQueryHostPort() const { return mQueryHostPort; }
    void setQueryHostIp(std::string address) { mQueryHostIp = std::move(address); }
    void setQueryHostPort(std::string port) { mQueryHostPort = std::move(port); }
    void setQueryHost(const std::string& address, const std::string& port) {
        mQueryHostIp = address;
        mQueryHostPort = port;
    }
    void clearQueryHost() {
        mQueryHostPort.clear();
        mQueryHostIp.clear();
    }
    bool getShowServerInfo() const { return mShowServerInfo; }
    void setShowServerInfo(bool show) { mShowServerInfo = show; }

    int getNumServers() const { return mNumServers; }
    void setNumServers(int count) { mNumServers = count; }
    int getNumPlayers() const { return mNumPlayers; }
    void setNumPlayers(int count) { mNumPlayers = count; }
    int getTotServers() const { return mTotServers; }
    void setTotServers(int total) { mTotServers = total; }
    // Counts the rows of the list being browsed and the players in their column 4 (the number
    // before a "/" that is not the cell's first character); the row count becomes the server count
    // and the total.
    void updatePlayersAndServerCount();

    // The lobby's refresh of the lists of the list being browsed, in the lobby's text colour:
    // players by position ("%d  " and the name, then score, kills, deaths, ping; "-" for a missing
    // value), rows beyond the count removed with the focus kept; rules whose value is not "(NONE)",
    // the newest first.
    void refreshLists(const matchmaking::ServerData& record, const float* colour);
    // "ShowServerInfo": brings the focused row into view, asks for the server when it was not asked
    // for yet, and shows it.
    bool showServerInfo();
    // Keeps each server list's scroll index within its rows when the details go.
    bool hideServerInfo();
    // The address, name and ping texts of the server; while the details are shown, its players and
    // rules from the front end's record; then the counts.
    void outputServerInfo(const std::string& address, const std::string& port);
    bool scrollUpPlayerInfoList() { return mInternetPlayers.scrollUp(), true; }
    bool scrollDownPlayerInfoList() { return mInternetPlayers.scrollDown(), true; }
    bool scrollUpRulesList() { return mInternetRules.scrollUp(), true; }
    bool scrollDownRulesList() { return mInternetRules.scrollDown(), true; }
    bool scrollUpLanPlayerInfoList() { return mLanPlayers.scrollUp(), true; }
    bool scrollDownLanPlayerInfoList() { return mLanPlayers.scrollDown(), true; }
    bool scrollUpLanRulesList() { return mLanRules.scrollUp(), true; }
    bool scrollDownLanRulesList() { return mLanRules.scrollDown(), true; }

    // Each sets its text object, then the page's copy.
    void setServerIpPort(const std::string& text);
    void setServerInfoName(const std::string& text);
    void setServerPing(const std::u16string& text);
    const std::string& getServerIpPort() const { return mServerIpPort; }
    const std::string& getServerInfoName() const { return mServerInfoName; }
    const std::u16string& getServerPing() const { return mServerPing; }
    void clearLanLists() {
        mLanRules.clearAll();
        mLanPlayers.clearAll();
    }
    void clearInternetLists() {
        mInternetRules.clearAll();
        mInternetPlayers.clearAll();
    }
    void clearNumbers() { mNumPlayers = mTotServers = mNumServers = 0; }
    void clearServerInfo();
    void clearAll() {
        clearNumbers();
        clearServerInfo();
    }

    // The player count a listed server reports, taken as at most this many rows.
    static constexpr int kMaxListedPlayers = 256;

private:
    bool internetMode() const;
    // The server list of the mode; null before done.
    mosk::QvListBoxData* browsedList() const { return internetMode() ? mInternetServerList : mLanServerList; }

    QvMenu* mMenu;
    InternetMenu* mInternetMenu = nullptr;
    mosk::QvListBoxData* mInternetServerList = nullptr;
    LanMenu* mLanMenu = nullptr;
    mosk::QvListBoxData* mLanServerList = nullptr;
    std::string mQueryHostIp;
    std::string mQueryHostPort;
    int mNumServers = 0;
    int mTotServers = 0;
    int mNumPlayers = 0;
    bool mShowServerInfo = false;
    mosk::QvListBoxData mInternetPlayers{"PlayerInfoList"};
    mosk::QvListBoxData mInternetRules{"RulesList"};
    mosk::QvListBoxData mLanPlayers{"LanPlayerInfoList"};
    mosk::QvListBoxData mLanRules{"LanRulesList"};
    int mListsRegistered = 0;
    std::string mServerIpPort;
    mosk::StringData* mServerIpPortData = nullptr;
    std::string mServerInfoName;
    mosk::StringData* mServerInfoNameData = nullptr;
    std::u16string mServerPing;
    mosk::WstringData* mServerPingData = nullptr;
};

// The main menu's page: it keeps its menu system and registers nothing. The page manager does not
// make one; a game client's menus would.
class MainMenu final : public MenuPage {};

// The page manager: the nine pages in this order, which every operation visits.
class MenuManager final : public MenuPage {
public:
    // Becomes menuManager before the first page exists, then makes the pages for the menu.
    explicit MenuManager(QvMenu* menu);
    // Deletes each page, in page order; clears menuManager when it names this.
    ~MenuManager();
    MenuManager(const MenuManager&) = delete;
    MenuManager& operator=(const MenuManager&) = delete;

    // The system, then each page's; the registrations visit every page and always succeed.
    void init(zarn::menu::ZarnSystem* system) override;
    bool registerMenuData() override;
    bool registerMenuFunctions() override;
    // The server-information page's done.
    void done() { mServerInfo->done(); }
    // The sound options page, then the video options page; no other page.
    void update(void* data) override;

    bool initProfile() { return mProfile->loadProfile(); }
    void setProfile(std::string name) { mProfile->setProfile(std::move(name)); }
    const std::string& getProfile() const { return mProfile->getProfile(); }
    const std::string& getProfileName() const { return mProfile->getProfileName(); }
    int getShowProfile() const { return mProfile->getShowProfile(); }
    int getShowMainProfile() const { return mProfile->getShowMainProfile(); }
    bool getProfileLoaded() const { return mProfile->getProfileLoaded(); }
    int getProfileLoadCount() const { return mProfile->getLoadCount(); }
    Profile* getProfilePage() { return mProfile; }

    GeneralOptions* getGeneralOptions() { return mGeneralOptions; }
    SoundOptions* getSoundOptions() { return mSoundOptions; }
    VideoOptions* getVideoOptions() { return mVideoOptions; }
    Controls* getControls() { return mControls; }
    ServerInfo* getServerInfo() { return mServerInfo; }
    InternetMenu* getInternetMenu() { return mInternetMenu; }
    LanMenu* getLanMenu() { return mLanMenu; }
    SingleplayerMenu* getSingleplayerMenu() { return mSingleplayerMenu; }

private:
    template <class F>
    void forEachPage(F f);

    Profile* mProfile = nullptr;
    GeneralOptions* mGeneralOptions = nullptr;
    SoundOptions* mSoundOptions = nullptr;
    VideoOptions* mVideoOptions = nullptr;
    Controls* mControls = nullptr;
    ServerInfo* mServerInfo = nullptr;
    InternetMenu* mInternetMenu = nullptr;
    LanMenu* mLanMenu = nullptr;
    SingleplayerMenu* mSingleplayerMenu = nullptr;
};

// The page manager; null while there is none.
inline MenuManager* menuManager = nullptr;

}  // namespace vosk::qv::menu
