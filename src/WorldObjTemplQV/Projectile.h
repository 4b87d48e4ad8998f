#pragma once
// Projectiles: the bundles a firearm launches and takes back into its pool again and again. A
// projectile has no flight step of its own (its physics node moves it); it decides when its life
// ends (time to live, collision rules, proximity fuse), plays its end effect, has the game server
// make its explosion, stretches its tracer, sticks to what it hits when sticky, and answers the
// damage questions of the game server's hit rules. A projectile whose template has damage type 3
// places a scout camera.
#include <cstdint>
#include <string>

#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/GeomBase/Distributions.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldPhysics/ProjectileShooter.h"

namespace vosk::zarn {
class IMemoryPool;
}

namespace vosk::zarn::world {

class ProjectileTemplate;
struct Material;

// Template messages of projectiles: the end of the life time, and the removal after a detonation.
inline constexpr TemplateMessage kProjectileLifeTimeMessage = 21;
inline constexpr TemplateMessage kProjectileRemoveMessage = 23;
// The damage type of the projectile that explodes, and of the one that places a scout camera.
inline constexpr int kExplosiveDamageType = 1;
inline constexpr int kScoutCameraDamageType = 3;
// The reference height of a proximity fuse that the next update step has still to fix.
inline constexpr float kProximityHeightUnset = -99999.0f;

class Projectile : public Bundle, public IProjectileShooter {
public:
    // Inactive, not dead, hidden (object flag 0x1) and out of the grid; fills the template's
    // references and hands the node the template's gravity modifier.
    explicit Projectile(const ProjectileTemplate* objectTemplate);

    // A block of the projectile pool, or null after "mem err".
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);

    // The simple object's init; a replicated projectile then counts as dead until activated.
    void init() override;
    // Marks it dead, destroys it and takes a scout camera out of the game's list.
    void destroy() override;
    // A stuck projectile whose object goes leaves it and returns to its pool instead of going
    // with it: its firearm still holds it.
    void immediateDestroy() override;
    void handleVisualUpdate(float, float) override {}
    // The tracer stretch and the proximity fuse; nothing with update bit 0x4 or when dead.
    void handleUpdate(float deltaTime, unsigned int updateMask) override;
    // The collision rules: water, the template's material, sticking, the object and collision
    // endings and the soldier's friendly-hit notice.
    bool handleCollision(IObject* other, const Vec3& speed, const Vec3& secondVector, const Vec3& relativePosition,
                         int ownMaterial, int otherMaterial) override;
    // 23 resets; else nothing when dead; 21 detonates with an on-time effect and resets otherwise.
    void handleMessage(TemplateMessage message, IPlayer* player) override;
    // A component of class CID_ProjectileNetworkable when the template names a networkable info.
    void initNetworkableComp() override;

    // Sets it flying: nothing when it is active; else alive, not detonated nor stuck, player id -1,
    // shown, its physics reset, its life time drawn and message 21 posted with it, the tracer and
    // proximity fuse joining the update list, and the activation counter one up.
    void activate();
    // Nothing when dead; else dead and detonated, the end effect; a replicated projectile is reset
    // 0.2 s later by message 23, any other at once; the AI is told.
    void detonate();
    // Back into the pool: nothing unless active; hidden, out of the grid and update list, dead, the
    // AI told; one without networkable component is destroyed; else a stuck one leaves its object,
    // its messages are dropped, a scout camera leaves the game's list, it becomes inactive and the
    // armour holder's collision list is cleared.
    void resetProjectile();
    // The life time left: a fresh draw of the template's time to live less the world time flown.
    float getTime() const;

    bool isActive() const { return mActive; }
    // Dead: not flying (reset, detonated or destroyed, or replicated and not yet activated).
    bool isDead() const { return mDead; }
    bool isDetonated() const { return mDetonated; }
    bool isStuck() const { return mStuck; }
    IObject* getStuckToObject() const { return mStuckTo; }
    float getReferenceHeight() const { return mReferenceHeight; }
    int getPlayerId() const { return mPlayerId; }
    int getShooterPlayerId() const override { return mPlayerId; }
    const IProjectileShooter* getProjectileShooter() const override { return this; }
    void setPlayerId(int id) { mPlayerId = id; }
    int getTeam() const { return mTeam; }
    void setTeam(int team) { mTeam = team; }
    const Pos3& getStartPos() const { return mStartPos; }
    void setStartPos(const Pos3& position) { mStartPos = position; }
    void setVelocity(float velocity) { mVelocity = velocity; }
    float getVelocity() const { return mVelocity; }
    int getActivationCounter() const { return mActivationCounter; }
    int getDamageType() const;
    const ProjectileTemplate* getProjectileTemplate() const;

    // The pool projectiles are made in: blocks of one projectile, 1024 to a chunk, a full pool
    // chaining another chunk. Made by the game object module's init; a second call keeps it.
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
    // The damage at the position: the template's material's damage (the material manager's for
    // `material` when the template has no material object), lowered with the distance from the
    // start position by the template's fall-off.
    float getDamage(int material, const Pos3& position) const;

protected:
    ~Projectile() override = default;

private:
    // The end effect (by the template or by material2 and the surface last hit) and, for an
    // explosive projectile, the game server's explosion.
    void startEndEffect();
    // Stretches the tracer; false when the projectile left the update list.
    void stretchTracer(const ProjectileTemplate& t);
    // True when a candidate near the projectile sets its proximity fuse off.
    bool proximityFuseFires(const ProjectileTemplate& t);
    // Attaches the projectile to the object it hit, in that object's frame.
    void stickTo(IObject* other, const Vec3& relativePosition);
    // Leaves the object it stuck to, its physics enabled again.
    void unstick();

    int mPlayerId = -1;
    bool mActive = false;
    bool mDead = false;
    bool mDetonated = false;
    bool mStuck = false;
    IObject* mStuckTo = nullptr;
    float mReferenceHeight = 0.0f;
    double mActivationExactTime = 0.0;
    double mActivationWorldTime = 0.0;
    int mTeam = 0;
    Pos3 mStartPos{0.0f, 0.0f, 0.0f};
    int mFireArmsId = -1;
    float mVelocity = 0.0f;
    int mActivationCounter = 0;
};

// Projectile templates: bundle templates whose objects are projectiles. Their settings say how long
// a projectile lives, what ends its flight, whether it explodes (damage type 1) or places a scout
// camera (3), how its damage falls off with distance, its effects, tracer stretch, proximity fuse,
// whether it sticks to what it hits and how long it may hurt team mates.
class ProjectileTemplate : public BundleTemplate {
public:
    // Drag 0; mobile, collision, response and point physics; collision group bit 8; its objects are
    // made outside the object grid and are pre-cached.
    ProjectileTemplate();

    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_ProjectileTemplate; }
    void* queryImplementation(uint32_t classId) override;
    // A new projectile in the projectile pool, with its children; null after "mem err".
    IObject* createObject() const override;
    // Stores the name, then has the geometry template manager look it up (loading it when needed).
    void setGeometry(const std::string& name) override;
    // The bundle template's lines, then the life time, the end effect, gravity, damage type, the two
    // materials, radius, the switches off their defaults and the proximity distance, in one write.
    bool makeScript(io::IStream* stream) override;

    bool getFadeOnDist() const { return mFadeOnDist; }
    void setFadeOnDist(bool on) { mFadeOnDist = on; }
    bool getUseMMOnEndEffect() const { return mUseMMOnEndEffect; }
    void setUseMMOnEndEffect(bool on) { mUseMMOnEndEffect = on; }
    bool getNoFFSound() const { return mNoFFSound; }
    void setNoFFSound(bool on) { mNoFFSound = on; }
    float getMinDist() const { return mMinDist; }
    void setMinDist(float d) { mMinDist = d; }
    float getMaxDist() const { return mMaxDist; }
    void setMaxDist(float d) { mMaxDist = d; }
    float getMinDistAlpha() const { return mMinDistAlpha; }
    void setMinDistAlpha(float a) { mMinDistAlpha = a; }
    float getMaxDistAlpha() const { return mMaxDistAlpha; }
    void setMaxDistAlpha(float a) { mMaxDistAlpha = a; }
    int getDamageType() const { return mDamageType; }
    void setDamageType(int type) { mDamageType = type; }
    float getGravityModifier() const { return mGravityModifier; }
    void setGravityModifier(float modifier) { mGravityModifier = modifier; }
    // The proximity fuse's distance; off unless above 0.
    float getExplodeNearEnemyDistance() const { return mExplodeNearEnemyDistance; }
    void setExplodeNearEnemyDistance(float d) { mExplodeNearEnemyDistance = d; }
    const std::string& getEndEffectTemplate() const { return mEndEffectTemplateName; }
    void setEndEffectTemplate(const std::string& name) { mEndEffectTemplateName = name; }
    const std::string& getStartEffectTemplate() const { return mStartEffectTemplateName; }
    void setStartEffectTemplate(const std::string& name) { mStartEffectTemplateName = name; }
    const RandomDistribution& getTimeToLive() const { return mTimeToLive; }
    void setTimeToLive(const RandomDistribution& value) { mTimeToLive = value; }
    // The explosion radius, kept as a float and given as a whole number cut toward 0 (the nearest
    // end of the range of whole numbers beyond it).
    int getRadius() const;
    void setRadius(int radius) { mRadius = float(radius); }
    // Damage fall-off: full damage up to distToStartLoseDamage, minDamage (a share) from
    // distToMinDamage on, linear between.
    float getMinDamage() const { return mMinDamage; }
    void setMinDamage(float share) { mMinDamage = share; }
    float getDistToStartLoseDamage() const { return mDistToStartLoseDamage; }
    void setDistToStartLoseDamage(float d) { mDistToStartLoseDamage = d; }
    float getDistToMinDamage() const { return mDistToMinDamage; }
    void setDistToMinDamage(float d) { mDistToMinDamage = d; }
    bool getHasCollisionEffect() const { return mHasCollisionEffect; }
    void setHasCollisionEffect(bool on) { mHasCollisionEffect = on; }
    bool getHasOnTimeEffect() const { return mHasOnTimeEffect; }
    void setHasOnTimeEffect(bool on) { mHasOnTimeEffect = on; }
    bool getInvisibleAtEndEffect() const { return mInvisibleAtEndEffect; }
    void setInvisibleAtEndEffect(bool on) { mInvisibleAtEndEffect = on; }
    bool getDieAfterColl() const { return mDieAfterColl; }
    void setDieAfterColl(bool on) { mDieAfterColl = on; }
    bool getDieAtObjectHit() const { return mDieAtObjectHit; }
    void setDieAtObjectHit(bool on) { mDieAtObjectHit = on; }
    bool getStopAtEndEffect() const { return mStopAtEndEffect; }
    void setStopAtEndEffect(bool on) { mStopAtEndEffect = on; }
    bool getInvisible() const { return mInvisible; }
    void setInvisible(bool on) { mInvisible = on; }
    bool getIsSticky() const { return mIsSticky; }
    void setIsSticky(bool on) { mIsSticky = on; }
    bool getDetonateOnWaterCollision() const { return mDetonateOnWaterCollision; }
    void setDetonateOnWaterCollision(bool on) { mDetonateOnWaterCollision = on; }
    float getForceOnExplosion() const { return mForceOnExplosion; }
    void setForceOnExplosion(float force) { mForceOnExplosion = force; }
    float getYModOnExplosion() const { return mYModOnExplosion; }
    void setYModOnExplosion(float mod) { mYModOnExplosion = mod; }
    int getMaterial2() const { return mMaterial2; }
    void setMaterial2(int material) { mMaterial2 = material; }
    bool getDamageOwner() const { return mDamageOwner; }
    void setDamageOwner(bool on) { mDamageOwner = on; }
    float getTracerScaler() const { return mTracerScaler; }
    void setTracerScaler(float scaler) { mTracerScaler = scaler; }
    // Seconds after activation during which a kill counts as a team kill; -1 for always.
    float getTimeToRemoveTK() const { return mTimeToRemoveTK; }
    void setTimeToRemoveTK(float seconds) { mTimeToRemoveTK = seconds; }
    // Set by no command; -1 until set.
    float getTimeToActivate() const { return mTimeToActivate; }
    void setTimeToActivate(float seconds) { mTimeToActivate = seconds; }

    // What the projectiles fill on construction and read: the material object of the template's
    // material and the two effect templates. Not owned; not refreshed once filled.
    const Material* getMaterialRef() const { return mMaterialRef; }
    const IObjectTemplate* getEndEffectTemplateRef() const { return mEndEffectTemplate; }
    const IObjectTemplate* getStartEffectTemplateRef() const { return mStartEffectTemplate; }
    // Fills the references still empty (the material once found; both effects while the start
    // effect is unknown).
    void fillReferences() const;

protected:
    ~ProjectileTemplate() override = default;

private:
    bool mFadeOnDist = false;
    bool mUseMMOnEndEffect = false;
    bool mNoFFSound = false;
    float mMinDist = 2.0f, mMaxDist = 10.0f, mMinDistAlpha = 1.0f, mMaxDistAlpha = 0.2f;
    int mDamageType = 0;
    float mGravityModifier = 1.0f;
    float mExplodeNearEnemyDistance = -1.0f;
    std::string mEndEffectTemplateName;
    mutable const IObjectTemplate* mEndEffectTemplate = nullptr;
    std::string mStartEffectTemplateName;
    mutable const IObjectTemplate* mStartEffectTemplate = nullptr;
    RandomDistribution mTimeToLive{CRD_UNIFORM, 3.0f, 0.0f, false};
    float mRadius = 10.0f;
    float mMinDamage = 1.0f, mDistToStartLoseDamage = 0.0f, mDistToMinDamage = 0.0f;
    bool mHasCollisionEffect = false;
    bool mHasOnTimeEffect = false;
    bool mInvisibleAtEndEffect = false;
    bool mDieAfterColl = true;
    bool mDieAtObjectHit = false;
    bool mStopAtEndEffect = false;
    bool mInvisible = false;
    bool mIsSticky = false;
    bool mDetonateOnWaterCollision = true;
    float mForceOnExplosion = 150.0f;
    float mYModOnExplosion = 1.0f;
    int mMaterial2 = -1;
    mutable const Material* mMaterialRef = nullptr;
    bool mDamageOwner = false;
    float mTracerScaler = 0.0f;
    float mTimeToRemoveTK = -1.0f;
    float mTimeToActivate = -1.0f;
};

}  // namespace vosk::zarn::world
