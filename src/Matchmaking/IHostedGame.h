#pragma once
// What the lobby, the menu and the game's five query callbacks reach of the hosted game: the game and its
// server, the players, the server settings, the main loop's idle time, the mod and map ids, the
// processor clock, the menu's hosting fields, the program's own folder and the start-up's patch check. The game layer
// implements it and publishes it in hostedGame, so that the front end's library needs nothing
// above the engine core; without one, the callbacks see no game and hosting loads no service.
#include <string>
#include <vector>

namespace vosk::qv {

class QvMenu;

// One player of the player manager's list, in the values the players list reports.
struct HostedPlayer {
    std::string name;
    int kills = 0;
    int deaths = 0;
    int score = 0;
    int ping = 0;
    int team = 0;
    bool ai = false;  // computer-controlled
};

// The server settings that hosting and the query lists read, under their console names.
struct HostedSettings {
    bool serverDedicated = false;
    int serverGamePlayMode = 0;  // a GamePlayMode value
    int serverGameTime = 0;
    int serverScoreLimit = 0;
    int serverNumberOfRounds = 0;
    int serverSpawnTime = 0;
    int serverGameStartDelay = 0;
    int serverSoldierFriendlyFire = 0;
    int serverVehicleFriendlyFire = 0;
    int serverTicketRatio = 0;
    int serverSoldierFriendlyFireOnSplash = 0;
    int serverVehicleFriendlyFireOnSplash = 0;
    int serverCoopAiSkill = 0;
    int serverCoopCpu = 0;
    int serverAlliedTeamRatio = 0;
    int serverAxisTeamRatio = 0;
    int serverBandwidthChokeLimit = 0;
    int serverNameTagDistance = 0;
    int serverNameTagDistanceScope = 0;
    bool serverAllowNoseCam = false;
    bool serverFreeCamera = false;
    bool serverExternalViews = false;
    bool serverAutoBalanceTeams = false;
    float serverKickBack = 0.0f;
    float serverKickBackOnSplash = 0.0f;
    // The time limit of the round being played in seconds (0: none), which a level's script or the
    // console may have set over serverGameTime; -1 where no game server tells it.
    int timeLimitInForce = -1;
    int gamespyPort = 0;  // 0: the front end's default
    int gamespyLanPort = 0;
    int asePort = 0;
};

class IHostedGame {
public:
    virtual ~IHostedGame() = default;

    // A game object exists; it answers the game server interface.
    virtual bool hasGame() const = 0;
    virtual bool hasGameServer() const = 0;
    // The running game's version text.
    virtual std::string getVersionNumber() const = 0;
    // The game's play mode and status (GamePlayMode and game status values).
    virtual int getGamePlayMode() const = 0;
    virtual int getGameStatus() const = 0;
    // The game server's port, current password and spawn delay (seconds).
    virtual int getGamePort() const = 0;
    virtual std::string getServerPassword() const = 0;
    virtual float getSpawnDelay() const = 0;
    // Every player of the player manager, humans and bots, in the manager's order.
    virtual std::vector<HostedPlayer> getPlayers() const = 0;
    virtual HostedSettings getSettings() const = 0;
    // The main loop's idle time of its last frame in milliseconds (0 before the first pause).
    virtual int getIdleTime() const = 0;
    // The mod id of the server-info event, and the current map id (empty when unknown).
    virtual std::string getModId() const = 0;
    virtual std::string getMapId() const = 0;
    // The processor clock in megahertz (measured once per process).
    virtual int getProcessorMhz() = 0;
    // The hosting menu's server name, maximum number of players and current map.
    virtual std::string getServerName(const QvMenu& menu) const = 0;
    virtual int getMaxPlayers(const QvMenu& menu) const = 0;
    virtual std::string getCurrentMap(const QvMenu& menu) const = 0;
    // The start-up's current game id; the picture path of a custom game's server icon; whether a
    // listed server's game and map can be joined with the installed games.
    virtual std::string getGameId() const = 0;
    virtual std::string getServerInfoIcon(const std::string& gameName) const = 0;
    virtual bool isCompatibleServer(const std::string& gameName, const std::string& mapId) const = 0;
    // The absolute folder of the running program's file, without a closing "/"; empty when it
    // cannot be found.
    virtual std::string getProgramFolder() const = 0;
    // The start-up's blocking patch check (the menu's version update runs it).
    virtual void checkForPatch() = 0;
};

// The hosted game; null when no program hosts one.
inline IHostedGame* hostedGame = nullptr;

}  // namespace vosk::qv
