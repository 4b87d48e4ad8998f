#pragma once
// The game server: so far it keeps the game rules that the hosted start hands it, serves the
// transport on the game port, loads the level's scripts, runs the object manager's steps and ends
// the game for a restart.
#include <chrono>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Engine/Core/IBase.h"
#include "REZudizUruruz/IGameNetworked.h"
#include "REZudizUruruz/IGameServer.h"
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

class GameServer final : public IGame, public IGameServer, public IGameNetworked, public zarn::RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    static zarn::IBase* create(uint32_t iid, zarn::IBase* outer);

    GameServer() = default;
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    zarn::IBase* queryInterface(uint32_t iid) const override;

    // IGame: init reads the admin settings script.
    bool init() override;
    void serverSingleThreadedTick(float seconds) override;
    void update(int steps, float stepLength) override;
    int getGameStatus() override { return mGameStatus; }
    void setGameStatus(int status) override { mGameStatus = status; }
    void close() override;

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
    void setGameLevelPath(const std::string& path) override { mLevelPath = path; }
    std::string getGameLevelPath() const override { return mLevelPath; }
    void setGameStartup(const std::string& fileName) override { mGameStartup = fileName; }
    std::string getGameStartup() const override { return mGameStartup; }
    void setMaxNameTagDistance(float near, float far) override {
        mMaxNameTagDistance = near;
        mMaxNameTagDistanceScope = far;
    }
    float getMaxNameTagDistance() const override { return mMaxNameTagDistance; }
    float getMaxNameTagDistanceScope() const override { return mMaxNameTagDistanceScope; }
    void setNrOfRounds(int rounds) override { mRounds = rounds; }
    void setTimeToNextWave(float seconds) override { mTimeToNextWave = seconds; }
    void setSpawnDelay(float seconds) override { mSpawnDelay = seconds; }
    void setSoldierFFRatio(float ratio) override { mSoldierFF = ratio; }
    void setVehicleFFRatio(float ratio) override { mVehicleFF = ratio; }
    void setDelayBeforeStartingGame(float seconds) override { mStartDelay = seconds; }
    void setTicketRatio(float ratio) override { mTicketRatio = ratio; }
    void setNumReconnectSlots(int slots) override { mReconnectSlots = slots; }
    void setTeamRatio(float team1, float team2) override {
        mTeamRatio[0] = team1;
        mTeamRatio[1] = team2;
    }
    void setPassword(const std::string& password) override;
    void setBandwidthChokeLimit(int limit) override { mBandwidthChokeLimit = limit; }
    void setMaxAllowedConnectionType(int type) override { mMaxAllowedConnectionType = type; }
    int getMaxAllowedConnectionType() const override { return mMaxAllowedConnectionType; }
    TeamKillRules* getTeamKillRules() override { return &mTeamKillRules; }
    void setAllowNoseCam(bool on) override { mAllowNoseCam = on; }
    void setExternalViews(bool on) override { mExternalViews = on; }
    void setAutoBalanceTeam(bool on) override { mAutoBalanceTeam = on; }
    void setKickBack(float v) override { mKickBack = v; }
    void setKickBackOnSplash(float v) override { mKickBackOnSplash = v; }
    void setSoldierFFRatioOnSplash(float v) override { mSoldierFFOnSplash = v; }
    void setVehicleFFRatioOnSplash(float v) override { mVehicleFFOnSplash = v; }
    void setTKPunishMode(bool on) override { mTeamKillRules.setTKPunishMode(on); }
    void setUniqueSessionString(const std::string& text) override { mSession = text; }
    std::string getUniqueSessionString() const override { return mSession; }

    bool startServer(const std::string& address, int port, const std::string& text, int) override;
    std::string getServerAddress() override;
    void restartServer() override;

    bool getBanList(std::list<std::string>& out) override;
    void addAddressToBanList(const std::string& address) override;
    void removeAddressFromBanList(const std::string& address) override;
    void clearBanList() override;

    // Read back by tests and by the game's own rules.
    int getMaxPlayers() const { return mMaxPlayers; }
    int getTimeLimit() const { return mTimeLimit; }
    int getScoreLimit() const { return mScoreLimit; }
    int getNrOfRounds() const { return mRounds; }
    float getTimeToNextWave() const { return mTimeToNextWave; }
    float getSpawnDelay() const { return mSpawnDelay; }
    float getDelayBeforeStartingGame() const { return mStartDelay; }
    float getSoldierFFRatio() const { return mSoldierFF; }
    float getTicketRatio() const { return mTicketRatio; }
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
    int mGameStatus = 3;
    bool mRestartRequested = false;
    std::string mLevelPath;
    std::string mGameStartup;
    std::string mSession;
    int mTimeLimit = 0, mScoreLimit = 0, mGameInfoValue = 0, mMaxPlayers = 0;
    float mMaxNameTagDistance = 0, mMaxNameTagDistanceScope = 0;
    int mRounds = 0;
    float mTimeToNextWave = 0, mSpawnDelay = 0, mSoldierFF = 1, mVehicleFF = 1, mStartDelay = 0, mTicketRatio = 1;
    int mReconnectSlots = 0;
    float mTeamRatio[2] = {1, 1};
    int mBandwidthChokeLimit = 0;
    int mMaxAllowedConnectionType = 5;
    bool mAllowNoseCam = true, mExternalViews = true, mAutoBalanceTeam = false;
    TeamKillRules mTeamKillRules;
    float mKickBack = 0, mKickBackOnSplash = 0, mSoldierFFOnSplash = 1, mVehicleFFOnSplash = 1;
};

}  // namespace vosk::qv
