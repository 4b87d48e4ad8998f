#pragma once
// The game server as the network manager and the hosted start see it. Every operation is the
// implementation's to provide: a forgotten one does not compile rather than ignoring the call.
#include <cstdint>
#include <list>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/IWorldGame.h"
#include "RERiruVodOrez/IPlayerRecordsServer.h"
#include "REZudizUruruz/IGameNetworked.h"

namespace vosk::zarn::io {
class NetworkableDescriptor;
struct ConnectionStatus;
}  // namespace vosk::zarn::io
namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv {

class QVPlayer;
class TeamKillRules;

// IID_IGameServer: Engine/WorldObject/IWorldGame.h.
inline constexpr uint32_t CID_GameServer = 121002;
inline constexpr uint32_t CID_GameClient = 121003;
// The player limit a game server starts with; the host start sets the settings' limit in its
// place, when that is 1 or more.
inline constexpr int kInitialMaxPlayers = 16;

class IGameServer : public IGameNetworked, public zarn::world::IWorldGameServer, public IPlayerRecordsServer {
public:
    // ---- The transport's view of one connection ----
    // False, with `out` untouched, without a transport or such a connection.
    virtual bool getConnectionStatus(int /*id*/, zarn::io::ConnectionStatus& /*out*/) = 0;
    // The info lines of the connection's ghost stream; null for an id without a connection.
    virtual InfoBuffer* getGhostManagerInfoBuffer(int /*id*/) = 0;
    virtual void setStatsGatheringEnabled(int /*id*/, bool) = 0;
    virtual bool getStatsGatheringEnabled(int /*id*/) = 0;

    // The ghosts of the networkables: world::IWorldGameServer.

    // ---- Game rules, handed over by the hosted start ----
    virtual void setGameInfo(int /*timeLimitSeconds*/, int /*scoreLimit*/, int /*value*/, int /*maxPlayers*/) = 0;
    virtual void setGameLevelPath(const std::string& /*path*/) = 0;
    virtual std::string getGameLevelPath() const = 0;
    virtual void setGameStartup(const std::string& /*fileName*/) = 0;
    virtual std::string getGameStartup() const = 0;
    virtual void setMaxNameTagDistance(float /*near*/, float /*far*/) = 0;
    virtual void setNrOfRounds(int) = 0;
    virtual void setTimeToNextWave(float) = 0;
    virtual void setSpawnDelay(float) = 0;
    virtual void setSoldierFFRatio(float) = 0;
    virtual void setVehicleFFRatio(float) = 0;
    // Sets the round delay too.
    virtual void setDelayBeforeStartingGame(float) = 0;
    virtual void setRoundDelayBeforeStartingGame(float) = 0;
    // Kept within 1 to 30 seconds; restarts the countdown.
    virtual void setTimeBeforeRestartMap(float) = 0;
    virtual float getTimeBeforeRestartMap() = 0;
    // Also scales the maximum number of players.
    virtual void setTeamPercentage(float) = 0;
    virtual void setTicketRatio(float) = 0;
    // The tickets of team 1 or 2: the count for 16 players, the running count, the count from
    // tickets per player, the loss per minute; the end-of-round loss; other teams change nothing.
    virtual void setNumberOfTickets(unsigned /*team*/, unsigned /*count*/) = 0;
    virtual void setCurrentNumberOfTickets(unsigned /*team*/, unsigned /*count*/) = 0;
    virtual void setNumberOfTicketPerPlayer(unsigned /*team*/, unsigned /*perPlayer*/) = 0;
    virtual void setTicketLostPerMin(unsigned /*team*/, float /*rate*/) = 0;
    virtual void setTicketLostAtEndPerMin(float /*rate*/) = 0;
    virtual void setAssultTeam(uint8_t /*team*/) = 0;
    virtual void setNumReconnectSlots(int) = 0;
    virtual void setTeamRatio(float /*team1*/, float /*team2*/) = 0;
    virtual void setPassword(const std::string&) = 0;
    virtual void setBandwidthChokeLimit(int) = 0;
    virtual int getBandwidthChokeLimit() const = 0;
    virtual void setMaxAllowedConnectionType(int /*ConnectionType*/) = 0;
    virtual void setAllowNoseCam(bool) = 0;
    virtual void setExternalViews(bool) = 0;
    virtual void setAutoBalanceTeam(bool) = 0;
    virtual void setKickBack(float) = 0;
    virtual void setKickBackOnSplash(float) = 0;
    virtual void setSoldierFFRatioOnSplash(float) = 0;
    virtual void setVehicleFFRatioOnSplash(float) = 0;
    virtual void setTKPunishMode(bool) = 0;
    virtual void setUniqueSessionString(const std::string&) = 0;

    // ---- Settings the rules read: plain values ----
    virtual void setTicketLosePerDeath(uint32_t) = 0;
    virtual void setSpawnPlayers(bool) = 0;
    virtual bool getSpawnPlayers() = 0;
    virtual float getTimeToNextWave() = 0;
    // Also restarts the running wave timer.
    virtual void setSpawnWaveTime(float) = 0;
    virtual float getSpawnWaveTime() = 0;
    virtual void setSpawnWaves(bool) = 0;
    virtual bool getSpawnWaves() = 0;
    virtual float getSpawnDelay() = 0;
    virtual void setDebugDamage(bool) = 0;
    virtual void setForcePlayerToTeam(bool) = 0;
    virtual bool getForcePlayerToTeam() = 0;
    virtual float getDelayBeforeStartingGame() = 0;
    virtual float getRoundDelayBeforeStartingGame() = 0;
    virtual void setScoreLimit(uint32_t) = 0;
    virtual uint32_t getScoreLimit() = 0;
    virtual bool getAutoBalanceTeam() = 0;
    virtual void setMinNrOfPlayers(uint32_t) = 0;
    virtual void setMinNrOfPlayersUsed(bool) = 0;
    virtual float getSoldierFFRatio() = 0;
    virtual float getVehicleFFRatio() = 0;
    virtual float getSoldierFFRatioOnSplash() = 0;
    virtual float getVehicleFFRatioOnSplash() = 0;
    virtual float getKickBack() = 0;
    virtual float getKickBackOnSplash() = 0;
    virtual void setDamageForBeingOutSideWorld(float) = 0;
    virtual float getDamageForBeingOutSideWorld() = 0;
    virtual void setGodMode(bool) = 0;
    virtual bool getGodMode() = 0;
    virtual void setMajorVictory(float) = 0;
    virtual float getMajorVictory() = 0;
    virtual void setMinorVictory(float) = 0;
    virtual float getMinorVictory() = 0;
    virtual void setCampaignScores(int) = 0;
    // getCampaignScores: IPlayerRecordsServer.
    virtual void setCampaignNr(uint32_t) = 0;
    virtual uint32_t getCampaignNr() = 0;
    virtual bool getAllowNoseCam() = 0;
    virtual bool getExternalViews() = 0;
    virtual void setMissionNr(uint32_t) = 0;
    // getMissionNr: IPlayerRecordsServer.
    virtual bool getEndCampaign() = 0;
    virtual float getCampaignProgress() = 0;
    virtual void setAutoSpawnBots(bool) = 0;
    virtual bool getAutoSpawnBots() = 0;
    virtual void setMaterialToGiveDamage(uint8_t) = 0;
    // getMaterialToGiveDamage: world::IWorldGameServer.
    virtual int getPort() = 0;
    virtual uint8_t getAssultTeam() = 0;
    virtual void setDrawDebug(bool) = 0;
    virtual bool getDrawDebug() = 0;
    virtual void setBanPlayerOnTKKick(bool) = 0;
    virtual bool getBanPlayerOnTKKick() = 0;
    virtual bool getTKPunishMode() = 0;
    // giveDamage and getDebugDamage: world::IWorldGameServer.
    virtual std::string getUniqueSessionString() const = 0;
    // Moves a living player's soldier to a point of its chosen spawn group; true when it moved.
    virtual bool reSpawnPlayer(QVPlayer* /*player*/) = 0;

    // ---- Serving ----
    // Creates the transport server on the address and port and starts serving; false when it
    // cannot be created.
    virtual bool startServer(const std::string& /*address*/, int /*port*/, const std::string& /*text*/, int) = 0;
    virtual std::string getServerAddress() = 0;
    // Ends the running game so that the program restarts for the level the map list names.
    virtual void restartServer() = 0;
    // Restarts the program at once, as the end of a map's last round does: each client is given
    // the reconnect password and sent away, and the settings are saved. Returns only where the
    // game has no host to restart it.
    virtual void restartProcessNow() {}
    // Ends the round and starts the level again in its pre-game phase.
    virtual void restartMap() = 0;

    // ---- Chat, announcements and radio ----
    // A chat line of the player (-1: the server) to everybody or only its team.
    virtual void say(int /*playerId*/, const std::string& /*text*/, bool /*teamOnly*/, bool /*serverMessage*/) = 0;
    // An announcement of the server to every client.
    virtual void serverMessage(const std::string& /*text*/) = 0;
    // A radio message of the player (-1: none) to its team or the players near it.
    virtual void radioMessage(int /*playerId*/, int /*messageType*/, bool /*broadcast*/) = 0;

    // ---- Round administration: team-kill verdicts, object spawners, notices, debug lines, the
    // scout view, kit change and the campaign save ----
    using IGameNetworked::TKForgive;
    using IGameNetworked::TKPunish;
    // The victim's verdict on its last team killer.
    virtual void TKForgive(int /*victimId*/) = 0;
    virtual void TKPunish(int /*victimId*/) = 0;
    // The object spawners near the position count as used.
    virtual void useObjectSpawner(zarn::Pos3 /*position*/) = 0;
    // Tells the ready clients that the spawner was triggered.
    virtual void triggerObjectSpawner(unsigned /*spawnerId*/) = 0;
    // A notice to one player: 0 an ammunition refill, 1 a hit indication.
    virtual void triggerSpecialGameEvent(int /*type*/, QVPlayer* /*player*/) = 0;
    virtual void clearDebugLines() = 0;
    virtual void drawDebug() = 0;
    // A client's player looks through the scout camera of the networkable id, or back.
    virtual void toggleScoutCamera(uint16_t /*networkableId*/, uint8_t /*playerId*/) = 0;
    // Gives the player's soldier the team's kit of the index.
    virtual void changeKit(QVPlayer* /*player*/, uint8_t /*kit*/) = 0;
    // Writes the campaign's progress and the local player's totals as a script of the profile.
    virtual void saveCampaign(const std::string& /*profile*/) = 0;

    // ---- Team-kill rules and the fastest allowed connection type (running values) ----
    virtual TeamKillRules* getTeamKillRules() = 0;
    // The spawn delay penalty of a team kill and the team kills that get a player kicked (a
    // negative number is kept as 0, which switches the limit off).
    virtual void setSpawnDelayPenaltyForTK(float) = 0;
    virtual float getSpawnDelayPenaltyForTK() = 0;
    virtual void setNrOfTKToKick(float) = 0;
    virtual float getNrOfTKToKick() = 0;

    // ---- Objects ----
    // Places an object of the named template where the first local player's camera is, turned
    // the way the camera looks; false when no object was made.
    virtual bool spawnObject(const std::string& /*templateName*/) = 0;
    virtual int getMaxAllowedConnectionType() const = 0;

    // ---- Ban list (the transport server's) ----
    // False, with the list untouched, when there is no transport server.
    virtual bool getBanList(std::list<std::string>& /*out*/) = 0;
    virtual void addAddressToBanList(const std::string&) = 0;
    virtual void removeAddressFromBanList(const std::string&) = 0;
    virtual void clearBanList() = 0;
    // Every banned address followed by a line feed; "" without a transport server.
    virtual std::string listBannedAddresses() = 0;
    // The time each address banned from now on stays banned; -1 without a transport server.
    virtual void setBanTime(float) = 0;
    virtual float getBanTime() = 0;
    virtual std::string getPassword() = 0;

    // ---- Kicks, bans, map change and the tagged player ----
    // Marks a connected player for the next kick round (see kickPlayers); false for an id no
    // connection has, which is ignored.
    virtual bool kickPlayer(int /*playerId*/) = 0;
    virtual void kickPlayer(const std::string& /*name*/) = 0;
    // Carries out the marked kicks: announcement, death, the player and its camera removed, the
    // connection closed.
    virtual void kickPlayers() = 0;
    // Bans the connection's address (when the transport knows it), then kicks the player; false
    // for an id no connection has, which is ignored.
    virtual bool banPlayer(int /*playerId*/) = 0;
    virtual void banPlayer(const std::string& /*name*/) = 0;
    // Runs the level of the map list's entry (nothing outside the list) or of the name.
    virtual void changeMap(int /*index*/) = 0;
    virtual void changeMap(const std::string& /*name*/) = 0;
    virtual void setTagPlayerId(int /*playerId*/) = 0;
    virtual int getTagPlayerId() = 0;

    // ---- Polls: map, kick player, kick team player ----
    virtual bool voteMap(int /*voter*/, int /*mapIndex*/) = 0;
    virtual bool voteKickPlayer(int /*voter*/, int /*playerId*/) = 0;
    virtual bool voteKickTeamPlayer(int /*voter*/, int /*playerId*/) = 0;
    // The one-argument forms (IGameNetworked) vote with the local human player: false without one.
    using IGameNetworked::voteKickPlayer;
    using IGameNetworked::voteKickTeamPlayer;
    using IGameNetworked::voteMap;
    virtual void setVoteMapMajority(float) = 0;
    virtual float getVoteMapMajority() = 0;
    virtual void setVoteKickPlayerMajority(float) = 0;
    virtual float getVoteKickPlayerMajority() = 0;
    virtual void setVoteKickTeamPlayerMajority(float) = 0;
    virtual float getVoteKickTeamPlayerMajority() = 0;
    virtual void setEnableMapVote(bool) = 0;
    virtual bool getEnableMapVote() = 0;
    virtual void setEnableKickPlayerVote(bool) = 0;
    virtual bool getEnableKickPlayerVote() = 0;
    virtual void setEnableKickTeamPlayerVote(bool) = 0;
    virtual bool getEnableKickTeamPlayerVote() = 0;
    virtual void setVotingTime(float) = 0;
    virtual float getVotingTime() = 0;
    // destroyPlayer: IPlayerRecordsServer.

protected:
    ~IGameServer() = default;
};

}  // namespace vosk::qv
