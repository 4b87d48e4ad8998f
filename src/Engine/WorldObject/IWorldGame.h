#pragma once
// The running game as the engine's libraries reach it: the round's status, the level's folder, the
// collision and explosion rules, taking an object out of the world, and (on a game server) the
// ghosts of the networkables and the damage rules. The game layer implements both faces; the
// libraries below it call nothing else of the game.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::io {
class NetworkableDescriptor;
}

namespace vosk::qv {
// Answered by the running game when it serves clients; the answer is also a world::IWorldGameServer.
inline constexpr uint32_t IID_IGameServer = 120001;
}  // namespace vosk::qv

namespace vosk::zarn::world {

class IArmor;
class IObject;
class IWorldGameServer;

class IWorldGame : public IBase {
public:
    // The round's phase, a qv::GameStatus value (Engine/WorldObject/GameStatus.h).
    virtual int32_t getGameStatus() = 0;
    // The folder of the level that is loaded.
    virtual std::string getGameLevelPath() const = 0;
    virtual bool getIsAiLevel() const = 0;
    // Takes an object out of the world; false when nothing was done.
    virtual bool destroyObject(IObject* object) = 0;
    // The collision damage rules for a projectile that hit an object, and those for two objects
    // that touched.
    virtual void handleCollisionForProjectile(IObject* projectile, IObject* hit, const Vec3& speed,
                                              const Vec3& secondVector, const Vec3& relativePosition,
                                              int projectileMaterial, int hitMaterial) = 0;
    virtual void handleCollision(IObject* first, IObject* second, const Vec3& speed, const Vec3& secondVector,
                                 const Vec3& relativePosition, int firstMaterial, int secondMaterial) = 0;
    // An explosion at the position, with the values the damage rules read.
    virtual void handleExplosion(Pos3 position, float, int, float, int, IArmor* armor, int, int, float,
                                 IObject* exploder, float, bool, bool) = 0;
    // The face queryInterface(qv::IID_IGameServer) answers, as the damage and ghost rules reach it;
    // null when the game serves no clients. The frame asks for it on every object's update: the
    // game server answers itself, without the cross cast this one makes.
    virtual IWorldGameServer* getWorldGameServer();

protected:
    ~IWorldGame() = default;
};

class IWorldGameServer {
public:
    // A descriptor was registered as scopable (base priority above 0).
    virtual void addScopableGhost(io::NetworkableDescriptor* descriptor) = 0;
    // A descriptor is being removed.
    virtual void removeGhost(io::NetworkableDescriptor* descriptor) = 0;
    // A descriptor was registered as static.
    virtual void addStaticGhost(io::NetworkableDescriptor* descriptor) = 0;
    virtual bool getDebugDamage() = 0;
    // Applies damage to the target by the game server's damage rules (target, damage, attacker id and
    // team, weapon template id, hit position, extra value, kick-back allowed, may count as a team
    // kill); true when the hit was announced to the attacker.
    virtual bool giveDamage(IObject* target, float damage, int, int, int, Pos3 position, int, bool, bool) = 0;
    // The ground material whose ground gives damage.
    virtual uint8_t getMaterialToGiveDamage() = 0;

protected:
    ~IWorldGameServer() = default;
};

inline IWorldGameServer* IWorldGame::getWorldGameServer() {
    return dynamic_cast<IWorldGameServer*>(queryInterface(qv::IID_IGameServer));
}

// The running game; null while there is none. The game layer sets it through qv::game only, so it
// is always that game.
inline IWorldGame* currentGame = nullptr;

// The running game's server face, or null when there is no game or it serves no clients.
inline IWorldGameServer* currentGameServer() {
    return currentGame != nullptr ? currentGame->getWorldGameServer() : nullptr;
}

}  // namespace vosk::zarn::world
