#pragma once
// Simple object templates: the template kind behind most world objects. They hold the physics,
// geometry, armour, AI, portal and sound settings of an object kind, build the physics node,
// collision response and armour of every object made from them, keep the armour effects per
// damage level and write their settings back as script lines.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObjTemplBase/SimpleSoundTemplate.h"
#include "QVMaterialSystem/IArmor.h"

namespace vosk::zarn::world {

class ICompositeObject;

// The grip a collision response holds its object with.
enum PhysicsGripFlags : uint8_t {
    PGFNoGrip = 0,
    PGFContactGrip = 1,
    PGFRollGrip = 2,
    PGFEngineGrip = 4,
    PGFRollGripWhenOccupied = 8,
    PGFDummyGrip = 32,
    PGFEngineDummyGrip = 36,
    PGFStaticFriction = 128,
};

// The name of the grip's script constant; any other value is written as the contact grip after
// a warning.
std::ostream& operator<<(std::ostream& out, PhysicsGripFlags grip);

// Bits of the physics switches.
enum SimplePhysicsFlags : uint8_t {
    SPFHasMobilePhysics = 0x01,
    SPFHasCollisionPhysics = 0x02,
    SPFHasResponsePhysics = 0x04,
    SPFHasPointPhysics = 0x08,
    SPFIsBundable = 0x10,
    SPFHasDynamicShadow = 0x20,
    SPFHasDecalEmitter = 0x40,
};

class SimpleObjectTemplate : public ObjectTemplate, public SimpleSoundTemplate {
public:
    // Out of line: every member has its default, and the constructor is long enough that the
    // sources making a template should not each compile a copy.
    SimpleObjectTemplate();
    // Frees the damage-effect records.
    ~SimpleObjectTemplate() override;

    static IBase* create(uint32_t iid, IBase* outer);
    int32_t addRef() override { return ++mRefCount; }
    int32_t release() override;
    IBase* queryInterface(uint32_t iid) const override { return queryTemplateInterface(iid); }
    uint32_t getClassID() const override { return CID_SimpleObjectTemplate; }
    void* queryImplementation(uint32_t classId) override;
    IObject* createObject() const override;
    bool makeScript(io::IStream* stream) override;

    // The component builders, called while an object is built from the template.
    virtual void setGeometry(const std::string& name) { mGeometry = name; }
    virtual void setPhysicsComponent(IObject* object) const;
    virtual void removePhysicsComponent(IObject* object) const;
    virtual void setPhysicsNodeComponent(ICompositeObject* object) const;
    virtual void removePhysicsNodeComponent(ICompositeObject* object) const;
    virtual void setResponsePhysicsComponent(ICompositeObject* object) const;
    virtual void removeResponsePhysicsComponent(ICompositeObject* object) const;
    virtual void setArmorComponent(IObject* object) const;
    virtual void removeArmorComponent(IObject* object) const;

    // "MRMMesh:" and the name become the geometry name; the mesh name itself stays as it is.
    void setMesh(const std::string& name) { setGeometry("MRMMesh:" + name); }
    const std::string& getMesh() const { return mMesh; }
    const std::string& getGeometry() const { return mGeometry; }
    void setAITemplate(const std::string& name) { mAITemplate = name; }
    const std::string& getAITemplate() const { return mAITemplate; }
    void setDrag(float value) { mDrag = value; }
    float getDrag() const { return mDrag; }
    void setDragOffset(const Vec3& value) { mDragOffset = value; }
    const Vec3& getDragOffset() const { return mDragOffset; }
    void setMass(float value) { mMass = value; }
    float getMass() const { return mMass; }
    void setCenterOfMassOffset(const Vec3& value) { mCenterOfMassOffset = value; }
    const Vec3& getCenterOfMassOffset() const { return mCenterOfMassOffset; }
    void setInertiaModifier(const Vec3& value) { mInertiaModifier = value; }
    const Vec3& getInertiaModifier() const { return mInertiaModifier; }

    void setHasMobilePhysics(bool on) { setPhysicsFlag(SPFHasMobilePhysics, on); }
    bool getHasMobilePhysics() const { return (mPhysicsFlags & SPFHasMobilePhysics) != 0; }
    void setHasCollisionPhysics(bool on) { setPhysicsFlag(SPFHasCollisionPhysics, on); }
    bool getHasCollisionPhysics() const { return (mPhysicsFlags & SPFHasCollisionPhysics) != 0; }
    void setHasResponsePhysics(bool on) { setPhysicsFlag(SPFHasResponsePhysics, on); }
    bool getHasResponsePhysics() const { return (mPhysicsFlags & SPFHasResponsePhysics) != 0; }
    void setHasPointPhysics(bool on) { setPhysicsFlag(SPFHasPointPhysics, on); }
    bool getHasPointPhysics() const { return (mPhysicsFlags & SPFHasPointPhysics) != 0; }
    void setIsBundable(bool on) { setPhysicsFlag(SPFIsBundable, on); }
    bool getIsBundable() const { return (mPhysicsFlags & SPFIsBundable) != 0; }
    void setHasDynamicShadow(bool on) { setPhysicsFlag(SPFHasDynamicShadow, on); }
    bool getHasDynamicShadow() const { return (mPhysicsFlags & SPFHasDynamicShadow) != 0; }
    void setHasDecalEmitter(bool on) { setPhysicsFlag(SPFHasDecalEmitter, on); }
    bool getHasDecalEmitter() const { return (mPhysicsFlags & SPFHasDecalEmitter) != 0; }

    void setGrip(int grip) { mGrip = static_cast<uint8_t>(grip); }
    PhysicsGripFlags getGrip() const { return static_cast<PhysicsGripFlags>(mGrip); }
    void setPhysicsFrequency(int value) { mPhysicsFrequency = value; }
    int getPhysicsFrequency() const { return mPhysicsFrequency; }
    void addToCollisionGroup(uint32_t bits) { mCollisionGroup |= bits; }
    void removeFromCollisionGroup(uint32_t bits) { mCollisionGroup &= ~bits; }
    uint32_t getCollisionGroup() const { return mCollisionGroup; }

    void setHasArmor(bool on) { mHasArmor = on; }
    bool getHasArmor() const { return mHasArmor; }
    // Rounded up to a whole number.
    void setHitPoints(float value) { mHitPoints = roundUpHitPoints(value); }
    float getHitPoints() const { return float(mHitPoints); }
    void setMaxHitPoints(float value) { mMaxHitPoints = roundUpHitPoints(value); }
    float getMaxHitPoints() const { return float(mMaxHitPoints); }
    void setMaterial(int value) { mMaterial = value; }
    int getMaterial() const { return mMaterial; }
    void setDamageMod(float value) { mDamageMod = value; }
    float getDamageMod() const { return mDamageMod; }
    void setAngleMod(float value) { mAngleMod = value; }
    float getAngleMod() const { return mAngleMod; }
    void setSpeedMod(float value) { mSpeedMod = value; }
    float getSpeedMod() const { return mSpeedMod; }
    // Only recorded; the first armour built from the template turns the list into damage effects.
    void addArmorEffect(int level, const std::string& name, const Vec3& position);
    void setDamageFromWater(bool on) { mDamageFromWater = on; }
    bool getDamageFromWater() const { return mDamageFromWater; }
    void setWaterDamageDelay(float value) { mWaterDamageDelay = value; }
    float getWaterDamageDelay() const { return mWaterDamageDelay; }
    void setTimeToLiveAfterDeath(float value) { mTimeToLiveAfterDeath = value; }
    float getTimeToLiveAfterDeath() const { return mTimeToLiveAfterDeath; }
    void setFadeAtTimeToLiveAfterDeath(bool on) { mFadeAtTimeToLiveAfterDeath = on; }
    bool getFadeAtTimeToLiveAfterDeath() const { return mFadeAtTimeToLiveAfterDeath; }
    // Also switches the fade on.
    void setTimeToStartFadeAfterDeath(float value) {
        mTimeToStartFadeAfterDeath = value;
        mFadeAtTimeToLiveAfterDeath = true;
    }
    float getTimeToStartFadeAfterDeath() const { return mTimeToStartFadeAfterDeath; }
    // On also lets the object be repaired; off leaves that as it is.
    void setResetWhenRemoved(bool on) {
        mResetWhenRemoved = on;
        if (on) mCanBeRepairedAndDestroyed = true;
    }
    bool getResetWhenRemoved() const { return mResetWhenRemoved; }
    void setCriticalDamage(float value) { mCriticalDamage = value; }
    float getCriticalDamage() const { return mCriticalDamage; }
    // Puts the after-death settings back to their defaults; the speed itself is not kept.
    void setSinkInToLandAfterDeathSpeed(float speed);
    // The kept speed per second of simulation.
    float getSinkInToLandAfterDeathSpeed() const;
    void setExplosionRadius(float value) { mExplosionRadius = value; }
    float getExplosionRadius() const { return mExplosionRadius; }
    void setExplosionDamage(float value) { mExplosionDamage = value; }
    float getExplosionDamage() const { return mExplosionDamage; }
    void setExplosionMaterial(int value) { mExplosionMaterial = value; }
    int getExplosionMaterial() const { return mExplosionMaterial; }
    void setExplosionForce(float value) { mExplosionForce = value; }
    float getExplosionForce() const { return mExplosionForce; }
    void setExplosionForceMod(float value) { mExplosionForceMod = value; }
    float getExplosionForceMod() const { return mExplosionForceMod; }
    void setExplosionForceMax(float value) { mExplosionForceMax = value; }
    float getExplosionForceMax() const { return mExplosionForceMax; }
    void setHpLostWhileCriticalDamage(float value) { mHpLostWhileCriticalDamage = value; }
    float getHpLostWhileCriticalDamage() const { return mHpLostWhileCriticalDamage; }
    void setHpLostWhileUpSideDown(float value) { mHpLostWhileUpSideDown = value; }
    float getHpLostWhileUpSideDown() const { return mHpLostWhileUpSideDown; }
    void setHpLostWhileDamageFromWater(float value) { mHpLostWhileDamageFromWater = value; }
    float getHpLostWhileDamageFromWater() const { return mHpLostWhileDamageFromWater; }
    void setNoCollisionAsDestroyed(bool on) { mNoCollisionAsDestroyed = on; }
    bool getNoCollisionAsDestroyed() const { return mNoCollisionAsDestroyed; }
    void setDestroyed(bool on) { mDestroyed = on; }
    bool getDestroyed() const { return mDestroyed; }
    void setCanBeRepairedAndDestroyed(bool on) { mCanBeRepairedAndDestroyed = on; }
    bool getCanBeRepairedAndDestroyed() const { return mCanBeRepairedAndDestroyed; }
    void setStayAsDestroyed(bool on) { mStayAsDestroyed = on; }
    bool getStayAsDestroyed() const { return mStayAsDestroyed; }
    void setIsPortalPassing(bool on) { mIsPortalPassing = on; }
    bool getIsPortalPassing() const { return mIsPortalPassing; }
    void setPortalPassingPosition(const Vec3& value) { mPortalPassingPosition = value; }
    const Vec3& getPortalPassingPosition() const { return mPortalPassingPosition; }
    void setHpLostWhileDamageFromDeepWater(float value) { mHpLostWhileDamageFromDeepWater = value; }
    float getHpLostWhileDamageFromDeepWater() const { return mHpLostWhileDamageFromDeepWater; }
    void setDamageFromDeepWater(bool on) { mDamageFromDeepWater = on; }
    bool getDamageFromDeepWater() const { return mDamageFromDeepWater; }
    void setDeepWaterLevel(float value) { mDeepWaterLevel = value; }
    float getDeepWaterLevel() const { return mDeepWaterLevel; }
    void setDeepWaterDamageDelay(float value) { mDeepWaterDamageDelay = value; }
    float getDeepWaterDamageDelay() const { return mDeepWaterDamageDelay; }

    const DamageEffectsMap& getDamageEffects() const { return mDamageEffects; }
    bool getArmorEffectsPending() const { return mArmorEffectsPending; }

protected:
    // The simple object template's own lines, after those of the base template and the sound part.
    bool makeSimpleObjectScript(io::IStream* stream);

private:
    static uint32_t roundUpHitPoints(float value);
    void setPhysicsFlag(uint8_t bit, bool on) { mPhysicsFlags = on ? (mPhysicsFlags | bit) : (mPhysicsFlags & ~bit); }
    // Enters one armour effect into the damage-effect levels.
    void addEffect(const std::string& name, const Vec3& position, int level) const;

    int32_t mRefCount = 1;
    std::string mMesh;
    std::string mGeometry;
    std::string mAITemplate;
    float mDrag = 0.0f;
    Vec3 mDragOffset{0, 0, 0};
    float mMass = 1.0f;
    Vec3 mCenterOfMassOffset{0, 0, 0};
    Vec3 mInertiaModifier{1, 1, 1};
    uint8_t mPhysicsFlags = SPFIsBundable;
    uint8_t mGrip = PGFContactGrip;
    int mPhysicsFrequency = 0;
    uint32_t mCollisionGroup = 0;
    bool mHasArmor = false;
    uint32_t mHitPoints = 10;
    uint32_t mMaxHitPoints = 10;
    int mMaterial = -1;
    float mDamageMod = 1.0f;
    float mAngleMod = 0.0f;
    float mSpeedMod = 0.05f;
    std::vector<std::string> mArmorEffectNames;
    std::vector<Vec3> mArmorEffectPositions;
    std::vector<int> mArmorEffectLevels;
    bool mDamageFromWater = false;
    float mWaterDamageDelay = 0.0f;
    float mTimeToLiveAfterDeath = 10.0f;
    bool mFadeAtTimeToLiveAfterDeath = true;
    float mTimeToStartFadeAfterDeath = 8.0f;
    bool mResetWhenRemoved = false;
    float mCriticalDamage = 0.0f;
    float mSinkInToLandAfterDeathSpeed = 0.0f;
    float mExplosionRadius = 15.0f;
    float mExplosionDamage = 10.0f;
    int mExplosionMaterial = 204;
    float mExplosionForce = 150.0f;
    float mExplosionForceMod = 1.0f;
    float mExplosionForceMax = 300.0f;
    float mHpLostWhileCriticalDamage = 1.0f;
    float mHpLostWhileUpSideDown = 1.0f;
    float mHpLostWhileDamageFromWater = 1.0f;
    bool mNoCollisionAsDestroyed = false;
    bool mDestroyed = false;
    bool mCanBeRepairedAndDestroyed = false;
    bool mStayAsDestroyed = false;
    bool mIsPortalPassing = false;
    Vec3 mPortalPassingPosition{0, 0, 0};
    float mHpLostWhileDamageFromDeepWater = 1.0f;
    bool mDamageFromDeepWater = false;
    float mDeepWaterLevel = 0.0f;
    float mDeepWaterDamageDelay = 1.0f;
    // Filled by the first armour built from the template (a const operation on the template).
    mutable DamageEffectsMap mDamageEffects;
    mutable bool mArmorEffectsPending = true;
};

}  // namespace vosk::zarn::world
