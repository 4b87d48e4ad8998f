#pragma once
// What the game objects ask of the game they run in: whether it is the server, the server's damage,
// the removal of an object, the players' cameras, teams and lives, the playing area, the
// replication of a vehicle position, the game status, scores, and the spawn groups and object
// spawners that control points serve. The game layer installs its host at start-up; without one the
// objects act as on a client without a game.
#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {

class ICameraObject;
class IObject;
class IObjectTemplate;
class IPlayer;
class IObjectSpawner;

class GameObjectHost {
public:
    // True on the game server.
    virtual bool isServer() = 0;
    // The server's damage to the target at the position: no attacker and no weapon.
    virtual void giveDamage(IObject* target, float amount, const Pos3& at) = 0;
    // The game takes the object out of the world.
    virtual void destroyObject(IObject* object) = 0;
    virtual void setCamera(IPlayer* player, ICameraObject* camera) = 0;
    // The player's team (0 for none) and whether he lives; 0 and false for a player the game does
    // not know.
    virtual int getTeam(IPlayer* player) = 0;
    virtual bool getIsAlive(IPlayer* player) = 0;
    // The player's ping in milliseconds as his record keeps it; 0 for a player the game does not know.
    virtual uint32_t getPing(IPlayer*) { return 0; }
    // The active combat area as minimum x and z, width and depth; false when the game uses none.
    virtual bool getActiveCombatArea(float& x, float& z, float& width, float& depth) = 0;
    // The ground material on which a vehicle takes the damage for leaving the playing area.
    virtual int getMaterialToGiveDamage() = 0;
    // Gives a vehicle position below the root its networkable component; false when it could not.
    virtual bool setPositionNetworkable(IObject* position) = 0;
    // The player's soldier (his record's default vehicle); null for none.
    virtual IObject* getDefaultVehicle(IPlayer*) { return nullptr; }
    // The camera the player's record returns him to when he leaves his soldier; null for none.
    virtual IObject* getDefaultCamera(IPlayer*) { return nullptr; }
    // The game's status: 1 playing, 3 pre-game; 0 without a game.
    virtual int getGameStatus() { return 0; }
    // The game's scoring of the score message for the player, with no other player.
    virtual void handleScore(IPlayer*, int /*scoreMessage*/) {}
    // The game's taking and dropping of an item by the player's soldier: a flag's holder is told
    // to the clients, then the item's own handlePickup or handleDrop runs.
    virtual void handlePickup(IObject* /*item*/, IPlayer*, IObject* /*soldier*/) {}
    virtual void handleDrop(IObject* /*item*/, IPlayer*, IObject* /*soldier*/) {}
    // Whether the player carries a flag; false for a player the game does not know.
    virtual bool getFlagHolder(IPlayer*) { return false; }
    virtual void setFlagHolder(IPlayer*, bool /*holds*/) {}
    // The spawn group's team becomes the team when the group exists and may change its team.
    virtual void setSpawnGroupTeam(int /*groupId*/, int /*team*/) {}
    // The player's statistics count a shot credited to the template id.
    virtual void addBulletsFired(IPlayer*, uint32_t /*templateId*/) {}
    // The server's special game event of the type for the player when he is a game player (0: the
    // refill notice).
    virtual void triggerSpecialGameEvent(int /*type*/, IPlayer*) {}
    // The object spawners that carry the spawner id, in the spawn-point manager's order; null for
    // none.
    virtual std::list<IObjectSpawner*>* getObjectSpawners(int /*spawnerId*/) { return nullptr; }
    // What object spawners ask of the game: the most players it takes; an object of the template
    // placed at the position with the rotation in degrees (null when none was made); the effect
    // played at a position; the clients told that the spawner with the object spawner id was used;
    // the spawn-point manager's lists of spawners by group id and its dummy geometry switch.
    virtual int getMaxNrOfPlayers() { return 0; }
    virtual IObject* spawnObject(const IObjectTemplate*, const Pos3&, const Vec3&) { return nullptr; }
    virtual void playEffect(const Pos3&, const IObjectTemplate*, const Vec3&) {}
    virtual void triggerObjectSpawner(unsigned /*objectSpawnerId*/) {}
    virtual void addObjectSpawner(int /*groupId*/, IObjectSpawner*) {}
    virtual void removeObjectSpawner(IObjectSpawner*) {}
    virtual bool getShowDummy() { return false; }
    virtual std::string getOSDummyGeometry() { return {}; }
    // The game's kit list: kit template names by kit number; null without a game.
    virtual const std::map<int32_t, std::string>* getKits() { return nullptr; }

    // The installed host, or null.
    static GameObjectHost* get() { return sInstance; }
    static void install(GameObjectHost* host) { sInstance = host; }

protected:
    ~GameObjectHost() = default;

private:
    inline static GameObjectHost* sInstance = nullptr;
};

// The host when it is the server's, else null.
inline GameObjectHost* serverHost() {
    GameObjectHost* host = GameObjectHost::get();
    return host != nullptr && host->isServer() ? host : nullptr;
}

}  // namespace vosk::zarn::world
