#pragma once
// The game server as the network manager and the hosted start see it. The game rules and the
// serving operations have bodies that ignore the call, so that a game that only stands in for a
// server (in tests) implements just what it uses.
#include <cstdint>
#include <list>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"
#include "REZudizUruruz/IGameNetworked.h"

namespace vosk::zarn::io {
class NetworkableDescriptor;
struct ConnectionStatus;
}
namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv {

class QVPlayer;
class TeamKillRules;

inline constexpr uint32_t IID_IGameServer = 120001;
inline constexpr uint32_t CID_GameServer = 121002;
inline constexpr uint32_t CID_GameClient = 121003;

class IGameServer : public IGameNetworked {
public:
    // ---- The transport's view of one connection ----
    // False, with `out` untouched, without a transport or such a connection.
    virtual bool getConnectionStatus(int /*id*/, zarn::io::ConnectionStatus& /*out*/) { return false; }
    // The info lines of the connection's ghost stream; null for an id without a connection.
    virtual InfoBuffer* getGhostManagerInfoBuffer(int /*id*/) { return nullptr; }
    virtual void setStatsGatheringEnabled(int /*id*/, bool) {}
    virtual bool getStatsGatheringEnabled(int /*id*/) { return false; }

    // A descriptor was registered as scopable (base priority above 0).
    virtual void addScopableGhost(vosk::zarn::io::NetworkableDescriptor* descriptor) = 0;
    // A descriptor is being removed.
    virtual void removeGhost(vosk::zarn::io::NetworkableDescriptor* descriptor) = 0;
    // A descriptor was registered as static.
    virtual void addStaticGhost(vosk::zarn::io::NetworkableDescriptor* descriptor) = 0;

    // ---- Game rules, handed over by the hosted start ----
    virtual void setGameInfo(int /*timeLimitSeconds*/, int /*scoreLimit*/, int /*value*/, int /*maxPlayers*/) {}
    virtual void setGameLevelPath(const std::string& /*path*/) {}
    virtual std::string getGameLevelPath() const { return std::string(); }
    virtual void setGameStartup(const std::string& /*fileName*/) {}
    virtual std::string getGameStartup() const { return std::string(); }
    virtual void setMaxNameTagDistance(float /*near*/, float /*far*/) {}
    virtual void setNrOfRounds(int) {}
    virtual void setTimeToNextWave(float) {}
    virtual void setSpawnDelay(float) {}
    virtual void setSoldierFFRatio(float) {}
    virtual void setVehicleFFRatio(float) {}
    // Sets the round delay too.
    virtual void setDelayBeforeStartingGame(float) {}
    virtual void setRoundDelayBeforeStartingGame(float) {}
    // Kept within 1 to 30 seconds; restarts the countdown.
    virtual void setTimeBeforeRestartMap(float) {}
    virtual float getTimeBeforeRestartMap() { return 0.0f; }
    // Also scales the maximum number of players.
    virtual void setTeamPercentage(float) {}
    virtual void setTicketRatio(float) {}
    // The tickets of team 1 or 2: the count for 16 players, the running count, the count from
    // tickets per player, the loss per minute; the end-of-round loss; other teams change nothing.
    virtual void setNumberOfTickets(unsigned /*team*/, unsigned /*count*/) {}
    virtual void setCurrentNumberOfTickets(unsigned /*team*/, unsigned /*count*/) {}
    virtual void setNumberOfTicketPerPlayer(unsigned /*team*/, unsigned /*perPlayer*/) {}
    virtual void setTicketLostPerMin(unsigned /*team*/, float /*rate*/) {}
    virtual void setTicketLostAtEndPerMin(float /*rate*/) {}
    virtual void setAssultTeam(uint8_t /*team*/) {}
    virtual void setNumReconnectSlots(int) {}
    virtual void setTeamRatio(float /*team1*/, float /*team2*/) {}
    virtual void setPassword(const std::string&) {}
    virtual void setBandwidthChokeLimit(int) {}
    virtual int getBandwidthChokeLimit() const { return 0; }
    virtual void setMaxAllowedConnectionType(int /*ConnectionType*/) {}
    virtual void setAllowNoseCam(bool) {}
    virtual void setExternalViews(bool) {}
    virtual void setAutoBalanceTeam(bool) {}
    virtual void setKickBack(float) {}
    virtual void setKickBackOnSplash(float) {}
    virtual void setSoldierFFRatioOnSplash(float) {}
    virtual void setVehicleFFRatioOnSplash(float) {}
    virtual void setTKPunishMode(bool) {}
    virtual void setUniqueSessionString(const std::string&) {}

    // ---- Settings the rules read: plain values ----
    virtual void setTicketLosePerDeath(uint32_t) {}
    virtual void setSpawnPlayers(bool) {}
    virtual bool getSpawnPlayers() { return false; }
    virtual float getTimeToNextWave() { return 0.0f; }
    // Also restarts the running wave timer.
    virtual void setSpawnWaveTime(float) {}
    virtual float getSpawnWaveTime() { return 0.0f; }
    virtual void setSpawnWaves(bool) {}
    virtual bool getSpawnWaves() { return false; }
    virtual float getSpawnDelay() { return 0.0f; }
    virtual void setDebugDamage(bool) {}
    virtual bool getDebugDamage() { return false; }
    virtual void setForcePlayerToTeam(bool) {}
    virtual bool getForcePlayerToTeam() { return false; }
    virtual float getDelayBeforeStartingGame() { return 0.0f; }
    virtual float getRoundDelayBeforeStartingGame() { return 0.0f; }
    virtual void setScoreLimit(uint32_t) {}
    virtual uint32_t getScoreLimit() { return 0; }
    virtual bool getAutoBalanceTeam() { return false; }
    virtual void setMinNrOfPlayers(uint32_t) {}
    virtual void setMinNrOfPlayersUsed(bool) {}
    virtual float getSoldierFFRatio() { return 0.0f; }
    virtual float getVehicleFFRatio() { return 0.0f; }
    virtual float getSoldierFFRatioOnSplash() { return 0.0f; }
    virtual float getVehicleFFRatioOnSplash() { return 0.0f; }
    virtual float getKickBack() { return 0.0f; }
    virtual float getKickBackOnSplash() { return 0.0f; }
    virtual void setDamageForBeingOutSideWorld(float) {}
    virtual float getDamageForBeingOutSideWorld() { return 0.0f; }
    virtual void setGodMode(bool) {}
    virtual bool getGodMode() { return false; }
    virtual void setMajorVictory(float) {}
    virtual float getMajorVictory() { return 0.0f; }
    virtual void setMinorVictory(float) {}
    virtual float getMinorVictory() { return 0.0f; }
    virtual void setCampaignScores(int) {}
    virtual int getCampaignScores() { return 0; }
    virtual void setCampaignNr(uint32_t) {}
    virtual uint32_t getCampaignNr() { return 0; }
    virtual bool getAllowNoseCam() { return false; }
    virtual bool getExternalViews() { return false; }
    virtual void setMissionNr(uint32_t) {}
    virtual uint32_t getMissionNr() { return 0; }
    virtual bool getEndCampaign() { return false; }
    virtual float getCampaignProgress() { return 0.0f; }
    virtual void setAutoSpawnBots(bool) {}
    virtual bool getAutoSpawnBots() { return false; }
    virtual void setMaterialToGiveDamage(uint8_t) {}
    virtual uint8_t getMaterialToGiveDamage() { return 0; }
    virtual int getPort() { return 0; }
    virtual uint8_t getAssultTeam() { return 0; }
    virtual void setDrawDebug(bool) {}
    virtual bool getDrawDebug() { return false; }
    virtual void setBanPlayerOnTKKick(bool) {}
    virtual bool getBanPlayerOnTKKick() { return false; }
    virtual bool getTKPunishMode() { return false; }
    // Applies damage to the target by the game server's damage rules (target, damage, attacker id and
    // team, weapon template id, hit position, extra value, kick-back allowed, may count as a team
    // kill); true when the hit was announced to the attacker.
    virtual bool giveDamage(vosk::zarn::world::IObject* /*target*/, float /*damage*/, int, int, int,
                            vosk::zarn::Pos3 /*position*/, int, bool, bool) {
        return false;
    }
    virtual std::string getUniqueSessionString() const { return std::string(); }
    // Moves a living player's soldier to a point of its chosen spawn group; true when it moved.
    virtual bool reSpawnPlayer(QVPlayer* /*player*/) { return false; }

    // ---- Serving ----
    // Creates the transport server on the address and port and starts serving; false when it
    // cannot be created.
    virtual bool startServer(const std::string& /*address*/, int /*port*/, const std::string& /*text*/, int) {
        return false;
    }
    virtual std::string getServerAddress() { return std::string(); }
    // Ends the running game so that the program restarts for the level the map list names.
    virtual void restartServer() {}
    // Ends the round and starts the level again in its pre-game phase.
    virtual void restartMap() {}

    // ---- Chat, announcements and radio ----
    // A chat line of the player (-1: the server) to everybody or only its team.
    virtual void say(int /*playerId*/, const std::string& /*text*/, bool /*teamOnly*/, bool /*serverMessage*/) {}
    // An announcement of the server to every client.
    virtual void serverMessage(const std::string& /*text*/) {}
    // A radio message of the player (-1: none) to its team or the players near it.
    virtual void radioMessage(int /*playerId*/, int /*messageType*/, bool /*broadcast*/) {}

    // ---- Round administration: team-kill verdicts, object spawners, notices, debug lines, the
    // scout view, kit change and the campaign save ----
    using IGameNetworked::TKForgive;
    using IGameNetworked::TKPunish;
    // The victim's verdict on its last team killer.
    virtual void TKForgive(int /*victimId*/) {}
    virtual void TKPunish(int /*victimId*/) {}
    // The object spawners near the position count as used.
    virtual void useObjectSpawner(zarn::Pos3 /*position*/) {}
    // Tells the ready clients that the spawner was triggered.
    virtual void triggerObjectSpawner(unsigned /*spawnerId*/) {}
    // A notice to one player: 0 an ammunition refill, 1 a hit indication.
    virtual void triggerSpecialGameEvent(int /*type*/, QVPlayer* /*player*/) {}
    virtual void clearDebugLines() {}
    virtual void drawDebug() {}
    // A client's player looks through the scout camera of the networkable id, or back.
    virtual void toggleScoutCamera(uint16_t /*networkableId*/, uint8_t /*playerId*/) {}
    // Gives the player's soldier the team's kit of the index.
    virtual void changeKit(QVPlayer* /*player*/, uint8_t /*kit*/) {}
    // Writes the campaign's progress and the local player's totals as a script of the profile.
    virtual void saveCampaign(const std::string& /*profile*/) {}

    // ---- Team-kill rules and the fastest allowed connection type (running values) ----
    virtual TeamKillRules* getTeamKillRules() { return nullptr; }
    // The spawn delay penalty of a team kill and the team kills that get a player kicked (a
    // negative number is kept as 0, which switches the limit off).
    virtual void setSpawnDelayPenaltyForTK(float) {}
    virtual float getSpawnDelayPenaltyForTK() { return 0.0f; }
    virtual void setNrOfTKToKick(float) {}
    virtual float getNrOfTKToKick() { return 0.0f; }

    // ---- Objects ----
    // Places an object of the named template where the first local player's camera is, turned
    // the way the camera looks; false when no object was made.
    virtual bool spawnObject(const std::string& /*templateName*/) { return false; }
    virtual int getMaxAllowedConnectionType() const { return 5; }

    // ---- Ban list (the transport server's) ----
    // False, with the list untouched, when there is no transport server.
    virtual bool getBanList(std::list<std::string>& /*out*/) { return false; }
    virtual void addAddressToBanList(const std::string&) {}
    virtual void removeAddressFromBanList(const std::string&) {}
    virtual void clearBanList() {}
    // Every banned address followed by a line feed; "" without a transport server.
    virtual std::string listBannedAddresses() { return std::string(); }
    // The time each address banned from now on stays banned; -1 without a transport server.
    virtual void setBanTime(float) {}
    virtual float getBanTime() { return -1.0f; }
    virtual std::string getPassword() { return std::string(); }

    // ---- Kicks, bans, map change and the tagged player ----
    // Marks a connected player for the next kick round (see kickPlayers); others are ignored.
    virtual void kickPlayer(int /*playerId*/) {}
    virtual void kickPlayer(const std::string& /*name*/) {}
    // Carries out the marked kicks: announcement, death, the player and its camera removed, the
    // connection closed.
    virtual void kickPlayers() {}
    // Bans the connection's address (when the transport knows it), then kicks the player.
    virtual void banPlayer(int /*playerId*/) {}
    virtual void banPlayer(const std::string& /*name*/) {}
    // Runs the level of the map list's entry (nothing outside the list) or of the name.
    virtual void changeMap(int /*index*/) {}
    virtual void changeMap(const std::string& /*name*/) {}
    virtual void setTagPlayerId(int /*playerId*/) {}
    virtual int getTagPlayerId() { return -1; }

    // ---- Polls: map, kick player, kick team player ----
    virtual bool voteMap(int /*voter*/, int /*mapIndex*/) { return false; }
    virtual bool voteKickPlayer(int /*voter*/, int /*playerId*/) { return false; }
    virtual bool voteKickTeamPlayer(int /*voter*/, int /*playerId*/) { return false; }
    // The one-argument forms (IGameNetworked) vote with the local human player: false without one.
    using IGameNetworked::voteMap;
    using IGameNetworked::voteKickPlayer;
    using IGameNetworked::voteKickTeamPlayer;
    virtual void setVoteMapMajority(float) {}
    virtual float getVoteMapMajority() { return 0.0f; }
    virtual void setVoteKickPlayerMajority(float) {}
    virtual float getVoteKickPlayerMajority() { return 0.0f; }
    virtual void setVoteKickTeamPlayerMajority(float) {}
    virtual float getVoteKickTeamPlayerMajority() { return 0.0f; }
    virtual void setEnableMapVote(bool) {}
    virtual bool getEnableMapVote() { return false; }
    virtual void setEnableKickPlayerVote(bool) {}
    virtual bool getEnableKickPlayerVote() { return false; }
    virtual void setEnableKickTeamPlayerVote(bool) {}
    virtual bool getEnableKickTeamPlayerVote() { return false; }
    virtual void setVotingTime(float) {}
    virtual float getVotingTime() { return 0.0f; }

protected:
    ~IGameServer() = default;
};

}  // namespace vosk::qv
