#pragma once
// The client game: the game of a program that joins a server. This program never connects: the
// connection and the local player stay null, the frame does nothing and most operations answer
// fixed values. What has behaviour: the requests a client sends (dropped without a connection),
// the collision effect, entering and leaving vehicles, the prediction of the local player's
// triggers, and the wait for a server.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Io/PlayerInput.h"
#include "RERiruVodOrez/Base/Game.h"
#include "REZudizUruruz/IGameClient.h"
#include "REZudizUruruz/IGameServer.h"
#include "REZudizUruruz/InfoBuffer.h"
#include "REZudizUruruz/RecordGame.h"
#include "REZudizUruruz/WaitServer.h"

namespace vosk::zarn::world {
class IPlayerControlObject;
}

namespace vosk::qv {

class ClientConnection;
class StreamableEvent;
struct PlayerAction;

// The messages the predicted triggers send to the player's vehicle.
inline constexpr int kPredictedFireMessage = 6;
inline constexpr int kPredictedAltFireMessage = 7;
inline constexpr int kPredictedReloadMessage = 8;
inline constexpr int kPredictedNumberKeyMessage = 9;  // 9 to 17 for the keys 1 to 9
// Bit of predictPlayerTriggers' flags: only the alternative fire and the number keys, and only
// in the default vehicle.
inline constexpr uint32_t kPredictOwnBodyOnly = 4;

class GameClient final : public RecordGame<Game>, public IGameClient, public zarn::RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    // The factory of CID_GameClient: no aggregation.
    static zarn::IBase* create(uint32_t iid, zarn::IBase* outer);

    GameClient();
    ~GameClient();
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    // The game for 1 and IID_IGame, the client interface for IID_IGameClient and
    // IID_IGameNetworked; adds no reference.
    zarn::IBase* queryInterface(uint32_t iid) const override;

    // ---- IGameNetworked ----
    void setConnectionType(ConnectionType) override {}
    ConnectionType getConnectionType() override { return m_connectionType; }
    float getPacketDropRatio() override { return 0.0f; }
    void setPacketDropRatio(float) override {}
    uint32_t getTime() override { return 0; }
    bool simulationActive() override { return m_simulationActive; }
    int disconnect(int) override { return 0; }
    std::string getStateString() override { return m_stateString; }
    InfoBuffer* getInfoBuffer() override { return &m_infoBuffer; }
    // Asks the server to let the local player die.
    void suicide(int) override;
    // setTeam(local player, team).
    void setTeam(int team) override;
    void confirmGhost(int, uint16_t) override {}
    void confirmReset(int) override {}
    bool voteMap(int) override { return true; }
    bool voteKickPlayer(int) override { return true; }
    bool voteKickPlayer(const std::string&) override { return true; }
    bool voteKickTeamPlayer(int) override { return true; }
    bool voteKickTeamPlayer(const std::string&) override { return true; }
    // Ask the server to forgive or punish the last team kill against the local player.
    void TKForgive() override;
    void TKPunish() override;

    // ---- IGameClient ----
    void setCommandRate(float) override {}
    float getCommandRate() override { return 0.0f; }
    int connectToServer(const std::string&, int, const std::string&, float) override { return kConnectOk; }
    void setClientsidePrediction(bool) override {}
    bool getClientsidePrediction() override { return m_clientsidePrediction; }
    void setClientsideSleepingPhysics(bool on) override { m_clientsideSleepingPhysics = on; }
    bool getClientsideSleepingPhysics() override { return m_clientsideSleepingPhysics; }
    void setClientsideSleepingPhysicsDist(float d) override { m_clientsideSleepingPhysicsDist = d; }
    float getClientsideSleepingPhysicsDist() override { return m_clientsideSleepingPhysicsDist; }
    int getConnectionStatus(zarn::io::ConnectionStatus&) override { return 0; }
    void setStatsGatheringEnabled(bool) override {}
    bool getStatsGatheringEnabled() override { return false; }
    std::string getUniqueSessionString() override { return m_uniqueSessionString; }
    void sayTeam(std::string&) override {}
    void sayAll(std::string&) override {}
    void localMessage(int) override {}
    void radioMessage(int) override {}
    bool handleCorrection(zarn::io::BitStream*, uint16_t, int, uint32_t, float) override { return true; }
    bool execRemoteCommand(const std::string&) override { return true; }
    void changeKit(QVPlayer*, uint8_t) override {}
    void clearReconnect() override { m_reconnect = false; }

    // ---- IGame: what the client replaces ----
    bool init() override { return true; }
    bool load() override { return true; }
    bool unload() override { return true; }
    bool close() override;
    int createPlayer(const std::string&, int, zarn::rend::IRenderView*, const zarn::Pos3&, bool) override { return -1; }
    void update(int, float) override {}
    bool simulateFrame(float) override { return true; }
    using Game::spawnPlayer;
    bool spawnPlayer(QVPlayer*) override { return true; }
    bool destroyObject(zarn::world::IObject*) override { return true; }
    bool changePlayerName(const std::string&) override { return true; }
    bool spawnObject(const std::string&, zarn::Pos3, zarn::Vec3) override { return false; }
    bool spawnObject(const std::string&) { return false; }
    zarn::world::IPlayerObject* spawnObject(const zarn::world::IObjectTemplate*, zarn::Pos3, zarn::Vec3) override {
        return nullptr;
    }
    void handleExplosion(zarn::Pos3, float, int, float, int, zarn::world::IArmor*, int, int, float,
                         zarn::world::IObject*, float, bool, bool) override {}
    void handlePickup(zarn::world::IPlayerObject*, zarn::world::IPlayer*, zarn::world::IPlayerObject*, bool) override {}
    void handleDrop(zarn::world::IPlayerObject*, zarn::world::IPlayer*, zarn::world::IPlayerObject*, bool) override {}
    void handleScore(QVPlayer*, zarn::world::ScoreMsg, QVPlayer*, int, int) override {}
    void toggleScoutCamera(uint32_t) override {}
    std::string getGameLevelPath() const override { return m_gameLevelPath; }
    // handleCollision with the same arguments.
    void handleCollisionForProjectile(zarn::world::IObject* a, zarn::world::IObject* b, const zarn::Vec3& first,
                                      const zarn::Vec3& second, const zarn::Vec3& third, int materialA,
                                      int materialB) override;
    // The collision effect of the two materials at the object (a, or b when a is null): chosen by
    // how squarely the two vectors meet (|second · first|, both normalised), played at the
    // object's position plus `third` along `second`, with the length of `first` as its speed.
    void handleCollision(zarn::world::IObject* a, zarn::world::IObject* b, const zarn::Vec3& first,
                         const zarn::Vec3& second, const zarn::Vec3& third, int materialA, int materialB) override;
    // Prints "entervehicbb:<template>:<radius>", then the player enters the player-control object
    // at or above the object (false without one). With `ownBody` the vehicle he then sits in
    // becomes his default vehicle. For a player of this program the vehicle's physics goes, the
    // object is enabled, and a soldier body is seen in first person.
    bool enterVehicle(QVPlayer* player, zarn::world::IPlayerObject* object, bool ownBody) override;
    // Asks the server for the spawn group (not 0) of the local player, with his kit.
    void setSpawnGroup(QVPlayer* player, int group) override;
    // Asks the server for the team (not -1) of the local player.
    void setTeam(QVPlayer* player, int team) override;

    // ---- The client's own members ----
    // The player-control object the player sits in lets him out (exitPlayer with `exitPlayer`,
    // else exit); physics of the vehicle left and of the one he is in then is switched as for
    // entering. False without a vehicle or player-control object.
    using Game::exitVehicle;
    bool exitVehicle(QVPlayer* player, bool exitPlayer);
    // By player id and the vehicle's network id. Without such a player: "Failed to set default
    // vehicle" (warning) and false / true and nothing done.
    bool setDefaultVehicle(int playerId, uint16_t objectId);
    bool setVehicle(int playerId, uint16_t objectId, bool ownBody);
    // The local player's trigger keys sent ahead of the server as messages to his vehicle: fire 6,
    // reload 8, alternative fire 7, number keys 9 to 17. With kPredictOwnBodyOnly only the
    // alternative fire and the number keys, and only in his default vehicle.
    void predictPlayerTriggers(QVPlayer* player, zarn::io::PlayerInput& input, uint32_t flags);
    // The player known to the client under the id; null (no player is ever known here).
    QVPlayer* findPlayer(uint8_t id);

    // The parts of a connected client this program has no use for: they answer and do nothing.
    QVPlayer* _createPlayer(int, const std::string&) { return nullptr; }
    bool destroyPlayer(QVPlayer*) { return true; }
    bool destroyPlayer(int) { return true; }
    bool _destroyObject(zarn::world::IObject*) { return true; }
    bool _destroyObject(int) { return true; }
    bool createObject(uint32_t, zarn::Vec3&, zarn::Vec3&, uint16_t) { return true; }
    bool predict(float) { return true; }
    bool sendPlayerAction(PlayerAction&) { return true; }
    bool storeAndSendPlayerAction(QVPlayer*, PlayerAction&) { return true; }
    bool updatePlayers(float) { return true; }
    bool updatePlayersPhysics(float) { return true; }
    bool updatePlayersCollisions(float) { return true; }
    bool handleGameEventManagerEvent() { return true; }
    bool handleStringManagerEvent() { return true; }
    bool handleDownloadManagerEvent() { return true; }
    void setClientPacketSize(int) {}
    void destroyAllObjects() {}
    void processReceivedPackets(float) {}
    void processGameStateAndSendPackets(int, float) {}
    void reconnectToServerUpdate(float) {}
    void updateStateString() {}
    void updateListener(float) {}

    // The connection and the player of a client that has joined a server. This program's client
    // never joins, so nothing here calls it; a test gives them to read the requests that go out.
    void attachConnection(ClientConnection* connection, QVPlayer* localPlayer) {
        m_connection = connection;
        m_localPlayer = localPlayer;
    }

    int getPort() const { return m_port; }
    WaitServer& getWaitServer() { return m_waitServer; }
    // Whether the trigger prediction handles the camera keys: never in this program, which draws
    // nothing.
    bool getCameraKeysActive() const { return m_flags[1]; }

private:
    // Adds the request to the game events of the connection; nothing without one.
    bool sendToServer(const StreamableEvent& event);

    ConnectionType m_connectionType = CTConnecting;
    ClientConnection* m_connection = nullptr;
    QVPlayer* m_localPlayer = nullptr;
    int32_t m_port = 14567;
    std::map<uint8_t, QVPlayer*> m_players;
    InfoBuffer m_infoBuffer;
    std::string m_stateString;
    bool m_simulationActive = false;
    bool m_clientsidePrediction = true;
    std::string m_gameLevelPath;
    std::string m_uniqueSessionString;
    bool m_clientsideSleepingPhysics = false;
    float m_clientsideSleepingPhysicsDist = 50.0f;
    bool m_reconnect = false;
    WaitServer m_waitServer;
    // Nothing here sets them; while the second is clear the trigger prediction leaves the camera
    // keys alone.
    std::array<bool, 5> m_flags{};
};

}  // namespace vosk::qv
