#pragma once
// The game interface: what the start-up, the command bindings, the AI and the world reach the one
// game object through. The game base (Game.h) gives every operation its default behaviour.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"
#include "RERiruVodOrez/GameEnums.h"

namespace vosk::zarn::world {
class IObject;
class IObjectTemplate;
class IPlayerObject;
}  // namespace vosk::zarn::world

namespace vosk::qv {

class QVPlayer;

inline constexpr uint32_t IID_IGame = 120000;
inline constexpr uint32_t CID_Game = 121001;  // abstract: never registered
inline constexpr uint32_t CID_GameClientServer = 121004;  // never registered


class IGame : public vosk::zarn::IBase {
public:
    // The life cycle: init after creation, load for the level, unload before the world's objects
    // go, close last.
    virtual bool init() = 0;
    virtual bool load() = 0;
    virtual bool unload() = 0;
    virtual bool close() = 0;
    // Runs the simulation step `steps` times, then sends.
    virtual void update(int steps, float stepTime) = 0;
    // The objects made by the last spawn of several objects.
    virtual std::vector<zarn::world::IObject*>& spawnMultipleObjects(const zarn::world::IObjectTemplate* objectTemplate,
                                                                     int count) = 0;
    // The collision damage rules for two objects that touched, and those for a projectile that hit
    // an object.
    virtual void handleCollisionForProjectile(zarn::world::IObject* projectile, zarn::world::IObject* hit,
                                              const zarn::Vec3& speed, const zarn::Vec3& secondVector,
                                              const zarn::Vec3& relativePosition, int projectileMaterial,
                                              int hitMaterial) = 0;
    virtual void handleCollision(zarn::world::IObject* first, zarn::world::IObject* second, const zarn::Vec3& speed,
                                 const zarn::Vec3& secondVector, const zarn::Vec3& relativePosition,
                                 int firstMaterial, int secondMaterial) = 0;
    // Takes an object out of the world.
    virtual void destroyObject(zarn::world::IObject* object) = 0;
    virtual bool enterVehicle(QVPlayer* player, zarn::world::IPlayerObject* vehicle, bool force) = 0;
    virtual bool exitVehicle(QVPlayer* player) = 0;
    virtual int32_t getGameStatus() = 0;
    virtual void setGameStatus(int32_t status) = 0;
    virtual std::string getGameLevelPath() const = 0;
    virtual void setGamePlayMode(GamePlayMode mode) = 0;
    virtual GamePlayMode getGamePlayMode() = 0;
    virtual std::list<zarn::world::IObject*>& getScoutCameraList() = 0;
    virtual std::map<int32_t, std::string>& getKits() = 0;
    virtual int32_t getCurrentInputIndex() = 0;
    virtual void setTimeAllowedOutSideWorld(uint8_t seconds) = 0;
    virtual uint8_t getTimeAllowedOutSideWorld() = 0;
    virtual void setIsAiLevel(bool on) = 0;
    virtual bool getIsAiLevel() const = 0;
    virtual void setUseActiveCombatArea(bool on) = 0;
    virtual bool getUseActiveCombatArea() = 0;
    virtual void setActiveCombatArea(float a, float b, float c, float d) = 0;
    virtual void getActiveCombatArea(float* a, float* b, float* c, float* d) = 0;
    virtual float getMaxNameTagDistance() = 0;
    virtual float getMaxNameTagDistanceScoop() = 0;
    virtual const std::string& getRemoteConsolePassword() = 0;
    virtual bool getRemoteConsoleActive() = 0;
    virtual void changeKit(QVPlayer* player, uint8_t kit) = 0;
    virtual void setRandomNames(bool on) = 0;
    virtual bool getRandomNames() = 0;
    virtual int32_t getMinNrOfPlayers() = 0;
    virtual bool getMinNrOfPlayersUsed() = 0;
    virtual void setMaxNrOfPlayers(int count) = 0;
    virtual int32_t getMaxNrOfPlayers() = 0;
    virtual void setTimeLimit(uint32_t seconds) = 0;
    virtual uint32_t getTimeLimit() = 0;
    virtual void setReconnectPassword(const std::string& text) = 0;
    virtual std::string getReconnectPassword() = 0;
    virtual void setLevelCheck(uint32_t value) = 0;
    virtual uint32_t getLevelCheck() = 0;
    // Serves the game's sockets, waiting at most the given number of seconds.
    virtual void serverSingleThreadedTick(float seconds) = 0;

protected:
    ~IGame() = default;
};

// The global game object; null until setGame creates it.
inline IGame* game = nullptr;

// Releases the current game, then creates one of the class (interface IID_IGame) into `game`;
// `game` stays null when that fails.
void setGame(uint32_t classId);

}  // namespace vosk::qv
