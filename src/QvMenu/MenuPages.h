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

// The profile page: the current profile and the name being typed. Loading marks the profile
// loaded; the profile settings files come with the options pages.
class Profile final : public MenuPage {
public:
    bool loadProfile() {
        if (mProfileLoaded) return true;
        ++mLoads;
        mProfileLoaded = true;
        return true;
    }
    void setProfile(const std::string& name) { mProfile = name; }
    const std::string& getProfile() const { return mProfile; }
    const std::string& getProfileName() const { return mProfileName; }
    int getShowProfile() const { return mShowProfile ? 1 : 0; }
    int getShowMainProfile() const { return mShowMainProfile; }
    bool getProfileLoaded() const { return mProfileLoaded; }
    // How often the profile settings were read.
    int getLoadCount() const { return mLoads; }

private:
    std::string mProfile = "Custom";
    std::string mProfileName;
    bool mShowProfile = false;
    int mShowMainProfile = 1;
    bool mProfileLoaded = false;
    int mLoads = 0;
};

class InternetMenu final : public MenuPage {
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

    // The default address of the add-server prompt and its port (kept, not used).
    void setDefaultIp(std::string address, int port) {
        mDefaultIp = std::move(address);
        mDefaultPort = port;
    }
    const std::string& getDefaultIp() const { return mDefaultIp; }
    int getDefaultPort() const { return mDefaultPort; }

    // The saved server list's record being read: begin empties it, each key stores its field,
    // end makes the record a row of the server list (through the lobby, which leaves out a
    // nameless, known or filtered server), recounts, and registers a server the join front end
    // does not know yet by its address and query port. End keeps the record.
    struct ServerRecord {
        std::string hostname, hostip, hostport, queryport, mapname, numPlayers, maxPlayers, gameType, ping,
            password, dedicated, status, version, gameName, mapId;
    };
    void begin() { mRecord = ServerRecord(); }
    void hostname(std::string v) { mRecord.hostname = std::move(v); }
    void hostip(std::string v) { mRecord.hostip = std::move(v); }
    void hostport(std::string v) { mRecord.hostport = std::move(v); }
    void queryport(std::string v) { mRecord.queryport = std::move(v); }
    void mapname(std::string v) { mRecord.mapname = std::move(v); }
    void numPlayers(std::string v) { mRecord.numPlayers = std::move(v); }
    void maxPlayers(std::string v) { mRecord.maxPlayers = std::move(v); }
    void gameType(std::string v) { mRecord.gameType = std::move(v); }
    void ping(std::string v) { mRecord.ping = std::move(v); }
    void password(std::string v) { mRecord.password = std::move(v); }
    void dedicated(std::string v) { mRecord.dedicated = std::move(v); }
    void status(std::string v) { mRecord.status = std::move(v); }
    void version(std::string v) { mRecord.version = std::move(v); }
    void gameName(std::string v) { mRecord.gameName = std::move(v); }
    void mapId(std::string v) { mRecord.mapId = std::move(v); }
    void end();
    const ServerRecord& getRecord() const { return mRecord; }

private:
    QvMenu* mMenu;
    mosk::QvListBoxData mServerList{"InternetServerList"};
    std::string mDefaultIp;
    int mDefaultPort = 0;
    ServerRecord mRecord;
    bool mAddingServer = false;
    std::string mAddHostIp;
    std::string mAddHostPort;
};

class LanMenu final : public MenuPage {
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

class ServerInfo final : public MenuPage {
public:
    explicit ServerInfo(QvMenu* menu);
    // The set-up's last step: nothing is left to finish.
    void done() {}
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
    void setProfile(std::string name) { mProfile->setProfile(name); }
    const std::string& getProfile() const { return mProfile->getProfile(); }
    const std::string& getProfileName() const { return mProfile->getProfileName(); }
    int getShowProfile() const { return mProfile->getShowProfile(); }
    int getShowMainProfile() const { return mProfile->getShowMainProfile(); }
    bool getProfileLoaded() const { return mProfile->getProfileLoaded(); }
    int getProfileLoadCount() const { return mProfile->getLoadCount(); }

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
