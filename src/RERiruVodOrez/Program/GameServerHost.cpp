// The start-up object as the game server's host, and as the hosted game that the lobby and the
// server-browser query callbacks read.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "Engine/WorldObject/IPlayerManager.h"
#include "Matchmaking/IHostedGame.h"
#include "Engine/Core/Debug.h"
#include "REZudizUruruz/IGameClient.h"
#include "REZudizUruruz/IGameNetworked.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "RERiruVodOrez/Program/ConsoleAccess.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Program/SelfRestart.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "RERiruVodOrez/Program/System.h"
#include "engine/console/RemoteConsoleServices.h"

namespace vosk::qv {

namespace {

// Adapter that gives one Setup object two faces: host of the game server and hosted game for the
// queries. It keeps no state of its own. Configuration comes from Setup, while live values are
// read from the running game on each call, so answers change as games come and go. Most getters
// return copies, and most live getters fall back to 0, an empty value or false when no game or
// server is there.
class SetupHost final : public IGameServerHost, public IHostedGame {
public:
    explicit SetupHost(Setup& setup) : mSetup(setup) {}
    void loadAdminSettings() override { mSetup.loadAdminSettings(); }
    std::string getServerName() const override { return mSetup.mServerSettings.serverName; }
    std::string getValidLoadSettingsDir(const std::string& relativeName) const override {
        return mSetup.getValidLoadSettingsDir(relativeName);
    }
    // Game mode 0 is the local (single-player) game.
    bool isHostingNetworkGame() const override { return mSetup.mGameMode != 0; }
    // The qualifier is needed: a plain runScript would find this member first and call itself
    // without end.
    bool runScript(const std::string& path) override { return qv::runScript(path); }
    void storeBanList() override { mSetup.storeBanList(); }
    size_t getMapListSize() const override { return mSetup.mMapList.size(); }
    // The caller gets a copy, so later changes to the map list do not reach it and its own changes
    // do not come back.
    std::vector<std::string> getMapList() const override {
        return std::vector<std::string>(mSetup.mMapList.begin(), mSetup.mMapList.end());
    }
    bool setRemoteAdmin(bool enabled, const std::string& password) override {
        return mSetup.setRemoteAdmin(enabled, password);
    }
    bool isDedicatedServer() const override { return mSetup.mDedicated; }
    // Reports the pause value held in Setup, without asking the running game.
    bool isPauseMessagePending() const override { return mSetup.mPauseValue; }
    void setChatActive(bool on) override { mSetup.mChatActive = on; }
    void setSelectedItem(int item) override { mSetup.mSelectedItem = item; }
    void setWeaponInput(int value) override { mSetup.mWeaponInput = value; }
    void addConsoleInfoMessage(const std::string& line) override {
        // Lines are not queued here: without a service, or with an inactive one, the message is
        // dropped.
        if (mSetup.mConsoleInfoService && mSetup.mConsoleInfoService->isActive())
            mSetup.mConsoleInfoService->addMessageToSend(line);
    }
    void saveSettingsAndRestart(const std::string& extraOptions) override {
        // The settings are saved before the restart is requested, so that values changed in memory
        // are not left behind. The empty second argument is the mod id, which means that no
        // particular mod is named.
        mSetup.saveServerSettings(mSetup.mServerSettings);
        mSetup.restartZoviduzod(extraOptions, std::string());
    }

    std::string getGameId() const override { return mSetup.mBaseGameId; }
    // The custom game being played, else the base game.
    std::string getModId() const override {
        // An empty custom game id stands for playing the base game. With base id "base", a custom
        // id "abc" gives "abc" and an empty one gives "base".
        return mSetup.mCustomGame.id.empty() ? mSetup.mBaseGameId : mSetup.mCustomGame.id;
    }
    std::string getMapId() const override { return mSetup.getMapId(); }
    // The menu's current map id wins, and the level path is looked up only when that id is empty.
    // Without a menu the result is empty whatever the path is.
    std::string getLevelMapId(const std::string& levelPath) const override {
        if (!mSetup.mMenu) return std::string();
        std::string id = mSetup.mMenu->getCurrentMapId();
        return id.empty() ? mSetup.mMenu->getMapId(levelPath) : id;
    }
    void loadArchives(const std::string& modId) override { mSetup.loadArchives(modId); }
    int getServerWelcomeLineCount() const override { return mSetup.mServerSettings.welcomeLineCount; }
    std::string getServerWelcomeMessage(int index) const override { return mSetup.getServerWelcomeMessage(index); }
    void setNameTagDistance() override { mSetup.setNameTagDistance(); }
    float getViewDistance() const override { return mSetup.getViewDistance(); }
    bool runLevel(const std::string& name) override { return mSetup.runLevel(name); }
    // Same road as runLevel, with the caller's string passed along so that a refused change can
    // come with its reason.
    bool changeLevel(const std::string& name, std::string& refusal) override { return mSetup.runLevel(name, &refusal); }
    // A borrowed pointer: Setup keeps the ownership, and the result is null while there is no
    // menu. The console service below is lent out in the same way.
    QvMenu* getMenu() const override { return mSetup.mMenu.get(); }
    zarn::io::ConsoleInfoServer* getConsoleInfoServer() const override { return mSetup.mConsoleInfoService.get(); }
    bool getServerHitIndication() const override { return mSetup.mServerSettings.serverHitIndication; }
    std::string getCurrentLevel() const override { return mSetup.getCurrentLevel(); }
    bool getAllowAllRefreshRates() const override { return mSetup.getAllowAllRefreshRates(); }
    void setViewDistance(float distance) override { mSetup.setViewDistance(distance); }
    std::string nextLevelInMaplist(bool wrap) const override { return mSetup.nextLevelInMaplist(wrap); }
    std::string getValidSaveSettingsDir(const std::string& relativeName) const override {
        return mSetup.getValidSaveSettingsDir(relativeName);
    }
    // Reports the values in force on the running server, not the configured ones in the server
    // settings. When it returns false, the caller's record is left untouched.
    bool getServedGameSettings(ServedGameSettings& settings) const override {
        // The cast reaches the concrete server class, whose getters are used below. A null
        // interface stays null through dynamic_cast, so one test covers both no server and a
        // server of another class.
        auto* server = dynamic_cast<GameServer*>(runningGameServer());
        if (server == nullptr) return false;
        settings.soldierFFRatio = server->getSoldierFFRatio();
        settings.ticketRatio = server->getTicketRatio();
        // Limits the unsigned value to what an int can hold before the cast: 300 stays 300, while
        // 4294967295 becomes 2147483647 instead of turning negative. The time limit below gets the
        // same treatment.
        settings.scoreLimit = static_cast<int>(std::min<uint32_t>(server->getScoreLimit(), INT32_MAX));
        settings.allowNoseCam = server->getAllowNoseCam();
        settings.timeLimit = static_cast<int>(std::min<uint32_t>(server->getTimeLimit(), INT32_MAX));
        return true;
    }
    // The mode held in Setup, available even without a game; getGamePlayMode below asks the
    // running game instead.
    int getSetupGamePlayMode() const override { return mSetup.mGamePlayMode; }
    bool getShowAIStats() const override { return mSetup.mShowAIStats; }

    // ---- The hosted game ----
    bool hasGame() const override { return game != nullptr; }
    // Narrower than hasGame: a game that does not answer the server interface counts there but not
    // here.
    bool hasGameServer() const override { return runningGameServer() != nullptr; }
    std::string getVersionNumber() const override { return Game::getVersionNumber(); }
    std::string getServerInfoIcon(const std::string& gameName) const override {
        return mSetup.getServerInfoIcon(gameName);
    }
    bool isCompatibleServer(const std::string& gameName, const std::string& mapId) const override {
        return mSetup.isCompatibleServer(gameName, mapId);
    }
    // Without a game the answer is 0, so a caller that must tell this from a real mode or status 0
    // has to ask hasGame first.
    int getGamePlayMode() const override { return game != nullptr ? static_cast<int>(game->getGamePlayMode()) : 0; }
    int getGameStatus() const override { return game != nullptr ? static_cast<int>(game->getGameStatus()) : 0; }
    // The port the running server reports, or 0 when none is running.
    int getGamePort() const override {
        IGameServer* server = runningGameServer();
        return server != nullptr ? server->getPort() : 0;
    }
    std::string getServerPassword() const override {
        IGameServer* server = runningGameServer();
        return server != nullptr ? server->getPassword() : std::string();
    }
    float getSpawnDelay() const override {
        IGameServer* server = runningGameServer();
        return server != nullptr ? server->getSpawnDelay() : 0.0f;
    }
    // Builds a snapshot of the players, AI players included and marked by the last field. The list
    // holds plain values, so it stays valid after a player leaves.
    std::vector<HostedPlayer> getPlayers() const override {
        std::vector<HostedPlayer> players;
        if (zarn::world::playerManager == nullptr) return players;
        for (zarn::world::IPlayer* engine : zarn::world::playerManager->getPlayers()) {
            QVPlayer* record = getQVPlayer(engine);
            // Engine players without a game record are left out, so the result can be shorter than
            // the engine's list: 5 players, one of them without a record, give 4 entries.
            if (record == nullptr) continue;
            // The values are matched by position, so this order must follow the fields of
            // HostedPlayer: name, kills, deaths, score, ping, team, AI flag.
            players.push_back(HostedPlayer{record->getName(), record->getKills(), record->getDeaths(),
                                           record->getScore(), static_cast<int>(record->getPing()), record->getTeam(),
                                           record->getIsAIPlayer()});
        }
        return players;
    }
    // Copies the configured server settings field by field, so a new setting reaches the readers
    // only when it gets its own line here. The time limit in force is the one value taken from the
    // running game.
    HostedSettings getSettings() const override {
        const ServerSettings& s = mSetup.mServerSettings;
        HostedSettings h;
        h.serverDedicated = s.serverDedicated;
        // The enum goes out as its plain number, as the hosted game's readers take an int.
        h.serverGamePlayMode = static_cast<int>(s.serverGamePlayMode);
        h.serverGameTime = s.serverGameTime;
        h.serverScoreLimit = s.serverScoreLimit;
        h.serverNumberOfRounds = s.serverNumberOfRounds;
        h.serverSpawnTime = s.serverSpawnTime;
        h.serverGameStartDelay = s.serverGameStartDelay;
        h.serverSoldierFriendlyFire = s.serverSoldierFriendlyFire;
        h.serverVehicleFriendlyFire = s.serverVehicleFriendlyFire;
        h.serverTicketRatio = s.serverTicketRatio;
        h.serverSoldierFriendlyFireOnSplash = s.serverSoldierFriendlyFireOnSplash;
        h.serverVehicleFriendlyFireOnSplash = s.serverVehicleFriendlyFireOnSplash;
        h.serverCoopAiSkill = s.serverCoopAiSkill;
        h.serverCoopCpu = s.serverCoopCpu;
        h.serverAlliedTeamRatio = s.serverAlliedTeamRatio;
        h.serverAxisTeamRatio = s.serverAxisTeamRatio;
        h.serverBandwidthChokeLimit = s.serverBandwidthChokeLimit;
        h.serverNameTagDistance = s.serverNameTagDistance;
        h.serverNameTagDistanceScope = s.serverNameTagDistanceScope;
        h.serverAllowNoseCam = s.serverAllowNoseCam;
        h.serverFreeCamera = s.serverFreeCamera;
        h.serverExternalViews = s.serverExternalViews;
        h.serverAutoBalanceTeams = s.serverAutoBalanceTeams;
        h.serverKickBack = s.serverKickBack;
        h.serverKickBackOnSplash = s.serverKickBackOnSplash;
        h.gamespyPort = s.gamespyPort;
        h.gamespyLanPort = s.gamespyLanPort;
        h.asePort = s.asePort;
        // A game without a server interface does not count here: the limit is filled in only when
        // this process serves the game. Otherwise the field keeps the value HostedSettings starts
        // with. The same clamp as above keeps a large unsigned limit from turning negative.
        if (game != nullptr && runningGameServer() != nullptr)
            h.timeLimitInForce = static_cast<int>(std::min<uint32_t>(game->getTimeLimit(), INT32_MAX));
        return h;
    }
    // The pause of the main loop's last frame.
    int getIdleTime() const override { return mSetup.mPauseMs; }
    int getProcessorMhz() override {
        // Refreshes the static system data first, since the speed is read from it on the next
        // line.
        System::getInfo();
        return static_cast<int>(System::m_CPU_MHZ);
    }
    // This overload and the two getters after it read the menu that is passed in, not the server
    // settings, so their answers can differ from those of the versions without a parameter.
    std::string getServerName(const QvMenu& menu) const override { return menu.getServerName(); }
    int getMaxPlayers(const QvMenu& menu) const override { return menu.getMaxPlayers(); }
    std::string getCurrentMap(const QvMenu& menu) const override { return menu.getCurrentMap(); }
    std::string getProgramFolder() const override { return programFolder(); }
    void checkForPatch() override { mSetup.checkForPatch(); }
    std::string getLanguageStr() const override { return mSetup.getLanguageStr(); }
    // Only raises a flag, so the call returns normally and the caller goes on running.
    void requestQuit() override { mSetup.mExitRequested = true; }
    void toggleGamePause(bool pause) override { mSetup.toggleGamePause(pause); }
    bool reconnect(const std::string& password) override { return mSetup.reconnect(password); }
    void setCampaignDifficulty(float difficulty) override { mSetup.mCampaignDifficulty = difficulty; }
    void setNoGameRunning(bool on) override { mSetup.mNoGameRunning = on; }
    bool getNoGameRunning() const override { return mSetup.mNoGameRunning; }
    // The flag cleared here is mMainMenuActive, so whatever else reads that flag is affected too.
    void clearSkipStandardUpdate() override { mSetup.mMainMenuActive = false; }

    // ---- Hosting from the menus ----
    ServerSettings loadServerSettings() override { return mSetup.loadServerSettings(); }
    void saveServerSettings(const ServerSettings& settings) override { mSetup.saveServerSettings(settings); }
    // Empties the list in memory only; nothing is stored until storeMaplist is called. Rebuilding
    // a list takes this call first, then one addToMapList per level.
    void clearMapList() override { mSetup.mMapList.clear(); }
    // Appends without looking for duplicates, so a level added twice appears twice, and the order
    // of the calls is the order of the list.
    void addToMapList(const std::string& level) override { mSetup.mMapList.push_back(level); }
    void storeMaplist(const std::string& currentLevel) override { mSetup.storeMaplist(currentLevel); }
    void setCurrentLevel(const std::string& level) override { mSetup.setCurrentLevel(level); }
    // Sets the flag of this run and the server settings record together, so that a later save of
    // the record agrees with the flag. setDedicatedFlag further down changes only the flag.
    void setDedicated(bool dedicated) override {
        mSetup.mDedicated = dedicated;
        mSetup.mServerSettings.serverDedicated = dedicated;
    }
    // Keeps the mode in Setup and the one in the settings record equal. A game already running is
    // not touched. The number is cast without a range test, so the caller must pass a valid mode.
    void setGamePlayMode(int mode) override {
        mSetup.mGamePlayMode = mode;
        mSetup.mServerSettings.serverGamePlayMode = static_cast<GamePlayMode>(mode);
    }
    bool getComputerName(std::string& name) const override { return officialHostName(name); }
    void startHostGame(const std::string& serverName, int maxPlayers, int scoreLimit, int gameTime,
                       float gameStartDelay, float unused, float soldierFriendlyFire, float vehicleFriendlyFire,
                       float ticketRatio, int numberOfRounds, int spawnTime, const std::string& password,
                       bool freeCamera) override {
        mSetup.startHostGame(serverName, maxPlayers, scoreLimit, gameTime, gameStartDelay, unused, soldierFriendlyFire,
                             vehicleFriendlyFire, ticketRatio, numberOfRounds, spawnTime, password, freeCamera);
    }
    // An empty mod id names no particular mod, as in saveSettingsAndRestart.
    void restart(const std::string& options, const std::string& modId) override {
        mSetup.restartZoviduzod(options, modId);
    }
    // Returns copies of the records, so the menus can keep them while scripts change the collected
    // custom games.
    std::vector<CustomGame> getCustomGames() const override {
        return std::vector<CustomGame>(mSetup.mCustomGames.begin(), mSetup.mCustomGames.end());
    }
    CustomGame getCurrentCustomGame() const override { return mSetup.mCustomGame; }
    bool startJoinGame(const std::string& address, const std::string& playerName, int unused,
                       const std::string& password) override {
        return mSetup.startJoinGame(address, playerName, unused, password);
    }
    void setDedicatedFlag(bool dedicated) override { mSetup.mDedicated = dedicated; }
    // The game's connection type, when the game is a networked one.
    void setConnectionType(int type) override {
        // The interface lookup needs an existing game, so this test comes first. A game that is
        // not networked ignores the call.
        if (game == nullptr) return;
        if (auto* networked = static_cast<IGameNetworked*>(game->queryInterface(IID_IGameNetworked)))
            networked->setConnectionType(static_cast<ConnectionType>(type));
    }
    std::string getLevelPath() const override { return mSetup.mLevelPath; }
    bool wasRestarted() const override { return mSetup.mRestart; }
    void setLevelPath(const std::string& path) override { mSetup.mLevelPath = path; }
    void setMenuReturn(bool on) override { mSetup.mMenuReturn = on; }
    bool getMenuReturn() const override { return mSetup.mMenuReturn; }
    void restartMap() override {
        // Does nothing when no server is running, so the menus need not test for one.
        if (IGameServer* server = runningGameServer()) server->restartMap();
    }
    // Leaves the running game in two independent steps, each taken only if the game answers the
    // interface concerned. The connection is closed first, then a client also drops its pending
    // reconnect. A game that is networked but not a client gets just the disconnect.
    void disconnectGame() override {
        if (game == nullptr) return;
        if (auto* networked = static_cast<IGameNetworked*>(game->queryInterface(IID_IGameNetworked))) {
            zarn::streamDebug() << "Disconnect";
            networked->disconnect(1);
        }
        if (auto* client = static_cast<IGameClient*>(game->queryInterface(IID_IGameClient))) client->clearReconnect();
    }

private:
    // Held by reference and not owned, so the Setup object must outlive this host.
    Setup& mSetup;
};

}  // namespace

// The caller owns the returned host and must release it before the given Setup is destroyed. The
// concrete class stays private to this file, so callers see only the interface.
std::unique_ptr<IGameServerHost> makeGameServerHost(Setup& setup) { return std::make_unique<SetupHost>(setup); }

}  // namespace vosk::qv
