#pragma once
// What the physics node kinds and the collision response kinds share: reference counting, the
// factory, the interface answers and the owner link, with the answers of a component that keeps
// nothing (it ignores what it is told and reports no motion). Each kind keeps what it needs on
// top of these.
#include <cstdint>
#include <list>

#include "Engine/WorldPhysics/IPhysics.h"
#include "Engine/WorldPhysics/PhysicsPool.h"

namespace vosk::zarn::world {

// The sleep counter of the mobile nodes: asleep at 0 or below; a negative value holds the node
// asleep.
struct SleepCounter {
    int32_t value;
    bool isSleeping() const { return value <= 0; }
    void setIsSleeping() { value = 0; }
    void setIsSleepier() {
        if (value > 0) --value;
    }
};

// A node of an immovable object unless a kind overrides it: no motion, no parent link, a mass of
// 1.0e12 (as a float, 999999995904), unit inertia, never asleep.
template <class Derived>
class PhysicsNodeBase : public IPhysicsNode, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<Derived>(iid, outer); }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_IPhysicsNode) return static_cast<IPhysicsNode*>(const_cast<PhysicsNodeBase*>(this));
        return nullptr;
    }

    static constexpr float ImmovableMass = 1.0e12f;

    void setCompositeObject(ICompositeObject* object) override { mObject = object; }
    ICompositeObject* getCompositeObject() const override { return mObject; }
    void setParent(IPhysicsNode*) override {}
    IPhysicsNode* getParent() const override { return nullptr; }
    const Vec3& getPositionalSpeed() const override { return Vec3::getZero(); }
    const Vec3& getRotationalSpeed() const override { return Vec3::getZero(); }
    void setPositionalSpeed(const Vec3&) override {}
    void setRotationalSpeed(const Vec3&) override {}
    void setPositionalAcceleration(const Vec3&) override {}
    void setRotationalAcceleration(const Vec3&) override {}
    void setPositionalFriction(const Vec3&) override {}
    void setRotationalFriction(const Vec3&) override {}
    const Vec3& getPositionalAcceleration() const override { return Vec3::getZero(); }
    const Vec3& getRotationalAcceleration() const override { return Vec3::getZero(); }
    const Vec3& getPositionalFriction() const override { return Vec3::getZero(); }
    const Vec3& getRotationalFriction() const override { return Vec3::getZero(); }
    void setDragOffset(const Vec3&) override {}
    const Vec3& getDragOffset() const override { return Vec3::getZero(); }
    void updatePhysics(float) override {}
    void setDrag(float) override {}
    float getDrag() const override { return 0.0f; }
    void setMass(float) override {}
    float getMass() const override { return ImmovableMass; }
    void setCenterOfMassOffset(const Vec3&) override {}
    const Vec3& getCenterOfMassOffset() const override { return Vec3::getZero(); }
    void setInertiaModifier(const Vec3&) override {}
    const Vec3& getInertiaModifier() const override { return Vec3::getIdentity(); }
    void setGravityModifier(float) override {}
    void setHasSeparatePhysicsUpdate(bool) override {}
    bool getHasSeparatePhysicsUpdate() const override { return false; }
    void setUnderWater(float) override {}
    float getUnderWater() const override { return 0.0f; }
    void reset() override {}
    bool isSleeping() const override { return false; }
    void setIsSleeping() override {}
    void setSleepiness(int) override {}
    int getSleepiness() const override { return -1; }
    void setIsSleepier() {}
    bool getIsMobile() const override { return false; }
    bool getIsPoint() const override { return false; }

protected:
    ICompositeObject* mObject = nullptr;
};

// The node kinds that move keep their linear motion, drag, mass, gravity factor, water depth and
// sleep counter.
template <class Derived>
class MobilePhysicsNode : public PhysicsNodeBase<Derived> {
public:
    // Steps a node stays awake after it was woken.
    static constexpr uint8_t mFramesBeforeSafeToSleep = 100;

    const Vec3& getPositionalSpeed() const override { return mPositionalSpeed; }
    void setPositionalSpeed(const Vec3& speed) override { mPositionalSpeed = speed; }
    void setPositionalAcceleration(const Vec3& a) override { mPositionalAcceleration = a; }
    const Vec3& getPositionalAcceleration() const override { return mPositionalAcceleration; }
    void setPositionalFriction(const Vec3& f) override { mPositionalFriction = f; }
    const Vec3& getPositionalFriction() const override { return mPositionalFriction; }
    void setDrag(float drag) override { mDrag = drag; }
    float getDrag() const override { return mDrag; }
    void setMass(float mass) override { mMass = mass; }
    float getMass() const override { return mMass; }
    void setGravityModifier(float modifier) override { mGravityModifier = modifier; }
    float getGravityModifier() const { return mGravityModifier; }
    void setHasSeparatePhysicsUpdate(bool separate) override { mHasSeparatePhysicsUpdate = separate; }
    bool getHasSeparatePhysicsUpdate() const override { return mHasSeparatePhysicsUpdate; }
    void setUnderWater(float depth) override { mUnderWater = depth; }
    float getUnderWater() const override { return mUnderWater; }
    bool isSleeping() const override { return mSleep.isSleeping(); }
    void setIsSleeping() override { mSleep.setIsSleeping(); }
    void setSleepiness(int sleepiness) override { mSleep.value = sleepiness; }
    int getSleepiness() const override { return mSleep.value; }
    // One step nearer to sleep.
    void setIsSleepier() { mSleep.setIsSleepier(); }
    bool getIsMobile() const override { return true; }

    // The node manager's place of the node.
    std::list<IPhysicsNode*>::iterator mManagerPosition;

protected:
    explicit MobilePhysicsNode(float drag) : mDrag(drag) {}

    Vec3 mPositionalSpeed{0, 0, 0};
    Vec3 mPositionalAcceleration{0, 0, 0};
    Vec3 mPositionalFriction{0, 0, 0};
    float mDrag;
    float mMass = 1.0f;
    float mGravityModifier = 1.0f;
    float mUnderWater = 0.0f;
    bool mHasSeparatePhysicsUpdate = false;
    SleepCounter mSleep{mFramesBeforeSafeToSleep};
};

// A response that keeps its owner and collision groups and a place in the chain of objects to
// check; everything else it ignores or answers with nothing (no contacts, no grip, no motion).
template <class Derived, uint32_t ClassId>
class ResponsePhysicsBase : public IResponsePhysics, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<Derived>(iid, outer); }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_IResponsePhysics)
            return static_cast<IResponsePhysics*>(const_cast<ResponsePhysicsBase*>(this));
        return nullptr;
    }

    void setObject(IObject* object) override { mObject = object; }
    IObject* getObject() const override { return mObject; }
    void reset() override {}
    void setCollisionChecked(uint32_t) override {}
    uint32_t getCollisionChecked() const override { return 0; }
    void addToCollisionGroup(uint32_t bits) override { mCollisionGroups |= bits; }
    void removeFromCollisionGroup(uint32_t bits) override { mCollisionGroups &= ~bits; }
    uint32_t getCollisionGroups() const override { return mCollisionGroups; }
    void setDirtyNextToCheck() override { mDirtyNextToCheck = true; }
    IResponsePhysics* getNextToCheck() override { return mNextToCheck; }
    IResponsePhysics* getSimpleNextToCheck() override { return mNextToCheck; }
    bool shouldCheckCollision() override { return true; }
    void setDirtyCollisionLodCache() override { mDirtyCollisionLodCache = true; }
    uint32_t getClassID() const override { return ClassId; }
    bool getIsIntersectingTerrain(Vec3&) const override { return false; }
    uint8_t getPermanentGrip() const override { return 0; }
    void setPermanentGrip(uint8_t) override {}
    uint8_t getPresentGrip() const { return 0; }
    void setPresentGrip(uint8_t) {}
    void setSurfacePositionalSpeed(const Vec3&) override {}
    const Vec3& getSurfacePositionalSpeed() const override { return Vec3::getZero(); }
    void setSurfaceRotationalSpeed(const Vec3&) {}
    const Vec3& getSurfaceRotationalSpeed() const { return Vec3::getZero(); }
    const Vec3& getPositionalAdjusts() const override { return Vec3::getZero(); }
    float getNoCollisions() const { return 0.0f; }
    const Vec3& getCollisionNormal() const { return Vec3::getZero(); }
    const Vec3& getCollisionNormalPositionalSpeed() const { return Vec3::getZero(); }
    const Vec3& getCollisionNormalRotationalSpeed() const { return Vec3::getZero(); }

    bool mDirtyCollisionLodCache = false;
    bool mDirtyNextToCheck = false;

protected:
    IObject* mObject = nullptr;
    uint32_t mCollisionGroups = 0;
    IResponsePhysics* mNextToCheck = nullptr;
};

}  // namespace vosk::zarn::world
