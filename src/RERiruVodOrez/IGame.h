#pragma once
// The game interface: what the start-up, the command bindings, the AI and the world reach the one
// game object through. The game base (Game.h) gives most operations their default behaviour; the
// operations are declared in the order of the interface's table.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"
#include "RERiruVodOrez/GameEnums.h"
#include "Engine/WorldObject/GameStatus.h"
#include "Engine/WorldObject/IWorldGame.h"

namespace vosk::zarn::io {
struct PlayerInput;
}
namespace vosk::zarn::rend {
class IRenderView;
}
namespace vosk::zarn::world {
class IArmor;
class IObject;
class IObjectTemplate;
class IPlayer;
class IPlayerObject;
}  // namespace vosk::zarn::world

namespace vosk::qv {

class QVPlayer;

inline constexpr uint32_t IID_IGame = 120000;
inline constexpr uint32_t CID_Game = 121001;              // abstract: never registered
inline constexpr uint32_t CID_GameClientServer = 121004;  // never registered

// What the engine's libraries call of the game is declared in world::IWorldGame.
class IGame : public vosk::zarn::world::IWorldGame {
public:
    // The life cycle: init after creation, load for the level, unload before the world's objects
    // go, close last.
    virtual bool init() = 0;
    virtual bool load() = 0;
    virtual bool unload() = 0;
    virtual bool close() = 0;
    // A player that lives in this program (a local player or a bot); its id, or -1.
    virtual int createPlayer(const std::string& name, int team, zarn::rend::IRenderView* view,
                             const zarn::Pos3& position, bool isBot) = 0;
    virtual void removePlayer(int id) = 0;
    // The player record of the id, or null.
    virtual QVPlayer* getPlayer(int id) = 0;
    // Runs the simulation step `steps` times, then sends.
    virtual void update(int steps, float stepTime) = 0;
    // Appends a copy of the input to the player's input list, when it has one.
    virtual void addPlayerInput(int id, zarn::io::PlayerInput& input) = 0;
    virtual void handleDropChild(zarn::world::IObject* object) = 0;
    virtual void handlePickup(zarn::world::IPlayerObject* item, zarn::world::IPlayer* player,
                              zarn::world::IPlayerObject* picker, bool) = 0;
    virtual void handleDrop(zarn::world::IPlayerObject* item, zarn::world::IPlayer* player,
                            zarn::world::IPlayerObject* dropper, bool) = 0;
    // Places an object of the named template; true when one was made.
    virtual bool spawnObject(const std::string& templateName, zarn::Pos3 position, zarn::Vec3 rotation) = 0;
    // The objects made by the last spawn of several objects.
    virtual std::vector<zarn::world::IObject*>& spawnMultipleObjects(const zarn::world::IObjectTemplate* objectTemplate,
                                                                     int count) = 0;
    // Places an object of the template; the new object, or null.
    virtual zarn::world::IPlayerObject* spawnObject(const zarn::world::IObjectTemplate* objectTemplate,
                                                    zarn::Pos3 position, zarn::Vec3 rotation) = 0;
    virtual void setSpawnGroup(QVPlayer* player, int group) = 0;
    virtual void setTeamSkin(int team, const std::string& skin) = 0;
    virtual std::string getTeamSkin(int team) = 0;
    // An effect object of the template at the position, turned toward the direction; null on a
    // dedicated server.
    virtual zarn::world::IPlayerObject* playEffect(zarn::Pos3 position, const zarn::world::IObjectTemplate* effect,
                                                   zarn::Vec3 direction) = 0;
    virtual void handleScore(QVPlayer* scorer, zarn::world::ScoreMsg message, QVPlayer* other, int, int) = 0;
    virtual bool enterVehicle(QVPlayer* player, zarn::world::IPlayerObject* vehicle, bool force) = 0;
    virtual bool exitVehicle(QVPlayer* player) = 0;
    virtual void setGameStatus(int32_t status) = 0;
    virtual void setGamePlayMode(GamePlayMode mode) = 0;
    virtual GamePlayMode getGamePlayMode() = 0;
    virtual void placeScoutCamera(zarn::world::IObject* camera) = 0;
    virtual void removeScoutCamera(zarn::world::IObject* camera) = 0;
    virtual std::list<zarn::world::IObject*>& getScoutCameraList() = 0;
    virtual std::map<int32_t, std::string>& getKits() = 0;
    virtual std::string listPlayers() const = 0;
    virtual void toggleScoutCamera(uint32_t objectId) = 0;
    virtual int32_t getCurrentInputIndex() = 0;
    virtual void setTimeAllowedOutSideWorld(uint8_t seconds) = 0;
    virtual uint8_t getTimeAllowedOutSideWorld() = 0;
    virtual void setIsAiLevel(bool on) = 0;
    virtual bool killPlayer(int id) = 0;
    virtual void setUseActiveCombatArea(bool on) = 0;
    virtual bool getUseActiveCombatArea() = 0;
    virtual void setActiveCombatArea(float a, float b, float c, float d) = 0;
    virtual void getActiveCombatArea(float* a, float* b, float* c, float* d) = 0;
    virtual float getMaxNameTagDistance() = 0;
    virtual float getMaxNameTagDistanceScoop() = 0;
    // False, changing nothing, for a password longer than 8 characters.
    virtual bool enableRemoteAdmin(const std::string& password) = 0;
    virtual void disableRemoteAdmin() = 0;
    virtual const std::string& getRemoteConsolePassword() = 0;
    virtual bool getRemoteConsoleActive() = 0;
    virtual std::string listMaps() const = 0;
    virtual void changeKit(QVPlayer* player, uint8_t kit) = 0;
    virtual void addFirstNameOnTeam(uint32_t team, std::string name) = 0;
    virtual void addSecondNameOnTeam(uint32_t team, std::string name) = 0;
    // A name that no player has yet, for a bot of the team.
    virtual std::string getRandomNameForTeam(uint32_t team) = 0;
    virtual void setRandomNames(bool on) = 0;
    virtual bool getRandomNames() = 0;
    virtual int32_t getNumberOfTickets(uint32_t team) = 0;
    virtual int32_t getMinNrOfPlayers() = 0;
    virtual bool getMinNrOfPlayersUsed() = 0;
    virtual void setMaxNrOfPlayers(int count) = 0;
    virtual int32_t getMaxNrOfPlayers() = 0;
    // Renames the local human player; false when there is none.
    virtual bool changePlayerName(const std::string& name) = 0;
    virtual void setTimeLimit(uint32_t seconds) = 0;
    virtual uint32_t getTimeLimit() = 0;
    virtual void setReconnectPassword(const std::string& text) = 0;
    virtual std::string getReconnectPassword() = 0;
    virtual void setLevelCheck(uint32_t value) = 0;
    virtual uint32_t getLevelCheck() = 0;
    // Serves the game's sockets, waiting at most the given number of seconds; a datagram is read
    // as soon as it is there.
    virtual void serverSingleThreadedTick(float seconds) = 0;
    // The same within the frame's dedicated pause, where what comes may be gathered for a moment
    // (one wake and one read for several datagrams) and is answered within the pause.
    virtual void serverGatheringTick(float seconds) { serverSingleThreadedTick(seconds); }
    virtual int createAIPlayer(const std::string& name, int team, KitType kit, const zarn::Pos3& position) = 0;
    virtual int createUnspawnedAIPlayer(const std::string& name, int team) = 0;
    virtual bool simulateFrame(float stepTime) = 0;
    virtual void setTeam(QVPlayer* player, int team) = 0;
    virtual bool spawnPlayer(int id) = 0;
    // Sets the template the player spawns as; false for an unknown id.
    virtual bool spawnTemplateName(int id, const std::string& templateName) = 0;
    // The kit template of a team's kit type; the first setting of a kit stays.
    virtual void setKit(int team, int kit, const std::string& templateName) = 0;
    virtual bool spawnPlayer(QVPlayer* player) = 0;
    virtual void killPlayer(QVPlayer* player) = 0;

protected:
    ~IGame() = default;
};

// The global game object; null until setGame creates it. Setting it also sets the engine's
// world::currentGame, which holds it.
class GameSlot {
public:
    constexpr GameSlot() = default;
    GameSlot(const GameSlot&) = delete;
    GameSlot& operator=(const GameSlot&) = delete;
    GameSlot& operator=(IGame* running) {
        zarn::world::currentGame = running;
        return *this;
    }
    IGame* get() const { return static_cast<IGame*>(zarn::world::currentGame); }
    operator IGame*() const { return get(); }
    IGame* operator->() const { return get(); }
};
inline GameSlot game;

// Debug.animationTweakingEnabled: the soldiers' frame updates change animation speeds by the keys of
// the keyboard device while it is set.
inline bool g_animationTweakingEnabled = false;

// Releases the current game, then creates one of the class (interface IID_IGame) into `game`;
// `game` stays null when that fails.
void setGame(uint32_t classId);

}  // namespace vosk::qv
