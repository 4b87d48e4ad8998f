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

namespace vosk::zarn {
class IMemoryPool;
}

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

    // The pool projectiles are made in: blocks of one projectile, 1024 to a chunk, a full pool
    // chaining another chunk. Made by the game object module's init.
    static IMemoryPool* mMemoryPool;
    static void initMemory();

    // ---- What a hit asks of the projectile ----
    // The object-template id of the weapon that fired it (-1: none).
    int getFireArmsToProjectile() const { return mFireArmsId; }
    void setFireArmsToProjectile(int templateId) { mFireArmsId = templateId; }
    // Whether a kill of a team mate by it still counts as a team kill: always without a time limit
    // (-1), else while the world time since its activation is below the template's limit.
    bool canTK() const;
    // The template's explosion force (150 without a template).
    float getForceOnExploaion() const;
    // The damage of the material at the position: the material's damage, lowered with the distance
    // from the start position by the template's fall-off.
    float getDamage(int material, const Pos3& position) const;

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
    int mFireArmsId = -1;
    double mActivationWorldTime = 0.0;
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

    // What the game server's hit and explosion rules read.
    bool getHasCollisionEffect() const { return mHasCollisionEffect; }
    void setHasCollisionEffect(bool on) { mHasCollisionEffect = on; }
    float getRadius() const { return mRadius; }
    void setRadius(float radius) { mRadius = radius; }
    int getMaterial2() const { return mMaterial2; }
    void setMaterial2(int material) { mMaterial2 = material; }
    float getYModOnExplosion() const { return mYModOnExplosion; }
    void setYModOnExplosion(float mod) { mYModOnExplosion = mod; }
    float getForceOnExplosion() const { return mForceOnExplosion; }
    void setForceOnExplosion(float force) { mForceOnExplosion = force; }
    // Seconds after activation during which a kill counts as a team kill; -1 for always.
    float getTimeToRemoveTK() const { return mTimeToRemoveTK; }
    void setTimeToRemoveTK(float seconds) { mTimeToRemoveTK = seconds; }
    // Damage fall-off: full damage up to distToStartLoseDamage, minDamage (a share) from
    // distToMinDamage on, linear between.
    float getMinDamage() const { return mMinDamage; }
    void setMinDamage(float share) { mMinDamage = share; }
    float getDistToStartLoseDamage() const { return mDistToStartLoseDamage; }
    void setDistToStartLoseDamage(float d) { mDistToStartLoseDamage = d; }
    float getDistToMinDamage() const { return mDistToMinDamage; }
    void setDistToMinDamage(float d) { mDistToMinDamage = d; }

private:
    int mDamageType = 0;
    bool mHasCollisionEffect = false;
    float mRadius = 10.0f;
    int mMaterial2 = -1;
    float mYModOnExplosion = 1.0f;
    float mForceOnExplosion = 150.0f;
    float mTimeToRemoveTK = -1.0f;
    float mMinDamage = 1.0f, mDistToStartLoseDamage = 0.0f, mDistToMinDamage = 0.0f;
};

}  // namespace vosk::zarn::world
