#pragma once
// What the game rules tell the AI of hits and misses, so that bots learn of them. None exists
// until the AI is loaded.
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv::ai {

class AICollisionHandler {
public:
    // The victim took the damage from the attacker's weapon (template id) at the position.
    virtual void handleProjectileDamage(zarn::world::IObject* /*victim*/, float /*damage*/, int /*attackerId*/,
                                        int /*templateId*/, zarn::Pos3 /*position*/) {}
    // A projectile struck the other object at the point.
    virtual void handleCollision(zarn::world::IObject* /*projectile*/, zarn::world::IObject* /*other*/,
                                 const zarn::Pos3& /*point*/) {}
    // The player's projectile (its object id) struck ground or water at the point.
    virtual void handleProjectileMiss(int /*playerId*/, unsigned /*projectileId*/, const zarn::Pos3& /*point*/) {}
    // A projectile was fired, and one has ended; the bots' handler follows them.
    virtual void handleProjectileFire(zarn::world::IObject* /*projectile*/) {}
    virtual void handleProjectileTimeout(zarn::world::IObject* /*projectile*/) {}

    // The AI's handler; null when the AI does not exist.
    inline static AICollisionHandler* m_instance = nullptr;

protected:
    ~AICollisionHandler() = default;
};

}  // namespace vosk::qv::ai
