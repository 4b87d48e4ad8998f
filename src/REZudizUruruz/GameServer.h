#pragma once
// The game server: so far it keeps the game rules that the hosted start hands it, serves the
// transport on the game port, loads the level's scripts, runs the object manager's steps and ends
// the game for a restart.
#include <array>
#include <chrono>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"
#include "REZudizUruruz/IGameNetworked.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/Game.h"
#include "RERiruVodOrez/QVPlayer.h"
#include "REZudizUruruz/StreamLogLimit.h"
#include "REZudizUruruz/TeamKillRules.h"

namespace vosk::zarn::io {
class INetServer;
class NetServer;
}

namespace vosk::qv {

class ClientConnection;
class GameEvent;
class RadioMessageEvent;
class RemoteCommandEvent;

class GameServer final : public Game, public IGameServer, public zarn::RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    // The factory of CID_GameServer: no aggregation.
    static zarn::IBase* create(uint32_t iid, zarn::IBase* outer);

    GameServer();
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    zarn::IBase* queryInterface(uint32_t iid) const override;

    // IGame
    bool init() override;
    // Loads the level of the level path through the game base; false without a level path.
    bool load() override;
    bool unload() override { return Game::unload(); }
    bool close() override;
    void serverSingleThreadedTick(float seconds) override;
    void update(int steps, float stepLength) override;
    void setGameStatus(int32_t status) override;
    std::string getGameLevelPath() const override { return mGameLevelPath; }
    uint32_t getTimeLimit() override { return m_timeLimit; }
    void setMaxNrOfPlayers(int count) override { m_maxNrOfPlayers = count; }

    // IGameNetworked: the forwarding operations answer neutral values without a transport.
    void setConnectionType(ConnectionType) override;
    ConnectionType getConnectionType() override { return CTLanT1; }
    float getPacketDropRatio() override;
    void setPacketDropRatio(float ratio) override;
    uint32_t getTime() override;
    bool simulationActive() override { return mSimulationActive; }
    int disconnect(int) override;
    std::string getStateString() override { return mStateString; }

    // IGameNetworked: what each client has confirmed, kept until the replication of world objects
    // takes it over.
    void confirmGhost(int connectionId, uint16_t networkId) override;
    void confirmReset(int connectionId) override;
    bool isGhostConfirmed(int connectionId, uint16_t networkId) const;
    bool isResetConfirmed(int connectionId) const;

    // IGameServer: ghosting comes with the replication of world objects.
    void addScopableGhost(zarn::io::NetworkableDescriptor*) override {}
    void removeGhost(zarn::io::NetworkableDescriptor*) override {}
    void addStaticGhost(zarn::io::NetworkableDescriptor*) override {}

    void setGameInfo(int timeLimitSeconds, int scoreLimit, int value, int maxPlayers) override;
    void setGameLevelPath(const std::string& path) override { mGameLevelPath = path; }
    void setGameStartup(const std::string& fileName) override { mGameStartup = fileName; }
    std::string getGameStartup() const override { return mGameStartup; }
    void setMaxNameTagDistance(float near, float far) override {
        m_maxNameTagDistance = near;
        m_maxNameTagDistanceScoop = far;
    }
    void setNrOfRounds(int rounds) override { mNrOfRounds = {rounds, rounds}; }
    void setTimeToNextWave(float seconds) override { mTimeToNextWave = seconds; }
    float getTimeToNextWave() const { return mTimeToNextWave; }
    void setSpawnWaveTime(float seconds) {
        mSpawnWaveTime = seconds;
        mWaveTimer = seconds;
    }
    float getSpawnWaveTime() const { return mSpawnWaveTime; }
    void setSpawnDelay(float seconds) override { mSpawnDelay = seconds; }
    float getSpawnDelay() const { return mSpawnDelay; }
    void setSpawnPlayers(bool on) { mSpawnPlayers = on; }
    bool getSpawnPlayers() const { return mSpawnPlayers; }
    void setSpawnWaves(bool on) { mSpawnWaves = on; }
    bool getSpawnWaves() const { return mSpawnWaves; }
    void setTicketLosePerDeath(uint32_t count) { mTicketLosePerDeath = count; }
    void setSoldierFFRatio(float ratio) override { mSoldierFFRatio = ratio; }
    float getSoldierFFRatio() const { return mSoldierFFRatio; }
    void setVehicleFFRatio(float ratio) override { mVehicleFFRatio = ratio; }
    float getVehicleFFRatio() const { return mVehicleFFRatio; }
    void setDelayBeforeStartingGame(float seconds) override {
        mDelayBeforeStartingGame = seconds;
        mRoundDelayBeforeStartingGame = seconds;
    }
    float getDelayBeforeStartingGame() const { return mDelayBeforeStartingGame; }
    void setRoundDelayBeforeStartingGame(float seconds) override { mRoundDelayBeforeStartingGame = seconds; }
    float getRoundDelayBeforeStartingGame() const { return mRoundDelayBeforeStartingGame; }
    void setTimeBeforeRestartMap(float seconds) override;
    float getTimeBeforeRestartMap() override { return mRestartMapTimer; }
    void setTeamPercentage(float percentage) override;
    void setScoreLimit(uint32_t limit) { mScoreLimit = limit; }
    uint32_t getScoreLimit() const { return mScoreLimit; }
    void setTicketRatio(float ratio) override { mTicketRatio = ratio; }
    float getTicketRatio() const { return mTicketRatio; }
    void setNumReconnectSlots(int slots) override { mNumReconnectSlots = slots; }
    void setTeamRatio(float team1, float team2) override { mTeamRatio = {team1, team2}; }
    void setMinNrOfPlayers(uint32_t count) { m_minNrOfPlayers = static_cast<int32_t>(count); }
    void setMinNrOfPlayersUsed(bool on) { m_minNrOfPlayersUsed = on; }
    void setPassword(const std::string& password) override;
    void setBandwidthChokeLimit(int limit) override { mBandwidthChokeLimit = limit; }
    void setMaxAllowedConnectionType(int type) override { mMaxAllowedConnectionType = type; }
    int getMaxAllowedConnectionType() const override { return mMaxAllowedConnectionType; }
    TeamKillRules* getTeamKillRules() override { return &mTeamKillRules; }
    void setAllowNoseCam(bool on) override { mAllowNoseCam = on; }
    bool getAllowNoseCam() const { return mAllowNoseCam; }
    void setExternalViews(bool on) override { mExternalViews = on; }
    bool getExternalViews() const { return mExternalViews; }
    void setAutoBalanceTeam(bool on) override { mAutoBalanceTeam = on; }
    bool getAutoBalanceTeam() const { return mAutoBalanceTeam; }
    void setKickBack(float v) override { mKickBack = v; }
    void setKickBackOnSplash(float v) override { mKickBackOnSplash = v; }
    void setSoldierFFRatioOnSplash(float v) override { mSoldierFFRatioOnSplash = v; }
    void setVehicleFFRatioOnSplash(float v) override { mVehicleFFRatioOnSplash = v; }
    void setTKPunishMode(bool on) override { mTeamKillRules.setTKPunishMode(on); }
    void setUniqueSessionString(const std::string& text) override { mUniqueSessionString = text; }
    std::string getUniqueSessionString() const override { return mUniqueSessionString; }
    void setDamageForBeingOutSideWorld(float v) { mDamageForBeingOutSideWorld = v; }
    float getDamageForBeingOutSideWorld() const { return mDamageForBeingOutSideWorld; }
    int32_t getPort() const { return mPort; }
    // The protocol version the transport compares with the client's.
    static constexpr uint32_t kProtocolVersion = 1310;
    // Registers the level's networkable objects with the network manager.
    void findNetworkableObjects();
    // Runs the bot script of an AI level: "SinglePlayer/Bots.con" for bot mode 2, else
    // "SinglePlayer/Skirmish.con". False without level path or on a level without bots.
    bool loadBots(int botMode);
    bool getConFilesOk() const { return mConFilesOk; }

    bool startServer(const std::string& address, int port, const std::string& text, int) override;
    std::string getServerAddress() override;
    void restartServer() override;

    bool getBanList(std::list<std::string>& out) override;
    void addAddressToBanList(const std::string& address) override;
    void removeAddressFromBanList(const std::string& address) override;
    void clearBanList() override;

    int getMaxPlayers() { return getMaxNrOfPlayers(); }
    int getNrOfRounds() const { return mNrOfRounds[0]; }
    bool isServing() const { return mNetServer != nullptr; }

    // The connection of a client, or null.
    ClientConnection* getClient(int id) const;
    // What the server does with a game event a client sent (the caller keeps and destroys the
    // event). Only what a client may ask for itself is done. Always true.
    bool handleGameEventManagerEvent(int clientId, GameEvent* event);
    // Gives a client the connection type, lowered to the highest the server allows; 6 (the count
    // of types) and unknown clients change nothing.
    void setConnectionType(int clientId, int type);

    // Wrong remote-admin passwords one connection may send within a minute before its further
    // commands are refused unread.
    static constexpr size_t kRemoteCommandFailures = 5;
    static constexpr std::chrono::seconds kRemoteCommandFailureWindow{60};
    // The disconnection reason of a client whose packet could not be read.
    static constexpr uint32_t kReasonUnreadablePacket = 29;

private:
    // A client's connection and what the server keeps about what it sent.
    struct Client {
        std::unique_ptr<ClientConnection> connection;
        std::deque<std::chrono::steady_clock::time_point> remoteCommandFailures;
        StreamLogLimit warnings;  // the server's lines about this client's events
        std::set<uint16_t> confirmedGhosts;
        bool resetConfirmed = false;
        bool playerAcknowledged = false;  // the client has created its own player
        int32_t lastDebugNumber = 0;
    };

    void endGame();
    // True when a game packet came in.
    bool processTransportEvents();
    void addClient(int id);
    // False when the packet cannot be read (the client is then disconnected, reason 29).
    bool receivePacket(int id, const unsigned char* bytes, uint32_t length);
    void handleRemoteCommand(int clientId, Client& client, const RemoteCommandEvent& event);
    void handleRadioMessage(int clientId, Client& client, const RadioMessageEvent& event);
    // The id of the client's own player, or -1 while it has none.
    static int ownPlayerId(const Client& client);
    // A warning about what a client sent, rate-limited per client; null when held back.
    std::ostream* clientWarning(Client& client, int clientId);

    std::map<int, Client> mClients;

    zarn::io::INetServer* mNetServer = nullptr;
    int32_t mPort = 14567;
    std::vector<unsigned char> mReceiveBuffer;
    std::string mStateString;
    float mDelayBeforeStartingGame = 0, mRoundDelayBeforeStartingGame = 0;
    int32_t mFrameCount = 0;
    bool mSimulationActive = false;
    std::string mGameLevelPath;
    std::string mGameStartup;
    uint32_t mScoreLimit = 0;
    uint32_t mGameInfo = 0;
    bool mAutoBalanceTeam = false;
    std::array<float, 2> mTicketLostAtEndPerMin{};
    float mTicketRatio = 1.0f;
    uint32_t mTicketLosePerDeath = 1;
    bool mSpawnPlayers = true, mSpawnWaves = true;
    float mSpawnDelay = 3.0f, mSpawnTimer = 0, mWaveTimer = 5.0f, mSpawnWaveTime = 5.0f, mTimeToNextWave = 20.0f;
    float mTimeBeforeRestartMap = 10.0f, mRestartMapTimer = 10.0f;
    std::array<float, 2> mTeamRatio{1.0f, 1.0f};
    float mTeamPercentage = 1.0f;
    float mSoldierFFRatio = 0.3f, mVehicleFFRatio = 0.8f, mSoldierFFRatioOnSplash = 1.0f, mVehicleFFRatioOnSplash = 1.0f;
    float mKickBack = 0, mKickBackOnSplash = 0;
    std::string mUniqueSessionString;
    float mDamageForBeingOutSideWorld = 5.0f;
    std::array<int32_t, 2> mNrOfRounds{};  // configured, left
    bool mConFilesOk = false;
    bool mRestartRequested = false;
    int mBandwidthChokeLimit = 0;
    int mMaxAllowedConnectionType = CTLanT1;
    bool mExternalViews = true, mAllowNoseCam = true;
    int32_t mNumReconnectSlots = 0;
    TeamKillRules mTeamKillRules;
};

}  // namespace vosk::qv
