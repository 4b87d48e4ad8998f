#pragma once
// What the game server needs of the program that hosts it: its settings files, its scripts, its
// ban-list file and its restart. The start-up object of the program implements it and publishes
// it in gameServerHost; the game server works without one (nothing is loaded, run or saved).
#include <cstddef>
#include <string>
#include <vector>

#include "RERiruVodOrez/CustomGame.h"
#include "RERiruVodOrez/ServerSettings.h"

namespace vosk::zarn::io {
class ConsoleInfoServer;
}

namespace vosk::qv {

class QvMenu;

class IGameServerHost {
public:
    virtual ~IGameServerHost() = default;
    // The game server was initialised: the admin settings are loaded.
    virtual void loadAdminSettings() = 0;
    // The server name of the settings, given to the transport server.
    virtual std::string getServerName() const = 0;
    // The settings file of the name, from the folder it can be read from.
    virtual std::string getValidLoadSettingsDir(const std::string& relativeName) const = 0;
    // The program hosts a network game (not a local one): the server's own start script runs.
    virtual bool isHostingNetworkGame() const = 0;
    // Runs a script file through the main console.
    virtual bool runScript(const std::string& path) = 0;
    // The game's ban list changed: the ban-list file is written again.
    virtual void storeBanList() = 0;
    // The number of entries of the map list, and its level names in order.
    virtual size_t getMapListSize() const = 0;
    virtual std::vector<std::string> getMapList() const = 0;
    // Records remote admin in the admin settings (with the password when enabling); false when the
    // settings refuse the password.
    virtual bool setRemoteAdmin(bool enabled, const std::string& password) = 0;
    // The program runs as a dedicated server: nothing is drawn or heard.
    virtual bool isDedicatedServer() const = 0;
    // The pending pause was asked for with its message: the pause text may show.
    virtual bool isPauseMessagePending() const { return false; }
    // A chat box opened (true) or closed.
    virtual void setChatActive(bool /*on*/) {}
    // The HUD's item bar chose the item; its selection closed without a choice (1).
    virtual void setSelectedItem(int /*item*/) {}
    virtual void setWeaponInput(int /*value*/) {}
    // The last round ended: the server settings are saved and the program starts again with the
    // extra command-line options. Does not return.
    [[noreturn]] virtual void saveSettingsAndRestart(const std::string& extraOptions) = 0;
    // A line for the listeners of the remote console's information service; dropped unless the
    // service is switched on and someone listens.
    virtual void addConsoleInfoMessage(const std::string& /*line*/) {}
    // The ids a new client is told in the server-info event: the game's, the mod's and the
    // current map's (empty when unknown).
    virtual std::string getGameId() const { return std::string(); }
    virtual std::string getModId() const { return std::string(); }
    virtual std::string getMapId() const { return std::string(); }
    // The map id of a level being loaded: the menu's current level's, else the catalogue level's
    // the path names; empty without a menu. The archives of a mod mounted again for it.
    virtual std::string getLevelMapId(const std::string& /*levelPath*/) const { return std::string(); }
    virtual void loadArchives(const std::string& /*modId*/) {}
    // Client acceptance: the welcome lines of the server settings a new client is sent.
    virtual int getServerWelcomeLineCount() const { return 0; }
    virtual std::string getServerWelcomeMessage(int) const { return std::string(); }
    // The game's name-tag maxima changed: the host's name-tag distances are applied again, within
    // them.
    virtual void setNameTagDistance() {}
    // The view distance of the settings: clients are sent the objects within it (and a margin).
    virtual float getViewDistance() const { return 1.0f; }
    // Makes the level the next one and restarts the game on it; false when the level cannot be
    // run in the current game mode (or there is nothing to run it).
    virtual bool runLevel(const std::string& /*name*/) { return false; }
    // The map change by name: as runLevel, but a level played in the mode that still cannot be
    // run prints nothing; `refusal` gets the one line that says why (empty for the mode).
    virtual bool changeLevel(const std::string& name, std::string& /*refusal*/) { return runLevel(name); }
    // Scoring, damage, kills and collisions: the menu object (null without one), the remote
    // console's information service (null without one), and whether a hit on a vehicle of a side
    // is announced to its shooter.
    virtual QvMenu* getMenu() const { return nullptr; }
    virtual zarn::io::ConsoleInfoServer* getConsoleInfoServer() const { return nullptr; }
    virtual bool getServerHitIndication() const { return false; }
    // Round administration and the campaign save: the current level, the level after it in the
    // map list (empty after the last one, or wrapping to the first), and the path of a file to
    // write under the settings folder (the relative name as it is without a settings folder).
    virtual std::string getCurrentLevel() const { return std::string(); }
    virtual std::string nextLevelInMaplist(bool /*wrap*/) const { return std::string(); }
    virtual std::string getValidSaveSettingsDir(const std::string& relativeName) const { return relativeName; }
    // The menu controller's calls: the name of the language in use, the quit request, the game's
    // pause, a campaign started new or continued, and a reconnect with the password (whether it
    // connected), after which the game's connection type is set and the no-game flag cleared.
    virtual std::string getLanguageStr() const { return std::string(); }
    virtual void requestQuit() {}
    virtual void toggleGamePause(bool /*pause*/) {}
    virtual void newCampaign(unsigned /*slot*/, unsigned /*loadSlot*/, const std::string& /*profile*/, int /*ratio1*/,
                             int /*ratio2*/, int /*lives*/, float /*aiSkill*/) {}
    virtual void continueCampaign(unsigned /*slot*/, const std::string& /*profile*/, int /*ratio1*/, int /*ratio2*/,
                                  int /*lives*/, float /*aiSkill*/) {}
    virtual bool reconnect(const std::string& /*password*/) { return false; }
    // The start-up's campaign difficulty, which "Game.setCampaignDifficulty" stores beside the
    // campaign page's level.
    virtual void setCampaignDifficulty(float /*difficulty*/) {}
    // The info menu's reads: the settings of the running game when it serves clients (false,
    // nothing written, when it does not), and the start-up's game-play mode.
    struct ServedGameSettings {
        float soldierFFRatio = 0.0f;
        float ticketRatio = 1.0f;
        int scoreLimit = 0;
        bool allowNoseCam = true;
        int timeLimit = 0;
    };
    virtual bool getServedGameSettings(ServedGameSettings& /*settings*/) const { return false; }
    virtual int getSetupGamePlayMode() const { return 1; }
    virtual void setConnectionType(int /*type*/) {}
    // The video options page: whether every display refresh rate may be chosen.
    virtual bool getAllowAllRefreshRates() const { return false; }
    // The video options page's save: the game's view distance.
    virtual void setViewDistance(float /*distance*/) {}
    virtual void setNoGameRunning(bool /*on*/) {}
    virtual bool getNoGameRunning() const { return false; }
    // The main loop's skip of its standard update, which the main-menu frame clears.
    virtual void clearSkipStandardUpdate() {}

    // ---- Hosting from the menus ----
    // The server settings script read again (the record reset to its defaults first), and the
    // record written back as that script (a record that could not read back is not written).
    virtual ServerSettings loadServerSettings() { return ServerSettings(); }
    virtual void saveServerSettings(const ServerSettings& /*settings*/) {}
    // The map list: emptied, an entry appended, written as "Settings/maplist.con" with the level
    // the script makes current (the next one when empty); the current level.
    virtual void clearMapList() {}
    virtual void addToMapList(const std::string& /*level*/) {}
    virtual void storeMaplist(const std::string& /*currentLevel*/) {}
    virtual void setCurrentLevel(const std::string& /*level*/) {}
    // The program's dedicated switch and game play mode, each with its value in the settings.
    virtual void setDedicated(bool /*dedicated*/) {}
    virtual void setGamePlayMode(int /*mode*/) {}
    // The computer's official host name; false when it cannot be had.
    virtual bool getComputerName(std::string& /*name*/) const { return false; }
    // Starts the hosted game and its server with the page's values (the settings give the rest).
    virtual void startHostGame(const std::string& /*serverName*/, int /*maxPlayers*/, int /*scoreLimit*/,
                               int /*gameTime*/, float /*gameStartDelay*/, float /*unused*/,
                               float /*soldierFriendlyFire*/, float /*vehicleFriendlyFire*/, float /*ticketRatio*/,
                               int /*numberOfRounds*/, int /*spawnTime*/, const std::string& /*password*/,
                               bool /*freeCamera*/) {}
    // The program starts again with the extra options and mod id (an empty one keeps the current
    // mod). The real program does not return.
    virtual void restart(const std::string& /*options*/, const std::string& /*modId*/) {}
    // The game's network side ends ("Disconnect" on the debug stream when it has one) and a client
    // forgets its pending reconnect.
    virtual void disconnectGame() {}

    // ---- Joining from the menus ----
    // The installed custom games in the order they were found, and the running one.
    virtual std::vector<CustomGame> getCustomGames() const { return {}; }
    virtual CustomGame getCurrentCustomGame() const { return CustomGame(); }
    // Starts the client's join of the server at "host:port"; whether it started.
    virtual bool startJoinGame(const std::string& /*address*/, const std::string& /*playerName*/, int /*unused*/,
                               const std::string& /*password*/) {
        return false;
    }
    // The program's dedicated flag alone (a join that restarts clears it), and the running level's
    // path (levels folder, level name, "/").
    virtual void setDedicatedFlag(bool /*dedicated*/) {}
    virtual std::string getLevelPath() const { return std::string(); }

    // ---- Single-player starts from the menus ----
    // The program was started by its own restart (the start option "restart 1").
    virtual bool wasRestarted() const { return false; }
    // The folder of the level to load, ending in "/".
    virtual void setLevelPath(const std::string& /*path*/) {}
    // Starts a single-player game: the player's team, the mode (1 a skirmish), the two teams'
    // shares of the players, the lives and the bots' skill. The start-up does nothing with it.
    virtual void startSinglePlayerGame(int /*team*/, int /*mode*/, int /*teamOneShare*/, int /*teamTwoShare*/,
                                       int /*lives*/, float /*aiSkill*/) {}
    // The menus take over again (true) or a game was started from them (false).
    virtual void setMenuReturn(bool /*on*/) {}
    virtual bool getMenuReturn() const { return false; }
    // The running game server restarts its map; nothing without one.
    virtual void restartMap() {}

    // The setting that shows the AI's statistics (read by the AI's developer codes).
    virtual bool getShowAIStats() const { return false; }
};

// The host of the game server; null when no program hosts it.
inline IGameServerHost* gameServerHost = nullptr;

}  // namespace vosk::qv
