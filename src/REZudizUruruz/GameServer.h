#pragma once
// The game server: so far it keeps the game rules that the hosted start hands it, serves the
// transport on the game port, loads the level's scripts, runs the object manager's steps and ends
// the game for a restart.
#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/IBase.h"
#include "Engine/Core/PeerLineBudget.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/IoNetworkProtocolNew/PResult.h"
#include "REZudizUruruz/ClientBudgets.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServerSettings.h"
#include "REZudizUruruz/GhostManager.h"
#include "REZudizUruruz/IGameNetworked.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "REZudizUruruz/InfoBuffer.h"
#include "REZudizUruruz/RecordGame.h"
#include "REZudizUruruz/RoundRules.h"
#include "REZudizUruruz/SampledDescriptors.h"
#include "REZudizUruruz/ScopedObjects.h"
#include "REZudizUruruz/StreamLogLimit.h"
#include "REZudizUruruz/TeamKillRules.h"
#include "REZudizUruruz/Vote.h"

namespace vosk::zarn::io {
class INetServer;
class NetServer;
}  // namespace vosk::zarn::io
namespace vosk::zarn::world {
class ICameraObject;
class SoldierFace;
}  // namespace vosk::zarn::world
namespace vosk::zarn::fx {
class IFont;
}

namespace vosk::qv {

class ClientConnection;
class GameEvent;
class StreamableEvent;

// Damage the rules record for later, in parallel arrays: what was hit, how much, three values of
// the damage and where.
struct DeferredDamageSet {
    std::vector<uint32_t> objectIds;
    std::vector<float> damages;
    std::vector<int32_t> first, second, third;
    std::vector<zarn::Pos3> positions;
};
class RadioMessageEvent;
class RemoteCommandEvent;
class AckEvent;
class ClientCheckSumsEvent;
class CreatePlayerAckEvent;
class CreatePlayerEvent;
class SpawnRequestEvent;
class SpecialGameEvent;

class GameServer final : public RecordGame<Game>,
                         public IGameServer,
                         public zarn::RefCounted,
                         public ClientBudgets,
                         protected GameServerSettings {
public:
    VOSK_IMPLEMENT_REFCOUNT
    // The factory of CID_GameServer: no aggregation.
    static zarn::IBase* create(uint32_t iid, zarn::IBase* outer);

    GameServer();
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    zarn::IBase* queryInterface(uint32_t iid) const override;
    zarn::world::IWorldGameServer* getWorldGameServer() override { return this; }

    // IGame
    bool init() override;
    // Loads the level of the level path through the game base; false without a level path.
    bool load() override;
    bool unload() override { return Game::unload(); }
    bool close() override;
    void serverSingleThreadedTick(float seconds) override;
    void serverGatheringTick(float seconds) override;
    // One frame: at most 10 steps (more run as one), then the frame's output, the trimming of the
    // clients' input backlogs, the emptying of the local input lists and the removal of the
    // queued dead players. Everything but the steps also runs with no step due.
    void update(int steps, float stepTime) override;
    // One simulation step: the AI while playing, the players' input, then (unless the world stands
    // still, status 4, where only the objects marked for destruction go) the objects, physics,
    // world and player collision, the death cameras, the round cycle and the portals. Counts the
    // step; true.
    bool simulateFrame(float stepTime) override;
    void setGameStatus(int32_t status) override;
    std::string getGameLevelPath() const override { return mGameLevelPath; }
    uint32_t getTimeLimit() override { return m_timeLimit; }
    // The count scaled by the team percentage (truncated), at most 64, also the transport's
    // connection limit.
    void setMaxNrOfPlayers(int count) override;
    // ---- Scoring, damage, kills and collisions (Scoring.cpp, Damage.cpp, Kills.cpp, CollisionDamage.cpp) ----
    // Books the event; unless the other player is the player himself, tells the ready clients, writes
    // the kill lines of the menu and the remote console's information service, and ends a capture-
    // the-flag or team-deathmatch round whose team reached the score limit (team 1 first).
    void handleScore(QVPlayer* player, zarn::world::ScoreMsg msg, QVPlayer* other, int templateId, int extra) override;
    // A hit while playing: the armour's last hitter stands in for an unknown attacker, a hit on a
    // vehicle of a side is announced to its shooter (true), then the reduced damage is applied.
    bool giveDamage(zarn::world::IObject* obj, float damage, int attackerId, int attackerTeam, int templateId,
                    zarn::Pos3 hitPos, int extra, bool kickBackAllowed, bool canTK) override;
    // The damage after god mode (0 for the local human player's objects) and the friendly-fire
    // ratios of the attacker's team.
    float calcDamage(zarn::world::IObject* obj, float damage, int attackerTeam, bool splash);
    // Applies a computed damage: the armour's last hit, the occupants that die (kills, team kills),
    // the hit direction shown to each occupant, the kick-back on a friendly attacker, the AI told,
    // then the object takes the damage.
    void _giveDamage(zarn::world::IObject* obj, float damage, int attackerId, int attackerTeam, int templateId,
                     zarn::Pos3 hitPos, int extra, bool splash, bool kickBackAllowed, bool canTK);
    // The eighth of the circle (0 ahead, counting towards the right, 4 behind) from which a hit at
    // hitPos reaches the object.
    static uint8_t hitSector(const zarn::Mat4& objectTransformation, const zarn::Pos3& hitPos);
    using Game::killPlayer;
    // Ends the player's life: the death is booked, the flag and the kit are dropped, the camera
    // shows the death view, the soldier's hit points go, the time to spawn is set, the team pays
    // its ticket and the teams are balanced. Nothing for a dead player.
    void killPlayer(QVPlayer* player, bool byEnemy);
    // The console form: false, with a debug line, for an unknown id.
    bool killPlayer(int id) override;
    // While playing: the living player (the local human player for -1) pays a team kill and dies.
    void suicide(int id) override;
    // The bots taken out of play to balance the teams, in the order they went.
    const std::list<int32_t>& getDeactivatedBots() const { return mDeactivatedBots; }
    // A collision reported by the physics: `first` null for ground and water.
    void handleCollision(zarn::world::IObject* first, zarn::world::IObject* second, const zarn::Vec3& velocity,
                         const zarn::Vec3& normal, const zarn::Vec3& offset, int attMaterial, int defMaterial) override;
    void handleCollisionLandOrWater(zarn::world::IObject* object, const zarn::Vec3& velocity, const zarn::Vec3& normal,
                                    const zarn::Vec3& offset, int attMaterial, int defMaterial);
    void handleCollisionObjectVsObject(zarn::world::IObject* striker, zarn::world::IObject* struck,
                                       const zarn::Vec3& velocity, const zarn::Vec3& normal, const zarn::Vec3& offset,
                                       int attMaterial, int defMaterial);
    // A projectile struck something (`other` null for ground and water).
    void handleCollisionForProjectile(zarn::world::IObject* projectile, zarn::world::IObject* other,
                                      const zarn::Vec3& velocity, const zarn::Vec3& normal, const zarn::Vec3& offset,
                                      int attMaterial, int defMaterial) override;
    // Queues the damage of every armoured object (and the occupants of vehicles) in the radius.
    void handleExplosion(zarn::Pos3 position, float radius, int material, float materialDamage, int playerId,
                         zarn::world::IArmor* armourHit, int team, int templateId, float force,
                         zarn::world::IObject* projectile, float yMod, bool canTK, bool alreadyCounted) override;
    // One object of an explosion: pushed and its damage queued; true when it is a vehicle of
    // another team than the attacker's.
    bool handleExplosionOnObject(zarn::world::IObject* object, zarn::Pos3 position, float inverseRadius, float radius,
                                 int material, float materialDamage, int playerId, zarn::world::IArmor* armourHit,
                                 int team, int templateId, float force, zarn::world::IObject* projectile, float yMod);
    // The share (0 to 1) of the soldier's sample points that the explosion sees.
    float checkForHitOnSoldier(zarn::Pos3 position, float radius, zarn::world::SoldierFace* soldier,
                               zarn::world::IObject* projectile);
    // False for a null object or one already destroyed. Otherwise the player-control object above
    // it exits when the object is its occupant, the players in the object's seats are killed, the
    // clients forget it and its network id goes, and the object is destroyed (at the object
    // manager's next pass): true.
    bool destroyObject(zarn::world::IObject* object) override;
    // Renames the local human player (see the id form), then stores the full name, keeps it in the
    // general options and tells the database-sent clients; false without a local human player.
    bool changePlayerName(const std::string& name) override;
    // Moves the player to the team (0, or any with auto-balance: the player manager's choice) and
    // tells the clients; a living player changing team is killed. Nothing for a null record or
    // while players are forced to their teams.
    void setTeam(QVPlayer* player, int team) override;
    // Queues the event on the game-event stream of every connection in ascending id; with
    // `onlyDatabaseSent`, only on those that have been sent the object database. Nothing while
    // the server is not serving.
    void sendGameEventToAll(const StreamableEvent& event, bool onlyDatabaseSent);

    // IGameNetworked: the forwarding operations answer neutral values without a transport.
    void setConnectionType(ConnectionType) override;
    ConnectionType getConnectionType() override { return CTLanT1; }
    float getPacketDropRatio() override;
    void setPacketDropRatio(float ratio) override;
    uint32_t getTime() override;
    bool simulationActive() override { return mSimulationActive; }
    int disconnect(int) override;
    std::string getStateString() override { return mStateString; }
    InfoBuffer* getInfoBuffer() override { return &mInfoBuffer; }
    InfoBuffer* getGhostManagerInfoBuffer(int id) override;
    bool getConnectionStatus(int id, zarn::io::ConnectionStatus& out) override;
    void setStatsGatheringEnabled(int id, bool on) override;
    bool getStatsGatheringEnabled(int id) override;

    // IGameNetworked: a client created the object (it and its child tree may now be updated on
    // that client), or reloaded after a map reset (its ghosting runs again). Unknown connections
    // and objects are passed over.
    void confirmGhost(int connectionId, uint16_t networkId) override;
    void confirmReset(int connectionId) override;
    // The object may be updated on the client / the client's ghosting runs.
    bool isGhostConfirmed(int connectionId, uint16_t networkId) const;
    bool isResetConfirmed(int connectionId) const;

    // IGameServer: the network manager's reports. A new dynamic object is marked for ghosting and
    // offered at once to every database-sent client that sees it (within view distance + 50); a
    // static one to every database-sent client; a removed one is withdrawn from every client,
    // loading or not.
    void addScopableGhost(zarn::io::NetworkableDescriptor* descriptor) override;
    void removeGhost(zarn::io::NetworkableDescriptor* descriptor) override;
    void addStaticGhost(zarn::io::NetworkableDescriptor* descriptor) override;

    void setGameInfo(int timeLimitSeconds, int scoreLimit, int value, int maxPlayers) override;
    void setGameLevelPath(const std::string& path) override { mGameLevelPath = path; }
    void setGameStartup(const std::string& fileName) override { mGameStartup = fileName; }
    std::string getGameStartup() const override { return mGameStartup; }
    // Stores the two maxima; the host applies its name-tag distances again within them.
    void setMaxNameTagDistance(float near, float far) override;
    // Rounds before the process restarts; -1 for no limit.
    void setNrOfRounds(int rounds) override { mNrOfRounds = {rounds, rounds}; }
    int getNrOfRounds() const { return mNrOfRounds[0]; }
    void setTicketLosePerDeath(uint32_t count) override { mTicketLosePerDeath = count; }
    void setSpawnPlayers(bool on) override { mSpawnPlayers = on; }
    bool getSpawnPlayers() override { return mSpawnPlayers; }
    void setTimeToNextWave(float seconds) override { mTimeToNextWave = seconds; }
    float getTimeToNextWave() override { return mTimeToNextWave; }
    void setSpawnWaveTime(float seconds) override {
        mSpawnWaveTime = seconds;
        mWaveTimer = seconds;
    }
    float getSpawnWaveTime() override { return mSpawnWaveTime; }
    void setSpawnWaves(bool on) override { mSpawnWaves = on; }
    bool getSpawnWaves() override { return mSpawnWaves; }
    void setSpawnDelay(float seconds) override { mSpawnDelay = seconds; }
    // Sets the running countdown to the next wave, which updateSpawnWaves counts down.
    void setSpawnTimer(float seconds) { mWaveCountdown = seconds; }
    float getSpawnDelay() override { return mSpawnDelay; }
    void setDebugDamage(bool on) override { mDebugDamage = on; }
    bool getDebugDamage() override { return mDebugDamage; }
    void setForcePlayerToTeam(bool on) override { mForcePlayerToTeam = on; }
    bool getForcePlayerToTeam() override { return mForcePlayerToTeam; }
    // The friendly-fire shares are held to 0 ... 1.
    void setSoldierFFRatio(float ratio) override { mSoldierFFRatio = std::clamp(ratio, 0.0f, 1.0f); }
    float getSoldierFFRatio() override { return mSoldierFFRatio; }
    void setVehicleFFRatio(float ratio) override { mVehicleFFRatio = std::clamp(ratio, 0.0f, 1.0f); }
    float getVehicleFFRatio() override { return mVehicleFFRatio; }
    void setSoldierFFRatioOnSplash(float v) override { mSoldierFFRatioOnSplash = std::clamp(v, 0.0f, 1.0f); }
    float getSoldierFFRatioOnSplash() override { return mSoldierFFRatioOnSplash; }
    void setVehicleFFRatioOnSplash(float v) override { mVehicleFFRatioOnSplash = std::clamp(v, 0.0f, 1.0f); }
    float getVehicleFFRatioOnSplash() override { return mVehicleFFRatioOnSplash; }
    void setKickBack(float v) override { mKickBack = v; }
    float getKickBack() override { return mKickBack; }
    void setKickBackOnSplash(float v) override { mKickBackOnSplash = v; }
    float getKickBackOnSplash() override { return mKickBackOnSplash; }
    void setDelayBeforeStartingGame(float seconds) override {
        mDelayBeforeStartingGame = seconds;
        mRoundDelayBeforeStartingGame = seconds;
    }
    float getDelayBeforeStartingGame() override { return mDelayBeforeStartingGame; }
    void setRoundDelayBeforeStartingGame(float seconds) override { mRoundDelayBeforeStartingGame = seconds; }
    float getRoundDelayBeforeStartingGame() override { return mRoundDelayBeforeStartingGame; }
    void setTimeBeforeRestartMap(float seconds) override;
    float getTimeBeforeRestartMap() override { return mRestartMapTimer; }
    void setTeamPercentage(float percentage) override;
    void setScoreLimit(uint32_t limit) override { mScoreLimit = limit; }
    uint32_t getScoreLimit() override { return mScoreLimit; }
    void setTicketRatio(float ratio) override { mTicketRatio = ratio; }
    float getTicketRatio() const { return mTicketRatio; }
    void setNumReconnectSlots(int slots) override { mNumReconnectSlots = slots; }
    void setTeamRatio(float team1, float team2) override { mTeamRatio = {team1, team2}; }
    void setMinNrOfPlayers(uint32_t count) override { m_minNrOfPlayers = static_cast<int32_t>(count); }
    void setMinNrOfPlayersUsed(bool on) override { m_minNrOfPlayersUsed = on; }
    void setPassword(const std::string& password) override;
    // Stores the limit (bytes per second, 0 for none) and applies it at once.
    void setBandwidthChokeLimit(int limit) override;
    int getBandwidthChokeLimit() const override { return mBandwidthChokeLimit; }
    // Stores the highest type clients may have and moves every client above it down to it at once;
    // 6 (the count of types) and other values outside the table are ignored.
    void setMaxAllowedConnectionType(int type) override;
    int getMaxAllowedConnectionType() const override { return mMaxAllowedConnectionType; }
    TeamKillRules* getTeamKillRules() override { return &mTeamKillRules; }
    bool getAllowNoseCam() override { return mAllowNoseCam; }
    bool getExternalViews() override { return mExternalViews; }
    void setAutoBalanceTeam(bool on) override { mAutoBalanceTeam = on; }
    bool getAutoBalanceTeam() override { return mAutoBalanceTeam; }
    void setTKPunishMode(bool on) override { mTeamKillRules.setTKPunishMode(on); }
    bool getTKPunishMode() override { return mTeamKillRules.getTKPunishMode(); }
    void setBanPlayerOnTKKick(bool on) override { mTeamKillRules.setBanPlayerOnTKKick(on); }
    bool getBanPlayerOnTKKick() override { return mTeamKillRules.getBanPlayerOnTKKick(); }
    void setUniqueSessionString(const std::string& text) override { mUniqueSessionString = text; }
    std::string getUniqueSessionString() const override { return mUniqueSessionString; }
    void setDamageForBeingOutSideWorld(float v) override { mDamageForBeingOutSideWorld = v; }
    float getDamageForBeingOutSideWorld() override { return mDamageForBeingOutSideWorld; }
    void setGodMode(bool on) override { mGodMode = on; }
    bool getGodMode() override { return mGodMode; }
    void setMajorVictory(float v) override { mMajorVictory = v; }
    float getMajorVictory() override { return mMajorVictory; }
    void setMinorVictory(float v) override { mMinorVictory = v; }
    float getMinorVictory() override { return mMinorVictory; }
    void setCampaignScores(int v) override { mCampaignScores = v; }
    int getCampaignScores() override { return mCampaignScores; }
    void setCampaignNr(uint32_t v) override { mCampaignNr = v; }
    uint32_t getCampaignNr() override { return mCampaignNr; }
    void setMissionNr(uint32_t v) override { mMissionNr = v; }
    uint32_t getMissionNr() override { return mMissionNr; }
    bool getEndCampaign() override { return mEndCampaign; }
    float getCampaignProgress() override { return mCampaignProgress; }
    void setAutoSpawnBots(bool on) override { mAutoSpawnBots = on; }
    bool getAutoSpawnBots() override { return mAutoSpawnBots; }
    void setMaterialToGiveDamage(uint8_t material) override { mMaterialToGiveDamage = material; }
    uint8_t getMaterialToGiveDamage() override { return mMaterialToGiveDamage; }
    uint8_t getAssultTeam() override { return mAssultTeam; }
    void setDrawDebug(bool on) override { mDrawDebug = on; }
    bool getDrawDebug() override { return mDrawDebug; }
    int getPort() override { return mPort; }

    // The rules' debug lines for projectiles: start and end points and colours.
    std::list<zarn::Pos3>& getStartLinePos() { return mDebugLineStarts; }
    std::list<zarn::Pos3>& getEndLinePos() { return mDebugLineEnds; }
    std::list<uint32_t>& getLineColor() { return mDebugLineColors; }
    // The damage recorded while one set fills; the rules apply the other set.
    DeferredDamageSet& getDeferredDamage(int index) { return mDeferredDamage[index & 1]; }
    int32_t getDeferredDamageIndex() const { return mDeferredDamageIndex; }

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
    // Ends the round at once without a winner; the process restarts when the end countdown has run.
    void restartServer() override;
    void restartProcessNow() override;

    // ---- tickets ----
    void setNumberOfTickets(unsigned team, unsigned count) override;
    void setCurrentNumberOfTickets(unsigned team, unsigned count) override;
    void setNumberOfTicketPerPlayer(unsigned team, unsigned perPlayer) override;
    // The rate is scaled by the maximum number of players of the moment: rate × max / 16.
    void setTicketLostPerMin(unsigned team, float rate) override;
    void setTicketLostAtEndPerMin(float rate) override;
    void setAssultTeam(uint8_t team) override;
    // Seconds until team 1 or 2 loses its next bled ticket.
    float getTicketCountdown(unsigned team) const { return mTicketLostPerMin[(team - 1) & 1][2]; }
    // Each team's running tickets from its count: count × ticket ratio × max players / 16.
    void giveStartingTickets();
    // One step of the ticket bleed of both teams, team 2 first.
    void ticketBleed(float dt);

    // ---- the round cycle ----
    // One rules step of the simulation: the step of the round's phase.
    void updateGameLogic(float dt);
    void gamaStatusFirstPreGame();
    void gameStatusPreGame(float dt);
    void gameStatusPlaying(float dt);
    void gameStatusFirstEndGame();
    void announceRestart();
    void gameStatusEndGame(float dt);
    // The round's result by tickets, time and scores; sets the winner, the end and the victory type.
    void checkWinConditions();
    // Damage of an explosion, recorded now and applied by the next playing step.
    void queueExplosionDamage(uint32_t objectId, float damage, int32_t playerId, int32_t team, int32_t templateId,
                              const zarn::Pos3& position);
    // Applies the damage recorded since the last call, recording from now on into the other set;
    // objects that are gone are skipped.
    void applyExplosionDamage();
    // Kills each player whose vehicle (or, after that, whose own body) has a destroyed armour.
    void killPlayersInDestroyedVehicles();
    // Counts each living player's time outside the playing area and damages it once the time
    // allowed has run out.
    void checkOutOfBounds(float dt);
    // Bots for the empty slots while the AI wants more bots than it runs; before the game the
    // AI's placement manager is asked to place each first.
    void fillUpBots(bool placementFirst);
    // The spawn waves: while a wave is open the players' timers run; when it closes the dead
    // players whose timer ran out wait for the next one.
    void updateSpawnWaves(float dt);
    // Medals for the three best players by score.
    void giveMedal();
    // Each player's per-template statistics to the ready clients, ten entries an event.
    void sendPlayerStats();
    float getWaveCountdown() const { return mWaveCountdown; }
    float getWaveTimeLeft() const { return mWaveTimer; }
    RoundFacts roundFacts() const;
    // A new round's pre-game phase with its timers and the rules sent again.
    void resetTimers();
    // The end of a round: every player dead and looking from its team's place before a spawn,
    // every vehicle on its own gone.
    void clearWorld();
    void restartMap() override;
    int32_t getRoundsLeft() const { return mNrOfRounds[1]; }
    int32_t getNumReconnectSlots() const { return mNumReconnectSlots; }
    // The options the restarted process gets: the reconnect password and slots, "+hostServer 1"
    // first unless the server is dedicated.
    std::string restartCommandLine() const;
    // The disconnection reason of the clients when the server restarts itself.
    static constexpr uint32_t kReasonServerRestart = 25;

    bool getBanList(std::list<std::string>& out) override;
    void addAddressToBanList(const std::string& address) override;
    void removeAddressFromBanList(const std::string& address) override;
    void clearBanList() override;
    std::string listBannedAddresses() override;
    void setBanTime(float seconds) override;
    float getBanTime() override;
    std::string getPassword() override;

    // ---- Kicks, bans, map change, the tagged player and the polls ----
    bool kickPlayer(int playerId) override;
    void kickPlayer(const std::string& name) override;
    // At the end of every rules step: each marked id whose connection is still there is
    // announced, killed when alive, taken out of its vehicle, loses its camera and its record, and
    // its connection is closed with reason 21. An id marked twice goes once.
    void kickPlayers() override;
    bool banPlayer(int playerId) override;
    void banPlayer(const std::string& name) override;
    void changeMap(int index) override;
    // "Error: This map does not support the current game type!" as a console line of the menu
    // (QvMenu::outputToConsole) when the level cannot be run.
    void changeMap(const std::string& name) override;
    void setTagPlayerId(int playerId) override;
    int getTagPlayerId() override { return mTagPlayerId; }
    static constexpr uint32_t kReasonKicked = 21;
    bool voteMap(int voter, int mapIndex) override;
    bool voteKickPlayer(int voter, int playerId) override;
    bool voteKickTeamPlayer(int voter, int playerId) override;
    bool voteMap(int mapIndex) override;
    bool voteKickPlayer(int playerId) override;
    bool voteKickTeamPlayer(int playerId) override;
    bool voteKickPlayer(const std::string& name) override;
    bool voteKickTeamPlayer(const std::string& name) override;
    // Once a frame: the polls count down; each finished one is decided, announced to everybody
    // and, with more than its majority of the players (of the team, for a team poll), carried out.
    void updateVoteSystem(float dt);
    void setVoteMapMajority(float share) override { mVotes[kMapVote].setMajority(share); }
    float getVoteMapMajority() override { return mVotes[kMapVote].getMajority(); }
    void setVoteKickPlayerMajority(float share) override { mVotes[kKickVote].setMajority(share); }
    float getVoteKickPlayerMajority() override { return mVotes[kKickVote].getMajority(); }
    void setVoteKickTeamPlayerMajority(float share) override { mVotes[kKickTeamVote].setMajority(share); }
    float getVoteKickTeamPlayerMajority() override { return mVotes[kKickTeamVote].getMajority(); }
    void setEnableMapVote(bool on) override { mVotes[kMapVote].setEnabled(on); }
    bool getEnableMapVote() override { return mVotes[kMapVote].getEnabled(); }
    void setEnableKickPlayerVote(bool on) override { mVotes[kKickVote].setEnabled(on); }
    bool getEnableKickPlayerVote() override { return mVotes[kKickVote].getEnabled(); }
    void setEnableKickTeamPlayerVote(bool on) override { mVotes[kKickTeamVote].setEnabled(on); }
    bool getEnableKickTeamPlayerVote() override { return mVotes[kKickTeamVote].getEnabled(); }
    void setVotingTime(float seconds) override { mVotingTime = seconds; }
    float getVotingTime() override { return mVotingTime; }
    const std::list<int>& getPendingKicks() const { return mPendingKicks; }

    int getMaxPlayers() { return getMaxNrOfPlayers(); }
    bool isServing() const { return mNetServer != nullptr; }

    // ---- The players' part of a simulation step ----
    // Each player without a connection (a bot or a local player) or with a ready one.
    void simulatePlayersUpdate(float stepTime);
    // Applies the player's next buffered action (neutral controls when there is none) to its
    // vehicle while playing (bots also before the game), else to its default camera. True.
    bool simulatePlayerUpdate(QVPlayer* player, float stepTime);
    // The vehicle's physics and collision of each player whose input this step applied; the
    // collision pass clears the mark.
    void simulatePlayersPhysics(float stepTime);
    void simulatePlayerPhysics(QVPlayer* player, float stepTime);
    void simulatePlayersCollisions(float stepTime);
    void simulatePlayerCollisions(QVPlayer* player, float stepTime);
    // Cuts every client's action buffer to its newest 4 actions, each dropped one counting as
    // consumed.
    void clearPlayerActions();
    static constexpr int kMaxBufferedActions = 4;
    static constexpr int kMaxStepsPerFrame = 10;

    // Removes the player from the game: its address is banned when it reached the team-kill limit
    // with banning on, its clients are told, its networkable, its AI bookkeeping and its input
    // list go, the player manager forgets it and it is released. False for null.
    bool destroyPlayer(QVPlayer* player) override;

    // ---- Receiving packets and closing connections ----
    // The next event of the transport; a payload goes into its connection's receive stream.
    // PRFailed for a payload longer than the stream ("Failed to write to stream"); 0 without a
    // transport. `loaded`, when given, is the connection whose stream took the payload, or null.
    zarn::io::PResult receive(int* connectionId, ClientConnection** loaded = nullptr);
    // Drains the transport: new connections, payloads section by section to the stream managers
    // and the received events to their handlers; then the clients that did not answer the
    // challenge within kJoinSeconds join the pending list, and every connection on it is closed,
    // its player destroyed.
    void processReceivedPackets();
    // Up to `steps` queued inputs per local human player become actions stamped with the step
    // count (neutral ones when the inputs run out).
    void processLocalPlayersInputs(int steps);
    // Erases and deletes the connection, then closes it in the transport with the reason.
    void closeClientConnection(int connectionId, unsigned int reason);
    // ---- Objects made on all clients, players, and what a new client is sent ----
    // Makes the object of the template: placed (when any component of position or rotation is
    // non-zero, NaN counting) with the rotation in degrees, flagged as made on the server and
    // initialised; with a networkable part it is registered (under the forced id's low 16 bits
    // when non-zero), a kit's weapons after it, and each connection (only the database-sent ones
    // with `databaseSentOnly`) is told to create it. The object becomes the active one. Null for
    // a null template or when the template makes nothing.
    zarn::world::IObject* createObjectOnAllClients(const zarn::world::IObjectTemplate* objectTemplate,
                                                   zarn::Pos3 position, zarn::Vec3 rotation, bool databaseSentOnly,
                                                   int forcedNetworkId);
    // A player with its "MultiPlayerFreeCamera" camera object (network id = the player's + 1),
    // under the name cut to 23 characters and made safe, with "_<id>" or "_0", "_1", ... when
    // taken. Null when the server is full, the id is in use or the camera cannot be made (the
    // record is then removed again).
    QVPlayer* createPlayer(const std::string& name, int team, int id, zarn::Pos3 position, zarn::Vec3 rotation,
                           bool isBot);
    // A local player or bot under 255, 254, ... above the clients' ids; -1 on failure (and no id).
    int createPlayer(const std::string& name, int team, zarn::rend::IRenderView* view, const zarn::Pos3& position,
                     bool isBot) override;
    // Announces "old = new", then gives the player the new name cut to 23 characters, with "_0",
    // "_1", ... while the player manager refuses it. False for no player or the same exact name.
    bool changePlayerName(uint8_t id, const std::string& name);
    void setTeam(int playerId, int team);
    // The local human player's team; nothing without one.
    void setTeam(int team) override;
    // Queues the map list's names on the connection; true.
    bool sendMapList(int connectionId);
    // Queues the object and player database on the connection, then marks it database-sent and
    // ghosting; false for no connection.
    bool sendDatabase(int connectionId);
    // Tells one client (every database-sent one with -1) the vehicle the player sits in when that
    // is not its default vehicle; false only for an unknown connection.
    bool sendVehicleStatus(QVPlayer* player, int connectionId);
    // Yaw, pitch and roll in degrees of a transformation's rotation rows.
    static zarn::Vec3 orientationOf(const zarn::Mat4& transformation);
    // Control characters and double quotes of a name become "_": names reach log lines and saved
    // player scripts.
    static std::string safePlayerName(std::string name);

    // Destroys the object of the networkable id (low 16 bits); false for an unknown id.
    bool destroyObject(int networkableId);
    // Queues a SimulationEvent with the flag and the world time on one connection, or on all with
    // -1; false for an unknown connection or a refused event.
    bool sendSimulationMsg(int connectionId, bool flag);
    // The game's queued inputs of the players made on the server itself, by player id.
    std::map<int32_t, std::list<zarn::io::PlayerInput*>>& getLocalPlayerInputs() { return m_playerInputs; }
    int32_t getNrOfAllPlayers() const { return m_nrOfAllPlayers; }
    // The connections to close at the end of the next receive loop, with their reasons.
    std::list<std::pair<int32_t, int32_t>>& getPendingDisconnects() { return mPendingDisconnects; }
    // The disconnection reasons the server gives the transport.
    static constexpr uint32_t kReasonTimeOut = 10;
    static constexpr uint32_t kReasonLeft = 13;
    static constexpr uint32_t kReasonBookkeeping = 28;
    // The players the rules want removed; each goes once it is dead.
    std::list<QVPlayer*>& getPendingRemovals() { return mPendingRemovals; }
    int32_t getFrameCount() const { return mFrameCount; }
    // The datagrams the sending passes handed to the transport and, while `on` (the soak program
    // sets it; off, a pass reads no clock), the passes' processor time.
    struct SendPassTime {
        bool on = false;
        double seconds = 0.0;
        uint64_t datagrams = 0;
    };
    SendPassTime& sendPassTime() { return mSendPassTime; }
    // The seconds between the previous frame's output and this frame's.
    float getFrameTime() const { return mFrameTime; }
    // The reading of the engine's exact clock (io::System, on the clock start-up handed down) at
    // the last frame's output, one value for the whole process, 0 before the first.
    static double getPreviousOutputTime();

    // The connection of a client, or null.
    ClientConnection* getClient(int id) const;
    // Takes the client's challenge as answered without queuing what acceptance sends (a host that
    // judges its clients another way); false without such a client.
    bool acceptClient(int id);
    // What the server does with a game event a client sent (the caller keeps and destroys the
    // event). Only what a client may ask for itself is done. Always true.
    bool handleGameEventManagerEvent(int clientId, GameEvent* event);
    // Gives a client the connection type, lowered to the highest the server allows, with its
    // update rate and packet size, then applies the bandwidth limit. False (nothing changes) for 6,
    // the count of types, and for an unknown client.
    bool setConnectionType(int clientId, int type);

    // ---- Bandwidth ----
    // Under a limit, when all connections together would send more than it, each connection above
    // its share gives up packet size first (not below 261 bytes), then update rate in steps of 5
    // down to 10 per second, telling its client.
    void chokeBandwidth();
    bool changeUpdateFrequency(ClientConnection* connection, int rate);
    // Every connection's update rate, with no limit applied and the clients not told.
    void setUpdateRate(int rate);
    void setPacketSize(int bytes);
    static constexpr int kMinChokedPacketSize = 260;
    static constexpr int kMinChokedUpdateRate = 10;
    static constexpr int kChokeRateStep = 5;

    // ---- Sending ----
    // Once a frame, while a connection exists: the changed state of every replicated object, the
    // scopable objects that may be offered to clients, and each ghost manager marking its ghosts.
    void updateStateMasks();
    // The clock synchronisation every 10 seconds (with the bandwidth limit applied again), every
    // connection's timers, ping and delivery reports; a report that cannot be applied queues the
    // connection for closing (reason 28).
    void updateConnections(float frameTime);
    // One packet for each connection whose send timer has run out, never more than one a frame.
    void processGameStateAndSendPackets(float frameTime);
    const GhostManager::StateMaskList& getStateMaskList() const { return mStateMaskList; }
    const std::vector<zarn::io::NetworkableDescriptor*>& getRelevantDescriptors() const { return mRelevantDescriptors; }
    static constexpr float kTimeSyncPeriod = 10.0f;
    static constexpr float kGhostUpdatePeriod = 0.1f;

    // ---- Client acceptance ----
    // Queues, for an accepted client, the level and its session id, the map list, the database,
    // the welcome lines and the game rules; "Client not found." for an unknown id. The first
    // argument is not used.
    void authentificationOk(int unused, int clientId);
    // The content test of a client's challenge response: it compares nothing, says so and passes.
    bool checkClientCheckSums(ClientConnection* connection, uint32_t checksum1, uint32_t checksum2, uint32_t checksum3,
                              bool hasProductId);
    // The server's unique session string followed by "_ClientID_<id>".
    std::string sessionIdOf(int clientId) const;
    // The mask a client's level-check report is sent with: the CRC-32 (zarn::io::Crc32) of the
    // session id the client received, so that both ends know it and it differs per connection
    // and session.
    static uint32_t levelCheckMaskOf(const std::string& sessionId);
    // The content or level check failed.
    static constexpr uint32_t kReasonCheckFailed = 27;

    // ---- Ghost scoping ----
    // The priority of one object for one player seen through `view` (rows right, up, forward, eye)
    // within `radius`: 0 for the player's own vehicle and beyond the radius; else in view (1) +
    // nearness (1 - distance / radius) + speed (speed² / 1600, at most 1) + 0.3 for a projectile,
    // times the object's base priority. The Vec3 is not used.
    float calculateObjectPriority(zarn::io::NetworkableDescriptor* descriptor, float viewThreshold, QVPlayer* player,
                                  zarn::Mat4& view, const zarn::Vec3& unused, float radius, float radiusSquared);
    // Offers the frame's relevant objects with a priority above 0, then the vehicles of the living
    // teammates and flag holders (forced, 0.03, whatever their distance). False without a player.
    bool getRelevantObjects(ClientConnection* connection, zarn::Mat4& view, float radius);
    // The periodic scoping: every dynamic ghost out of scope, then what the player's camera sees
    // within view distance + 20 offered again.
    void updateGhostManager(ClientConnection* connection);
    // Every static object to the connection (priority -1), once its database is sent.
    void addStaticGhosts(ClientConnection* connection);
    // The object's network id and those of its child tree (down to the first child that is not a
    // player object) become updatable on the client (`add`) or stop being so.
    void updateGhostable(ClientConnection* connection, zarn::world::IPlayerObject* object, bool add);
    // The object the connection's player controls goes to its ghost stream; false without a
    // player or before the first step.
    bool updatePlayerControlObject(ClientConnection* connection);
    // The server draws nothing; the ghost stream is handed what it would draw with.
    void drawGhostPriorities(zarn::fx::IFont* font, int connectionId);
    // Field of view × 0.5 / aspect of the player's render view; without a view nothing is in view.
    static float viewThreshold(QVPlayer* player);
    // The view distance of the host's settings (1 without a host).
    static float viewDistance();
    static constexpr float kScopingMargin = 20.0f;
    static constexpr float kNewObjectScopingMargin = 50.0f;
    static constexpr float kForcedVehiclePriority = 0.03f;
    static constexpr float kStaticGhostPriority = -1.0f;
    static constexpr float kSpeedScale = 1600.0f;
    static constexpr float kProjectileBonus = 0.3f;

    // ---- Client requests, text lines, server and radio messages ----
    // The events a client sends about its own player, its debug numbers, remote-admin commands,
    // suicide and radio (the caller has logged the event and keeps it). False for the other types.
    bool handleClientRequest(int clientId, GameEvent& event);
    // Relays a text line from a client (its connection id: both flags are taken as false) or from
    // the server (-1) to the database-sent connections: never back to its sender, a team line
    // only to the sender's team (so a team line of the server reaches nobody).
    void handleStringManagerEvent(int senderId, GameEvent* event);
    // A chat line of the player (-1: the server) to everybody or its team: the remote console's
    // information service hears "Msg : ..." even for an empty text; the clients get at most 63
    // characters, nothing for an empty text.
    void say(int playerId, const std::string& text, bool teamOnly, bool serverMessage) override;
    // An announcement to every database-sent connection: say(-1, text, false, true).
    void serverMessage(const std::string& text) override;
    // The sender's radio message (-1: the server's local player): nothing from a dead sender; a
    // broadcast to the other players of its team, else to the players of any team within 70 units
    // of what it controls; then the bots' radio on an AI level, for a message type it knows.
    void radioMessage(int playerId, int messageType, bool broadcast) override;
    // The object the player controls is within the radius of the position, boundary included.
    static bool closeToPos(QVPlayer* player, const zarn::Pos3& position, float radius);
    static constexpr float kRadioRange = 70.0f;
    // Wrong remote-admin passwords one client address may send within a minute before its further
    // commands are refused unread.
    static constexpr size_t kRemoteCommandFailures = 5;
    static constexpr std::chrono::seconds kRemoteCommandFailureWindow{60};
    // The clock of the request budgets, the limit of wrong passwords and the transport: the one
    // start-up handed to io::System unless one is set here. The transport takes it when the server
    // starts; a clock set later reaches the budgets only.
    void setClock(const zarn::Clock& clock) { mClock = &clock; }
    const zarn::Clock& clock() const { return *mClock; }
    // A client whose reliable event queue is full (it takes events in slower than they come) is
    // disconnected with the transport's reason for a full send buffer.
    static constexpr uint32_t kReasonQueueFull = 15;
    // The disconnection reason of a client whose packet could not be read.
    static constexpr uint32_t kReasonUnreadablePacket = 29;

    // ---- Round administration (RoundAdministration.cpp, KitChange.cpp, CampaignSave.cpp) ----
    // One line per player in the player manager's order: "Id:<id> - <name>", then " is remote "
    // with "ip: <address>" when the transport knows one, or " is local."; " is an AI bot." for a
    // bot; a line feed. Empty without players.
    std::string listPlayers() const override;
    // The team-kill verdicts of the victim (the local human player without an id): only in the
    // normal mode a forgiveness, only in punish mode a punishment (a kick at the limit); nothing
    // for an unknown victim or one without a recorded killer.
    void TKForgive() override;
    void TKPunish() override;
    void TKForgive(int victimId) override;
    void TKPunish(int victimId) override;
    // Every object spawner whose squared distance from the position is below its use radius (the
    // radius itself, not its square) counts as used.
    void useObjectSpawner(zarn::Pos3 position) override;
    // The ready clients are told; with a local human player a known spawner below the count of
    // spawners plays its effect.
    void triggerObjectSpawner(unsigned spawnerId) override;
    // A notice to one player: 0 an ammunition refill (the local player's soldier plays its sound,
    // a ready client is told), 1 a hit indication (the cross-hair of the local player, the next
    // ghost section of a client). Other types do nothing.
    void triggerSpecialGameEvent(int type, QVPlayer* player) override;
    // Empties the projectiles' debug lines and lets every supply depot write its debug lines.
    void clearDebugLines() override;
    // The server draws nothing.
    void drawDebug() override {}
    // The local player's camera looks through the object (found in the grid or the no-collision
    // grid) when its position has the art view; an unknown id (such as -1) turns the view off.
    void toggleScoutCamera(uint32_t objectId) override;
    // A client's player looks through the object of the networkable id (its view mode is left
    // alone); an unknown id turns the local player's scout view off.
    void toggleScoutCamera(uint16_t networkableId, uint8_t playerId) override;
    // A soldier on foot takes the team's kit of the index: the new kit is made on every client
    // and picked up, the old one destroyed, the best loaded weapon taken.
    void changeKit(QVPlayer* player, uint8_t kit) override;
    // With the menu and a local human player: the player's statistics, then
    // "save/<profile>/<campaign>/campaign.con" under the settings folder. A profile that is not
    // one plain name (separator, "..", quote, control character) writes nothing.
    void saveCampaign(const std::string& profile) override;
    int32_t getActiveScoutCamera() const { return m_viewedScoutCameraId; }
    int32_t getSavedViewMode() const { return m_savedCameraMode; }
    float getSavedFieldOfView() const { return m_savedFieldOfView; }

    // ---- Bots, object spawning and round settings (ObjectSpawning.cpp, AIPlayers.cpp, RoundSettings.cpp) ----
    // The object of the template made on every database-sent client (see
    // createObjectOnAllClients); null when none was made.
    zarn::world::IPlayerObject* spawnObject(const zarn::world::IObjectTemplate* objectTemplate, zarn::Pos3 position,
                                            zarn::Vec3 rotation) override;
    using Game::spawnObject;
    // At the first local player's camera, turned as it looks: " player not found!!!" or "camera
    // not found!!!" (warnings) and false without them.
    bool spawnObject(const std::string& templateName) override;
    // `count` objects of the template, each initialised and registered in turn (a kit's weapons
    // after it); an object without networkable part is reported and left out. Every database-sent
    // client is told of the objects registered, in runs of consecutive network ids. The list is
    // the game's own and is emptied by the next call.
    std::vector<zarn::world::IObject*>& spawnMultipleObjects(const zarn::world::IObjectTemplate* objectTemplate,
                                                             int count) override;
    // Ticks the AI once it is set up and lets it act; the step's result is always false.
    bool updateAI(float stepTime);
    // A bot with a render view of its own, the kit and the spawn group the bot spawner chooses,
    // spawned at once; a missing group or a failed spawn is reported, and the bot stays. The id,
    // or -1 (nothing left behind) when the player or its view cannot be made.
    int createAIPlayer(const std::string& name, int team, KitType kit, const zarn::Pos3& position) override;
    // A bot at the origin with a render view of its own, without kit, group or spawn; id or -1.
    int createUnspawnedAIPlayer(const std::string& name, int team) override;
    // The round settings the clients are told of: each change sends every database-sent client
    // the rules again.
    void setTimeLimit(uint32_t seconds) override;
    void setAllowNoseCam(bool on) override;
    void setExternalViews(bool on) override;
    // Kept in the team-kill rules.
    void setSpawnDelayPenaltyForTK(float penalty) override { mTeamKillRules.setSpawnDelayPenaltyForTK(penalty); }
    float getSpawnDelayPenaltyForTK() override { return mTeamKillRules.getSpawnDelayPenaltyForTK(); }
    void setNrOfTKToKick(float count) override { mTeamKillRules.setNrOfTKToKick(count); }
    float getNrOfTKToKick() override { return mTeamKillRules.getNrOfTKToKick(); }
    // The aspect of a bot's render view.
    static constexpr float kBotViewAspect = 0.75f;

    // ---- Spawning, vehicles and entry points, pickups and the action keys ----
    // A new soldier for the player at a point of its chosen spawn group, with the team's skin,
    // announced to the ready clients and given the team's kit; false when it is not spawned or
    // (after the soldier exists) when its kit could not be given. Humans spawn only while playing.
    bool spawnPlayer(QVPlayer* player) override;
    // The player of the client connection: false without the connection, else true whatever the
    // spawn gave.
    bool spawnPlayer(int id) override;
    // Moves a living player's soldier to a point of its chosen group; true when it was moved.
    bool reSpawnPlayer(QVPlayer* player) override;
    // The player takes the object's player-control object (its default vehicle with `asDefault`);
    // the ready clients are told. False when the object has none or no networkable vehicle.
    bool enterVehicle(QVPlayer* player, zarn::world::IPlayerObject* object, bool asDefault) override;
    // The player leaves its current vehicle (dead: the seat is left and a flagged occupant goes);
    // the ready clients are told. False when the vehicle has no player-control object.
    bool exitVehicle(QVPlayer* player) override;
    // The object becomes the player's default vehicle and every client is told; false for null or
    // an object without networkable part.
    bool setDefaultVehicle(QVPlayer* player, zarn::world::IPlayerObject* object);
    // The use key: on foot the nearest free position of a friendly or neutral vehicle is entered,
    // in a vehicle the player leaves it, at most once a second.
    void toggleEntryPoint(QVPlayer* player, bool atSpawn);
    // A flag or kit is taken: the clients (and the menu) are told, then the item moves itself.
    void handlePickup(zarn::world::IPlayerObject* item, zarn::world::IPlayer* player,
                      zarn::world::IPlayerObject* holder, bool) override;
    // An item is let go: the clients are told of a flag, the item places itself and has no holder.
    void handleDrop(zarn::world::IPlayerObject* item, zarn::world::IPlayer* player, zarn::world::IPlayerObject* holder,
                    bool) override;
    // The player's keys of the step: use, fire, alternative fire, kit pickup, reload, score board,
    // number keys and camera keys.
    void checkPlayerTriggers(QVPlayer* player, zarn::io::PlayerInput input);
    static constexpr float kMinTimeBetweenToggles = 1.0f;
    static constexpr float kHumanEntryRadius = 3.0f, kBotEntryRadius = 15.0f;
    static constexpr float kKitSearchRadius = 10.0f, kKitPickupCoolDown = 2.0f;
    // The playing step's spawn: an attempt every third call, at most one player spawned.
    void spawnReadyPlayer();
    static void setSpawnAttemptCounter(int32_t count) { sSpawnAttemptCounter = count; }

private:
    bool isHosted() const;
    bool isLastRound() const;
    QVPlayer* localPlayer() const;
    void sendGameRules();
    // Tells the clients, lets them go and starts the program again; does not return when hosted.
    void restartProcess();
    // Queues the restart's status with the reconnect password for every client not yet told it.
    void tellReconnectPassword();
    // Sends, before a connection closes, the packets that its queued game events need (its rate
    // is not waited for), as long as the transport takes them; kMaxFlushPackets at most.
    void flushGameEvents(int id, ClientConnection& connection);
    static constexpr int kMaxFlushPackets = 16;
    // The connection's next packet, written and handed to the transport, which sends what its
    // window lets go; false when the managers could not write it.
    bool sendNextPacket(int id, ClientConnection& connection);
    static std::string makeReconnectPassword();
    // The players that are still alive stay queued with a warning; the others are destroyed.
    void removePendingPlayers();
    void registerManagerNetworkable(zarn::IBase* manager, const char* line);
    // The network id of a world manager's networkable part, 0 without one.
    static uint16_t managerNetworkId(zarn::IBase* manager);
    void addWeaponsToNetworkManager(zarn::world::IObject* kit);
    // The time to spawn of a new player from the spawn settings, 0 ... 127 seconds.
    float initialTimeToSpawn() const;
    // Takes a record that is not fully made out of the player manager again.
    void discardPlayer(zarn::world::IPlayer* player);
    // A new client's connection with the server's first events; an older connection under the
    // id loses its player and is deleted, the transport's connection now being the new client's.
    void addClient(int id);
    // The clients whose time to answer the challenge is over are listed for closing (reason 10), one line
    // an address within its budget.
    void closeUnanswered(double now);
    // The player of the connection leaves the game as on a disconnect.
    void removeClientPlayer(int id);
    // Kills the player when alive, takes it out of its vehicle and destroys its camera and record.
    void takeOutOfGame(QVPlayer* player);
    // The sections of the payload just received by the connection; the failures queue reason 29.
    void processPayload(int id, ClientConnection& connection);
    // ---- Client acceptance: the join rows of the event dispatch ----
    void onChallengeResponse(int clientId, Client& client, const ClientCheckSumsEvent& event);
    void acceptAnswered(int clientId, Client& client);
    void onDatabaseCompleteAck(int clientId);
    void onLevelCheckReport(int clientId, Client& client, const AckEvent& event);
    void onCreatePlayer(int clientId, Client& client, const CreatePlayerEvent& event);
    void onCreatePlayerAck(int clientId, Client& client, const CreatePlayerAckEvent& event);
    void handleRemoteCommand(int clientId, Client& client, const RemoteCommandEvent& event);
    void handleRadioMessage(int clientId, Client& client, const RadioMessageEvent& event);
    void handleDebugNumber(int clientId, Client& client, int32_t number);
    void handleSpawnRequest(QVPlayer& player, const SpawnRequestEvent& event);
    void handleSpecialGameEvent(int clientId, const SpecialGameEvent& event);
    // The team's kit of the index made on the server and the database-sent clients; null, with
    // the kit messages, when the kits name none, its template is missing or nothing was made.
    zarn::world::IObject* createTeamKit(int team, int kit, const zarn::Pos3& position, const zarn::Vec3& rotation);
    // Round administration: the scout view's saved view, and going back to it.
    void keepViewBeforeScoutView(const QVPlayer* player, zarn::world::ICameraObject& camera);
    void leaveScoutView(const QVPlayer& local, zarn::world::ICameraObject& camera, bool withHud);
    // The client's address, as the limit of wrong remote-admin passwords counts it.
    std::string clientAddress(int clientId) const;
    // The host part of an address text "a.b.c.d" or "a.b.c.d:port".
    static std::string hostOf(const std::string& address);
    // The address on the transport's ban list (and the list stored); no connection is closed.
    bool banAddress(const std::string& address);
    // The hosts this server put on the transport's ban list, so that an address given again (with
    // a port, or in another spelling) is not added twice without a look through the whole list
    // for each address added. The transport's list is the one that holds.
    std::set<std::string> mBannedHosts;
    // The id of the client's own player, or -1 while it has none.
    static int ownPlayerId(const Client& client);
    // Whether a line about what a client sent may be written now: every such line passes the one
    // line budget of the client's connection (its game-event stream's).
    static bool allowLine(Client& client, int clientId);
    // The same for a line about a client given by id; a line about no client (the local player,
    // the console) is always written.
    bool allowLineFor(int clientId);
    // A warning about what a client sent, within the client's line budget; null when held back.
    std::ostream* clientWarning(Client& client, int clientId);
    // The client answered the challenge and has its player: only then do its player events count.
    static bool hasJoined(const Client& client);
    // The event of a client that has not joined is dropped; the first one is said, within the
    // client's line budget.
    void ignoreBeforeJoining(int clientId, Client& client, const GameEvent& event);
    // Takes one request of the budget; a request over it is dropped with a line within the
    // client's line budget.
    bool withinBudget(int clientId, Client& client, RequestBudget& budget, const char* what);
    // The simulation event again (the client wants the clock), within the client's budget.
    void answerClockRequest(int clientId, Client& client);

    ClientTable mClients;
    std::map<std::string, AddressLog> mAddressLogs;
    // The quota of lives logged in full that all addresses share (see AddressLog), and the budget
    // of lines about them all (the program's, else the server's own; the transport's lines too).
    RequestBudget mSharedLives{kLoggedLivesAtOnce, kSharedLoggedLivesPerMinute / 60.0};
    zarn::PeerLineBudget mOwnPeerLines;
    zarn::PeerLineBudget* mPeerLines =
        zarn::PeerLineBudget::program() ? zarn::PeerLineBudget::program() : &mOwnPeerLines;
    // The earliest time (seconds on the clock) a client's time to answer the challenge ends.
    double mNextAnswerDue = std::numeric_limits<double>::infinity();
    // The address's entry (made, and the table kept within its bound, when there is none).
    AddressLog& addressLog(const std::string& address, double now);
    // Whether the lines of the client's connection are written (see zarn::SilencedLines).
    bool lifeLogged(int clientId) const;
    // The budget that the lines about a client pass while it has not joined, not having answered
    // the challenge (its connection, its close, its statistics; see zarn::PeerLineBudget::Lines);
    // null once it has answered (or for no client).
    zarn::PeerLineBudget* strangerLines(int clientId) const;
    // The times of the wrong remote-admin passwords of each client address within the last minute.
    std::map<std::string, std::deque<double>> mRemoteCommandFailures;  // seconds on the clock

    zarn::io::INetServer* mNetServer = nullptr;
    int32_t mClientIds = 0;  // the ids 0 ... mClientIds - 1 the transport gives its clients
    const zarn::Clock* mClock;
    int32_t mPort = 14567;
    std::vector<unsigned char> mReceiveBuffer;
    InfoBuffer mInfoBuffer;
    std::string mStateString;
    int32_t mFrameCount = 0;
    float mFrameTime = 0.0f;
    std::list<QVPlayer*> mPendingRemovals;
    std::list<std::pair<int32_t, int32_t>> mPendingDisconnects;
    // Kicks, the tagged player and the polls (map, kick player, kick team player).
    std::list<int> mPendingKicks;
    int mTagPlayerId = -1;
    enum { kMapVote, kKickVote, kKickTeamVote };
    Vote mVotes[3];
    float mVotingTime = 60.0f;
    // Issues the poll of the kind when it is enabled and none runs, then lays the vote.
    bool castVote(int kind, int voter, int option);
    int32_t mReceivingId = -1;                             // the connection whose payload is being taken apart
    std::unique_ptr<ClientConnection> mRetiredConnection;  // closed while its payload was read
    bool mRetiredStranger = false;                         // ... before it had joined
    bool mSimulationActive = false;
    std::string mGameLevelPath;
    std::string mGameStartup;
    uint32_t mGameInfo = 0;
    std::array<DeferredDamageSet, 2> mDeferredDamage;
    int32_t mDeferredDamageIndex = 0;
    bool mConFilesOk = false;
    uint8_t mConFilesCheck = 0;  // the level's content-file check byte, sent to each accepted client
    bool mRestartRequested = false;
    bool mFirstPreGame = true, mFirstEndGame = true;
    float mWaveCountdown = 0;
    int32_t mPreviousCampaignScores = 0;
    std::list<zarn::Pos3> mDebugLineStarts, mDebugLineEnds;
    std::list<uint32_t> mDebugLineColors;
    GhostManager::StateMaskList mStateMaskList;
    std::vector<zarn::io::NetworkableDescriptor*> mRelevantDescriptors;
    SampledDescriptors mSampledDescriptors;
    // The relevant objects and the living players' vehicles, the same for every client.
    ScopedObjects mScopedObjects;
    std::vector<ScopedVehicle> mScopedVehicles;
    bool mInSendingPass = false, mScopedObjectsTaken = false;
    SendPassTime mSendPassTime;
    // The scoped object of the descriptor; false when it has no component or object.
    static bool takeScopedObject(zarn::io::NetworkableDescriptor* descriptor, ScopedObject& out);
    // The living players' ghosted vehicles with their teams, in the player manager's order.
    void takeScopedVehicles();
    float mTimeSyncTimer = 0.0f;  // the first update of the connections synchronises at once
    TeamKillRules mTeamKillRules;
    // Spawning
    inline static int32_t sSpawnAttemptCounter = 2;  // one for the whole process
    // Scoring, damage, kills and collisions
    std::list<int32_t> mDeactivatedBots;
};

}  // namespace vosk::qv
