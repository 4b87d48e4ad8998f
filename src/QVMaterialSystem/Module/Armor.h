#pragma once
// The armour: hit points with the critical and destroyed states, the messages that tell its
// object of each change (19 critical, 18 no longer critical, 20 destroyed), the destroyed level of
// detail, the explosion at destruction, the damage-effect objects of the current level, periodic
// damage, the last hitter and the collision list. Armours come from their own pool, whose blocks
// are the class's size.
#include "QVMaterialSystem/IArmor.h"

namespace vosk::zarn {
class IMemoryPool;
}

namespace vosk::zarn::world {

class SoldierFace;

class Armor final : public IArmor {
public:
    // Effect objects tracked for the shown level at most.
    static constexpr int MaxActiveEffects = 32;
    // Armours per chunk of the pool.
    static constexpr int ArmorsPerChunk = 128;

    // Keeps a reference to its template's damage-effect levels.
    explicit Armor(const DamageEffectsMap& damageEffects) : mDamageEffects(&damageEffects) {}
    // The class factory's armour: reports "Not in use any more!" and has no damage-effect levels.
    Armor();
    Armor(const Armor&) = delete;
    Armor& operator=(const Armor&) = delete;

    // The class factory: refuses an outer object; null without the pool.
    static IBase* create(uint32_t iid, IBase* outer);

    // A block of the pool, or null after "mem err" on the error channel when the pool does not
    // exist.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);
    // Creates and releases the pool.
    static void initMemory();
    static void closeMemory();
    static IMemoryPool* memoryPool() { return sMemoryPool; }

    int32_t addRef() override { return ++mRefCount; }
    int32_t release() override;
    IBase* queryInterface(uint32_t iid) const override;

    void init(IObject* object) override {
        mObject = object;
        mSoldierKnown = false;
    }
    void setMaxHitPoints(float value) override { mMaxHitPoints = value < 128.0f ? value : 128.0f; }
    float getMaxHitPoints() const override { return mMaxHitPoints; }
    void setHitPoints(float value) override;
    float getHitPoints() const override { return mHitPoints; }
    void damage(float amount) override;
    void heal(float amount) override;
    void setCriticalDamage(float value) override { mCriticalDamage = value; }
    float getCriticalDamage() const override { return mCriticalDamage; }
    void setMaterial(int material) override { mMaterial = material; }
    int getMaterial() const override { return mMaterial; }
    void setDamageMod(float value) override { mDamageMod = value; }
    float getDamageMod() const override { return mDamageMod; }
    void setAngleMod(float value) override { mAngleMod = value; }
    float getAngleMod() const override { return mAngleMod; }
    void setSpeedMod(float value) override { mSpeedMod = value; }
    float getSpeedMod() const override { return mSpeedMod; }
    void setDamageFromWater(bool on) override { mDamageFromWater = on; }
    bool getDamageFromWater() const override { return mDamageFromWater; }
    void setWaterDamageDelay(float seconds) override { mWaterDamageDelay = mWaterDamageTimer = seconds; }
    float getWaterDamageDelay() const override { return mWaterDamageDelay; }
    void setLastHitMaterialIndex(int material) override;
    int getLastHitMaterialIndex() const override { return mLastHitMaterialIndex; }
    int getLastGroundHitMaterialIndex() const override { return mLastGroundHitMaterialIndex; }
    void setLastHitPlace(Vec3 place) override { mLastHitPlace = place; }
    Vec3 getLastHitPlace() const override { return mLastHitPlace; }
    void setLastHitPlayer(int playerId) override;
    int getLastHitPlayer() const override { return mLastHitPlayer; }
    void setLastHitCanTK(bool on) override { mLastHitCanTK = on; }
    bool getLastHitCanTK() const override { return mLastHitCanTK; }
    void setLastHitDamageType(int type) override { mLastHitDamageType = type; }
    int getLastHitDamageType() const override { return mLastHitDamageType; }
    IObject* getObject() const override { return mObject; }
    bool update(float deltaTime) override;
    bool isSendingMessage() const override { return mSendingMessage; }
    void setExplosionRadius(float value) override { mExplosionRadius = value; }
    float getExplosionRadius() const override { return mExplosionRadius; }
    void setExplosionMaterial(int material) override { mExplosionMaterial = material; }
    int getExplosionMaterial() const override { return mExplosionMaterial; }
    void setExplosionForce(float value) override { mExplosionForce = value; }
    float getExplosionForce() const override { return mExplosionForce; }
    void setExplosionForceMod(float value) override { mExplosionForceMod = value; }
    float getExplosionForceMod() const override { return mExplosionForceMod; }
    void setExplosionForceMax(float value) override { mExplosionForceMax = value; }
    float getExplosionForceMax() const override { return mExplosionForceMax; }
    void setSinkInToLandAfterDeathSpeed(float value) override { mSinkInToLandAfterDeathSpeed = value; }
    float getSinkInToLandAfterDeathSpeed() const override { return mSinkInToLandAfterDeathSpeed; }
    bool isDestroyed() const override { return mDestroyed; }
    bool isCriticalDamaged() const override { return mCriticalDamaged; }
    void setHpLostWhileCriticalDamage(float value) override;
    float getHpLostWhileCriticalDamage() const override { return mHpLostWhileCriticalDamage; }
    void setHpLostWhileUpSideDown(float value) override { mHpLostWhileUpSideDown = value; }
    float getHpLostWhileUpSideDown() const override { return mHpLostWhileUpSideDown; }
    void setHpLostWhileDamageFromWater(float value) override { mHpLostWhileDamageFromWater = value; }
    float getHpLostWhileDamageFromWater() const override { return mHpLostWhileDamageFromWater; }
    void collision() override { mCollided = true; }
    void setCanBeRepairedAndDestroyed(bool on) override { mCanBeRepairedAndDestroyed = on; }
    bool getCanBeRepairedAndDestroyed() const override { return mCanBeRepairedAndDestroyed; }
    bool getCollisionWithWater() override;
    void setLastCollisionHeight(float height) override { mLastCollisionHeight = height; }
    float getLastCollisionHeight() const override { return mLastCollisionHeight; }
    void setDeepWaterLevel(float value) override { mDeepWaterLevel = value; }
    float getDeepWaterLevel() const override { return mDeepWaterLevel; }
    void setHpLostWhileDamageFromDeepWater(float value) override { mHpLostWhileDamageFromDeepWater = value; }
    float getHpLostWhileDamageFromDeepWater() const override { return mHpLostWhileDamageFromDeepWater; }
    void setDamageFromDeepWater(bool on) override { mDamageFromDeepWater = on; }
    bool getDamageFromDeepWater() const override { return mDamageFromDeepWater; }
    void setDeepWaterDamageDelay(float seconds) override { mDeepWaterDamageDelay = mDeepWaterDamageTimer = seconds; }
    float getDeepWaterDamageDelay() const override { return mDeepWaterDamageDelay; }
    void addColObject(IObject* object) override;
    IObject* const* getColObjectList() const override { return mColObjects; }
    void clearColObjectList() override { mColStart = mColEnd = 0; }
    bool isInColList(IObject* object) const override;
    void setTimeToLiveAfterDeath(float seconds) override { mTimeToLiveAfterDeath = seconds; }
    float getTimeToLiveAfterDeath() const override { return mTimeToLiveAfterDeath; }
    void setExplosionDamage(float value) override { mExplosionDamage = value; }
    float getExplosionDamage() const override { return mExplosionDamage; }

    // Switches the destroyed level of detail of the object's level-of-detail child on or off, when
    // that child's selector has one.
    void setUseDestroyedLod(bool on);
    // The effects of the level: above 0 the smallest level at least it; else exactly it, else
    // level 0; null when there is none.
    const DamageEffects* getEffect(int level) const;
    // Shows the effects of the current state, removing those shown before.
    void playEffect();

    const DamageEffectsMap& getDamageEffects() const { return *mDamageEffects; }
    const DamageEffects* getCurrentEffects() const { return mCurrentEffects; }
    int getActiveEffectCount() const { return mActiveEffectCount; }
    bool hasCollided() const { return mCollided; }
    bool isInWater() const { return mInWater; }
    bool isInDeepWater() const { return mInDeepWater; }

private:
    ~Armor() = default;
    // The state change for new hit points, run before they are stored.
    void status(float newHitPoints);
    // The game server's damage rule for the armour's own periodic damage, with the warning line
    // of the damage debugging setting.
    void givePeriodicDamage(const char* kind, float setting, float amount);
    // The once-per-second checks of critical damage and of lying upside down.
    void periodicChecks();

    static inline IMemoryPool* sMemoryPool = nullptr;
    static constexpr int ColSlots = 16;

    int32_t mRefCount = 1;
    int mLastHitMaterialIndex = -1;
    int mLastGroundHitMaterialIndex = -1;
    bool mInWater = false;
    bool mHitWater = false;
    int mLastHitPlayer = -1;
    int mLastHitDamageType = -1;
    Vec3 mLastHitPlace = Vec3(0.0f, 0.0f, 0.0f);
    float mLastCollisionHeight = -1.0f;
    float mLastHitTimer = 0.0f;
    bool mLastHitCanTK = true;
    IObject* mObject = nullptr;
    // The soldier face of the object, looked up once it is first needed (a cast is dear on the
    // hit path, and the object's class never changes).
    SoldierFace* mSoldier = nullptr;
    bool mSoldierKnown = false;
    float mHitPoints = 10.0f;
    float mMaxHitPoints = 10.0f;
    int mMaterial = 0;
    float mDamageMod = 1.0f;
    float mAngleMod = 0.0f;
    float mSpeedMod = 0.05f;
    const DamageEffects* mCurrentEffects = nullptr;
    IObject* mColObjects[ColSlots] = {};
    float mColDelays[ColSlots] = {};
    int mColStart = 0;
    int mColEnd = 0;
    float mTimeToLiveAfterDeath = -1.0f;
    bool mDamageFromWater = false;
    float mWaterDamageTimer = 0.0f;
    float mPeriodicTime = 0.0f;
    float mWaterDamageDelay = 0.0f;
    float mCriticalDamage = 0.0f;
    bool mSendingMessage = false;
    float mExplosionRadius = 0.0f;
    int mExplosionMaterial = 0;
    float mExplosionDamage = 0.0f;
    float mExplosionForce = 0.0f;
    float mExplosionForceMod = 0.0f;
    float mExplosionForceMax = 0.0f;
    bool mDestroyed = false;
    bool mCriticalDamaged = false;
    float mSinkInToLandAfterDeathSpeed = 0.0f;
    float mHpLostWhileCriticalDamage = 1.0f;
    float mHpLostWhileUpSideDown = 1.0f;
    float mHpLostWhileDamageFromWater = 1.0f;
    bool mDestroyedEffectChosen = false;
    bool mCollided = false;
    bool mCanBeRepairedAndDestroyed = true;
    bool mInDeepWater = false;
    float mHpLostWhileDamageFromDeepWater = 1.0f;
    bool mDamageFromDeepWater = false;
    float mDeepWaterDamageTimer = 0.0f;
    float mDeepWaterDamageDelay = 0.0f;
    float mDeepWaterLevel = 0.0f;
    const DamageEffectsMap* mDamageEffects;
    int mActiveEffectIds[MaxActiveEffects] = {};
    int mActiveEffectCount = 0;
};

}  // namespace vosk::zarn::world
