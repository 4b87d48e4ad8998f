#pragma once
// The menu's browser pages as the server-browser's join side uses them: the internet and LAN
// pages with their server lists, the server-information page with its player and rules lists and
// its counters, and the page manager that makes them. Only a game client browses; the server never
// makes a page manager.
#include <string>

#include "QvMenu/GeneralOptions.h"
#include "QvMenu/QvListBoxData.h"

namespace vosk::matchmaking {
class ServerData;
}

namespace vosk::qv {
class QvMenu;
}

namespace vosk::qv::menu {

class InternetMenu {
public:
    explicit InternetMenu(QvMenu* menu);
    // "InternetServerList": 17 columns, 0 to 8 shown, 9 to 16 data only.
    mosk::QvListBoxData* getServerList() { return &mServerList; }
    // Browsing starts (or starts again): the internet list is the one browsed, through the lobby's
    // join front end.
    void startInternetJoin();
    void restartInternetJoin() { startInternetJoin(); }
    // The server the user typed: its row is selected when it arrives.
    void addServer(const std::string& address, const std::string& port);
    bool getAddingServer() const { return mAddingServer; }
    void setAddingServer(bool adding) { mAddingServer = adding; }
    const std::string& getAddHostIp() const { return mAddHostIp; }
    const std::string& getAddHostPort() const { return mAddHostPort; }
    // The active row becomes the server-information page's server; a server it did not show yet is
    // asked for its details through the "gamespy" service.
    void selectInternetServer();

private:
    QvMenu* mMenu;
    mosk::QvListBoxData mServerList{"InternetServerList"};
    bool mAddingServer = false;
    std::string mAddHostIp;
    std::string mAddHostPort;
};

class LanMenu {
public:
    explicit LanMenu(QvMenu* menu);
    // "LanServerList": 13 columns, 0 to 8 shown, 9 to 12 data only.
    mosk::QvListBoxData* getServerList() { return &mServerList; }
    void startLanJoin();
    void selectLanServer();
    // Ages the rows by their column 11: "Found", then "Search", "TimeOut1", "TimeOut2"; a row that
    // showed "TimeOut2" goes.
    void updateLanServers();

private:
    QvMenu* mMenu;
    mosk::QvListBoxData mServerList{"LanServerList"};
};

class ServerInfo {
public:
    explicit ServerInfo(QvMenu* menu);
    // Players: column 0 position and name, 1 score, 2 kills, 3 deaths, 4 ping, 7 the refresh mark.
    // Rules: column 0 the key and ":", column 2 the value.
    mosk::QvListBoxData* getInternetPlayerInfoList() { return &mInternetPlayers; }
    mosk::QvListBoxData* getInternetRulesList() { return &mInternetRules; }
    mosk::QvListBoxData* getLanPlayerInfoList() { return &mLanPlayers; }
    mosk::QvListBoxData* getLanRulesList() { return &mLanRules; }

    // The server the page shows.
    const std::string& getQueryHostIp() const { return mQueryHostIp; }
    const std::string& getQueryHostPort() const { return mQueryHostPort; }
    void setQueryHost(const std::string& address, const std::string& port) {
        mQueryHostIp = address;
        mQueryHostPort = port;
    }
    bool getShowServerInfo() const { return mShowServerInfo; }
    void setShowServerInfo(bool show) { mShowServerInfo = show; }

    int getNumServers() const { return mNumServers; }
    int getNumPlayers() const { return mNumPlayers; }
    int getTotServers() const { return mTotServers; }
    void setTotServers(int total) { mTotServers = total; }
    // Counts the rows of the list being browsed and the players in their column 4 (the number
    // before "/"); the row count becomes the server count and the estimated total.
    void updatePlayersAndServerCount();

    // Fills the player and rules lists of the list being browsed from the record, in the text
    // colour: players by position (rows beyond the count go, the focus stays), rules whose value is
    // not "(NONE)" from the newest.
    void refreshLists(const matchmaking::ServerData& record, const float* colour);
    // Shows the server's details from its record in the lobby's join front end, then recounts.
    void outputServerInfo(const std::string& address, const std::string& gamePort);
    // The player count a listed server reports, taken as at most this many rows.
    static constexpr int kMaxListedPlayers = 256;

private:
    QvMenu* mMenu;
    mosk::QvListBoxData mInternetPlayers{"InternetPlayerInfoList"};
    mosk::QvListBoxData mInternetRules{"InternetRulesList"};
    mosk::QvListBoxData mLanPlayers{"LanPlayerInfoList"};
    mosk::QvListBoxData mLanRules{"LanRulesList"};
    std::string mQueryHostIp;
    std::string mQueryHostPort;
    bool mShowServerInfo = false;
    int mNumServers = 0;
    int mNumPlayers = 0;
    int mTotServers = 0;
};

class MenuManager {
public:
    // Makes the pages for the menu and becomes menuManager.
    explicit MenuManager(QvMenu* menu);
    ~MenuManager();
    MenuManager(const MenuManager&) = delete;
    MenuManager& operator=(const MenuManager&) = delete;

    GeneralOptions* getGeneralOptions() { return &mGeneralOptions; }
    ServerInfo* getServerInfo() { return &mServerInfo; }
    InternetMenu* getInternetMenu() { return &mInternetMenu; }
    LanMenu* getLanMenu() { return &mLanMenu; }

private:
    GeneralOptions mGeneralOptions;
    ServerInfo mServerInfo;
    InternetMenu mInternetMenu;
    LanMenu mLanMenu;
};

// The page manager; null while there is none (always on the server).
inline MenuManager* menuManager = nullptr;

}  // namespace vosk::qv::menu
