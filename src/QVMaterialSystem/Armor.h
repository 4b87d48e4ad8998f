/*
 * Holds one armour's state and settings behind the IArmor interface, with simple accessors inline
 * and the rules in a few methods. An armour is created from the static pool with one reference,
 * bound to its object by init(), and destroyed by the release() that brings the count to zero. Hit
 * points change through setHitPoints(), damage() and heal(), which run the private status() first
 * so that flags and stored value move together. Collisions arrive through collision() and
 * addColObject(), and update() ages both.
 */
#pragma once
// The armour: hit points with the critical and destroyed states, the messages that tell its
// object of each change (19 critical, 18 no longer critical, 20 destroyed), the collision list and
// the settings the object template hands over. Armours come from their own pool, whose blocks are
// the class's size.
#include "QVMaterialSystem/IArmor.h"

namespace vosk::zarn {
class IMemoryPool;
}

namespace vosk::zarn::world {

// Final because the pool's blocks have exactly this size: a derived class with more members would
// not fit, and operator new refuses larger requests.
class Armor final : public IArmor {
public:
    // Keeps a reference to its template's damage-effect levels.
    explicit Armor(const DamageEffectsMap& damageEffects) : mDamageEffects(damageEffects) {}
    // A copy would duplicate the reference count and the list of recent collisions, which belong
    // to one armour.
    Armor(const Armor&) = delete;
    Armor& operator=(const Armor&) = delete;

    // A block of the pool, or null after "mem err" on the error channel when the pool does not
    // exist.
    static void* operator new(size_t size) noexcept;
    // Runs after the destructor when release() deletes the armour, and hands the block back to the
    // pool; null is ignored.
    static void operator delete(void* block);
    // Creates and releases the pool.
    static void initMemory();
    // Armours should be gone by then: without a pool, operator delete can only write "mem err" and
    // leave the block alone.
    static void closeMemory();
    // Null before initMemory() and after closeMemory().
    static IMemoryPool* memoryPool() { return sMemoryPool; }

    int32_t addRef() override { return ++mRefCount; }
    // Returns the count left. At 0 the armour has been deleted and the pointer must not be used
    // again.
    int32_t release() override;
    IBase* queryInterface(uint32_t iid) const override;

    // The object is kept without taking a reference. status() sends it messages and update() reads
    // its position, so it has to stay alive while the armour is in use; both accept null.
    void init(IObject* object) override { mObject = object; }
    IObject* getObject() const { return mObject; }
    // Current hit points stay as they are, even above the new maximum; heal() is what applies the
    // limit. A value of 200 is stored as 128.
    void setMaxHitPoints(float value) override { mMaxHitPoints = value < 128.0f ? value : 128.0f; }
    float getMaxHitPoints() const override { return mMaxHitPoints; }
    void setHitPoints(float value) override;
    float getHitPoints() const override { return mHitPoints; }
    void damage(float amount) override;
    void heal(float amount) override;
    // Only stores the level: no flag is recomputed and no message is sent. status() compares
    // against it when the hit points next change, so it belongs before those changes.
    void setCriticalDamage(float value) override { mCriticalDamage = value; }
    float getCriticalDamage() const override { return mCriticalDamage; }
    // damage() subtracts its amount as given, without this factor.
    void setDamageMod(float value) override { mDamageMod = value; }
    float getDamageMod() const { return mDamageMod; }
    void setAngleMod(float value) override { mAngleMod = value; }
    float getAngleMod() const { return mAngleMod; }
    void setSpeedMod(float value) override { mSpeedMod = value; }
    float getSpeedMod() const { return mSpeedMod; }
    void setDamageFromWater(bool on) override { mDamageFromWater = on; }
    bool getDamageFromWater() const { return mDamageFromWater; }
    void setWaterDamageDelay(float seconds) override { mWaterDamageDelay = mWaterDamageTimer = seconds; }
    float getWaterDamageDelay() const { return mWaterDamageDelay; }
    void setLastHitMaterialIndex(int material) override;
    int getLastHitMaterialIndex() const override { return mLastHitMaterialIndex; }
    int getLastGroundHitMaterialIndex() const { return mLastGroundHitMaterialIndex; }
    bool update(float deltaTime) override;
    bool isSendingMessage() const override { return mSendingMessage; }
    void setExplosionRadius(float value) override { mExplosionRadius = value; }
    float getExplosionRadius() const { return mExplosionRadius; }
    void setExplosionMaterial(int material) override { mExplosionMaterial = material; }
    int getExplosionMaterial() const { return mExplosionMaterial; }
    void setExplosionDamage(float value) override { mExplosionDamage = value; }
    float getExplosionDamage() const { return mExplosionDamage; }
    void setExplosionForce(float value) override { mExplosionForce = value; }
    float getExplosionForce() const { return mExplosionForce; }
    void setExplosionForceMod(float value) override { mExplosionForceMod = value; }
    float getExplosionForceMod() const { return mExplosionForceMod; }
    void setExplosionForceMax(float value) override { mExplosionForceMax = value; }
    float getExplosionForceMax() const { return mExplosionForceMax; }
    bool isDestroyed() const override { return mDestroyed; }
    bool isCriticalDamaged() const override { return mCriticalDamaged; }
    // Ignored once the armour is destroyed.
    void setHpLostWhileCriticalDamage(float value) override;
    float getHpLostWhileCriticalDamage() const { return mHpLostWhileCriticalDamage; }
    void setHpLostWhileUpSideDown(float value) override { mHpLostWhileUpSideDown = value; }
    float getHpLostWhileUpSideDown() const { return mHpLostWhileUpSideDown; }
    void setHpLostWhileDamageFromWater(float value) override { mHpLostWhileDamageFromWater = value; }
    float getHpLostWhileDamageFromWater() const { return mHpLostWhileDamageFromWater; }
    // Holds until the end of the next update(), which then skips raising the last collision height
    // once and clears the mark.
    void collision() override { mCollided = true; }
    bool hasCollided() const { return mCollided; }
    void setCanBeRepairedAndDestroyed(bool on) override { mCanBeRepairedAndDestroyed = on; }
    bool getCanBeRepairedAndDestroyed() const { return mCanBeRepairedAndDestroyed; }
    // The way to lower the height again, since update() only ever raises it.
    void setLastCollisionHeight(float height) override { mLastCollisionHeight = height; }
    float getLastCollisionHeight() const override { return mLastCollisionHeight; }
    void setDeepWaterLevel(float value) override { mDeepWaterLevel = value; }
    float getDeepWaterLevel() const { return mDeepWaterLevel; }
    void setHpLostWhileDamageFromDeepWater(float value) override { mHpLostWhileDamageFromDeepWater = value; }
    float getHpLostWhileDamageFromDeepWater() const { return mHpLostWhileDamageFromDeepWater; }
    void setDamageFromDeepWater(bool on) override { mDamageFromDeepWater = on; }
    bool getDamageFromDeepWater() const { return mDamageFromDeepWater; }
    // Sets the running timer together with the delay, so a new delay starts from its full length.
    void setDeepWaterDamageDelay(float seconds) override { mDeepWaterDamageDelay = mDeepWaterDamageTimer = seconds; }
    float getDeepWaterDamageDelay() const { return mDeepWaterDamageDelay; }
    // The same object may be added twice; it then counts as listed until its later entry expires.
    // The pointer is kept without a reference and is only compared, not followed.
    void addColObject(IObject* object) override;
    bool isInColList(IObject* object) const override;
    // Making the indices equal empties the list. The old pointers stay in their slots but
    // isInColList() no longer reaches them.
    void clearColObjectList() override { mColStart = mColEnd = 0; }

    const DamageEffectsMap& getDamageEffects() const { return mDamageEffects; }

private:
    // Private, so outside code cannot delete an armour and has to go through release(). It needs
    // no virtual call there because the class is final.
    ~Armor() = default;
    // The state change for new hit points, run before they are stored.
    void status(float newHitPoints);

    // One pool shared by all armours.
    static inline IMemoryPool* sMemoryPool = nullptr;
    // One slot stays unused to tell a full ring from an empty one, so at most 15 objects are
    // listed.
    static constexpr int ColSlots = 16;

    // Starts at 1: the creator owns the first reference and gives it up with release().
    int32_t mRefCount = 1;
    // A reference, not a copy: the map has to outlive the armour.
    const DamageEffectsMap& mDamageEffects;
    IObject* mObject = nullptr;
    // -1 until a first hit is recorded.
    int mLastHitMaterialIndex = -1;
    int mLastGroundHitMaterialIndex = -1;
    bool mHitWater = false;
    // The starting value gives way in update() as soon as the object is found above -1 without a
    // collision.
    float mLastCollisionHeight = -1.0f;
    float mHitPoints = 10.0f;
    float mMaxHitPoints = 10.0f;
    float mDamageMod = 1.0f;
    float mAngleMod = 0.0f;
    float mSpeedMod = 0.05f;
    IObject* mColObjects[ColSlots] = {};
    // Seconds each entry lasts after the one before it has expired, not its own total time. Only
    // the oldest therefore needs counting down.
    float mColDelays[ColSlots] = {};
    // Oldest entry; mColEnd is the next free slot. Both wrap at ColSlots, so a list may run from
    // slot 14 over 15 to 0.
    int mColStart = 0;
    int mColEnd = 0;
    bool mDamageFromWater = false;
    float mWaterDamageTimer = 0.0f;
    float mWaterDamageDelay = 0.0f;
    // At the default 0 there is no separate critical stage: points above 0.001 are above the
    // level, and anything lower is destroyed.
    float mCriticalDamage = 0.0f;
    bool mSendingMessage = false;
    float mExplosionRadius = 0.0f;
    int mExplosionMaterial = 0;
    float mExplosionDamage = 0.0f;
    float mExplosionForce = 0.0f;
    float mExplosionForceMod = 0.0f;
    float mExplosionForceMax = 0.0f;
    // Destroyed implies critical: status() sets both flags together and clears this one whenever
    // it clears the other.
    bool mDestroyed = false;
    bool mCriticalDamaged = false;
    float mHpLostWhileCriticalDamage = 1.0f;
    float mHpLostWhileUpSideDown = 1.0f;
    float mHpLostWhileDamageFromWater = 1.0f;
    bool mCollided = false;
    // While true, setHitPoints() and heal() can revive a destroyed armour; damage() ignores a
    // destroyed one either way.
    bool mCanBeRepairedAndDestroyed = true;
    float mHpLostWhileDamageFromDeepWater = 1.0f;
    bool mDamageFromDeepWater = false;
    float mDeepWaterDamageTimer = 0.0f;
    float mDeepWaterDamageDelay = 0.0f;
    float mDeepWaterLevel = 0.0f;
};

}  // namespace vosk::zarn::world
