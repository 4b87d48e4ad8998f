#pragma once
// The AI's collision handler as the game and the rest of the AI reach it. The game tells it of
// every shot fired, every projectile that strikes something or ends, every miss and every damage
// a projectile does; the bots ask it about the tracked projectile of their last shot. Header-only:
// the game server, the projectiles and the bots call through `instance` without needing a symbol
// of the AI library; the firearms tell it of their shots as the listener of their own folder. The
// AI main object makes the handler; `instance` is null until then.
#include "AIUtils/AISingleton.h"
#include "Engine/Math/Vector.h"
#include "WorldObjTemplQV/IProjectileFireListener.h"

namespace vosk::zarn::world {
class IObject;
class IPlayer;
class Projectile;
}  // namespace vosk::zarn::world

namespace vosk::qv::ai {

class IAIObject;

class IAICollisionHandler : public zarn::world::IProjectileFireListener {
public:
    IAICollisionHandler() {
        registerSingleton(instance, this, "AI/IAICollisionHandler", __LINE__, "!instance", "Singleton already created");
        IProjectileFireListener::instance = this;
    }
    virtual ~IAICollisionHandler() {
        instance = nullptr;
        IProjectileFireListener::instance = nullptr;
    }
    IAICollisionHandler(const IAICollisionHandler&) = delete;
    IAICollisionHandler& operator=(const IAICollisionHandler&) = delete;

    // A projectile struck the target, or the ground when the target is null.
    virtual void handleCollision(zarn::world::IObject* /*projectile*/, zarn::world::IObject* /*target*/,
                                 const zarn::Vec3& /*position*/) {}
    // The projectile detonated or went back to its pool.
    virtual void handleProjectileTimeout(zarn::world::IObject* /*projectile*/) {}
    // A projectile was fired.
    virtual void handleProjectileFire(zarn::world::IObject* /*projectile*/) {}
    void projectileFired(zarn::world::IObject* projectile) final { handleProjectileFire(projectile); }
    // The attacker's projectile (its object template's id; all ones for none) damaged the object.
    virtual void handleProjectileDamage(zarn::world::IObject* /*damaged*/, float /*damage*/, int /*attackerPlayerId*/,
                                        unsigned int /*projectileTemplateId*/, zarn::Vec3 /*position*/) {}
    // The player's projectile (its object id) struck ground or water at the position.
    virtual void handleProjectileMiss(int /*playerId*/, int /*projectileId*/, const zarn::Vec3& /*position*/) {}
    // A shot of the player landed at the position (the projectile may be null for a shot the AI
    // only simulated): the bots near it learn of the fire.
    virtual void handleProjectileFire(const zarn::Pos3& /*position*/, zarn::world::Projectile* /*projectile*/,
                                      zarn::world::IPlayer* /*shooter*/) {}
    // An arcing or simulated shot of the shooter's object struck at the impact.
    virtual void handleIndirectProjectileHit(zarn::world::IPlayer* /*shooter*/, IAIObject* /*shooterObject*/,
                                             const zarn::Pos3& /*impact*/, int /*playerId*/) {}
    // Once per AI frame: follows every tracked projectile.
    virtual void updateBotProjectiles() {}
    // Stops every tracking; true.
    virtual bool reset() { return true; }

    // The bot's tracked projectile: whether it passed the target's point, the points before and
    // after the target, the target point and the highest point of its flight; and forgetting it.
    virtual bool botProjectilePassedPoint(int /*botId*/) const { return false; }
    virtual const zarn::Vec3& botProjectilePrePoint(int /*botId*/) { return mNoPoint; }
    virtual const zarn::Vec3& botProjectilePostPoint(int /*botId*/) { return mNoPoint; }
    virtual const zarn::Vec3& botProjectileTargetPoint(int /*botId*/) { return mNoPoint; }
    virtual float botProjectileMaxHeight(int /*botId*/) { return 0.0f; }
    virtual void removeBotProjectile(int /*botId*/) {}

    static IAICollisionHandler* getInstance() { return instance; }
    // The implementing object's IAICollisionHandler part; null while none exists.
    inline static IAICollisionHandler* instance = nullptr;

protected:
    zarn::Vec3 mNoPoint{0.0f, 0.0f, 0.0f};
};

}  // namespace vosk::qv::ai
