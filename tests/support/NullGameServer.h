/*
 * Gives tests complete but inert implementations of the networked game interfaces. NullNetworked
 * answers the operations that client and server have in common, and NullGameClient and
 * NullGameServer add those of their own interface on top of it. None of the three keeps state: a
 * setter drops its value, and the matching getter goes on returning its constant. A test that
 * needs a value to be remembered derives from one of them and overrides the pair, as BanListGame
 * does with the ban list.
 */
#pragma once
// A game server and a game client that ignore every call and answer the neutral values: the bases
// of the stand-ins that tests put where a networked game goes, each overriding only what its test
// looks at.
#include <list>
#include <string>

#include "REZudizUruruz/IGameClient.h"
#include "REZudizUruruz/IGameServer.h"

namespace vosk::qv {

// The networked game's operations answering the neutral values, over the interface Base
// (IGameNetworked or one of the two that continue it).
template <class Base>
class NullNetworked : public Base {
public:
    // The server's interface has forms of its own under these names.
    using Base::TKForgive, Base::TKPunish, Base::voteKickPlayer, Base::voteKickTeamPlayer, Base::voteMap;
    // Dropped, so getConnectionType still answers CTLanT1 afterwards.
    void setConnectionType(ConnectionType) override {}
    ConnectionType getConnectionType() override { return CTLanT1; }
    float getPacketDropRatio() override { return 0.0f; }
    void setPacketDropRatio(float) override {}
    uint32_t getTime() override { return 0; }
    // Code that works only while the simulation is active takes its idle path here.
    bool simulationActive() override { return false; }
    int disconnect(int) override { return 0; }
    std::string getStateString() override { return std::string(); }
    // Null, so a test whose code reads through the buffer has to supply one.
    InfoBuffer* getInfoBuffer() override { return nullptr; }
    void suicide(int /*playerId*/) override {}
    void setTeam(int /*team*/) override {}
    // The confirmation is swallowed: no record is kept of which connection or object it was for.
    void confirmGhost(int /*connectionId*/, uint16_t /*networkId*/) override {}
    void confirmReset(int /*connectionId*/) override {}
    // The vote is neither counted nor accepted. This form names no voter; the server's own form
    // takes the voter as a first argument.
    bool voteMap(int /*mapIndex*/) override { return false; }
    bool voteKickPlayer(int /*playerId*/) override { return false; }
    bool voteKickPlayer(const std::string& /*name*/) override { return false; }
    bool voteKickTeamPlayer(int /*playerId*/) override { return false; }
    bool voteKickTeamPlayer(const std::string& /*name*/) override { return false; }
    // The form without an argument; NullGameServer adds one that takes the victim's id.
    void TKForgive() override {}
    void TKPunish() override {}
};

// A game client that ignores every call and answers the neutral values; its stand-ins give the
// corrections their test reads.
class NullGameClient : public NullNetworked<IGameClient> {
public:
    // getCommandRate answers 0.0f whatever was set, so a caller must not divide by it.
    void setCommandRate(float) override {}
    float getCommandRate() override { return 0.0f; }
    // Reports success at once, without looking at the address or opening a connection, so the code
    // under test goes on along its connected path. Nothing else changes with it:
    // getConnectionStatus still returns 0 and simulationActive still returns false.
    int connectToServer(const std::string&, int, const std::string&, float) override { return kConnectOk; }
    void setClientsidePrediction(bool) override {}
    bool getClientsidePrediction() override { return false; }
    void setClientsideSleepingPhysics(bool) override {}
    bool getClientsideSleepingPhysics() override { return false; }
    void setClientsideSleepingPhysicsDist(float) override {}
    float getClientsideSleepingPhysicsDist() override { return 0.0f; }
    // The status is not written, so the caller sees what it held before the call.
    int getConnectionStatus(zarn::io::ConnectionStatus&) override { return 0; }
    void setStatsGatheringEnabled(bool) override {}
    bool getStatsGatheringEnabled() override { return false; }
    std::string getUniqueSessionString() override { return std::string(); }
    // The text comes by non-const reference but is left as it was.
    void sayTeam(std::string&) override {}
    void sayAll(std::string&) override {}
    void localMessage(int) override {}
    void radioMessage(int) override {}
    // False for any text, and the command is not run.
    bool execRemoteCommand(const std::string&) override { return false; }
    // The player is not read, so a null pointer does no harm here.
    void changeKit(QVPlayer*, uint8_t) override {}
    void clearReconnect() override {}
};

// The server side, with the operations that tests most often reach through the game pointer's
// server interface. Its overloads of the vote and TK names would hide the inherited ones, so the
// using declarations bring those back: voteMap(1) and voteMap(3, 1) can both be called on it, and
// both return false.
class NullGameServer : public NullNetworked<IGameServer> {
public:
    using NullNetworked::TKForgive, NullNetworked::TKPunish, NullNetworked::voteKickPlayer,
        NullNetworked::voteKickTeamPlayer, NullNetworked::voteMap;
    // False without touching the object, so its state is the same after the call as before.
    bool giveDamage(zarn::world::IObject*, float, int, int, int, zarn::Pos3, int, bool, bool) override { return false; }

    // Unlike the client's form, this one takes a connection id and returns a bool. The out value
    // is left unwritten, so it must not be read after the false.
    bool getConnectionStatus(int /*id*/, zarn::io::ConnectionStatus& /*out*/) override { return false; }
    // Null for any id, as with getInfoBuffer.
    InfoBuffer* getGhostManagerInfoBuffer(int /*id*/) override { return nullptr; }
    void setStatsGatheringEnabled(int /*id*/, bool) override {}
    bool getStatsGatheringEnabled(int /*id*/) override { return false; }
    // The four numbers are dropped together; getScoreLimit, for one, still answers 0.
    void setGameInfo(int /*timeLimitSeconds*/, int /*scoreLimit*/, int /*value*/, int /*maxPlayers*/) override {}
    void setGameLevelPath(const std::string& /*path*/) override {}
    // Empty even after setGameLevelPath. It is const, and an override has to be const as well;
    // BanListGame has one.
    std::string getGameLevelPath() const override { return std::string(); }
    void setGameStartup(const std::string& /*fileName*/) override {}
    std::string getGameStartup() const override { return std::string(); }
    void setMaxNameTagDistance(float /*near*/, float /*far*/) override {}
    void setNrOfRounds(int) override {}
    void setTimeToNextWave(float) override {}
    void setSpawnDelay(float) override {}
    void setSoldierFFRatio(float) override {}
    void setVehicleFFRatio(float) override {}
    void setDelayBeforeStartingGame(float) override {}
    void setRoundDelayBeforeStartingGame(float) override {}
    void setTimeBeforeRestartMap(float) override {}
    float getTimeBeforeRestartMap() override { return 0.0f; }
    void setTeamPercentage(float) override {}
    void setTicketRatio(float) override {}
    // Ticket counts are not kept for either call, so a test that follows tickets has to store them
    // in its own override.
    void setNumberOfTickets(unsigned /*team*/, unsigned /*count*/) override {}
    void setCurrentNumberOfTickets(unsigned /*team*/, unsigned /*count*/) override {}
    void setNumberOfTicketPerPlayer(unsigned /*team*/, unsigned /*perPlayer*/) override {}
    void setTicketLostPerMin(unsigned /*team*/, float /*rate*/) override {}
    void setTicketLostAtEndPerMin(float /*rate*/) override {}
    void setAssultTeam(uint8_t /*team*/) override {}
    void setNumReconnectSlots(int) override {}
    void setTeamRatio(float /*team1*/, float /*team2*/) override {}
    void setPassword(const std::string&) override {}
    void setBandwidthChokeLimit(int) override {}
    // The constant 0 says nothing about a limit that was set before.
    int getBandwidthChokeLimit() const override { return 0; }
    void setMaxAllowedConnectionType(int /*ConnectionType*/) override {}
    void setAllowNoseCam(bool) override {}
    void setExternalViews(bool) override {}
    void setAutoBalanceTeam(bool) override {}
    void setKickBack(float) override {}
    void setKickBackOnSplash(float) override {}
    void setSoldierFFRatioOnSplash(float) override {}
    void setVehicleFFRatioOnSplash(float) override {}
    void setTKPunishMode(bool) override {}
    void setUniqueSessionString(const std::string&) override {}
    void setTicketLosePerDeath(uint32_t) override {}
    void setSpawnPlayers(bool) override {}
    bool getSpawnPlayers() override { return false; }
    float getTimeToNextWave() override { return 0.0f; }
    void setSpawnWaveTime(float) override {}
    float getSpawnWaveTime() override { return 0.0f; }
    void setSpawnWaves(bool) override {}
    bool getSpawnWaves() override { return false; }
    float getSpawnDelay() override { return 0.0f; }
    void setDebugDamage(bool) override {}
    bool getDebugDamage() override { return false; }
    void setForcePlayerToTeam(bool) override {}
    bool getForcePlayerToTeam() override { return false; }
    float getDelayBeforeStartingGame() override { return 0.0f; }
    float getRoundDelayBeforeStartingGame() override { return 0.0f; }
    void setScoreLimit(uint32_t) override {}
    // Always 0, so a comparison such as score >= limit holds from the start with an unsigned
    // score.
    uint32_t getScoreLimit() override { return 0; }
    bool getAutoBalanceTeam() override { return false; }
    void setMinNrOfPlayers(uint32_t) override {}
    void setMinNrOfPlayersUsed(bool) override {}
    float getSoldierFFRatio() override { return 0.0f; }
    float getVehicleFFRatio() override { return 0.0f; }
    float getSoldierFFRatioOnSplash() override { return 0.0f; }
    float getVehicleFFRatioOnSplash() override { return 0.0f; }
    float getKickBack() override { return 0.0f; }
    float getKickBackOnSplash() override { return 0.0f; }
    void setDamageForBeingOutSideWorld(float) override {}
    float getDamageForBeingOutSideWorld() override { return 0.0f; }
    void setGodMode(bool) override {}
    bool getGodMode() override { return false; }
    void setMajorVictory(float) override {}
    float getMajorVictory() override { return 0.0f; }
    void setMinorVictory(float) override {}
    float getMinorVictory() override { return 0.0f; }
    void setCampaignScores(int) override {}
    int getCampaignScores() override { return 0; }
    void setCampaignNr(uint32_t) override {}
    uint32_t getCampaignNr() override { return 0; }
    bool getAllowNoseCam() override { return false; }
    bool getExternalViews() override { return false; }
    void setMissionNr(uint32_t) override {}
    uint32_t getMissionNr() override { return 0; }
    bool getEndCampaign() override { return false; }
    float getCampaignProgress() override { return 0.0f; }
    void setAutoSpawnBots(bool) override {}
    bool getAutoSpawnBots() override { return false; }
    void setMaterialToGiveDamage(uint8_t) override {}
    uint8_t getMaterialToGiveDamage() override { return 0; }
    // No port is held, and the one passed to startServer is not remembered.
    int getPort() override { return 0; }
    uint8_t getAssultTeam() override { return 0; }
    void setDrawDebug(bool) override {}
    bool getDrawDebug() override { return false; }
    void setBanPlayerOnTKKick(bool) override {}
    bool getBanPlayerOnTKKick() override { return false; }
    bool getTKPunishMode() override { return false; }
    std::string getUniqueSessionString() const override { return std::string(); }
    bool reSpawnPlayer(QVPlayer* /*player*/) override { return false; }
    // The opposite of the client's connectToServer: starting fails, and nothing is opened or
    // stored. Code that goes on only with a running server needs an override that returns true.
    bool startServer(const std::string& /*address*/, int /*port*/, const std::string& /*text*/, int) override {
        return false;
    }
    std::string getServerAddress() override { return std::string(); }
    void restartServer() override {}
    void restartMap() override {}
    void say(int /*playerId*/, const std::string& /*text*/, bool /*teamOnly*/, bool /*serverMessage*/) override {}
    void serverMessage(const std::string& /*text*/) override {}
    void radioMessage(int /*playerId*/, int /*messageType*/, bool /*broadcast*/) override {}
    // With this declaration alone, the inherited TKForgive without an argument would be hidden in
    // this class; the using declaration above keeps both.
    void TKForgive(int /*victimId*/) override {}
    void TKPunish(int /*victimId*/) override {}
    void useObjectSpawner(zarn::Pos3 /*position*/) override {}
    void triggerObjectSpawner(unsigned /*spawnerId*/) override {}
    void triggerSpecialGameEvent(int /*type*/, QVPlayer* /*player*/) override {}
    void clearDebugLines() override {}
    void drawDebug() override {}
    void toggleScoutCamera(uint16_t /*networkableId*/, uint8_t /*playerId*/) override {}
    void changeKit(QVPlayer* /*player*/, uint8_t /*kit*/) override {}
    void saveCampaign(const std::string& /*profile*/) override {}
    TeamKillRules* getTeamKillRules() override { return nullptr; }
    void setSpawnDelayPenaltyForTK(float) override {}
    float getSpawnDelayPenaltyForTK() override { return 0.0f; }
    void setNrOfTKToKick(float) override {}
    float getNrOfTKToKick() override { return 0.0f; }
    bool spawnObject(const std::string& /*templateName*/) override { return false; }
    // A fixed 5 and not zero, whatever setMaxAllowedConnectionType was given.
    int getMaxAllowedConnectionType() const override { return 5; }
    // False means that no list was given, which is not the same as an empty list: out keeps its
    // earlier contents. BanListGame overrides this to copy its list while serving.
    bool getBanList(std::list<std::string>& /*out*/) override { return false; }
    // The address is neither checked nor stored, so a following listBannedAddresses is still
    // empty.
    void addAddressToBanList(const std::string&) override {}
    void removeAddressFromBanList(const std::string&) override {}
    void clearBanList() override {}
    std::string listBannedAddresses() override { return std::string(); }
    void setBanTime(float) override {}
    // Here the constant is -1.0f, not zero, and setBanTime doesn't change it.
    float getBanTime() override { return -1.0f; }
    std::string getPassword() override { return std::string(); }
    // Kicking by id reports a result, false here; the form by name returns nothing, so its caller
    // can't tell that no player was kicked.
    bool kickPlayer(int /*playerId*/) override { return false; }
    void kickPlayer(const std::string& /*name*/) override {}
    void kickPlayers() override {}
    bool banPlayer(int /*playerId*/) override { return false; }
    void banPlayer(const std::string& /*name*/) override {}
    // Both forms, by index and by name, leave the map as it is.
    void changeMap(int /*index*/) override {}
    void changeMap(const std::string& /*name*/) override {}
    void setTagPlayerId(int /*playerId*/) override {}
    // -1 and not 0, even after setTagPlayerId(0), so a test can't read back the id it set.
    int getTagPlayerId() override { return -1; }
    bool voteMap(int /*voter*/, int /*mapIndex*/) override { return false; }
    // The voter comes first and the player to kick second. Both are plain ints, so swapped
    // arguments compile without a word, and an override has to keep this order.
    bool voteKickPlayer(int /*voter*/, int /*playerId*/) override { return false; }
    bool voteKickTeamPlayer(int /*voter*/, int /*playerId*/) override { return false; }
    void setVoteMapMajority(float) override {}
    // As a threshold, 0.0f is reached by any share of votes in a >= comparison, even by none; a
    // test of vote counting should override it.
    float getVoteMapMajority() override { return 0.0f; }
    void setVoteKickPlayerMajority(float) override {}
    float getVoteKickPlayerMajority() override { return 0.0f; }
    void setVoteKickTeamPlayerMajority(float) override {}
    float getVoteKickTeamPlayerMajority() override { return 0.0f; }
    void setEnableMapVote(bool) override {}
    bool getEnableMapVote() override { return false; }
    void setEnableKickPlayerVote(bool) override {}
    bool getEnableKickPlayerVote() override { return false; }
    void setEnableKickTeamPlayerVote(bool) override {}
    bool getEnableKickTeamPlayerVote() override { return false; }
    void setVotingTime(float) override {}
    float getVotingTime() override { return 0.0f; }
    // The one answer in these classes that depends on an argument: true for a player, false for
    // null. Nothing is destroyed, so the player still exists after a true and remains the caller's
    // to free.
    bool destroyPlayer(QVPlayer* player) override { return player != nullptr; }

protected:
    ~NullGameServer() = default;
};

}  // namespace vosk::qv

namespace korrin_test {
using vosk::qv::NullGameServer;
}  // namespace korrin_test
