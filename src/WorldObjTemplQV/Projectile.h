#pragma once
// Projectiles: the bundles a firearm launches and takes back into its pool again and again. So far
// what their replication needs: the flight state (active, dead, detonated), the shooter's id and
// team, the start position, the activation counter, and the life cycle that activates, detonates and
// resets a projectile. A projectile whose template has damage type 3 places a scout camera.
#include <cstdint>

#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "WorldObjTemplQV/IPlayerControlObject.h"
#include "WorldObjTemplQV/ProjectileShooter.h"

namespace vosk::zarn::world {

class ProjectileTemplate;

// Template messages of projectiles: the end of the life time, and the removal after a detonation.
inline constexpr TemplateMessage kProjectileLifeTimeMessage = 21;
inline constexpr TemplateMessage kProjectileRemoveMessage = 23;
// The damage type of the projectile that places a scout camera.
inline constexpr int kScoutCameraDamageType = 3;

class Projectile : public Bundle, public IProjectileShooter {
public:
    // Inactive, not dead, hidden (object flag 0x1).
    explicit Projectile(const ProjectileTemplate* objectTemplate);

    // The simple object's init; a replicated projectile then counts as dead until activated.
    void init() override;
    // Marks it dead, destroys it and takes a scout camera out of the game's list.
    void destroy() override;
    void handleMessage(TemplateMessage message, IPlayer* player) override;
    // A component of class CID_ProjectileNetworkable when the template names a networkable info.
    void initNetworkableComp() override;

    // Sets it flying: nothing when it is active; else alive, not detonated, player id -1, shown, its
    // physics reset, and the activation counter one up.
    void activate();
    // Nothing when dead; else dead and detonated; a replicated projectile is reset 0.2 s later by
    // message 23, any other at once.
    void detonate();
    // Back into the pool: nothing unless active; hidden and dead; one without networkable component
    // is destroyed; else its messages are dropped, a scout camera leaves the game's list, it becomes
    // inactive and the armour holder's collision list is cleared.
    void resetProjectile();

    bool isActive() const { return mActive; }
    // Dead: not flying (reset, detonated or destroyed, or replicated and not yet activated).
    bool isDead() const { return mDead; }
    bool isDetonated() const { return mDetonated; }
    int getPlayerId() const { return mPlayerId; }
    int getShooterPlayerId() const override { return mPlayerId; }
    void setPlayerId(int id) { mPlayerId = id; }
    int getTeam() const { return mTeam; }
    void setTeam(int team) { mTeam = team; }
    const Vec3& getStartPos() const { return mStartPos; }
    void setStartPos(const Vec3& position) { mStartPos = position; }
    int getActivationCounter() const { return mActivationCounter; }
    int getDamageType() const;
    const ProjectileTemplate* getProjectileTemplate() const;

protected:
    ~Projectile() override = default;

private:
    int mPlayerId = -1;
    bool mActive = false;
    bool mDead = false;
    bool mDetonated = false;
    int mTeam = 0;
    Vec3 mStartPos{0.0f, 0.0f, 0.0f};
    int mActivationCounter = 0;
};

// Projectile templates: bundle templates whose objects are projectiles, with their damage type (1
// explosive, 3 scout camera).
class ProjectileTemplate : public BundleTemplate {
public:
    ProjectileTemplate() = default;

    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_ProjectileTemplate; }
    void* queryImplementation(uint32_t classId) override;
    // A new projectile with its children; null after "mem err".
    IObject* createObject() const override;

    int getDamageType() const { return mDamageType; }
    void setDamageType(int type) { mDamageType = type; }

private:
    int mDamageType = 0;
};

}  // namespace vosk::zarn::world
