#pragma once
// What the game rules tell the AI of shots, hits and misses, so that bots learn of them. The AI
// main object makes the handler; none exists until then. So far it follows the projectiles fired
// until they end or a level restarts; what the bots learn of them comes with the bots.
#include <algorithm>
#include <vector>

#include "AI/IAICollisionHandler.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv::ai {

// Every virtual operation is inline, so that the game server calling through the instance needs
// no symbol of the AI library.
class AICollisionHandler : public IAICollisionHandler {
public:
    AICollisionHandler() { m_instance = this; }
    ~AICollisionHandler() override {
        if (m_instance == this) m_instance = nullptr;
    }

    // The victim took the damage from the attacker's weapon (template id) at the position.
    virtual void handleProjectileDamage(zarn::world::IObject* /*victim*/, float /*damage*/, int /*attackerId*/,
                                        int /*templateId*/, zarn::Pos3 /*position*/) {}
    // A projectile struck the other object at the point.
    virtual void handleCollision(zarn::world::IObject* /*projectile*/, zarn::world::IObject* /*other*/,
                                 const zarn::Pos3& /*point*/) {}
    // The player's projectile (its object id) struck ground or water at the point.
    virtual void handleProjectileMiss(int /*playerId*/, unsigned /*projectileId*/, const zarn::Pos3& /*point*/) {}
    // A projectile was fired, and one has ended: the handler follows it until then.
    virtual void handleProjectileFire(zarn::world::IObject* projectile) {
        if (projectile != nullptr && std::find(mProjectiles.begin(), mProjectiles.end(), projectile) == mProjectiles.end())
            mProjectiles.push_back(projectile);
    }
    virtual void handleProjectileTimeout(zarn::world::IObject* projectile) {
        mProjectiles.erase(std::remove(mProjectiles.begin(), mProjectiles.end(), projectile), mProjectiles.end());
    }
    // Once per AI frame: advances what it follows.
    virtual void updateBotProjectiles() {}
    // Forgets every projectile (a level restarts); true.
    bool removeAllProjectiles() {
        mProjectiles.clear();
        return true;
    }

    size_t getProjectileCount() const { return mProjectiles.size(); }

    // The AI's handler; null when the AI does not exist.
    inline static AICollisionHandler* m_instance = nullptr;

private:
    // Not held: the game tells the handler when a projectile ends.
    std::vector<zarn::world::IObject*> mProjectiles;
};

}  // namespace vosk::qv::ai
