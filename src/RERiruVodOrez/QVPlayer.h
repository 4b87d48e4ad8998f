#pragma once
// The player record and the global game object: what the network manager and the player
// manager need so far.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv {

class ActionBuffer;

inline constexpr uint32_t IID_IGame = 120000;

// A player slot; answers IID_INetworkable with its networkable component.
class QVPlayer : public vosk::zarn::IBase {
public:
    virtual int getId() const = 0;
    // What the clients are told of a player when it is created (its name and bot flag are those of
    // the engine player it also is); a record that does not keep a value gives 0 or null.
    virtual uint16_t getNetworkId() const { return 0; }  // the player's own network id
    virtual int getSpawnGroup() const { return 0; }
    virtual zarn::world::IObject* getDefaultCamera() const { return nullptr; }
    // The soldier.
    virtual zarn::world::IObject* getDefaultVehicle() const { return nullptr; }
    // The queue of actions that the simulation takes the player's input from; null for a player
    // without one.
    virtual ActionBuffer* getActionBuffer() { return nullptr; }

    // The score-board values that the player manager reads: the side (1 or 2), the score, the
    // kills, the deaths and the seconds connected.
    int getTeam() const { return mTeam; }
    int getScore() const { return mScore; }
    int getKills() const { return mKills; }
    int getDeaths() const { return mDeaths; }
    double getTimeConnected() const { return mTimeConnected; }

protected:
    ~QVPlayer() = default;

    int mTeam = 0;
    int mScore = 0;
    int mKills = 0;
    int mDeaths = 0;
    double mTimeConnected = 0.0;
};

// The game's record of a player slot: the same object seen as the record, or null when the
// player is no game record.
inline QVPlayer* getQVPlayer(vosk::zarn::world::IPlayer* player) { return dynamic_cast<QVPlayer*>(player); }

// The game (base game or game server); answers IID_IGameServer on a server.
class IGame : public vosk::zarn::IBase {
public:
    // The frame's work of a game. A game without a transport server waits for nothing and
    // runs no steps.
    // Serves the game's sockets, waiting at most the given number of seconds.
    virtual void serverSingleThreadedTick(float /*seconds*/) {}
    // Runs the simulation step `steps` times (a count above 10 runs it once), then sends.
    virtual void update(int /*steps*/, float /*stepLength*/) {}
    // The game status: 2 end of game, 4 paused.
    virtual int getGameStatus() { return 0; }
    virtual void setGameStatus(int /*status*/) {}
    // The life cycle: init after creation, unload before the world's objects go, close last.
    virtual bool init() { return true; }
    virtual void unload() {}
    virtual void close() {}
    // 1 GPM_CTF, 2 GPM_CQ, 3 GPM_TDM, 4 GPM_COOP.
    virtual void setGamePlayMode(int mode) { mGamePlayMode = mode; }
    virtual int getGamePlayMode() const { return mGamePlayMode; }
    virtual void setReconnectPassword(const std::string& text) { mReconnectPassword = text; }
    // True on a level that runs the AI.
    virtual bool getIsAiLevel() { return false; }
    // Takes an object out of the world; the base game destroys it as any world object is.
    virtual void destroyObject(vosk::zarn::world::IObject* object) {
        if (object != nullptr) object->destroy();
    }
    // The collision damage rules for two objects that touched, and those for a projectile that hit
    // an object; the base game applies none.
    virtual void handleCollision(vosk::zarn::world::IObject* /*first*/, vosk::zarn::world::IObject* /*second*/,
                                 const vosk::zarn::Vec3& /*speed*/, const vosk::zarn::Vec3& /*secondVector*/,
                                 const vosk::zarn::Vec3& /*relativePosition*/, int /*firstMaterial*/,
                                 int /*secondMaterial*/) {}
    virtual void handleCollisionForProjectile(vosk::zarn::world::IObject* /*projectile*/,
                                              vosk::zarn::world::IObject* /*hit*/, const vosk::zarn::Vec3& /*speed*/,
                                              const vosk::zarn::Vec3& /*secondVector*/,
                                              const vosk::zarn::Vec3& /*relativePosition*/,
                                              int /*projectileMaterial*/, int /*hitMaterial*/) {}

protected:
    ~IGame() = default;
    int mGamePlayMode = 2;
    std::string mReconnectPassword;
};

// The global game object; null until the game layer creates it.
inline IGame* game = nullptr;

// Releases the current game, then creates one of the class (interface IID_IGame) into `game`;
// `game` stays null when that fails.
void setGame(uint32_t classId);

}  // namespace vosk::qv
